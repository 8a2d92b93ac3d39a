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
#include "GameFeature.Album/CatDetailHelper.h"
#include "GameModels/UserData.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/Log.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/Text/TextLayout.h"
#include "engine/UI/Text.h"

using GameBase::CatType;
using GameBase::Relationship;
using GameFeature::Album::AlbumPresenter;
using GameFeature::Album::AlbumTexts;

namespace {

// The tests hold the very save, diary and flag objects that SetUp binds into the container. A test
// can therefore change a cat before opening the album, and afterwards read from the same objects
// what the album recorded.
class AlbumTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        // Container and System, used further down, are inherited, so the base has to set up first.
        FrameworkFixture::SetUp();
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        // The diary is parsed on its own and bound as its own object, apart from the installed
        // tables. A stream that fails to open throws nothing, so a wrong path would reach the
        // loader as an empty string.
        std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables/CatDiary.json");
        std::stringstream text;
        text << in.rdbuf();
        Diary = GameData::TableLoader::LoadCatDiaryTable(text.str());
        // A fixed time instead of the clock keeps the save the same on every run.
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Flag = std::make_shared<GameBase::SaveFlag>();
        Container->BindInstance(Data);
        Container->BindInstance(Diary);
        // The cast makes the interface the bound type rather than the concrete class. The servant
        // shares Flag with the tests, which is how they see the save being marked.
        Container->BindInstance(std::static_pointer_cast<GameFeature::Album::IAlbumServant>(
            std::make_shared<GameFeature::Album::AlbumServant>(Flag)));
        GameFeature::Album::AlbumTemplates::Register(System, 0);
    }
    // Opening is asynchronous, so a few frames run before the popup is looked up by name. The
    // result is null if it did not open, which is why callers assert on it first. The presenter
    // lives on the popup's object, so the pointer must not be used once the popup is gone.
    AlbumPresenter* Open() {
        auto task = System->PopupOpener->OpenAsync("AlbumPopup");
        Frame(3);
        Engine::GameObject* go = Stack().FindOpenedByName("AlbumPopup");
        return go ? go->GetComponent<AlbumPresenter>() : nullptr;
    }
    // The bond is written to the model looked up in the repository after Add, not to the temporary
    // passed in, so the album sees the change.
    GameModels::CatModel& AddCat(CatType cat, Relationship r) {
        Data->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime(100u)));
        GameModels::CatModel* model = nullptr;
        Data->CatRepo->TryGet(cat, model);
        model->Relationship = r;
        return *model;
    }
    // The pointer is used without a check, so this needs a save that has the Normal cat. The new
    // player's save made in SetUp does.
    GameModels::CatModel& Normal() {
        GameModels::CatModel* model = nullptr;
        Data->CatRepo->TryGet(CatType::Normal, model);
        return *model;
    }
    static int Shown(const std::vector<Engine::Ref<Engine::GameObject>>& list) {
        int n = 0;
        // Each object's own active flag is counted, and the references must all be alive, as none
        // is checked for null.
        for (auto& go : list) n += go->activeSelf() ? 1 : 0;
        return n;
    }

    std::shared_ptr<GameData::CatDiaryTable> Diary;
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameBase::SaveFlag> Flag;
};

