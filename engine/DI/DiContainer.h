#pragma once
// The dependency-injection container.
//
// A container holds bindings: what to hand out when someone asks for a type (and,
// optionally, a text id). Containers form a tree: the project context at the root and
// one scene context per loaded scene under it; a request that a container cannot
// serve goes to its parent.
//
// Binding kinds:
//   Bind<T>()                          T is resolvable as itself
//   BindInterfacesTo<T, I...>()        T is resolvable as each listed interface, not as itself
//   BindInterfacesAndSelfTo<T, I...>() both
//   BindInstance(x)                    an object made by the caller, as its own type
// The lifecycle interfaces (IInitializable, ITickable, ILateTickable, IDisposable)
// that T implements are added to the interface kinds by themselves: C++ cannot list a
// type's bases, so other interfaces are named in the template arguments.
//
// Sources: a new T made by the container (default), FromInstance(ptr), or
// FromFactory(fn) where fn takes the container (or the InjectContext) and returns the
// object. A new T is made with T(InjectContext&) when it has that constructor, else
// T(DiContainer&), else T(); then, when T is IInjectable, Inject(context) is called.
//
// Lifetime: one instance per binding (AsSingle, the default) or a new one for every
// request (AsTransient). Lazy by default: made on first request. NonLazy bindings,
// and every interface binding whose object implements a lifecycle interface, are made
// when the container is finalised, in bind order.
//
// Lifecycle, in bind order: Finalize() makes those objects, then calls Initialize on
// every IInitializable; Tick/LateTick run every frame (the Update and LateUpdate
// phases of the frame loop given to Finalize, or by hand through Tick()/LateTick());
// Dispose() calls Dispose on every IDisposable, also in bind order (the order the
// project documents for its services), after disposing the container's children.
// Objects bound to themselves only take no part in it, except that an object the
// container made itself and that is disposable is disposed with the container; an
// instance given by the caller is disposed only when it is bound to its interfaces.
//
// Errors are DiException naming the type: a missing binding, two bindings of the same
// type and id bound as themselves in one container, a request that more than one
// binding could serve, and a cycle (A needs B needs A).
//
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/DI/Lifecycle.h"
#include "engine/DI/TypeId.h"

namespace Engine {

class DiContainer;
class GameObject;
class Installer;
class Transform;
struct Prefab;

class DiException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
// The object at p, whose pointer type is `argument` (typeid(A*)), as a pointer of type
// `wanted` (typeid(T*)) when A is T or has T as a public, unambiguous base, else null:
// the test a handler `catch (T*)` applies to a thrown A*, made through the same run-time
// type information without throwing.
void* UpcastPointer(const std::type_info& wanted, const std::type_info& argument, void* p) noexcept;
}  // namespace detail

// Extra objects offered to injection besides the container's bindings (the arguments
// of an instantiation). A request for T takes the first argument that is a T or
// derives from it.
class InjectArgs {
public:
    InjectArgs() = default;
    template <class... A>
    static InjectArgs Of(A&&... args) {
        InjectArgs r;
        (r.Add(std::forward<A>(args)), ...);
        return r;
    }
    template <class A>
    InjectArgs& Add(std::shared_ptr<A> arg) {
        if (arg) _entries.push_back({std::shared_ptr<void>(std::move(arg)), &typeid(A*)});
        return *this;
    }
    // A value argument is stored as a copy.
    template <class A>
        requires(!detail::IsSharedPtr<std::decay_t<A>>::value && !std::is_same_v<std::decay_t<A>, InjectArgs>)
    InjectArgs& Add(A&& value) {
        return Add(std::make_shared<std::decay_t<A>>(std::forward<A>(value)));
    }
    InjectArgs& Append(const InjectArgs& other) {
        _entries.insert(_entries.end(), other._entries.begin(), other._entries.end());
        return *this;
    }
    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    template <class T>
    std::shared_ptr<T> Find() const {
        for (const auto& e : _entries) {
            if (*e.PointerType == typeid(T*)) return std::shared_ptr<T>(e.Ptr, static_cast<T*>(e.Ptr.get()));
            if (void* p = detail::UpcastPointer(typeid(T*), *e.PointerType, e.Ptr.get()))
                return std::shared_ptr<T>(e.Ptr, static_cast<T*>(p));
        }
        return nullptr;
    }

private:
    struct Entry {
        std::shared_ptr<void> Ptr;
        const std::type_info* PointerType;  // typeid(A*) of the argument's own type A
    };
    std::vector<Entry> _entries;
};

