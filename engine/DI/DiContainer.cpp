/*
 * Builds objects from bindings on demand and runs their lifecycle. AddBinding leaves its binding
 * pending, and the next bind, install, injection or resolve commits and checks it. A resolve walks
 * from this container up through its parents and hands the match to Produce, which calls the
 * factory each time for a transient and goes through MakeSingle for the rest. Finalize injects
 * queued objects, makes and initializes singles and hooks the ticks to a frame loop; Dispose
 * undoes this, children first. Bindings being made sit on one stack per runtime, shared by its
 * containers.
 */
#include "engine/DI/DiContainer.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/Installer.h"

namespace Engine {

namespace detail {
// Cuts the type out of a compiler signature: "[with T = {anonymous}::Foo]" gives "Foo". Without
// the marker the whole signature is returned.
std::string TypeNameFromSignature(std::string_view sig) {
    // g++: "... TypeRecordOf() [with T = Foo::Bar]"
    std::string_view key = "T = ";
    auto at = sig.find(key);
    if (at == std::string_view::npos) return std::string(sig);
    sig.remove_prefix(at + key.size());
    // The last bracket closes the signature, so "T = int [3]]" keeps its own and gives "int [3]".
    auto end = sig.find_last_of(']');
    if (end != std::string_view::npos) sig = sig.substr(0, end);
    std::string name(sig);
    auto replaceAll = [&name](std::string_view from, std::string_view to) {
        for (auto p = name.find(from); p != std::string::npos; p = name.find(from, p + to.size()))
            name.replace(p, from.size(), to);
    };
    // The longest pattern goes first: once the bare prefix was shortened, this one would no longer
    // match.
    replaceAll("std::__cxx11::basic_string<char>", "std::string");
    replaceAll("std::__cxx11::", "std::");
    replaceAll("{anonymous}::", "");
    return name;
}
}  // namespace detail

namespace detail {
// Asks the runtime library whether a handler for `wanted` would catch a thrown `argument`. With a
// base subobject at offset 16, p = 0x1000 comes back as 0x1010; types that do not match give null.
void* UpcastPointer(const std::type_info& wanted, const std::type_info& argument, void* p) noexcept {
#if defined(__GLIBCXX__)
    // libstdc++'s handler matching: for pointer types the object is the pointer value,
    // which a match adjusts to the base subobject.
    void* adjusted = p;
    return wanted.__do_catch(&argument, &adjusted, 1) ? adjusted : nullptr;
#else
#error "InjectArgs needs the C++ ABI's handler matching (type_info::__do_catch of libstdc++)"
#endif
}
}  // namespace detail

namespace {
// Bindings being made right now, innermost last: finds cycles and names the chain.
struct MakingState {
    static constexpr int RuntimeRank = 800;
    std::vector<const detail::Binding*> Stack;
};
// Shared by the containers, so a chain that crosses from a child into its parent is still seen as
// one.
std::vector<const detail::Binding*>& MakingStack() { return Runtime::Current().Get<MakingState>().Stack; }

std::string WithId(const std::string& type, std::string_view id) {
    std::string s = "'" + type + "'";
    if (!id.empty()) s += " with id \"" + std::string(id) + "\"";
    return s;
}

std::string RequiredBy() {
    auto& stack = MakingStack();
    // Empty when the caller resolves directly, with no binding being made.
    if (stack.empty()) return {};
    return " (required while making '" + stack.back()->Concrete.Name() + "')";
}

// Logs a failure and goes on, so one object's Tick or Dispose cannot keep the others from theirs.
// Initialize does not use it: its failures reach the caller.
template <class F>
void Guarded(const char* what, const detail::Binding& b, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("[DiContainer] ") + what + " of '" + b.Concrete.Name() + "' failed");
        Log::Exception(e);
    } catch (...) {
        Log::Error(std::string("[DiContainer] ") + what + " of '" + b.Concrete.Name() + "' failed");
        Log::Exception(std::current_exception());
    }
}
}  // namespace

DiContainer::DiContainer(std::shared_ptr<DiContainer> parent) : _parent(std::move(parent)) {}

DiContainer::~DiContainer() { Dispose(); }