TEST(AlbumTextsTest, TagsAndSecrets) {
    // The space is kept, so the word lengths 3 and 5 still show.
    EXPECT_EQ(AlbumTexts::Hide("Nap Champ"), "??? ?????");
    // These three characters take nine bytes in UTF-8. Hiding byte by byte would give nine marks.
    EXPECT_EQ(AlbumTexts::Hide("고양이"), "???") << "one mark per character";
    EXPECT_EQ(AlbumTexts::BuildSecretText(R"(I "love" the "sun".)"),
              "I <color=#bd6b3aff>love</color> the <color=#bd6b3aff>sun</color>.");
    Engine::LogCapture log;
    // Only the paired quotes turn into colour tags. The lone one before d stays in the text as it
    // is, and the log says that the opening and closing quotes do not match.
    EXPECT_EQ(AlbumTexts::BuildSecretText(R"(a "b" c "d)"), R"(a <color=#bd6b3aff>b</color> c "d)");
    EXPECT_TRUE(log.Contains("여는 따옴표와 닫는 따옴표가 짝이 맞지 않습니다: "));
}

// The width alone decides whether a text wraps: tests pass 800 or 900 to stay on one line and 130
// to force several. Font and size are fixed, so two layouts of the same text can be compared.
Engine::TextLayout Lay(const std::string& text, float width) {
    Engine::TextSettings settings;
    settings.font = Engine::Text::DefaultFont();
    settings.fontSize = 32;
    settings.extents = {width, 400};
    return Engine::LayoutText(std::string_view(text), settings);
}

// The right edge of a character of a layout.
float RightOf(const Engine::TextLayout& layout, int i) {
    // The advance reaches to where the next character's pen starts, so this edge can lie beyond
    // the drawn glyph.
    return layout.characters[static_cast<size_t>(i)].cursorX + layout.characters[static_cast<size_t>(i)].advance;
}

TEST(CatDetailHelperTest, OneRectanglePerLineOfTheRange) {
    using GameFeature::Album::CatDetailHelper;
    // One line: the range from its first character's pen position to its last one's edge.
    const Engine::TextLayout one = Lay("hello world", 800);
    ASSERT_EQ(one.lines.size(), 1u);
    std::vector<Engine::Rect> rects;
    // Both ends of the range are included: w is character 6 and d is character 10, so 6 to 10
    // covers the whole of "world".
    CatDetailHelper::GetRects(one, "hello world", 6, 10, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].x, one.characters[6].cursorX);
    EXPECT_FLOAT_EQ(rects[0].width, RightOf(one, 10) - one.characters[6].cursorX);
    EXPECT_FLOAT_EQ(rects[0].y, one.characters[6].rect.y);
    // The height is that of the line, not of the single characters, so a cover is equally tall
    // over short and tall letters.
    EXPECT_FLOAT_EQ(rects[0].height, one.lines[0].height);

    // A range over three wrapped lines: the first from its start to the line's end, the
    // middle whole, the last from the line's start to the range's end.
    const std::string words = "alpha beta gamma delta";
    const Engine::TextLayout wrapped = Lay(words, 130);
    // Four lines guarantee that the third is not the last one, so the range really stops inside
    // the text.
    ASSERT_GE(wrapped.lines.size(), 4u);
    // With one word to a line, the third line begins at the g of gamma, character 11. The range
    // then runs from the p of alpha, 2, to the first a of gamma, 12.
    const int start = 2, end = wrapped.lines[2].firstCharacterIndex + 1;
    rects.clear();
    CatDetailHelper::GetRects(wrapped, words, start, end, rects);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_FLOAT_EQ(rects[0].x, wrapped.characters[start].cursorX);
    // The character just before the second line's first one is the last that belongs to the first
    // line, so the cover has to reach that far.
    EXPECT_FLOAT_EQ(rects[0].x + rects[0].width, RightOf(wrapped, wrapped.lines[1].firstCharacterIndex - 1));
    EXPECT_FLOAT_EQ(rects[1].x, wrapped.characters[static_cast<size_t>(wrapped.lines[1].firstCharacterIndex)].cursorX);
    EXPECT_FLOAT_EQ(rects[2].x + rects[2].width, RightOf(wrapped, end));
    // The y axis points up, so a lower line has the smaller y.
    EXPECT_GT(rects[0].y, rects[1].y) << "lines go down";
    EXPECT_GT(rects[1].y, rects[2].y);

    // Nothing laid out: logged, nothing covered; a range past the text is cut at its end.
    Engine::LogCapture log;
    rects.clear();
    // A default layout has no lines, the one case where there is no place to put a rectangle.
    CatDetailHelper::GetRects(Engine::TextLayout{}, "x", 0, 3, rects);
    EXPECT_TRUE(rects.empty());
    EXPECT_TRUE(log.Contains("주어진 텍스트에 어떠한 라인도 없습니다: "));
    // The last index is 10, so 99 must give the same right edge as the exact range did above.
    CatDetailHelper::GetRects(one, "hello world", 6, 99, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].x + rects[0].width, RightOf(one, 10));
}

