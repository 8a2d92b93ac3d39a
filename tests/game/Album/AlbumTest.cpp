// The cat album: the pages and their cells, the bubbles of cats not owned and coming
// soon, meeting a cat, the hearts, revealing tags, the secret and the diary by the bond,
// the back key, the save marked dirty only after a discovery, the album texts, and the
// album as drawn.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameworkFixture.h"
#include "GameBase/SaveFlag.h"
#include "GameData/TableLoader.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.Album/AlbumPresenter.h"
#include "GameFeature.Album/AlbumServant.h"
#include "GameFeature.Album/AlbumTemplates.h"
#include "GameFeature.Album/AlbumTexts.h"
#include "GameModels/UserData.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/Log.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

using GameBase::CatType;
using GameBase::Relationship;
using GameFeature::Album::AlbumPresenter;
using GameFeature::Album::AlbumTexts;

namespace {

class AlbumTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables/CatDiary.json");
        std::stringstream text;
        text << in.rdbuf();
        Diary = GameData::TableLoader::LoadCatDiaryTable(text.str());
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Flag = std::make_shared<GameBase::SaveFlag>();
        Container->BindInstance(Data);
        Container->BindInstance(Diary);
        Container->BindInstance(std::static_pointer_cast<GameFeature::Album::IAlbumServant>(
            std::make_shared<GameFeature::Album::AlbumServant>(Flag)));
        GameFeature::Album::AlbumTemplates::Register(System, 0);
    }
    AlbumPresenter* Open() {
        auto task = System->PopupOpener->OpenAsync("AlbumPopup");
        Frame(3);
        Engine::GameObject* go = Stack().FindOpenedByName("AlbumPopup");
        return go ? go->GetComponent<AlbumPresenter>() : nullptr;
    }
    GameModels::CatModel& AddCat(CatType cat, Relationship r) {
        Data->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime(100u)));
        GameModels::CatModel* model = nullptr;
        Data->CatRepo->TryGet(cat, model);
        model->Relationship = r;
        return *model;
    }
    GameModels::CatModel& Normal() {
        GameModels::CatModel* model = nullptr;
        Data->CatRepo->TryGet(CatType::Normal, model);
        return *model;
    }
    static int Shown(const std::vector<Engine::Ref<Engine::GameObject>>& list) {
        int n = 0;
        for (auto& go : list) n += go->activeSelf() ? 1 : 0;
        return n;
    }

    std::shared_ptr<GameData::CatDiaryTable> Diary;
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameBase::SaveFlag> Flag;
};