// What an object being made or injected sees: the container it comes from and the
// extra arguments of its instantiation (asked first).
class InjectContext {
public:
    explicit InjectContext(DiContainer& container, const InjectArgs* args = nullptr)
        : _container(&container), _args(args) {}
    DiContainer& Container() const { return *_container; }
    const InjectArgs& Args() const;

    template <class T>
    std::shared_ptr<T> Resolve() const;
    template <class T>
    std::shared_ptr<T> TryResolve() const;
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view id) const;
    template <class T>
    std::shared_ptr<T> TryResolve(std::string_view id) const;
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll() const;

private:
    DiContainer* _container;
    const InjectArgs* _args;
};

namespace detail {
using Erased = std::shared_ptr<void>;

struct Contract {
    TypeId Type;
    Erased (*Cast)(const Erased& concrete);
    bool Self;
};

struct LifecycleViews {
    std::shared_ptr<IInitializable> Init;
    std::shared_ptr<ITickable> Tick;
    std::shared_ptr<ILateTickable> LateTick;
    std::shared_ptr<IDisposable> Dispose;
};

struct Binding {
    explicit Binding(TypeId concrete) : Concrete(concrete) {}
    std::size_t Order = 0;
    TypeId Concrete;
    std::vector<Contract> Contracts;
    std::string Id;
    std::function<Erased(InjectContext&)> Make;  // empty for an instance binding
    Erased Instance;                              // the single instance once made
    void (*Views)(const Erased&, LifecycleViews&) = nullptr;
    bool Transient = false;
    bool NonLazy = false;
    bool Interfaces = false;  // bound to its interfaces: joins the lifecycle
    bool Lifecycle = false;   // the concrete type implements a lifecycle interface
    bool Made = false;
    bool Attached = false;  // lifecycle views taken
    bool Initialized = false;
    bool Disposed = false;
    LifecycleViews Life;
};

template <class T, class I>
Erased CastTo(const Erased& p) {
    return std::static_pointer_cast<I>(std::static_pointer_cast<T>(p));
}

template <class T>
void ViewsOf(const Erased& p, LifecycleViews& v) {
    auto t = std::static_pointer_cast<T>(p);
    if constexpr (std::is_base_of_v<IInitializable, T>) v.Init = t;
    if constexpr (std::is_base_of_v<ITickable, T>) v.Tick = t;
    if constexpr (std::is_base_of_v<ILateTickable, T>) v.LateTick = t;
    if constexpr (std::is_base_of_v<IDisposable, T>) v.Dispose = t;
}

template <class T>
constexpr bool HasLifecycle = std::is_base_of_v<IInitializable, T> || std::is_base_of_v<ITickable, T> ||
                              std::is_base_of_v<ILateTickable, T> || std::is_base_of_v<IDisposable, T>;

template <class>
inline constexpr bool DependentFalse = false;

// Makes a new T the way the container makes objects (see the header comment).
template <class T>
std::shared_ptr<T> Construct(InjectContext& ctx);
}  // namespace detail

template <class T>
class BindingBuilder {
public:
    // Names the binding: it then serves only requests with this id.
    BindingBuilder& WithId(std::string id);
    BindingBuilder& FromInstance(std::shared_ptr<T> instance);
    // factory: (DiContainer&) or (InjectContext&) -> std::shared_ptr<U> (U a T) or a T value.
    template <class F>
    BindingBuilder& FromFactory(F factory);
    BindingBuilder& AsSingle();
    BindingBuilder& AsTransient();
    BindingBuilder& NonLazy();
    BindingBuilder& Lazy();

private:
    friend class DiContainer;
    BindingBuilder(DiContainer& c, detail::Binding& b) : _container(&c), _binding(&b) {}
    DiContainer* _container;
    detail::Binding* _binding;
};

class DiContainer : public std::enable_shared_from_this<DiContainer> {
public:
    explicit DiContainer(std::shared_ptr<DiContainer> parent = nullptr);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // A new container under this one (this one must be held by a shared_ptr).
    std::shared_ptr<DiContainer> CreateSubContainer();
    DiContainer* Parent() const { return _parent.get(); }

