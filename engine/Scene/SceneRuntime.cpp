/*
 * Owns the scenes and drives component callbacks from wake to destruction. Structural changes set
 * plain state first; Refresh then recomputes the cached active flags, and Sync turns the
 * difference between wanted and actual state into Awake, OnEnable and OnDisable. Start and Update
 * work from two lists whose positions the components store themselves. Destroyed objects move to
 * grave lists and are freed when the outermost Scope ends, so raw pointers further up the call
 * stack stay readable. Each frame runs deferred scene work, Start and Update, then LateUpdate, and
 * carries out requested destroys at its end.
 */
#include "engine/Scene/SceneRuntime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Core/Log.h"
#include "engine/Scene/RectTransform.h"

namespace Engine::Detail {

namespace {
// Rounds of deferred destroys run in one end of frame (destroys requested by OnDestroy
// callbacks run in the next round); what is left waits for the next frame.
constexpr int MaxDestroyRounds = 64;

// Turns a world scale into a local one, axis by axis. World 6 under parent 2 gives 3; under a
// parent scale of 0 no local value could give 6, so the world value is kept.
Vector3 DivideScale(Vector3 world, Vector3 parent) {
    auto div = [](float v, float s) { return s != 0 ? v / s : v; };
    return {div(world.x, parent.x), div(world.y, parent.y), div(world.z, parent.z)};
}
}  // namespace

SceneRuntime& SceneRuntime::Get() { return Runtime::Current().Get<SceneRuntime>(); }

SceneRuntime::SceneRuntime() {
    _scenes.push_back(NewScene("Untitled", false));
    _active = _scenes.back().get();
    // The persistent scene stays out of _scenes, which is why Single loads, UnloadScene, scene
    // counts and name lookups do not reach it.
    _persistent = NewScene("DontDestroyOnLoad", true);
    FrameLoop& loop = FrameLoop::Main();
    loop.Add(FramePhase::Update, [] { Get().RunUpdatePhase(); }, 0);
    loop.Add(FramePhase::LateUpdate, [] { Get().RunLateUpdatePhase(); }, 0);
    loop.Add(FramePhase::EndOfFrame, [] { Get().RunEndOfFrame(); }, -1000);
}

// Marks a stretch of work during which destroyed objects keep their memory. Scopes nest: with two
// open, closing the inner one takes _depth from 2 to 1 and frees nothing; closing the outer one
// reaches 0 and flushes.
SceneRuntime::Scope::Scope() { ++Get()._depth; }

SceneRuntime::Scope::~Scope() {
    SceneRuntime& r = Get();
    if (--r._depth == 0) r.Flush();
}

void SceneRuntime::Flush() {
    // Destructors may destroy more objects, which land in the emptied grave lists, so this repeats
    // until both stay empty.
    while (!_graveObjects.empty() || !_graveComponents.empty()) {
        auto objects = std::move(_graveObjects);
        auto components = std::move(_graveComponents);
        _graveObjects.clear();
        _graveComponents.clear();
        ++_depth;  // destructors must not start another flush
        components.clear();
        objects.clear();
        --_depth;
    }
}

std::unique_ptr<Scene> SceneRuntime::NewScene(std::string name, bool persistent) {
    auto scene = std::make_unique<Scene>(Scene::Key{}, std::move(name), _nextHandle++, persistent);
    scene->_loaded = true;
    return scene;
}

// --- objects -------------------------------------------------------------------

Scene* SceneRuntime::TargetSceneForRoots() const {
    // A builder may load another scene, so the innermost running builder receives the new roots.
    if (!_building.empty()) return _building.back();
    return _active;
}

Scene* SceneRuntime::SceneOf(const GameObject* go) const {
    while (go->_parent) go = go->_parent;
    return go->_scene;
}

std::vector<std::unique_ptr<GameObject>>& SceneRuntime::SiblingsOf(GameObject* go) {
    return go->_parent ? go->_parent->_children : go->_scene->_roots;
}

// Makes an object with its Transform as first component and links it before any callback. With
// constructing set it stays inactive, along with whatever is added below it, until
// FinishConstruction.
GameObject* SceneRuntime::CreateObject(std::string name, Transform* parent, bool ui, bool constructing) {
    Scope scope;
    GameObject* parentGo = nullptr;
    if (parent) {
        parentGo = parent->gameObject();
        if (!parentGo || parentGo->IsDestroyed()) throw std::invalid_argument("Cannot create an object under a destroyed parent");
    }
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject* go = owned.get();
    std::unique_ptr<Transform> t;
    if (ui) {
        t = std::make_unique<RectTransform>();
    } else {
        t = std::make_unique<Transform>();
    }
    t->_gameObject = go;
    go->_components.push_back(std::move(t));
    go->_constructing = constructing;
    if (parentGo) {
        go->_parent = parentGo;
        go->_pendingDestroy = parentGo->_pendingDestroy;
        parentGo->_children.push_back(std::move(owned));
    } else {
        Scene* scene = TargetSceneForRoots();
        go->_scene = scene;
        scene->_roots.push_back(std::move(owned));
    }
    Refresh(go);
    return go;
}

// Links the component before Sync, so that on an active object Awake and OnEnable run here with
// the owner already set. A component destroyed by its own Awake keeps its memory until the
// outermost Scope ends.
void SceneRuntime::AttachComponent(GameObject* go, std::unique_ptr<Component> component) {
    Scope scope;
    if (go->IsDestroyed()) throw std::logic_error("Cannot add a component to a destroyed object");
    Component* c = component.get();
    c->_gameObject = go;
    go->_components.push_back(std::move(component));
    Sync(c);
}

bool SceneRuntime::ParentActive(const GameObject* go) const {
    // A root takes its activity from its scene, so the whole tree sleeps while the scene is held,
    // being built or running its hooks.
    if (go->_parent) return go->_parent->_activeInHierarchy;
    return go->_scene && go->_scene->_loaded && !go->_scene->_building;
}

// Recomputes the flags from the top down and records the objects that changed, parents before
// children. Activating A above B gives [A, B] when B is itself set active; otherwise only A is
// recorded and nothing below B is visited.
void SceneRuntime::CollectActiveChanges(GameObject* go, std::vector<GameObject*>& changed) {
    bool now = go->_activeSelf && !go->_destroying && !go->_constructing && ParentActive(go);
    if (now == go->_activeInHierarchy) return;  // then no descendant changes either
    go->_activeInHierarchy = now;
    changed.push_back(go);
    for (const auto& child : go->_children) CollectActiveChanges(child.get(), changed);
}

void SceneRuntime::Refresh(GameObject* go) {
    Scope scope;
    // First every cached flag of the subtree, so callbacks see a consistent hierarchy;
    // then the callbacks, object by object, parent first. Sync is state-based, so a
    // callback that changes the hierarchy meanwhile leaves nothing to redo twice.
    std::vector<GameObject*> changed;
    CollectActiveChanges(go, changed);
    std::vector<Component*> components;
    for (GameObject* o : changed) {
        // Callbacks of an earlier object may have destroyed this one; the pointer is still
        // readable because the Scope above delays freeing.
        if (o->IsDestroyed()) continue;
        components.clear();
        for (const auto& c : o->_components) {
            if (c->_lifecycle) components.push_back(c.get());
        }
        for (Component* c : components) {
            if (!c->IsDestroyed() && c->_gameObject == o) Sync(c);
        }
    }
}

// Runs one callback and logs what it throws, so a failing component does not stop the others. The
// raised _depth keeps Scopes closed inside the callback from freeing the component that is still
// running; graves wait for the caller's Scope.
void SceneRuntime::Call(Component* c, void (Component::*fn)()) {
    ++_depth;
    try {
        (c->*fn)();
    } catch (...) {
        Log::Exception(std::current_exception(), c);
    }
    --_depth;
}

// Compares the state a component should have with the one it has and runs the callbacks for the
// difference. The flags are set before each call, because a callback may lead back into Sync.
void SceneRuntime::Sync(Component* c) {
    if (!c->_lifecycle || c->IsDestroyed()) return;
    GameObject* go = c->_gameObject;
    if (!go) return;
    if (go->_activeInHierarchy && !c->_awakened && !c->_destroying) {
        c->_awakened = true;
        Call(c, &Component::Awake);
        if (c->IsDestroyed()) return;
    }
    // Worked out after Awake because Awake may change it. If Awake disables the component, this
    // becomes false while _live is still false, and neither OnEnable nor OnDisable runs.
    bool shouldLive = go->_activeInHierarchy && c->_enabled && c->_awakened && !c->_destroying;
    if (shouldLive && !c->_live) {
        c->_live = true;
        AddToUpdate(c);
        // Queued until Start has run once; disabling and enabling again later does not bring a
        // second Start.
        if (!c->_started && c->_startIndex < 0) {
            c->_startIndex = static_cast<int>(_startQueue.size());
            _startQueue.push_back(c);
        }
        Call(c, &Component::OnEnable);
    } else if (!shouldLive && c->_live) {
        c->_live = false;
        RemoveFromUpdate(c);
        Unqueue(c);
        Call(c, &Component::OnDisable);
    }
}

void SceneRuntime::AddToUpdate(Component* c) {
    if (c->_updateIndex >= 0) return;
    c->_updateIndex = static_cast<int>(_update.size());
    _update.push_back(c);
}

void SceneRuntime::RemoveFromUpdate(Component* c) {
    if (c->_updateIndex < 0) return;
    // The slot is emptied, not erased, so a running pass and the indexes stored in other
    // components stay right.
    _update[static_cast<std::size_t>(c->_updateIndex)] = nullptr;
    c->_updateIndex = -1;
    ++_updateHoles;
    // More than 64 holes must fill over half the list: 65 holes in 129 slots qualify, 65 in 130 do
    // not.
    if (!_iterating && _updateHoles > 64 && _updateHoles * 2 > _update.size()) Compact();
}

void SceneRuntime::Unqueue(Component* c) {
    if (c->_startIndex < 0) return;
    _startQueue[static_cast<std::size_t>(c->_startIndex)] = nullptr;
    c->_startIndex = -1;
}

// Closes the gaps in place and keeps the order: [a, null, b] becomes [a, b], with b's index going
// from 2 to 1. Must not run inside a pass, which counts on fixed positions.
void SceneRuntime::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < _update.size(); ++r) {
        if (Component* c = _update[r]) {
            c->_updateIndex = static_cast<int>(w);
            _update[w++] = c;
        }
    }
    _update.resize(w);
    _updateHoles = 0;
}