TEST(AlbumTextsTest, TagsAndSecrets) {
    EXPECT_EQ(AlbumTexts::Hide("Nap Champ"), "??? ?????");
    EXPECT_EQ(AlbumTexts::Hide("고양이"), "???") << "one mark per character";
    EXPECT_EQ(AlbumTexts::BuildSecretText(R"(I "love" the "sun".)"),
              "I <color=#bd6b3aff>love</color> the <color=#bd6b3aff>sun</color>.");
    Engine::LogCapture log;
    EXPECT_EQ(AlbumTexts::BuildSecretText(R"(a "b" c "d)"), R"(a <color=#bd6b3aff>b</color> c "d)");
    EXPECT_TRUE(log.Contains("여는 따옴표와 닫는 따옴표가 짝이 맞지 않습니다: "));
}

TEST_F(AlbumTest, PagesCellsAndTheirBubbles) {
    AddCat(CatType::Rock, Relationship::Zero);
    AddCat(CatType::Nerd, Relationship::Zero);
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->_progressText->text(), "3/15");
    EXPECT_EQ(album->_cells[0].Name->text(), GameData::Texts::GetCatName(CatType::Normal));
    EXPECT_EQ(album->_cells[3].Name->text(), "???") << "the fourth in unlock order is not owned";
    EXPECT_FALSE(album->_buttonLeft->activeSelf());
    EXPECT_TRUE(album->_badgeRight->activeSelf() == album->CheckAnythingNewForPage(1));

    album->HandleOnClickCatCell(3);
    ASSERT_TRUE(album->_bubble->activeSelf());
    EXPECT_NE(album->_bubbleText->text().find_first_of("0123456789"), std::string::npos) << "names a tower level";

    album->HandleOnClickNextPage();
    EXPECT_EQ(album->CurrentPage(), 1);
    int cells = 0;
    for (auto& c : album->_cells) cells += c.Root->activeSelf() ? 1 : 0;
    EXPECT_EQ(cells, 3);
    EXPECT_EQ(Shown(album->_comingSoonCells), 9);
    album->HandleOnClickComingSoonCell(5);
    EXPECT_EQ(album->_bubbleText->text(), GameData::Texts::Get(Localization::AlbumPopup::Bubble_WaitForNextUpdate));
    EXPECT_FALSE(Flag->IsDirty) << "looking is not discovering";
}

TEST_F(AlbumTest, MeetingACatAndTheSaveMarkedOnClosing) {
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->_cells[0].DiscoverEffect->activeSelf()) << "not met yet";
    album->HandleOnClickDiscover(0);
    EXPECT_TRUE(Normal().DiscoveredRelationship.IsCatDiscovered()) << "in the record at once";
    EXPECT_FALSE(album->_cells[0].DiscoverEffect->activeSelf());
    EXPECT_FALSE(Flag->IsDirty) << "marked when the album closes";
    Engine::Destroy(album->gameObject());
    Frame(2);
    EXPECT_TRUE(Flag->IsDirty);
}

TEST_F(AlbumTest, ClosingAfterNoDiscoveryLeavesTheSaveAlone) {
    Normal().DiscoveredRelationship.MarkAllDiscovered();
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    album->OpenCat(CatType::Normal);
    album->HandleOnClickListButton();
    Engine::Destroy(album->gameObject());
    Frame(2);
    EXPECT_FALSE(Flag->IsDirty);
}

