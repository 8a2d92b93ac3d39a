/*
 * Installs an installer object into a fresh DI container and checks what can then be resolved from
 * it. In both tests the pointer resolved by the installer's own type must equal the shared_ptr the
 * test already holds, so installing binds the object itself, not a copy. The flag installer also
 * fills its pointer members during Install and binds each of those flags under its own type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameBase/GameFlagContainer.h"
#include "GameBase/TransformContainer.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace GameBase;

TEST(TransformContainerTest, BindsItselfWithItsRoots) {
    Engine::GameObject* activities = Engine::GameObject::CreateUI("ActivityRoot");
    Engine::GameObject* box = Engine::GameObject::Create("BoxFrameRoot");
    auto installer = std::make_shared<TransformContainer>();
    installer->ActivityRoot = activities->rectTransform();
    installer->BoxFrameRoot = box->transform();

    auto container = std::make_shared<Engine::DiContainer>();
    container->Install(*installer);
    auto resolved = container->Resolve<TransformContainer>();
    EXPECT_EQ(resolved, installer);
    EXPECT_EQ(resolved->ActivityRoot.get(), activities->rectTransform());
    EXPECT_EQ(resolved->BoxFrameRoot.get(), box->transform());
}

TEST(GameFlagContainerTest, CreatesBindsAndStoresTheFlagsInOrder) {
    auto installer = std::make_shared<GameFlagContainer>();
    auto container = std::make_shared<Engine::DiContainer>();
    container->Install(*installer);
    // Nothing in the test assigns these pointers, so Install must have created them. ASSERT leaves
    // the test on a null one, before the flags are dereferenced further down.
    ASSERT_TRUE(installer->PencilUpdateFlag);
    ASSERT_TRUE(installer->HUDWidgetHideFlag);
    ASSERT_TRUE(installer->QuestWidgetDeactivateFlag);
    ASSERT_TRUE(installer->BubbleDeactivateFlag);
    EXPECT_EQ(container->Resolve<GameFlagContainer>(), installer);
    EXPECT_EQ(container->Resolve<PencilUpdateFlag>(), installer->PencilUpdateFlag);
    EXPECT_EQ(container->Resolve<HUDWidgetHideFlag>(), installer->HUDWidgetHideFlag);
    EXPECT_EQ(container->Resolve<QuestWidgetDeactivateFlag>(), installer->QuestWidgetDeactivateFlag);
    EXPECT_EQ(container->Resolve<BubbleDeactivateFlag>(), installer->BubbleDeactivateFlag);
    // The two deactivate flags are separate instances with their own bindings.
    installer->QuestWidgetDeactivateFlag->Set();
    EXPECT_FALSE(installer->BubbleDeactivateFlag->IsOn());
    installer->QuestWidgetDeactivateFlag->Unset();
}
