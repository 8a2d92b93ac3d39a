#pragma once
// A 1080 x 1920 screen with an overlay canvas, an event system and the touch manager,
// and helpers to press, move and release the touch.
#include <gtest/gtest.h>

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

namespace UiTest {

using namespace Engine;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TouchManager::Install();
        Screen::SetResolution(1080, 1920);
        auto* es = GameObject::Create("EventSystem");
        events = es->AddComponent<EventSystem>();
        canvasObject = GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<GraphicRaycaster>();
        canvas->UpdateRootLayout();
    }
    // A UI child with a rectangle centred at (x, y) in canvas units from the bottom-left.
    GameObject* Box(const char* name, Transform* parent, Rect r) {
        auto* go = GameObject::CreateUI(name, parent);
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition(r.center());
        return go;
    }
    void Press(Vector2 p) {
        Input::QueueMouseButton(0, true, p);
        Input::Update();
    }
    void MoveTo(Vector2 p) {
        Input::QueueMouseMove(p);
        Input::Update();
    }
    void Release(Vector2 p) {
        Input::QueueMouseButton(0, false, p);
        Input::Update();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace UiTest