// The covers are found from two texts: the source still has the quotes, while the shown text has
// colour tags in their place, so positions differ between them. Instead of comparing coordinates,
// the test reads back which characters lie under each rectangle.
TEST(CatDetailHelperTest, SecretRectanglesCoverTheQuotedPartsOnly) {
    using GameFeature::Album::CatDetailHelper;
    struct Case {
        std::string Source;
        std::vector<std::string> Covered;  // the runs of the shown text under the covers
    };
    const Case cases[] = {
        {R"(I "love" the "sun".)", {"love", "sun"}},
        {R"("가나" 다 "라마바")", {"가나", "라마바"}},
        {R"(no quotes at all)", {}},
        {R"(a "b" c "d)", {"b"}},  // the unpaired quote ends the search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        const std::string shown = AlbumTexts::BuildSecretText(c.Source);
        const Engine::TextLayout layout = Lay(shown, 900);
        // With everything on one line, each quoted run gives exactly one rectangle. A wrapped run
        // would give more and upset the count below.
        ASSERT_EQ(layout.lines.size(), 1u);
        std::vector<Engine::Rect> rects;
        CatDetailHelper::GetSecretRects(layout, shown, c.Source, rects);
        // An assertion rather than an expectation, because the loop uses the same index for the
        // rectangles and the expected runs.
        ASSERT_EQ(rects.size(), c.Covered.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            // The visible characters whose pen lies inside the rectangle spell the quoted run.
            std::u32string under;
            for (const auto& ch : layout.characters) {
                // The characters of the colour tags are part of the layout too. They are skipped
                // with those of no width, or the tags would turn up in the text read back.
                if (ch.isMarkup || ch.advance <= 0) continue;
                // The middle of a character is tested, not its edges. Neighbours share an edge,
                // and rounding there could count the wrong one.
                const float mid = ch.cursorX + ch.advance / 2;
                if (mid > rects[i].x && mid < rects[i].x + rects[i].width) under += ch.character;
            }
            std::u32string expected;
            // Laying out the expected run turns its UTF-8 into the same 32-bit characters as
            // above, so Korean text compares character by character.
            for (const auto& ch : Lay(c.Covered[i], 900).characters) expected += ch.character;
            EXPECT_TRUE(under == expected) << "cover " << i;
        }
    }
}

TEST_F(AlbumTest, PagesCellsAndTheirBubbles) {
    AddCat(CatType::Rock, Relationship::Zero);
    AddCat(CatType::Nerd, Relationship::Zero);
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    // The new player's own Normal cat and the two added here make three of the fifteen.
    EXPECT_EQ(album->_progressText->text(), "3/15");
    EXPECT_EQ(album->_cells[0].Name->text(), GameData::Texts::GetCatName(CatType::Normal));
    EXPECT_EQ(album->_cells[3].Name->text(), "???") << "the fourth in unlock order is not owned";
    EXPECT_FALSE(album->_buttonLeft->activeSelf());
    // Compared with the presenter's own check rather than a fixed value, so the badge has to agree
    // with whatever that page holds.
    EXPECT_TRUE(album->_badgeRight->activeSelf() == album->CheckAnythingNewForPage(1));

    album->HandleOnClickCatCell(3);
    ASSERT_TRUE(album->_bubble->activeSelf());
    // Any digit will do, which leaves the wording and the level itself to the tables.
    EXPECT_NE(album->_bubbleText->text().find_first_of("0123456789"), std::string::npos) << "names a tower level";

    album->HandleOnClickNextPage();
    EXPECT_EQ(album->CurrentPage(), 1);
    int cells = 0;
    for (auto& c : album->_cells) cells += c.Root->activeSelf() ? 1 : 0;
    // A page has twelve places. The first takes 12 of the 15 cats, which leaves 3 here, and the
    // other 9 places show as coming soon.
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
    // The record changes with the tap, but the save flag waits for the album to close. Several
    // discoveries in one visit therefore need only one mark.
    EXPECT_TRUE(Normal().DiscoveredRelationship.IsCatDiscovered()) << "in the record at once";
    EXPECT_FALSE(album->_cells[0].DiscoverEffect->activeSelf());
    EXPECT_FALSE(Flag->IsDirty) << "marked when the album closes";
    // The popup is destroyed directly, without the back key, so the mark has to come from its
    // teardown. The frames after it let the destruction happen.
    Engine::Destroy(album->gameObject());
    Frame(2);
    EXPECT_TRUE(Flag->IsDirty);
}