std::shared_ptr<DiContainer> DiContainer::CreateSubContainer() {
    CheckUsable();
    // The child holds its parent by shared_ptr, which needs a parent that is already owned by one.
    auto self = weak_from_this().lock();
    if (!self) throw DiException("a container that makes sub-containers must be held by a shared_ptr");
    auto child = std::make_shared<DiContainer>(self);
    // Sweeps out children that are gone, so the list does not grow with each short-lived
    // sub-container.
    std::erase_if(_children, [](const std::weak_ptr<DiContainer>& w) { return w.expired(); });
    // Held weakly: the child keeps the parent alive, and a strong link back would keep both alive
    // forever.
    _children.push_back(child);
    return child;
}

void DiContainer::CheckUsable() const {
    // Also refuses while disposing, so an object's Dispose cannot bind or resolve through this
    // container.
    if (_disposed || _disposing) throw DiException("the container has been disposed");
}

detail::Binding& DiContainer::AddBinding(TypeId concrete) {
    CheckUsable();
    CommitPending();
    // Each binding has its own allocation, so references to it and pointers on the making stack
    // survive growth of the vector.
    auto b = std::make_unique<detail::Binding>(concrete);
    b->Order = _bindings.size();
    _bindings.push_back(std::move(b));
    _pending = _bindings.back().get();
    return *_pending;
}

// A binding is complete once the next statement touches the container: only then are
// its id and source known, so the duplicate check happens here.
void DiContainer::CommitPending() {
    detail::Binding* b = _pending;
    if (!b) return;
    // Cleared before the checks: a rejected binding throws once, and the container can be used
    // again afterwards.
    _pending = nullptr;
    if (!b->Made && !b->Make) {
        // The name is copied first because pop_back destroys the binding.
        auto name = b->Concrete.Name();
        _bindings.pop_back();
        throw DiException("'" + name + "' is abstract or has no constructor the container can call: bind it FromInstance or FromFactory");
    }
    for (const auto& c : b->Contracts) {
        // Only contracts marked Self must be unique; bindings may share the others, which
        // ResolveAllErased then collects.
        if (!c.Self) continue;
        for (const auto& other : _bindings) {
            // The id is part of the identity: one type may be bound under "a" and again under "b".
            if (other.get() == b || other->Id != b->Id) continue;
            for (const auto& oc : other->Contracts) {
                if (oc.Type == c.Type) {
                    std::string message = "duplicate binding of " + WithId(c.Type.Name(), b->Id) + " in one container";
                    _bindings.pop_back();  // the rejected binding is the newest
                    throw DiException(message);
                }
            }
        }
    }
}

void DiContainer::Install(Installer& installer) {
    CheckUsable();
    // A fault in the caller's last binding shows here, before the installer runs; the second
    // commit reports the installer's own last binding.
    CommitPending();
    installer.InstallBindings(*this);
    CommitPending();
}

void DiContainer::QueueForInject(std::shared_ptr<IInjectable> object) {
    CheckUsable();
    CommitPending();
    if (!object) return;
    // Before Finalize the object waits in the queue; afterwards it is injected at once.
    if (_finalized) {
        InjectContext ctx(*this);
        object->Inject(ctx);
    } else {
        _injectQueue.push_back(std::move(object));
    }
}

void DiContainer::Inject(IInjectable& object, const InjectArgs& args) {
    CheckUsable();
    CommitPending();
    InjectContext ctx(*this, &args);
    object.Inject(ctx);
}

std::string DiContainer::Describe(const detail::Binding& b) const { return WithId(b.Concrete.Name(), b.Id); }

// The nearest container with a match wins, and its parents are then not searched. Two matches are
// an error only within one container, so a child can override a parent's binding.
detail::Erased DiContainer::ResolveErased(TypeId type, std::string_view id, bool required) {
    CheckUsable();
    CommitPending();
    for (DiContainer* c = this; c; c = c->_parent.get()) {
        // A disposed parent ends the walk as if the chain stopped there.
        if (c->_disposed) break;
        c->CommitPending();
        detail::Binding* found = nullptr;
        const detail::Contract* contract = nullptr;
        int count = 0;
        for (auto& b : c->_bindings) {
            if (b->Id != id) continue;
            for (const auto& ct : b->Contracts) {
                if (ct.Type == type) {
                    if (!found) {
                        found = b.get();
                        contract = &ct;
                    }
                    ++count;
                    // A binding counts once, even if it lists the type twice.
                    break;
                }
            }
        }
        if (count > 1)
            throw DiException("more than one binding of " + WithId(type.Name(), id) + " (" + std::to_string(count) +
                              ") where one was asked for" + RequiredBy());
        // Produced by the container that owns the binding, so dependencies come from there and its
        // parents, not from the child that asked.
        if (found) return contract->Cast(c->Produce(*found));
    }
    if (!required) return nullptr;
    throw DiException("no binding of " + WithId(type.Name(), id) + " in the container or its parents" + RequiredBy());
}