    // --- binding ---
    template <class T>
    BindingBuilder<T> Bind();
    template <class T, class... I>
    BindingBuilder<T> BindInterfacesTo();
    template <class T, class... I>
    BindingBuilder<T> BindInterfacesAndSelfTo();
    template <class T>
    BindingBuilder<T> BindInstance(std::shared_ptr<T> instance) {
        return Bind<T>().FromInstance(std::move(instance));
    }
    // A plain value (a text, a number, a path), stored as a copy.
    template <class V>
        requires(!detail::IsSharedPtr<std::decay_t<V>>::value)
    BindingBuilder<std::decay_t<V>> BindInstance(V&& value) {
        return Bind<std::decay_t<V>>().FromInstance(std::make_shared<std::decay_t<V>>(std::forward<V>(value)));
    }

    void Install(Installer& installer);
    template <class TInstaller, class... A>
    void Install(A&&... args) {
        TInstaller installer(std::forward<A>(args)...);
        Install(static_cast<Installer&>(installer));
    }
    // The object is injected (Inject with this container) when the container is
    // finalised, or at once when it already is.
    void QueueForInject(std::shared_ptr<IInjectable> object);

    // --- resolving ---
    template <class T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveErased(TypeId::Of<T>(), {}, true));
    }
    template <class T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(ResolveErased(TypeId::Of<T>(), {}, false));
    }
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveErased(TypeId::Of<T>(), id, true));
    }
    template <class T>
    std::shared_ptr<T> TryResolve(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveErased(TypeId::Of<T>(), id, false));
    }
    // Every binding of T without an id: the parents' first (the root's first), then
    // this container's, each in bind order.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        std::vector<detail::Erased> all;
        ResolveAllErased(TypeId::Of<T>(), all);
        std::vector<std::shared_ptr<T>> out;
        out.reserve(all.size());
        for (auto& e : all) out.push_back(std::static_pointer_cast<T>(e));
        return out;
    }
    template <class T>
    bool HasBinding(std::string_view id = {}) const {
        return HasBindingErased(TypeId::Of<T>(), id);
    }
    // The concrete type of each of this container's own bindings, in bind order (what
    // an installer bound, for tests and diagnostics).
    std::vector<TypeId> BoundConcreteTypes();

    // Makes a new T (not bound, not held) offering the extra arguments to its injection.
    template <class T, class... A>
        requires(!(std::is_same_v<std::decay_t<A>, InjectArgs> || ...))
    std::shared_ptr<T> Instantiate(A&&... extraArgs) {
        InjectArgs args = InjectArgs::Of(std::forward<A>(extraArgs)...);
        return Instantiate<T>(args);
    }
    template <class T>
    std::shared_ptr<T> Instantiate(const InjectArgs& args) {
        CheckUsable();
        InjectContext ctx(*this, &args);
        return detail::Construct<T>(ctx);
    }
    // Injects an existing object (a scene component, an asset).
    void Inject(IInjectable& object, const InjectArgs& args = {});
    // Injects every IInjectable component of the object and its descendants (inactive
    // ones included), the object first, then its children depth first; each component
    // is offered the same extra arguments.
    void InjectGameObject(GameObject& root, const InjectArgs& args = {});
    // Instantiates the template under parent and injects the new tree before any of its
    // components wakes. Returns the new root.
    GameObject* InstantiatePrefab(const Prefab& prefab, Transform* parent = nullptr, const InjectArgs& args = {});
    // The same, returning the root's component of type T (null when it has none).
    template <class T>
    T* InstantiatePrefab(const Prefab& prefab, Transform* parent = nullptr, const InjectArgs& args = {});

    // --- lifecycle ---
    // Completes the container: injects the queued objects, makes the non-lazy and
    // lifecycle objects and initialises them (all in bind order), then ticks them every
    // frame on `loop` (none: only by hand). Bindings added later are served too; calling
    // Finalize again makes and initialises those of them that need it.
    void Finalize(FrameLoop* loop = &FrameLoop::Main());
    bool IsFinalized() const { return _finalized; }
    bool IsDisposed() const { return _disposed; }
    void Tick();
    void LateTick();
    // Disposes the children (newest first), then this container's disposable objects in
    // bind order, and drops every binding. The parent is not touched. Idempotent.
    void Dispose();