TEST_F(AlbumTest, ClosingAfterNoDiscoveryLeavesTheSaveAlone) {
    // Opening a cat's page counts as meeting it. With everything discovered beforehand, the visit
    // below has nothing new to record, and the flag must stay clear.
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
    // Filled counts the hearts that carry the expected picture, gold or plain, and Shown counts
    // the hearts that are switched on, filled or not.
    struct Case {
        Relationship Bond;
        int Filled, Shown;
        bool Gold, SecretRevealable, Diary;
    };
    // The rows sit around the changes: the third bond opens the third tag, the fourth opens the
    // diary, and the last adds a fifth heart and turns them all gold.
    const Case cases[] = {
        {Relationship::Second, 2, 4, false, false, false},
        {Relationship::Third, 3, 4, false, true, false},
        {Relationship::Fourth, 4, 4, false, true, true},
        {Relationship::Last, 5, 5, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Bond));
        Normal().Relationship = c.Bond;
        // All rows use the same save, so the discoveries of the row before are wiped. Otherwise
        // the covers would already be gone.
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

        // The tag of the first bond is never covered; those of the second and third bond are,
        // and open only once the bond has reached theirs.
        const auto& tags = (*Diary)[CatType::Normal].Tags;
        ASSERT_EQ(tags.size(), 3u);
        std::vector<Engine::GameObject*> covers = AlbumPresenter::Blockers(*album->_tagsText);
        ASSERT_EQ(covers.size(), 2u) << "one cover per hidden tag on its one line";
        // A white cover is one that can be opened now. At the second bond only that bond's own tag
        // qualifies, from the third bond on both do.
        auto revealableCover = [&](Engine::GameObject* go) { return go->GetComponent<Engine::Image>()->color() == Engine::Color::white(); };
        EXPECT_EQ(std::count_if(covers.begin(), covers.end(), revealableCover), c.Bond >= Relationship::Third ? 2 : 1);
        EXPECT_EQ(album->_secretRevealMessageBubble->activeSelf(), true) << "the second bond's tag can open";
        // The cover of the third bond's tag lies after the other one on the line.
        Engine::GameObject* third = covers[0]->rectTransform()->anchoredPosition().x > covers[1]->rectTransform()->anchoredPosition().x
                                        ? covers[0] : covers[1];
        // The raw pointer would dangle once the cover is destroyed. The reference turns false
        // instead, so the fade can be followed safely past its end.
        const Engine::Ref<Engine::GameObject> thirdRef(third);
        // Emptied so that the count below holds only the sounds that follow this tap.
        Sfx->Played.clear();
        third->GetComponent<Engine::Button>()->onClick.Invoke();
        const bool revealed = c.Bond >= Relationship::Third;
        // An opened cover takes no more taps and fades out over 0.6 s with its sound.
        EXPECT_EQ(third->GetComponent<Engine::Button>()->interactable(), !revealed);
        // The two checks stand on either side of the fade's end: an opened cover is still there
        // after 20 frames and gone after 50. One that may not open yet has to survive both.
        Frame(20);
        EXPECT_TRUE(thirdRef) << "still fading";
        Frame(30);
        EXPECT_EQ(static_cast<bool>(thirdRef), !revealed);
        EXPECT_EQ(std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Album_TagReveal"), revealed ? 1 : 0);
        EXPECT_EQ(Normal().DiscoveredRelationship.IsTagRevealed(Relationship::Third), revealed);
        // A bond that is too low opens nothing and shows a message with the cat's name instead.
        if (!revealed) {
            EXPECT_TRUE(album->_messageBubble->activeSelf()) << "be friends first";
            EXPECT_NE(album->_messageBubbleText->text().find(GameData::Texts::GetCatName(CatType::Normal)), std::string::npos);
        }

        EXPECT_EQ(album->_diaryUnlock->activeSelf(), c.Diary);
        // The handler is called even where the unlock button is hidden, so it has to check the
        // bond itself and leave the diary undiscovered below the fourth.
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
        // Every row ends with a marked save, because merely opening the page met the cat.
        EXPECT_TRUE(Flag->IsDirty);
        // Taken back by hand, or the next row would pass on the mark left by this one.
        Flag->IsDirty = false;
    }
}