// Appends one object per matching binding, outermost parent first and in binding order: a parent
// with A and B and a child with C give A, B, C. No match leaves `out` unchanged.
void DiContainer::ResolveAllErased(TypeId type, std::vector<detail::Erased>& out) {
    CheckUsable();
    CommitPending();
    std::vector<DiContainer*> chain;
    for (DiContainer* c = this; c && !c->_disposed; c = c->_parent.get()) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        DiContainer* c = *it;
        c->CommitPending();
        // Goes by index and reads the size again each turn, because Produce may add bindings and
        // invalidate iterators.
        for (std::size_t i = 0; i < c->_bindings.size(); ++i) {
            detail::Binding& b = *c->_bindings[i];
            // Bindings with an id are left out; they are reached only by asking for that id.
            if (!b.Id.empty()) continue;
            for (const auto& ct : b.Contracts) {
                if (ct.Type == type) {
                    auto cast = ct.Cast;  // Produce may add bindings and move the vector
                    out.push_back(cast(c->Produce(b)));
                    break;
                }
            }
        }
    }
}

// Lists this container's own bindings in order, not its parents'; a type bound under two ids
// appears twice.
std::vector<TypeId> DiContainer::BoundConcreteTypes() {
    CommitPending();
    std::vector<TypeId> out;
    out.reserve(_bindings.size());
    for (const auto& b : _bindings) out.push_back(b->Concrete);
    return out;
}

// Makes nothing and commits nothing: a binding still pending is matched as it stands.
bool DiContainer::HasBindingErased(TypeId type, std::string_view id) const {
    for (const DiContainer* c = this; c && !c->_disposed; c = c->_parent.get()) {
        for (const auto& b : c->_bindings) {
            if (b->Id != id) continue;
            for (const auto& ct : b->Contracts) {
                if (ct.Type == type) return true;
            }
        }
    }
    return false;
}

detail::Erased DiContainer::Produce(detail::Binding& b) {
    // A transient is made anew per call and not kept here, so the container neither ticks nor
    // disposes it.
    if (b.Transient) {
        auto& stack = MakingStack();
        // If A needs B and B needs A, the stack holds A, B when A is asked for again, and the
        // message reads "A -> B -> A".
        if (std::find(stack.begin(), stack.end(), &b) != stack.end()) {
            std::string chain;
            for (auto* s : stack) chain += s->Concrete.Name() + " -> ";
            throw DiException("cycle in the bindings while making '" + b.Concrete.Name() + "': " + chain +
                              b.Concrete.Name());
        }
        stack.push_back(&b);
        try {
            InjectContext ctx(*this);
            auto made = b.Make(ctx);
            stack.pop_back();
            return made;
        } catch (...) {
            // Popped on failure too; a leftover entry would make the next request look like a
            // cycle.
            stack.pop_back();
            throw;
        }
    }
    MakeSingle(b);
    return b.Instance;
}

// Makes the object at most once and joins it to the lifecycle at most once. An instance given by
// the caller arrives with Made set and needs only the second part.
void DiContainer::MakeSingle(detail::Binding& b) {
    if (!b.Made) {
        auto& stack = MakingStack();
        if (std::find(stack.begin(), stack.end(), &b) != stack.end()) {
            std::string chain;
            for (auto* s : stack) chain += s->Concrete.Name() + " -> ";
            throw DiException("cycle in the bindings while making '" + b.Concrete.Name() + "': " + chain +
                              b.Concrete.Name());
        }
        stack.push_back(&b);
        detail::Erased made;
        try {
            InjectContext ctx(*this);
            made = b.Make(ctx);
        } catch (...) {
            stack.pop_back();
            throw;
        }
        stack.pop_back();
        b.Instance = std::move(made);
        // Set only after success, so a factory that threw is tried again on the next request.
        b.Made = true;
        if (b.Interfaces) {
            b.Views(b.Instance, b.Life);
        } else {
            // Bound to itself only: the container still disposes what it made.
            detail::LifecycleViews v;
            b.Views(b.Instance, v);
            b.Life.Dispose = std::move(v.Dispose);
        }
        b.Attached = true;
        // Before Finalize, Initialize waits until the eager objects exist; later objects get it as
        // soon as they are made.
        if (_finalized) InitializeBinding(b);
        return;
    }
    if (!b.Attached) {
        // An instance from the caller: it joins the lifecycle only through its interfaces.
        if (b.Interfaces) b.Views(b.Instance, b.Life);
        b.Attached = true;
        if (_finalized) InitializeBinding(b);
    }
}