private:
    // Calls `call` on the live `view` of every binding in bind order (ticks).
    template <class I>
    void CallEach(const char* what, std::shared_ptr<I> detail::LifecycleViews::*view, void (I::*call)());
    template <class T>
    friend class BindingBuilder;

    template <class T>
    detail::Binding& NewBinding();
    // Dependent on G so that GameObject need only be complete where it is used.
    template <class T, class G = GameObject>
    static T* FindComponent(G& root) {
        return root.template GetComponent<T>();
    }
    detail::Binding& AddBinding(TypeId concrete);
    void CommitPending();
    void CheckUsable() const;
    detail::Erased ResolveErased(TypeId type, std::string_view id, bool required);
    void ResolveAllErased(TypeId type, std::vector<detail::Erased>& out);
    bool HasBindingErased(TypeId type, std::string_view id) const;
    detail::Erased Produce(detail::Binding& b);
    void MakeSingle(detail::Binding& b);
    void InitializeBinding(detail::Binding& b);
    std::string Describe(const detail::Binding& b) const;

    std::shared_ptr<DiContainer> _parent;
    std::vector<std::weak_ptr<DiContainer>> _children;
    std::vector<std::unique_ptr<detail::Binding>> _bindings;
    detail::Binding* _pending = nullptr;  // the binding still being described
    std::vector<std::shared_ptr<IInjectable>> _injectQueue;
    FrameLoop* _loop = nullptr;
    FrameLoop::HandlerId _tickHandler = 0;
    FrameLoop::HandlerId _lateTickHandler = 0;
    bool _finalized = false;
    bool _disposed = false;
    bool _disposing = false;
};

// ---------------------------------------------------------------- implementation

inline const InjectArgs& InjectContext::Args() const {
    static const InjectArgs none;
    return _args ? *_args : none;
}

template <class T>
std::shared_ptr<T> InjectContext::Resolve() const {
    if (_args) {
        if (auto a = _args->Find<T>()) return a;
    }
    return _container->Resolve<T>();
}
template <class T>
std::shared_ptr<T> InjectContext::TryResolve() const {
    if (_args) {
        if (auto a = _args->Find<T>()) return a;
    }
    return _container->TryResolve<T>();
}
template <class T>
std::shared_ptr<T> InjectContext::Resolve(std::string_view id) const {
    return _container->Resolve<T>(id);
}
template <class T>
std::shared_ptr<T> InjectContext::TryResolve(std::string_view id) const {
    return _container->TryResolve<T>(id);
}
template <class T>
std::vector<std::shared_ptr<T>> InjectContext::ResolveAll() const {
    return _container->ResolveAll<T>();
}

template <class T>
std::shared_ptr<T> detail::Construct(InjectContext& ctx) {
    std::shared_ptr<T> p;
    if constexpr (std::is_constructible_v<T, InjectContext&>) {
        p = std::make_shared<T>(ctx);
    } else if constexpr (std::is_constructible_v<T, DiContainer&>) {
        p = std::make_shared<T>(ctx.Container());
    } else if constexpr (std::is_default_constructible_v<T>) {
        p = std::make_shared<T>();
    } else {
        static_assert(DependentFalse<T>,
                      "the container makes T with T(InjectContext&), T(DiContainer&) or T(); "
                      "bind it FromInstance or FromFactory otherwise");
    }
    if constexpr (std::is_base_of_v<IInjectable, T>) static_cast<IInjectable&>(*p).Inject(ctx);
    return p;
}

template <class T>
T* DiContainer::InstantiatePrefab(const Prefab& prefab, Transform* parent, const InjectArgs& args) {
    GameObject* root = InstantiatePrefab(prefab, parent, args);
    return root ? FindComponent<T>(*root) : nullptr;
}

template <class T>
detail::Binding& DiContainer::NewBinding() {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "bind plain types");
    auto& b = AddBinding(TypeId::Of<T>());
    b.Views = &detail::ViewsOf<T>;
    b.Lifecycle = detail::HasLifecycle<T>;
    if constexpr (!std::is_abstract_v<T> &&
                  (std::is_constructible_v<T, InjectContext&> || std::is_constructible_v<T, DiContainer&> ||
                   std::is_default_constructible_v<T>)) {
        b.Make = [](InjectContext& ctx) -> detail::Erased { return detail::Construct<T>(ctx); };
    } else {
        // An abstract type, or one the container cannot make itself, needs an
        // instance or a factory (FromInstance, FromFactory, BindInstance).
        b.Make = nullptr;
    }
    return b;
}

