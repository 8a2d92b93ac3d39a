// The framework installer over a project context made here: what it binds, in which
// order, what it takes from the project context, and what its fields give.
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "Framework/GlobalTapGestureLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "Framework/MessageBus.h"
#include "Framework/NotiBadgeEventBus.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "Framework/TransactionNotifier.h"
#include "engine/DI/ProjectContext.h"
#include "engine/DI/SceneContext.h"

namespace FrameworkTest {
namespace {

using namespace Framework;
using Engine::TypeId;

// Checks what one framework installer binds and fills when a scene context builds its container
// under the project context. SetUp registers the project-wide installer, then InstallInScene
// builds an inactive scene object, hands it a new SystemContainer and activates it, which runs the
// installation. The tests then compare the installer's public fields with what the scene and
// project containers resolve. SceneObject and Scene carry the current context between the helper,
// the tests and TearDown, so a test that rebuilds the scene by hand has to destroy the old object
// first.
class SystemContainerTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::ProjectContext::AddInstaller(std::make_shared<ProjectFrameworkInstaller>());
    }
    void TearDown() override {
        // The scene object goes before the base fixture is torn down, because its container
        // resolves services from the project context below it.
        if (SceneObject) Engine::DestroyImmediate(SceneObject);
        FrameworkFixture::TearDown();
    }
    // A scene context under the project context that installs a new framework
    // installer; returns the installer.
    std::shared_ptr<SystemContainer> InstallInScene() {
        if (SceneObject) Engine::DestroyImmediate(SceneObject);
        SceneObject = Engine::GameObject::Create("SceneContext");
        // The object stays inactive while it is put together, so that the context does not build
        // its container before the installer has been added.
        SceneObject->SetActive(false);
        auto* context = SceneObject->AddComponent<Engine::SceneContext>();
        auto system = std::make_shared<SystemContainer>();
        // The installer takes the fixture's popup root, so it has to be set before activation runs
        // the installation.
        system->PopupRootOverride = PopupRoot;
        context->AddInstaller(system);
        SceneObject->SetActive(true);
        // The container can be fetched once activation has built it; holding it shared lets the
        // tests query it directly.
        Scene = context->SharedContainer();
        return system;
    }

    Engine::GameObject* SceneObject = nullptr;
    std::shared_ptr<Engine::DiContainer> Scene;
};

TEST_F(SystemContainerTest, BindsItsServicesInTheFixedOrder) {
    auto system = InstallInScene();
    // The order of this list is part of the expectation, since it is compared position by position
    // below. A new service must be inserted at the place where the installer binds it.
    const std::vector<TypeId> expected{
        TypeId::Of<SystemContainer>(),      TypeId::Of<GlobalTapGestureMask>(), TypeId::Of<QuitPopupLock>(),
        TypeId::Of<TransactionNotifier>(),  TypeId::Of<MessageBus>(),           TypeId::Of<NotiBadgeEventBus>(),
        TypeId::Of<PopupStack>(),           TypeId::Of<PopupOpener>(),          TypeId::Of<GlobalPopupOpener>(),
        TypeId::Of<SharedPopupBgManager>(), TypeId::Of<PointerGuideFactory>(),
        // The loading indicator, an installer of its own, binds itself afterwards.
        TypeId::Of<LoadingIndicator>(),
    };
    const std::vector<TypeId> bound = Scene->BoundConcreteTypes();
    // A fatal check, because the loop indexes bound with positions taken from expected.
    ASSERT_EQ(bound.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bound[i].Name(), expected[i].Name()) << "binding " << i;
    EXPECT_FALSE(Scene->HasBinding<GlobalTapGestureLock>()) << "the tap-gesture lock is reached only through its field";
    ASSERT_NE(system->GlobalTapGestureLock, nullptr);
    EXPECT_EQ(system->GlobalTapGestureMask->Value(), 3872);
    // Resolving by interface must give the very instance held in the field, not a second factory,
    // hence the comparison of pointers.
    EXPECT_EQ(Scene->Resolve<Engine::IDisposable>(), std::static_pointer_cast<Engine::IDisposable>(system->PointerGuideFactory))
        << "the pointer-guide factory is bound to its interfaces too";
}