TEST_F(AlbumTest, TheCatPageRevealsByTheBond) {
    struct Case {
        Relationship Bond;
        int Filled, Shown;
        bool Gold, SecretRevealable, Diary;
    };
    const Case cases[] = {
        {Relationship::Second, 2, 4, false, false, false},
        {Relationship::Third, 3, 4, false, true, false},
        {Relationship::Fourth, 4, 4, false, true, true},
        {Relationship::Last, 5, 5, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Bond));
        Normal().Relationship = c.Bond;
        Normal().DiscoveredRelationship = GameModels::DiscoveredRelationshipMask(0);
        AlbumPresenter* album = Open();
        ASSERT_NE(album, nullptr);
        album->OpenCat(CatType::Normal);  // opening the page meets the cat
        EXPECT_TRUE(Normal().DiscoveredRelationship.IsCatDiscovered());
        EXPECT_TRUE(album->IsShowingDetail());
        EXPECT_EQ(album->_numberText->text(), "NO.1");
        int filled = 0, shown = 0;
        for (auto& h : album->_heartImages) {
            shown += h->gameObject()->activeSelf() ? 1 : 0;
            filled += h->sprite() == GameUIBase::UiKit::Sprite(c.Gold ? "heart_gold" : "heart_filled") ? 1 : 0;
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(filled, c.Filled);

        // The tag of the first bond is never covered; the one of the third only opens from Third.
        const auto& tags = (*Diary)[CatType::Normal].Tags;
        ASSERT_EQ(tags.size(), 3u);
        EXPECT_FALSE(album->_tags[0].Blocker->activeSelf());
        EXPECT_TRUE(album->_tags[2].Blocker->activeSelf());
        Sfx->Played.clear();
        album->HandleOnClickTagBlocker(2);
        const bool revealed = c.Bond >= Relationship::Third;
        // A revealed cover takes no more taps and fades out over 0.6 s with its sound.
        EXPECT_EQ(album->_tags[2].Blocker->GetComponent<Engine::Button>()->interactable(), !revealed);
        Frame(20);
        EXPECT_EQ(album->_tags[2].Blocker->activeSelf(), true) << "still fading";
        Frame(30);
        EXPECT_EQ(album->_tags[2].Blocker->activeSelf(), !revealed);
        EXPECT_EQ(std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Album_TagReveal"), revealed ? 1 : 0);
        EXPECT_EQ(Normal().DiscoveredRelationship.IsTagRevealed(Relationship::Third), c.Bond >= Relationship::Third);
        if (c.Bond < Relationship::Third) {
            EXPECT_TRUE(album->_messageBubble->activeSelf()) << "be friends first";
        }

        album->HandleOnClickSecretBlocker();
        EXPECT_EQ(Normal().DiscoveredRelationship.IsSecretRevealed(), c.SecretRevealable);
        EXPECT_EQ(album->_diaryUnlock->activeSelf(), c.Diary);
        album->HandleOnClickDiaryUnlock();
        EXPECT_EQ(Normal().DiscoveredRelationship.IsDiaryDiscovered(), c.Diary);
        EXPECT_EQ(album->_diaryFound->activeSelf(), c.Diary);

        // Back goes to the list first, then the popup closes.
        PressBack();
        ASSERT_NE(Stack().FindOpenedByName("AlbumPopup"), nullptr);
        EXPECT_FALSE(album->IsShowingDetail());
        PressBack();
        Frame(2);
        EXPECT_EQ(Stack().FindOpenedByName("AlbumPopup"), nullptr);
        EXPECT_TRUE(Flag->IsDirty);
        Flag->IsDirty = false;
    }
}

TEST_F(AlbumTest, PageTurnsMoveThePageFadeTheTitleAndSound) {
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    Frame();
    const float pageY = album->_pageTransform->localPosition().y;
    const float bookY = album->_pageTweener->localPosition().y;
    auto turns = [&] { return std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Album_PageTurn"); };
    Sfx->Played.clear();

    album->OpenCat(CatType::Normal);
    Frame(30);
    EXPECT_FLOAT_EQ(album->_titleRibbon->alpha(), 0) << "the title gives way to the cat's page";
    EXPECT_FLOAT_EQ(album->_pageTransform->localPosition().y, pageY + AlbumPresenter::PageMoveY);
    EXPECT_EQ(turns(), 1);

    // The cat next to it: the book bounces and comes back where it was.
    album->HandleOnClickNext();
    Frame(3);
    EXPECT_LT(album->_pageTweener->localPosition().y, bookY);
    Frame(30);
    EXPECT_FLOAT_EQ(album->_pageTweener->localPosition().y, bookY);
    EXPECT_EQ(turns(), 2);

    album->HandleOnClickListButton();
    Frame(30);
    EXPECT_FLOAT_EQ(album->_titleRibbon->alpha(), 1);
    EXPECT_FLOAT_EQ(album->_pageTransform->localPosition().y, pageY);
    EXPECT_EQ(turns(), 3);
    album->HandleOnClickNextPage();
    EXPECT_EQ(turns(), 4);
}

TEST_F(AlbumTest, TheNextArrowOnTheLastCatOpensTheFirst) {
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    const CatType last = GameBase::CatTypeUtils::All.back();
    album->OpenCat(last);
    EXPECT_EQ(album->_nameText->text().find_first_not_of('?'), std::string::npos) << "not owned: question marks";
    album->HandleOnClickNext();
    EXPECT_EQ(album->LoadedCat(), GameBase::CatTypeUtils::All.front());
}

TEST_F(AlbumTest, TheAlbumAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    AddCat(CatType::Rock, Relationship::Second);
    Normal().Relationship = Relationship::Third;
    Normal().DiscoveredRelationship = GameModels::DiscoveredRelationshipMask(1);
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    Frame(2);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_album_list.png").string()));
    album->OpenCat(CatType::Normal);
    Frame(30);  // the page turn settles
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_album_cat.png").string()));
}

}  // namespace