template <class T>
BindingBuilder<T> DiContainer::Bind() {
    auto& b = NewBinding<T>();
    b.Contracts.push_back({TypeId::Of<T>(), &detail::CastTo<T, T>, true});
    return BindingBuilder<T>(*this, b);
}

namespace detail {
template <class T, class I>
void AddInterface(Binding& b) {
    static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, T>, "bind T to interfaces that T implements");
    for (const auto& c : b.Contracts) {
        if (c.Type == TypeId::Of<I>()) return;
    }
    b.Contracts.push_back({TypeId::Of<I>(), &CastTo<T, I>, false});
}
template <class T>
void AddLifecycleInterfaces(Binding& b) {
    if constexpr (std::is_base_of_v<IInitializable, T>) AddInterface<T, IInitializable>(b);
    if constexpr (std::is_base_of_v<ITickable, T>) AddInterface<T, ITickable>(b);
    if constexpr (std::is_base_of_v<ILateTickable, T>) AddInterface<T, ILateTickable>(b);
    if constexpr (std::is_base_of_v<IDisposable, T>) AddInterface<T, IDisposable>(b);
}
}  // namespace detail

template <class T, class... I>
BindingBuilder<T> DiContainer::BindInterfacesTo() {
    auto& b = NewBinding<T>();
    (detail::AddInterface<T, I>(b), ...);
    detail::AddLifecycleInterfaces<T>(b);
    b.Interfaces = true;
    return BindingBuilder<T>(*this, b);
}

template <class T, class... I>
BindingBuilder<T> DiContainer::BindInterfacesAndSelfTo() {
    auto& b = NewBinding<T>();
    b.Contracts.push_back({TypeId::Of<T>(), &detail::CastTo<T, T>, true});
    (detail::AddInterface<T, I>(b), ...);
    detail::AddLifecycleInterfaces<T>(b);
    b.Interfaces = true;
    return BindingBuilder<T>(*this, b);
}

template <class T>
BindingBuilder<T>& BindingBuilder<T>::WithId(std::string id) {
    _binding->Id = std::move(id);
    return *this;
}

template <class T>
BindingBuilder<T>& BindingBuilder<T>::FromInstance(std::shared_ptr<T> instance) {
    if (!instance) throw DiException("FromInstance of '" + TypeId::Of<T>().Name() + "' was given no object");
    if (_binding->Transient)
        throw DiException("'" + TypeId::Of<T>().Name() + "' cannot be both transient and an instance");
    _binding->Make = nullptr;
    _binding->Instance = std::static_pointer_cast<T>(std::move(instance));
    _binding->Made = true;
    return *this;
}

template <class T>
template <class F>
BindingBuilder<T>& BindingBuilder<T>::FromFactory(F factory) {
    if (_binding->Made) throw DiException("'" + TypeId::Of<T>().Name() + "' is already bound to an instance");
    _binding->Make = [f = std::move(factory)](InjectContext& ctx) mutable -> detail::Erased {
        auto call = [&]() -> decltype(auto) {
            if constexpr (std::is_invocable_v<F&, InjectContext&>) return f(ctx);
            else return f(ctx.Container());
        };
        using R = std::decay_t<decltype(call())>;
        std::shared_ptr<T> made;
        if constexpr (detail::IsSharedPtr<R>::value) made = call();
        else made = std::make_shared<T>(call());
        if (!made) throw DiException("the factory of '" + TypeId::Of<T>().Name() + "' returned no object");
        return made;
    };
    return *this;
}

template <class T>
BindingBuilder<T>& BindingBuilder<T>::AsSingle() {
    _binding->Transient = false;
    return *this;
}

template <class T>
BindingBuilder<T>& BindingBuilder<T>::AsTransient() {
    if (_binding->Made)
        throw DiException("'" + TypeId::Of<T>().Name() + "' cannot be both transient and an instance");
    if (_binding->Interfaces && detail::HasLifecycle<T>)
        throw DiException("'" + TypeId::Of<T>().Name() + "' takes part in the lifecycle and cannot be transient");
    _binding->Transient = true;
    return *this;
}

template <class T>
BindingBuilder<T>& BindingBuilder<T>::NonLazy() {
    _binding->NonLazy = true;
    return *this;
}

template <class T>
BindingBuilder<T>& BindingBuilder<T>::Lazy() {
    _binding->NonLazy = false;
    return *this;
}

}  // namespace Engine