void DiContainer::InitializeBinding(detail::Binding& b) {
    if (b.Initialized || !b.Life.Init) return;
    // Marked before the call, so a re-entrant request does not run Initialize twice; a failed one
    // is not repeated either.
    b.Initialized = true;
    try {
        b.Life.Init->Initialize();
    } catch (const std::exception& e) {
        throw DiException("Initialize of '" + b.Concrete.Name() + "' failed: " + e.what());
    }
}

void DiContainer::Finalize(FrameLoop* loop) {
    CheckUsable();
    CommitPending();
    // Injection first, so that objects made below can rely on injected assets.
    while (!_injectQueue.empty()) {
        // Taken out before the loop: Inject may queue more objects, which would invalidate
        // iterators. The outer loop repeats until none are left.
        auto queued = std::move(_injectQueue);
        _injectQueue.clear();
        for (auto& obj : queued) {
            InjectContext ctx(*this);
            obj->Inject(ctx);
        }
    }
    // By index, because making an object may append bindings, which this pass then reaches too.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& b = *_bindings[i];
        if (b.Transient) continue;
        // Interface bindings of lifecycle objects are made now even when lazy: the
        // container must hold them to tick and dispose them.
        if (b.NonLazy || (b.Interfaces && b.Lifecycle)) MakeSingle(b);
    }
    // Set between the passes: an object first made by another's Initialize is initialized at once
    // by MakeSingle, and the flag in InitializeBinding keeps the pass below from repeating it.
    _finalized = true;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& b = *_bindings[i];
        if (b.Attached) InitializeBinding(b);
    }
    // A second Finalize does not hook the ticks twice. With a null loop, Tick and LateTick run
    // only when called directly.
    if (loop && !_loop) {
        _loop = loop;
        _tickHandler = loop->Add(FramePhase::Update, [this] { Tick(); });
        _lateTickHandler = loop->Add(FramePhase::LateUpdate, [this] { LateTick(); });
    }
}

template <class I>
void DiContainer::CallEach(const char* what, std::shared_ptr<I> detail::LifecycleViews::*view, void (I::*call)()) {
    if (_disposed || _disposing) return;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& b = *_bindings[i];
        if (b.Disposed || !(b.Life.*view)) continue;
        auto target = b.Life.*view;  // the call may drop the binding's own reference
        Guarded(what, b, [&] { ((*target).*call)(); });
        // The call may have disposed the container, which empties the binding list, so the loop
        // must not go on.
        if (_disposed || _disposing) return;
    }
}

void DiContainer::Tick() { CallEach("Tick", &detail::LifecycleViews::Tick, &ITickable::Tick); }

void DiContainer::LateTick() { CallEach("LateTick", &detail::LifecycleViews::LateTick, &ILateTickable::LateTick); }

void DiContainer::Dispose() {
    // Makes repeated calls harmless, including the one from the destructor and one from inside an
    // object's Dispose.
    if (_disposed || _disposing) return;
    _disposing = true;
    _pending = nullptr;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        // Children go first, since their objects may still use services made here.
        if (auto child = it->lock()) child->Dispose();
    }
    _children.clear();
    if (_loop) {
        // The handlers capture `this` and must not outlive the container.
        _loop->Remove(_tickHandler);
        _loop->Remove(_lateTickHandler);
        _loop = nullptr;
    }
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& b = *_bindings[i];
        if (b.Disposed || !b.Life.Dispose) continue;
        // Marked first, so the binding gets no second Dispose even if this one throws. The calls
        // run in binding order.
        b.Disposed = true;
        auto d = b.Life.Dispose;
        Guarded("Dispose", b, [&] { d->Dispose(); });
    }
    _injectQueue.clear();
    // Objects made later are dropped first, so a service goes before what it was made with.
    auto bindings = std::move(_bindings);
    _bindings.clear();
    while (!bindings.empty()) bindings.pop_back();
    // Set last: while the objects above are destroyed, _disposing still turns away calls into the
    // container.
    _disposed = true;
    _disposing = false;
}

}  // namespace Engine