TEST_F(SystemContainerTest, FieldsAreWhatInjectionGives) {
    auto system = InstallInScene();
    Engine::DiContainer& project = Engine::ProjectContext::Container();
    // These four services come from the project container. The back-key manager and lock are
    // resolved again through the scene further down, which shows that the scene container hands
    // out its parent's instances.
    EXPECT_EQ(system->InputLock, project.Resolve<InputLock>());
    EXPECT_EQ(system->BackKeyLock, project.Resolve<BackKeyLock>());
    EXPECT_EQ(system->BackKeyInputManager, project.Resolve<BackKeyInputManager>());
    EXPECT_EQ(system->InterruptionLock, project.Resolve<InterruptionLock>());
    EXPECT_EQ(system, Scene->Resolve<SystemContainer>());
    EXPECT_EQ(system->PopupOpener, Scene->Resolve<PopupOpener>());
    EXPECT_EQ(system->GlobalPopupOpener, Scene->Resolve<GlobalPopupOpener>());
    EXPECT_EQ(system->BackKeyInputManager, Scene->Resolve<BackKeyInputManager>());
    EXPECT_EQ(system->BackKeyLock, Scene->Resolve<BackKeyLock>());
    EXPECT_EQ(system->QuitPopupLock, Scene->Resolve<QuitPopupLock>());
    EXPECT_EQ(system->SharedPopupBgManager, Scene->Resolve<SharedPopupBgManager>());
    EXPECT_EQ(system->GlobalTapGestureMask, Scene->Resolve<GlobalTapGestureMask>());
    EXPECT_EQ(system->MessageBus, Scene->Resolve<MessageBus>());
    EXPECT_EQ(system->TransactionNotifier, Scene->Resolve<TransactionNotifier>());
    EXPECT_EQ(system->NotiBadgeEventBus, Scene->Resolve<NotiBadgeEventBus>());
    EXPECT_EQ(system->_loadingIndicator, Scene->Resolve<LoadingIndicator>());
    // The installer also remembers the container it was installed into, compared here by address.
    EXPECT_EQ(system->Container(), Scene.get());
}

TEST_F(SystemContainerTest, EveryInstallationMakesFreshServicesOverTheSameProjectOnes) {
    auto system = InstallInScene();
    // The copies keep the first services alive, so a new service cannot be created at the same
    // address and pass for the old one.
    const auto firstOpener = system->PopupOpener;
    const auto firstMask = system->GlobalTapGestureMask;
    const auto inputLock = system->InputLock;
    // The next build of the scene installs the same asset again.
    if (SceneObject) Engine::DestroyImmediate(SceneObject);
    // The same installer goes into a second context, still with the popup root it was given
    // before. Scene keeps pointing at the first container, which is why the last check resolves
    // through the new context.
    SceneObject = Engine::GameObject::Create("SceneContext");
    SceneObject->SetActive(false);
    auto* context = SceneObject->AddComponent<Engine::SceneContext>();
    context->AddInstaller(system);
    SceneObject->SetActive(true);
    EXPECT_NE(system->PopupOpener, firstOpener);
    EXPECT_NE(system->GlobalTapGestureMask, firstMask);
    EXPECT_EQ(system->InputLock, inputLock) << "project-wide services stay";
    EXPECT_EQ(system->PopupOpener, context->Container().Resolve<PopupOpener>());
}

TEST_F(SystemContainerTest, WithoutTheProjectServicesInstallationFails) {
    auto bare = std::make_shared<Engine::DiContainer>();
    auto owned = std::make_shared<SystemContainer>();
    // The popup root is supplied, so the bare container, with no parent to provide the input lock
    // and the like, is what makes the installation throw.
    owned->PopupRootOverride = PopupRoot;
    EXPECT_THROW(bare->Install(*owned), Engine::DiException);
}

}  // namespace
}  // namespace FrameworkTest