TEST_F(AlbumTest, PageTurnsMoveThePageFadeTheTitleAndSound) {
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    Frame();
    // Both resting heights are read before the first turn, since the checks below measure the
    // movement against them.
    const float pageY = album->_pageTransform->localPosition().y;
    const float bookY = album->_pageTweener->localPosition().y;
    // Counts every page turn since the list was last emptied. The expected numbers therefore add
    // up from 1 to 4 over the test instead of starting again at each step.
    auto turns = [&] { return std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Album_PageTurn"); };
    Sfx->Played.clear();

    album->OpenCat(CatType::Normal);
    Frame(30);
    EXPECT_FLOAT_EQ(album->_titleRibbon->alpha(), 0) << "the title gives way to the cat's page";
    // Opening a cat leaves the page shifted by PageMoveY for as long as the cat is shown. Going
    // back to the list has to undo exactly that shift.
    EXPECT_FLOAT_EQ(album->_pageTransform->localPosition().y, pageY + AlbumPresenter::PageMoveY);
    EXPECT_EQ(turns(), 1);

    // The cat next to it: the book bounces and comes back where it was.
    album->HandleOnClickNext();
    // Three frames catch the book in the middle of its bounce, below its resting height. After 30
    // more it must be back exactly, or repeated turns would make it drift.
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
    // No frame runs in between, so the sound has to start with the click itself and not with the
    // animation.
    EXPECT_EQ(turns(), 4);
}

TEST_F(AlbumTest, TheNextArrowOnTheLastCatOpensTheFirst) {
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    const CatType last = GameBase::CatTypeUtils::All.back();
    album->OpenCat(last);
    // Searching for anything other than a question mark checks the hidden name without fixing its
    // length.
    EXPECT_EQ(album->_nameText->text().find_first_not_of('?'), std::string::npos) << "not owned: question marks";
    // There is no cat after the last one, so the index has to wrap to the front instead of running
    // past the end of the list.
    album->HandleOnClickNext();
    EXPECT_EQ(album->LoadedCat(), GameBase::CatTypeUtils::All.front());
}

// The test asserts that both pictures can be rendered and saved, not what they look like. Judging
// them is left to a person looking at the files.
TEST_F(AlbumTest, TheAlbumAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    // Layouts are brought up to date before each rendered frame, so the elements are drawn where
    // they belong. The hook is set on the pipeline itself, not on this renderer.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    AddCat(CatType::Rock, Relationship::Second);
    // Two cats with different bonds give the list some variety, and the third bond gives the cat's
    // page covers that can be opened.
    Normal().Relationship = Relationship::Third;
    Normal().DiscoveredRelationship = GameModels::DiscoveredRelationshipMask(1);
    AlbumPresenter* album = Open();
    ASSERT_NE(album, nullptr);
    Frame(2);
    Engine::RenderPipeline::RenderFrame(*renderer);
    // The pictures go to the build directory, so a run leaves the source tree untouched.
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_album_list.png").string()));
    album->OpenCat(CatType::Normal);
    Frame(30);  // the page turn settles
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_album_cat.png").string()));
}

}  // namespace