void SceneRuntime::SetActive(GameObject* go, bool active) {
    Scope scope;
    if (go->IsDestroyed() || go->_activeSelf == active) return;
    go->_activeSelf = active;
    Refresh(go);
}

void SceneRuntime::SetEnabled(Component* c, bool enabled) {
    Scope scope;
    if (!c->_lifecycle || c->IsDestroyed() || c->_enabled == enabled) return;
    c->_enabled = enabled;
    Sync(c);
}

// Recomputes the mark downwards from the object's own request or its parent's mark, so it can also
// be lifted: a child with no request of its own, moved from a doomed parent to the root level,
// survives.
void SceneRuntime::UpdatePendingDestroy(GameObject* go) {
    go->_pendingDestroy = go->_destroyRequested || (go->_parent && go->_parent->_pendingDestroy);
    for (const auto& child : go->_children) UpdatePendingDestroy(child.get());
}

void SceneRuntime::SetParent(GameObject* go, GameObject* parent, bool worldPositionStays) {
    Scope scope;
    if (go->IsDestroyed()) return;
    if (parent && parent->IsDestroyed()) throw std::invalid_argument("SetParent: the new parent has been destroyed");
    // Climbs from the new parent to its root; meeting the object on the way means the move would
    // close a loop.
    for (GameObject* p = parent; p; p = p->_parent) {
        if (p == go) throw std::invalid_argument("SetParent: an object cannot be placed under itself or its descendants");
    }
    if (parent == go->_parent) return;  // already there (a root staying a root included)
    if (go->_destroying || (parent && parent->_destroying)) {
        // Moving out would leave objects whose OnDestroy already ran alive; moving in
        // would destroy them without it.
        Log::Error("Cannot change the parent of an object while it or the new parent is being destroyed: " +
                       go->GetName(),
                   go);
        return;
    }

    Transform* t = go->transform();
    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    if (worldPositionStays) {
        worldPosition = t->position();
        worldRotation = t->rotation();
        worldScale = t->lossyScale();
    }
    Scene* oldScene = SceneOf(go);
    auto& from = SiblingsOf(go);
    auto it = std::find_if(from.begin(), from.end(), [go](const auto& o) { return o.get() == go; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    if (parent) {
        go->_parent = parent;
        go->_scene = nullptr;
        parent->_children.push_back(std::move(owned));
    } else {
        go->_parent = nullptr;
        // An object leaving its parent becomes a root of the scene it was already in, not of the
        // active one.
        go->_scene = oldScene;
        oldScene->_roots.push_back(std::move(owned));
    }
    t->MarkWorldDirty();
    if (worldPositionStays) {
        t->SetRotation(worldRotation);
        t->SetLocalScale(parent ? DivideScale(worldScale, parent->transform()->lossyScale()) : worldScale);
        t->SetPosition(worldPosition);
    }
    UpdatePendingDestroy(go);
    Refresh(go);
}

void SceneRuntime::SetSiblingIndex(GameObject* go, int index) {
    if (go->IsDestroyed()) return;
    auto& siblings = SiblingsOf(go);
    int last = static_cast<int>(siblings.size()) - 1;
    index = std::clamp(index, 0, last);
    auto it = std::find_if(siblings.begin(), siblings.end(), [go](const auto& o) { return o.get() == go; });
    int current = static_cast<int>(it - siblings.begin());
    if (current == index) return;
    // Rotating shifts the neighbours by one and keeps their order. In [A, B, C, D], moving B to 3
    // gives [A, C, D, B]; moving D to 1 gives [A, D, B, C].
    if (current < index) {
        std::rotate(it, it + 1, siblings.begin() + index + 1);
    } else {
        std::rotate(siblings.begin() + index, it, it + 1);
    }
}

void SceneRuntime::FinishConstruction(GameObject* root) {
    Scope scope;
    if (root->IsDestroyed()) return;
    root->_constructing = false;
    Refresh(root);
}

// Only records the request; RunEndOfFrame does the work. Until then the object stays active, but
// the mark on its subtree makes Start, Update and LateUpdate pass over it.
void SceneRuntime::RequestDestroy(GameObject* go) {
    if (go->IsDestroyed() || go->_destroyRequested) return;
    go->_destroyRequested = true;
    UpdatePendingDestroy(go);
    _pendingObjects.emplace_back(go);
}

void SceneRuntime::RequestDestroy(Component* c) {
    if (c->IsDestroyed() || c->_destroyRequested) return;
    if (!c->_lifecycle) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead", c);
        return;
    }
    c->_destroyRequested = true;
    _pendingComponents.emplace_back(c);
}

namespace {
// Lists a subtree with children before parents: A with children B and C, and D under B, gives D,
// B, C, A.
void CollectPostOrder(GameObject* go, std::vector<GameObject*>& out, auto&& childrenOf) {
    for (GameObject* child : childrenOf(go)) CollectPostOrder(child, out, childrenOf);
    out.push_back(go);
}
}  // namespace

// Destroys a subtree at once: OnDisable from the top down, OnDestroy from the bottom up, then the
// final marks and the move to the graves. A second call from inside one of its own callbacks
// returns without effect.
void SceneRuntime::DestroyObjectNow(GameObject* go) {
    Scope scope;
    if (go->IsDestroyed() || go->_destroying) return;
    // Has to precede Refresh, which reads _destroying to find the objects inactive. It also makes
    // SetParent refuse moves in or out from here on.
    MarkDestroying(go);
    // OnDisable over the subtree, parent first, as a deactivation does.
    Refresh(go);
    // OnDestroy children first, for every component that was awake.
    std::vector<GameObject*> order;
    auto childrenOf = [](GameObject* o) {
        std::vector<GameObject*> v;
        for (const auto& c : o->_children) v.push_back(c.get());
        return v;
    };
    CollectPostOrder(go, order, childrenOf);
    std::vector<Component*> components;
    for (GameObject* o : order) {
        if (o->IsDestroyed()) continue;
        components.clear();
        for (const auto& c : o->_components) components.push_back(c.get());
        for (Component* c : components) {
            if (c->IsDestroyed() || c->_destroying || c->_gameObject != o) continue;
            c->_destroying = true;
            Sync(c);  // a component enabled meanwhile still gets its OnDisable
            if (c->_lifecycle && c->_awakened) Call(c, &Component::OnDestroy);
        }
    }
    // An OnDestroy callback may have unloaded the scene and so destroyed an ancestor, which
    // already took this object along.
    if (go->IsDestroyed()) return;
    MarkDestroyed(go);
    auto& siblings = SiblingsOf(go);
    auto it = std::find_if(siblings.begin(), siblings.end(), [go](const auto& o) { return o.get() == go; });
    if (it != siblings.end()) {
        _graveObjects.push_back(std::move(*it));
        siblings.erase(it);
    }
}

void SceneRuntime::MarkDestroying(GameObject* go) {
    go->_destroying = true;
    for (const auto& child : go->_children) MarkDestroying(child.get());
}

// Puts a subtree into its final state without any callbacks. Components leave both lists here, as
// those hold raw pointers. _parent and _scene stay set, which lets DestroyObjectNow find the
// owning vector afterwards.
void SceneRuntime::MarkDestroyed(GameObject* go) {
    go->_life->destroyed = true;
    go->_activeInHierarchy = false;
    for (const auto& c : go->_components) {
        c->_life->destroyed = true;
        c->_live = false;
        RemoveFromUpdate(c.get());
        Unqueue(c.get());
        c->_gameObject = nullptr;
    }
    for (const auto& child : go->_children) MarkDestroyed(child.get());
}

void SceneRuntime::DestroyComponentNow(Component* c) {
    Scope scope;
    if (c->IsDestroyed() || c->_destroying) return;
    if (!c->_lifecycle) {
        Log::Error("A Transform cannot be destroyed; destroy its GameObject instead", c);
        return;
    }
    c->_destroying = true;
    Sync(c);
    if (c->_awakened) Call(c, &Component::OnDestroy);
    // OnDestroy may have destroyed the whole object, and then this component has already been
    // marked with it.
    if (c->IsDestroyed()) return;
    c->_life->destroyed = true;
    RemoveFromUpdate(c);
    Unqueue(c);
    GameObject* go = c->_gameObject;
    c->_gameObject = nullptr;
    if (!go) return;
    auto& list = go->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& o) { return o.get() == c; });
    if (it != list.end()) {
        _graveComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

void SceneRuntime::MakePersistent(GameObject* go) {
    Scope scope;
    if (go->IsDestroyed() || go->_destroying) return;
    if (go->_parent) {
        Log::Warning("DontDestroyOnLoad only applies to root objects: " + go->GetName(), go);
        return;
    }
    if (go->_scene == _persistent.get()) return;
    auto& from = go->_scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [go](const auto& o) { return o.get() == go; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    go->_scene = _persistent.get();
    _persistent->_roots.push_back(std::move(owned));
    // The persistent scene is loaded and not building, so an active root taken from a scene still
    // asleep wakes at this point.
    Refresh(go);
}

namespace {
GameObject* FindActiveByName(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->GetName() == name) return go;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (GameObject* hit = FindActiveByName(t->GetChild(i)->gameObject(), name)) return hit;
    }
    return nullptr;
}
}  // namespace

