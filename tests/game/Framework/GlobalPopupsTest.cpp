// The shared OK and Yes/No popups and the quit prompt: every waiter completes, the
// back key answers No, the quit prompt sits at the bottom of the back-key order.
#include <string>

#include "FrameworkFixture.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/QuitPopupDaemon.h"
#include "Framework/QuitPopupLock.h"
#include "GameData/Texts.h"
#include "engine/UI/Selectable.h"

using namespace Framework;

namespace FrameworkTest {
namespace {

class GlobalPopupsTest : public FrameworkFixture {
protected:
    YesNoPopup& Ask() {
        return GlobalPopupOpenerUtils::Alert_YesNo(*System->GlobalPopupOpener, "Really?")
            .SetNoTextAsDefault()
            .SetYesTextAsDefault();
    }
    static Engine::Button* ButtonOf(YesNoPopup& p, const char* name) {
        return p.gameObject()->transform()->Find(std::string("Panel/") + name)->gameObject()->GetComponent<Engine::Button>();
    }
};

TEST_F(GlobalPopupsTest, EveryEndOfAQuestionCompletesItsWaiter) {
    struct Case {
        const char* What;
        std::function<void(GlobalPopupsTest&, YesNoPopup&)> End;
        bool Expected;
    };
    const Case cases[] = {
        {"Yes", [](GlobalPopupsTest&, YesNoPopup& p) { ButtonOf(p, "YesButton")->onClick.Invoke(); }, true},
        {"No", [](GlobalPopupsTest&, YesNoPopup& p) { ButtonOf(p, "NoButton")->onClick.Invoke(); }, false},
        {"the back key", [](GlobalPopupsTest& t, YesNoPopup&) { t.PressBack(); }, false},
        {"a tap beside the popup", [](GlobalPopupsTest& t, YesNoPopup&) { t.Tap({60, 60}); }, false},
        {"closed without an answer", [](GlobalPopupsTest&, YesNoPopup& p) { PopupExitUtils::ExitNearestPopup(p.gameObject()); }, false},
        {"replaced by a new question",
         [](GlobalPopupsTest& t, YesNoPopup&) { (void)t.System->GlobalPopupOpener->YesNo("t", "another"); }, false},
        {"destroyed with its scene",
         [](GlobalPopupsTest&, YesNoPopup&) { Engine::SceneManager::LoadScene("Next"); }, false},
    };
    Engine::SceneManager::RegisterScene("Next", [](Engine::Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        YesNoPopup& popup = Ask();
        bool yesCalled = false;
        popup.OnYesOneshot = [&] { yesCalled = true; };
        auto answer = popup.WaitForInputAsync();
        bool closedBeforeResume = false;
        Engine::Ref<BackKeyHandlerProxy> proxy(popup.transform()->parent()->GetComponent<BackKeyHandlerProxy>());
        auto observer = [](Engine::Task<bool> t, Engine::Ref<BackKeyHandlerProxy> proxy, bool* closed) -> Engine::Task<void> {
            co_await t;
            // The popup has begun to close when the waiter resumes.
            *closed = !proxy || !proxy->IsConnected();
        }(answer, proxy, &closedBeforeResume);
        Frame(2);
        c.End(*this, popup);
        Frame(2);
        ASSERT_TRUE(answer.IsCompletedSuccessfully());
        EXPECT_EQ(answer.Result(), c.Expected);
        EXPECT_EQ(yesCalled, c.Expected);
        if (c.Expected) { EXPECT_TRUE(closedBeforeResume); }
        observer.Forget();
        // Close whatever is left before the next case.
        while (Engine::GameObject* open = Stack().FindOpenedByType<YesNoPopup>()) PopupExitUtils::ExitNearestPopup(open);
        Frame(20);
        if (!PopupRootRef) {
            // The scene change took the popup canvas: set the framework up again.
            Container->Dispose();
            Install();
        }
    }
}

TEST_F(GlobalPopupsTest, CallbacksOfAnUnansweredQuestionAreNotCarriedOver) {
    YesNoPopup& first = Ask();
    bool stale = false;
    first.OnYesOneshot = [&] { stale = true; };
    PopupExitUtils::ExitNearestPopup(first.gameObject());
    Frame(20);
    YesNoPopup& second = Ask();
    EXPECT_EQ(&second, &first) << "one kept instance";
    ButtonOf(second, "YesButton")->onClick.Invoke();
    EXPECT_FALSE(stale);
}

TEST_F(GlobalPopupsTest, LabelsStayAsTheLastCallerLeftThemAndTitlesAreTakenAsGiven) {
    YesNoPopup& p = System->GlobalPopupOpener->YesNo("t", "c").SetYesText("Sure").SetNoText("Nope");
    p.HandleClickNo();
    Frame(20);
    YesNoPopup& q = System->GlobalPopupOpener->YesNo("t2", "c2");
    EXPECT_EQ(q.YesText(), "Sure");
    EXPECT_EQ(q.Title(), "t2");
    q.HandleClickNo();
    OkPopup& ok = System->GlobalPopupOpener->Ok("", "content");
    EXPECT_EQ(ok.Title(), "");
    EXPECT_EQ(ok.Content(), "content");
    EXPECT_EQ(GlobalPopupOpenerUtils::Alert_Ok(*System->GlobalPopupOpener, "x").Title(),
              GameData::Texts::Get(Localization::Common::GlobalPopupTitle_Alert));
}

TEST_F(GlobalPopupsTest, AnAnimatedExitStillCompletesAndAReopenFinishesIt) {
    Container->Dispose();
    Install(0.2f);
    YesNoPopup& p = Ask();
    auto answer = p.WaitForInputAsync();
    Frame(30);
    p.HandleClickYes();
    EXPECT_TRUE(answer.IsCompletedSuccessfully());
    Frame(2);
    auto* exit = p.GetComponent<PopupTweenExit>();
    ASSERT_TRUE(exit->IsExiting());
    // A new question during the close animation opens the popup afresh.
    YesNoPopup& q = Ask();
    auto second = q.WaitForInputAsync();
    EXPECT_FALSE(exit->IsExiting());
    EXPECT_TRUE(Stack().IsOpen(q.gameObject()));
    Frame(30);
    EXPECT_FALSE(second.IsCompleted());
    PressBack();
    Frame(30);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(q.gameObject()->activeInHierarchy());
}

TEST_F(GlobalPopupsTest, AShownPopupKeepsNoRetiredSystemAlive) {
    YesNoPopup& p = Ask();
    Engine::GameObject* popup = p.gameObject();
    Frame(2);
    p.HandleClickNo();
    Frame(20);
    // The framework is retired and its sleeping popup destroyed: nothing else may hold
    // the system (the opener keeps the loaded template, which must not hold it back).
    const std::weak_ptr<SystemContainer> retired = System;
    Container->Dispose();
    Container.reset();
    System.reset();
    Engine::DestroyImmediate(popup);
    EXPECT_TRUE(retired.expired());
}

class QuitPromptTest : public GlobalPopupsTest {
protected:
    void SetUp() override {
        GlobalPopupsTest::SetUp();
        FA::SetSink(Analytics);
        auto* go = Engine::GameObject::Create("Quit");
        go->SetActive(false);
        go->AddComponent<QuitPopupDaemon>()->_system = System;
        go->SetActive(true);
        Frame();  // the daemon registers when it starts
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Analytics->Events) names.push_back(e.Name);
        return names;
    }
    std::shared_ptr<InMemoryAnalyticsSink> Analytics = std::make_shared<InMemoryAnalyticsSink>();
};

TEST_F(QuitPromptTest, TheLastBackKeyAsksAndAnotherAnswersNo) {
    PressBack();
    Engine::GameObject* prompt = Stack().FindOpenedByType<YesNoPopup>();
    ASSERT_NE(prompt, nullptr);
    auto* p = prompt->GetComponent<YesNoPopup>();
    EXPECT_EQ(p->Content(), GameData::Texts::Get(Localization::Common::Ask_Quit));
    EXPECT_EQ(p->YesText(), GameData::Texts::Get(Localization::Common::Button_Confirm));
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Quit_PopupOpen"});
    PressBack();
    EXPECT_EQ(Stack().FindOpenedByType<YesNoPopup>(), nullptr) << "the prompt's container answers first: No";
    EXPECT_EQ(Analytics->Events.size(), 1u) << "no second prompt";
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    Frame(20);
    ExpectNothingHeld("after No");
}

TEST_F(QuitPromptTest, AHeldQuitLockSwallowsTheKeyAndYesQuits) {
    {
        auto hold = System->QuitPopupLock->Lock();
        PressBack();
        EXPECT_EQ(Stack().FindOpenedByType<YesNoPopup>(), nullptr);
        EXPECT_TRUE(Analytics->Events.empty());
    }
    PressBack();
    bool quittingSeen = false;
    Engine::Application::AddQuittingListener([&] { quittingSeen = !Engine::Application::IsQuitRequested(); });
    Stack().FindOpenedByType<YesNoPopup>()->GetComponent<YesNoPopup>()->HandleClickYes();
    EXPECT_TRUE(quittingSeen) << "crash-report forwarding stops before the quit";
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(QuitPromptTest, ClosingTheWindowIsAConfirmedQuit) {
    QuitManager::InstallWindowCloseHandler();
    Engine::Input::QueueQuit();
    Frame();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

}  // namespace
}  // namespace FrameworkTest
