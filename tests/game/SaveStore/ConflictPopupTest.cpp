// The conflict popup's states: before selection, a side selected (the other shown as
// discarded), reselect, confirm; a popup destroyed before confirmation cancels.
#include <gtest/gtest.h>

#include "App/ConflictPopup.h"
#include "Core/Chrono.h"
#include "Core/DateTimeFormatter.h"
#include "GameData/Texts.h"
#include "SaveStoreSupport.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"

using namespace SaveStoreSupport;
using App::ConflictCell;
using App::ConflictPopup;

namespace {

// Builds by hand the object tree that the popup expects, and wires its fields directly. Every
// field must be set before LoadContents, which fills the texts and layers through these pointers.
class ConflictPopupTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        auto* root = Engine::GameObject::CreateUI("ConflictPopup");
        _popup = root->AddComponent<ConflictPopup>();
        _popup->_descText = Text("Desc", root);
        _popup->_buttonGroup = Engine::GameObject::CreateUI("ButtonGroup", root->transform());
        _popup->_localUserDataCell = Cell("Local", root);
        _popup->_remoteUserDataCell = Cell("Remote", root);
    }
    static Engine::Text* Text(const char* name, Engine::GameObject* parent) {
        return Engine::GameObject::CreateUI(name, parent->transform())->AddComponent<Engine::Text>();
    }
    static ConflictCell* Cell(const char* name, Engine::GameObject* parent) {
        auto* go = Engine::GameObject::CreateUI(name, parent->transform());
        auto* cell = go->AddComponent<ConflictCell>();
        cell->CollectedCatCount = Text("Cats", go);
        cell->CompletedMissionCount = Text("Missions", go);
        cell->LastSaveTime = Text("LastSave", go);
        // A label the popup must leave alone on the device side and overwrite on the cloud side.
        cell->LastSaveTime->SetText("Now");
        // The loop runs over the addresses of the three pointer fields, so each assignment fills
        // the cell itself and not a copy.
        for (auto* layer : {&cell->SelectButton, &cell->KeepLayer, &cell->DiscardLayer})
            *layer = Engine::GameObject::CreateUI("Layer", go->transform());
        return cell;
    }
    // (select button, keep, discard) of a cell.
    static std::tuple<bool, bool, bool> Layers(const ConflictCell& c) {
        return {c.SelectButton->activeSelf(), c.KeepLayer->activeSelf(), c.DiscardLayer->activeSelf()};
    }
    // The two records differ in cats, missions and save time, so a mix-up of the cells shows up in
    // the texts. They are kept as members because the tests compare against them after loading.
    void Load() {
        _local = RecordWithGold(1);
        _remote = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        _remote->SaveTimestamp = Core::StandardTime(100'000'000u);
        _popup->LoadContents(*_local, *_remote);
    }
    ConflictPopup* _popup = nullptr;
    std::shared_ptr<GameModels::UserData> _local, _remote;
};

// These are functions rather than constants so that the text is looked up when a test calls them,
// not during static initialization.
const auto Before = [] { return GameData::Texts::Get(Localization::ConflictPopup::Desc_BeforeSelect); };
const auto After = [] { return GameData::Texts::Get(Localization::ConflictPopup::Desc_AfterSelect); };

}  // namespace

TEST_F(ConflictPopupTest, CellsShowBothRecords) {
    Load();
    auto& local = *_popup->_localUserDataCell;
    auto& remote = *_popup->_remoteUserDataCell;
    EXPECT_EQ(_popup->_descText->text(), Before());
    EXPECT_FALSE(_popup->_buttonGroup->activeSelf());
    EXPECT_EQ(local.CollectedCatCount->text(), "15");
    // Taken from the record, unlike the fixed numbers around it, so the check follows whatever the
    // support code puts into it.
    EXPECT_EQ(local.CompletedMissionCount->text(), std::to_string(_local->MissionResult->TotalCompletedMissionCount()));
    EXPECT_EQ(local.LastSaveTime->text(), "Now") << "the device side keeps the template's label";
    EXPECT_EQ(remote.CollectedCatCount->text(), "1");
    EXPECT_EQ(remote.CompletedMissionCount->text(), "0");
    // The expected text goes through the same local-time conversion, so the test does not depend
    // on the machine's time zone.
    EXPECT_EQ(remote.LastSaveTime->text(), Core::DateTimeFormatter::FormatShortDate(Core::Chrono::ToLocal(_remote->SaveTimestamp)));
    EXPECT_EQ(Layers(local), std::make_tuple(true, false, false));
    EXPECT_EQ(Layers(remote), std::make_tuple(true, false, false));
}

TEST_F(ConflictPopupTest, SelectReselectAndConfirm) {
    Load();
    auto& local = *_popup->_localUserDataCell;
    auto& remote = *_popup->_remoteUserDataCell;
    // The task is taken before anything is selected and stays the same one through reselecting,
    // until the confirmation completes it.
    auto task = _popup->Task();
    _popup->HandleOnClickConfirm();
    EXPECT_FALSE(task.IsCompleted()) << "nothing selected yet";

    _popup->HandleOnSelectLocalUserData();
    EXPECT_EQ(_popup->_descText->text(), After());
    EXPECT_TRUE(_popup->_buttonGroup->activeSelf());
    EXPECT_EQ(Layers(local), std::make_tuple(false, true, false));
    EXPECT_EQ(Layers(remote), std::make_tuple(false, false, true));

    // Reselecting undoes the whole selection: description, buttons and layers are back to what
    // LoadContents showed.
    _popup->HandleOnClickReselect();
    EXPECT_EQ(_popup->_descText->text(), Before());
    EXPECT_FALSE(_popup->_buttonGroup->activeSelf());
    EXPECT_EQ(Layers(local), std::make_tuple(true, false, false));

    // The other side is picked this time, so the result checked below must follow the last
    // selection and not the first.
    _popup->HandleOnSelectRemoteUserData();
    EXPECT_EQ(Layers(local), std::make_tuple(false, false, true));
    EXPECT_EQ(Layers(remote), std::make_tuple(false, true, false));
    int closed = 0;
    // The closer is set just before the confirmation, so the count of one belongs to that click
    // alone.
    _popup->SetCloser([&] { ++closed; });
    _popup->HandleOnClickConfirm();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result()) << "the cloud record was chosen";
    EXPECT_EQ(closed, 1);
}

TEST_F(ConflictPopupTest, APopupDestroyedBeforeConfirmationCancels) {
    Load();
    auto task = _popup->Task();
    // A selection alone is no answer. Even with a side picked, destroying the popup must cancel
    // and not return that side.
    _popup->HandleOnSelectLocalUserData();
    // The destruction takes effect within the call, so no frame is needed. The popup must not be
    // touched after it; the task held here outlives it and is how a waiting caller learns of the
    // cancellation.
    Engine::DestroyImmediate(_popup->gameObject());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
}