GameObject* SceneRuntime::FindGlobal(std::string_view nameOrPath) {
    std::vector<Scene*> scenes;
    for (const auto& s : _scenes) scenes.push_back(s.get());
    scenes.push_back(_persistent.get());
    // A leading slash is dropped, so "/A/B" and "A/B" search alike, with first "A" and rest "B";
    // "/A" is a plain name search.
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.empty()) return nullptr;
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (Scene* s : scenes) {
            for (const auto& root : s->_roots) {
                if (GameObject* hit = FindActiveByName(root.get(), nameOrPath)) return hit;
            }
        }
        return nullptr;
    }
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (Scene* s : scenes) {
        for (const auto& root : s->_roots) {
            if (root->GetName() != first) continue;
            Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
            // An inactive or absent match does not end the search; another root of the same name
            // may still lead to an active object.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

// --- scenes --------------------------------------------------------------------

void SceneRuntime::RegisterScene(const std::string& name, SceneManager::SceneBuilder builder) {
    _builders[name] = std::move(builder);
}

Scene* SceneRuntime::LoadScene(const std::string& name, LoadSceneMode mode, bool activate) {
    Scope scope;
    auto found = _builders.find(name);
    if (found == _builders.end()) throw std::invalid_argument("Scene \"" + name + "\" is not registered");
    SceneManager::SceneBuilder builder = found->second;  // the builder may re-register

    // The new scene exists (and is active for a single load) before the old ones go,
    // so objects made by their OnDestroy callbacks have a loaded scene to go to.
    std::vector<Scene*> old;
    if (mode == LoadSceneMode::Single) {
        for (const auto& s : _scenes) old.push_back(s.get());
    }
    auto owned = NewScene(name, false);
    Scene* scene = owned.get();
    scene->_building = true;
    if (activate) {
        _scenes.push_back(std::move(owned));
        if (mode == LoadSceneMode::Single || !_active) _active = scene;
    } else {
        scene->_loaded = false;
        _held.push_back({std::move(owned), mode});
    }
    // A held scene is not in _scenes: with [A, B] loaded, unloading B finds it the last one and
    // adds an empty "Untitled" scene, which becomes active.
    for (Scene* s : old) UnloadScene(s);

    _building.push_back(scene);
    try {
        if (builder) builder(*scene);
    } catch (...) {
        // A broken builder leaves an empty scene rather than half-built objects.
        _building.erase(std::find(_building.begin(), _building.end(), scene));
        for (GameObject* r : scene->GetRootGameObjects()) DestroyObjectNow(r);
        // The scene stays, empty, and a Single load does not bring the old scenes back. The
        // exception goes on to the caller, or into the operation of an asynchronous load.
        scene->_building = false;
        throw;
    }
    _building.erase(std::find(_building.begin(), _building.end(), scene));
    if (activate) WakeScene(scene);
    return scene;
}

void SceneRuntime::WakeScene(Scene* scene) {
    Scope scope;
    scene->_building = true;  // the hooks see the scene asleep
    // Copied because a hook may add or remove hooks while the loop runs; such changes count from
    // the next scene on.
    auto hooks = _hooks;
    for (auto& [id, hook] : hooks) {
        try {
            hook(*scene);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    scene->_building = false;
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (!root->IsDestroyed()) Refresh(root);
    }
}

bool SceneRuntime::ActivateScene(Scene* scene) {
    Scope scope;
    auto it = std::find_if(_held.begin(), _held.end(), [scene](const HeldScene& h) { return h.scene.get() == scene; });
    if (!scene || it == _held.end()) {
        Log::Error(std::string("Cannot activate a scene that is not waiting for activation: ") +
                   (scene ? scene->name() : "(null)"));
        return false;
    }
    LoadSceneMode mode = it->mode;
    _scenes.push_back(std::move(it->scene));
    _held.erase(it);
    scene->_loaded = true;
    if (mode == LoadSceneMode::Single || !_active) _active = scene;
    WakeScene(scene);
    return true;
}

bool SceneRuntime::UnloadScene(Scene* scene) {
    Scope scope;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (!scene || it == _scenes.end()) {
        Log::Error(std::string("Cannot unload a scene that is not loaded: ") + (scene ? scene->name() : "(null)"));
        return false;
    }
    // There is always an active scene for new root objects, also while this one's
    // objects are destroyed.
    if (_scenes.size() == 1) _scenes.push_back(NewScene("Untitled", false));
    if (_active == scene) {
        // The first other scene in load order takes over: with [A, B, C] and B active, unloading B
        // activates A.
        for (const auto& s : _scenes) {
            if (s.get() != scene) {
                _active = s.get();
                break;
            }
        }
    }
    // Objects made in the scene by OnDestroy callbacks go too.
    for (int round = 0; round < MaxDestroyRounds && !scene->_roots.empty(); ++round) {
        for (GameObject* root : scene->GetRootGameObjects()) DestroyObjectNow(root);
    }
    scene->_loaded = false;
    // Searched again, because adding a scene above or in a callback may have moved the vector's
    // storage.
    it = std::find_if(_scenes.begin(), _scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    _retired.push_back(std::move(*it));
    _scenes.erase(it);
    return true;
}

// Stores the work with the current frame number. Asked for in frame 10, it runs in the Update
// phase of frame 11 at the earliest, even if that phase of frame 10 is still to come.
std::shared_ptr<AsyncOperation> SceneRuntime::Defer(std::function<Scene*()> work) {
    auto op = std::make_shared<AsyncOperation>();
    _async.push_back({op, FrameLoop::Main().Clock().FrameCount, std::move(work)});
    return op;
}

std::shared_ptr<AsyncOperation> SceneRuntime::LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                             bool activate) {
    if (!IsRegistered(name)) throw std::invalid_argument("Scene \"" + name + "\" is not registered");
    return Defer([this, name, mode, activate] { return LoadScene(name, mode, activate); });
}

std::shared_ptr<AsyncOperation> SceneRuntime::ActivateSceneAsync(Scene* scene) {
    return Defer([this, scene]() -> Scene* {
        // Throwing is how a refusal reaches the caller: RunUpdatePhase catches it and stores it as
        // the operation's error.
        if (!ActivateScene(scene)) throw std::runtime_error("The scene is not waiting for activation");
        return scene;
    });
}

std::shared_ptr<AsyncOperation> SceneRuntime::UnloadSceneAsync(Scene* scene) {
    return Defer([this, scene]() -> Scene* {
        if (!UnloadScene(scene)) throw std::runtime_error("The scene could not be unloaded");
        return nullptr;
    });
}

bool SceneRuntime::SetActiveScene(Scene* scene) {
    for (const auto& s : _scenes) {
        if (s.get() == scene) {
            _active = scene;
            return true;
        }
    }
    return false;
}

Scene* SceneRuntime::SceneByName(const std::string& name) const {
    for (const auto& s : _scenes) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

SceneManager::HookId SceneRuntime::AddSceneBuiltHook(SceneManager::SceneHook hook) {
    SceneManager::HookId id = _nextHook++;
    _hooks.emplace_back(id, std::move(hook));
    return id;
}

void SceneRuntime::RemoveSceneBuiltHook(SceneManager::HookId id) {
    std::erase_if(_hooks, [id](const auto& h) { return h.first == id; });
}

void SceneRuntime::TearDownSilently(std::unique_ptr<GameObject> go) {
    MarkDestroyed(go.get());
    _graveObjects.push_back(std::move(go));
}

void SceneRuntime::OnRuntimeShutdown() {
    _async.clear();
    _pendingObjects.clear();
    _pendingComponents.clear();
    auto tearDown = [this](Scene& s) {
        auto roots = std::move(s._roots);
        s._roots.clear();
        for (auto& r : roots) TearDownSilently(std::move(r));
        s._loaded = false;
    };
    for (auto& s : _scenes) tearDown(*s);
    for (auto& h : _held) tearDown(*h.scene);
    tearDown(*_persistent);
    _update.clear();
    _updateHoles = 0;
    _startQueue.clear();
    _builders.clear();
    _hooks.clear();
    _building.clear();
    // Flushing ahead of the clears below lets object destructors run while their scenes still
    // exist; inside an open Scope the flush is left to that Scope's end.
    if (_depth == 0) Flush();
    _scenes.clear();
    _held.clear();
    _retired.clear();
    _scenes.push_back(NewScene("Untitled", false));
    _active = _scenes.back().get();
    _persistent = NewScene("DontDestroyOnLoad", true);
}

// --- frame ---------------------------------------------------------------------

void SceneRuntime::RunUpdatePhase() {
    // Deferred scene work comes first, so components woken by a load here can get Start and their
    // first Update within this same phase.
    Scope scope;
    if (!_async.empty()) {
        std::int64_t frame = FrameLoop::Main().Clock().FrameCount;
        std::vector<AsyncRequest> due;
        std::vector<AsyncRequest> later;
        // Split off before any work runs, so a request made by that work goes into _async and
        // waits for a later frame instead of changing the list being walked.
        for (auto& r : _async) (r.requestedFrame < frame ? due : later).push_back(std::move(r));
        _async = std::move(later);
        for (auto& r : due) {
            Scene* scene = nullptr;
            std::exception_ptr error;
            try {
                scene = r.work();
            } catch (...) {
                error = std::current_exception();
            }
            r.op->Complete(scene, error);
        }
    }

    // Fixed in advance: components that become live during a Start join behind this count and have
    // their Start in a later frame.
    std::size_t queued = _startQueue.size();
    for (std::size_t i = 0; i < queued; ++i) {
        Component* c = _startQueue[i];
        if (!c) continue;
        _startQueue[i] = nullptr;
        c->_startIndex = -1;
        // SetParent can lift the mark before the frame ends, so the component is queued again
        // rather than dropped.
        if (c->_destroyRequested || c->_gameObject->_pendingDestroy) {
            // Waits: it is normally destroyed at the end of this frame.
            c->_startIndex = static_cast<int>(_startQueue.size());
            _startQueue.push_back(c);
            continue;
        }
        if (c->_live && !c->_started) {
            c->_started = true;
            Call(c, &Component::Start);
        }
    }
    _startQueue.erase(_startQueue.begin(), _startQueue.begin() + static_cast<std::ptrdiff_t>(queued));
    // Removing the handled front shifts the rest, and Unqueue relies on the stored indexes. With 3
    // handled out of 5, entries 3 and 4 become 0 and 1.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        if (Component* c = _startQueue[i]) c->_startIndex = static_cast<int>(i);
    }

    _iterating = true;
    std::size_t n = _update.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _update[i];
        if (!c || !c->_started || c->_destroyRequested || c->_gameObject->_pendingDestroy) continue;
        Call(c, &Component::Update);
    }
    _iterating = false;
    if (_updateHoles) Compact();
}

void SceneRuntime::RunLateUpdatePhase() {
    Scope scope;
    _iterating = true;
    std::size_t n = _update.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _update[i];
        // A component enabled during Update is in the list by now but is skipped, as its Start has
        // not run yet.
        if (!c || !c->_started || c->_destroyRequested || c->_gameObject->_pendingDestroy) continue;
        Call(c, &Component::LateUpdate);
    }
    _iterating = false;
    if (_updateHoles) Compact();
}

void SceneRuntime::RunEndOfFrame() {
    Scope scope;
    // A frame shows what was destroyed, started or loaded here; requests for the next.
    if (!_pendingComponents.empty() || !_pendingObjects.empty() || !_startQueue.empty() || !_async.empty())
        FrameLoop::Main().RequestFrame();
    for (int round = 0; round < MaxDestroyRounds && (!_pendingComponents.empty() || !_pendingObjects.empty()); ++round) {
        // The lists are taken out so that requests made by OnDestroy callbacks collect for the
        // next round. A chain in which each object's OnDestroy requests one more object needs one
        // round per object, 64 at most per frame.
        auto components = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (auto& r : components) {
            if (Component* c = r.get()) DestroyComponentNow(c);
        }
        auto objects = std::move(_pendingObjects);
        _pendingObjects.clear();
        for (auto& r : objects) {
            if (GameObject* g = r.get()) DestroyObjectNow(g);
        }
    }
}

}  // namespace Engine::Detail
