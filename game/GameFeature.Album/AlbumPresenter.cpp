/*
 * Runs the cat album: a paged list of cells and a detail page for one cat, of which one is shown
 * at a time. Inject fills the shared context first, since both pages read the record through it.
 * LoadPage draws the list and LoadDetail the cat; the click handlers move between them through
 * OpenCat and HandleOnClickListButton. On the detail page, hidden tags and secrets are covered by
 * buttons laid over the measured text, and a tap on a revealable one fades it and marks the cat's
 * mask. The context collects these marks, and OnDestroy flushes them.
 */
#include "GameFeature.Album/AlbumPresenter.h"

#include "Core/Chrono.h"
#include "Core/DateTimeFormatter.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/FA.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.Album/AlbumServant.h"
#include "GameFeature.Album/AlbumTexts.h"
#include "GameFeature.Album/CatDetailHelper.h"
#include "GameModels/UserData.h"
#include "GameUIBase/UiKit.h"
#include "Localization/Formatter.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "FrameworkScene/SfxPlayer.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"

namespace GameFeature::Album {

using GameBase::CatType;
using GameBase::CatTypeUtils;
using GameBase::Relationship;
using GameData::Texts;
using GameUIBase::Palette;
using Keys = Localization::AlbumPopup;

namespace {

// The front ribbon colour stands for the cat on its cell and on its detail page.
Engine::Color CatColor(CatType cat) {
    return GameData::Tables::CatColorScheme()[cat][GameData::CatColorKey::RibbonFront];
}
// Used in place of the cat's colour while the cat is not owned, on both pages.
Engine::Color UnknownColor() { return Palette::Hex(0xB8ADB3); }

// A null reference is skipped, so optional parts of the layout may stay unbound when they are
// switched through here.
void Show(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// The record and the servant go into the shared context, which must already exist. LoadDetail
// reads the diary table without a null check, so the table has to be in place before a cat is
// opened.
void AlbumPresenter::Inject(Engine::InjectContext& context) {
    _context->UserData = context.Resolve<GameModels::UserData>();
    _context->Servant = context.Resolve<IAlbumServant>();
    _catDiaryTable = context.TryResolve<GameData::CatDiaryTable>();
    if (!_catDiaryTable) {
        auto handle = Engine::Addressables::LoadAssetAsync<GameData::CatDiaryTable>(GameData::Tables::CatDiaryTableAddress);
        // Blocks until the table is loaded, so the fallback path leaves nothing pending when
        // Inject returns.
        _catDiaryTable = handle.WaitForCompletion();
    }
}

// Gives null for a cat that is not in the record; callers use that as the test for ownership. The
// pointer belongs to the repository, and the tap actions look the cat up again instead of keeping
// it.
GameModels::CatModel* AlbumPresenter::Owned(CatType cat) const {
    GameModels::CatModel* model = nullptr;
    return _context->UserData->CatRepo->TryGet(cat, model) ? model : nullptr;
}

// Pages are laid end to end over the unlock order: the position is page times CellsPerPage plus
// the slot. A position before the first cat or past the last gives nullopt, which the list shows
// as a coming-soon cell.
std::optional<CatType> AlbumPresenter::CatAt(int page, int slot) {
    const int position = page * CellsPerPage + slot;
    if (position < 0 || position >= CatTypeUtils::Count) return std::nullopt;
    return CatTypeUtils::AllInUnlockOrder[static_cast<size_t>(position)];
}

// Builds the two tweens that carry the list view into the detail view, and leaves them paused.
// They are kept after finishing, because the same pair is played forwards on opening a cat and
// backwards on returning. Each closure holds a checked reference, so a destroyed object is
// skipped.
void AlbumPresenter::Start() {
    const Engine::Ref<AlbumPresenter> self(this);
    if (_titleRibbon) {
        const Engine::Ref<Engine::CanvasGroup> group = _titleRibbon;
        _titleTween = Engine::Tweens::To([group] { return group ? group->alpha() : 0.0f; },
                                         [group](float a) {
                                             if (group) group->SetAlpha(a);
                                         },
                                         0.0f, TitleFadeSeconds)
                          .SetAutoKill(false)
                          .SetTarget(this, [self] { return self.alive(); });
        _titleTween.Pause();
    }
    if (_pageTransform) {
        const Engine::Ref<Engine::Transform> page = _pageTransform;
        // The resting height is read once, here, so the page must stand at its list position when
        // Start runs. The tween's end is this height plus PageMoveY.
        const float y0 = page->localPosition().y;
        _pageTween = Engine::Tweens::To([page] { return page ? page->localPosition().y : 0.0f; },
                                        [page](float y) {
                                            if (!page) return;
                                            Engine::Vector3 p = page->localPosition();
                                            p.y = y;
                                            page->SetLocalPosition(p);
                                        },
                                        y0 + PageMoveY, PageMoveSeconds)
                         .SetEase(Engine::Ease::InOutSine)
                         .SetAutoKill(false)
                         .SetTarget(this, [self] { return self.alive(); });
        _pageTween.Pause();
    }
}

void AlbumPresenter::PlayPageTweens(bool forward) {
    // Either tween may be empty, since Start builds each one only when its object is bound.
    for (auto* tween : {&_titleTween, &_pageTween}) {
        if (!*tween) continue;
        if (forward) tween->PlayForward();
        else tween->PlayBackwards();
    }
}

// The bounce moves the book 30 units down in 0.1 seconds and back up in the second Yoyo loop. The
// sound plays on each call, whatever the two flags say.
void AlbumPresenter::PlayPageTurnOverEffect(bool bounce, bool haptic) {
    // A bounce still running blocks a new one. The resting height is read from the book's current
    // position, so starting halfway, say 15 units down, would leave the book 15 units too low.
    if (bounce && _pageTweener && !(_bounceTween && _bounceTween.IsPlaying())) {
        const Engine::Ref<Engine::Transform> book = _pageTweener;
        const float y0 = book->localPosition().y;
        _bounceTween = Engine::Tweens::To([book] { return book ? book->localPosition().y : 0.0f; },
                                          [book](float y) {
                                              if (!book) return;
                                              Engine::Vector3 p = book->localPosition();
                                              p.y = y;
                                              book->SetLocalPosition(p);
                                          },
                                          y0 - 30, 0.1f)
                           .SetEase(Engine::Ease::OutQuad)
                           .SetLoops(2, Engine::LoopType::Yoyo)
                           .SetTarget(book.get(), [book] { return book.alive(); });
    }
    if (haptic) Framework::Taptic::Selection();
    Framework::SfxPlayer::SafePlay(_sfxPageTurn);
}

// A snapshot of the text's direct children as plain pointers; DestroyChildren on the same text
// makes them invalid.
std::vector<Engine::GameObject*> AlbumPresenter::Blockers(const Engine::Text& text) {
    std::vector<Engine::GameObject*> out;
    const Engine::Transform* t = text.transform();
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject());
    return out;
}

// Takes the last child until none is left. The loop ends because DestroyImmediate detaches the
// child at once; a deferred destroy would leave the count unchanged and the loop would not stop.
void AlbumPresenter::DestroyChildren(Engine::Text& text) {
    Engine::Transform* t = text.transform();
    while (t->childCount() > 0) Engine::DestroyImmediate(t->GetChild(t->childCount() - 1)->gameObject());
}

// Fades a cover to transparent and then destroys it. A missing or inactive cover is ignored,
// without sound or haptic.
void AlbumPresenter::FadeOutCover(Engine::GameObject* cover) {
    if (!cover || !cover->activeSelf()) return;
    // Switched off before the fade starts, so a second tap during the fade cannot run the reveal
    // action again.
    if (auto* button = cover->GetComponent<Engine::Button>()) button->SetInteractable(false);
    auto* group = cover->GetComponent<Engine::CanvasGroup>();
    // The fade needs a group to drive the alpha of the whole cover, so one is added if the
    // template has none.
    if (!group) group = cover->AddComponent<Engine::CanvasGroup>();
    const Engine::Ref<Engine::CanvasGroup> g(group);
    const Engine::Ref<Engine::GameObject> go(cover);
    Engine::Tweens::To([g] { return g ? g->alpha() : 0.0f; },
                       [g](float a) {
                           if (g) g->SetAlpha(a);
                       },
                       0.0f, RevealFadeSeconds)
        .SetTarget(group, [g] { return g.alive(); })
        .OnComplete([go] {
            if (go) Engine::Destroy(go.get());
        });
    Framework::SfxPlayer::SafePlay(_sfxTagReveal);
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
}

// Makes one cover over a rectangle of the text and wires its tap. A revealable cover fades out and
// runs the action; the other kind stays and shows a bubble asking for a closer bond. Returns null
// when there is no template or it yields no object. The cover becomes a child of the text, which
// is how DestroyChildren finds it later.
Engine::GameObject* AlbumPresenter::InstantiateSpoilerBlocker(const Engine::Rect& rect, CatType cat, bool revealable,
                                                              Engine::Text& parent, std::function<void()> action) {
    if (!_spoilerBlockerTemplate.build) return nullptr;
    Engine::GameObject* blocker = Engine::Instantiate(_spoilerBlockerTemplate, parent.transform());
    if (!blocker) return nullptr;
    // Placed in the text's local space: anchored at the text's pivot, from the rectangle's
    // bottom-left corner.
    auto* rt = blocker->rectTransform();
    const Engine::Vector2 pivot = parent.rectTransform()->pivot();
    rt->SetAnchorMin(pivot);
    rt->SetAnchorMax(pivot);
    // With the pivot at the cover's own bottom-left corner, the rectangle's x and y can be used as
    // they are, without adding half its size.
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({rect.x, rect.y});
    rt->SetSizeDelta({rect.width, rect.height});
    auto* button = blocker->GetComponent<Engine::Button>();
    if (!button) button = blocker->AddComponent<Engine::Button>();
    const Engine::Ref<AlbumPresenter> self(this);
    const Engine::Ref<Engine::GameObject> go(blocker);
    if (revealable) {
        if (auto* image = blocker->GetComponent<Engine::Image>()) image->SetColor(Engine::Color::white());
        // The action is copied into the listener, so it outlives this call. Both references are
        // tested first, since the cover or the presenter may be gone by the time of the tap.
        button->onClick.AddListener([self, go, action] {
            if (!self || !go) return;
            self->FadeOutCover(go.get());
            if (action) action();
        });
    } else {
        Engine::Transform* t = blocker->transform();
        // The template's first child is hidden on a cover that cannot be opened yet.
        if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
        t->SetAsFirstSibling();
        button->onClick.AddListener([self, go, cat] {
            if (!self || !go) return;
            auto* brt = go->rectTransform();
            const Engine::Rect r = brt->rect();
            // The rectangle is in the cover's own space. With its pivot at the corner, a cover 80
            // wide and 30 high gives the point (40, 0), which is then turned into a world
            // position.
            const Engine::Vector3 bottomCentre = go->transform()->TransformPoint({r.x + r.width / 2, r.y, 0});
            self->PopMessageBubble(bottomCentre, Localization::Formatter::Format(Texts::Get(Keys::Bubble_BeFriendWithCatToReveal),
                                                                                  Texts::GetCatName(cat)));
        });
    }
    return blocker;
}

// Points the hint at one revealable cover. While the hint is showing, further calls do nothing, so
// the first cover that asks keeps it until the hint is hidden.
void AlbumPresenter::TryPopSecretRevealBubble(const Engine::Rect& rect, Engine::Text& text) {
    if (!_secretRevealMessageBubble || _secretRevealMessageBubble->activeSelf()) return;
    // The rectangle starts at its bottom edge, so the point lies half a height below it: x 100, y
    // -20, width 60 and height 30 give (130, -35).
    const Engine::Vector3 point{rect.x + rect.width / 2, rect.y - rect.height / 2, 0};
    _secretRevealMessageBubble->transform()->SetPosition(text.transform()->TransformPoint(point));
    _secretRevealMessageBubble->SetActive(true);
}

// Hides the bubble, moves it and shows it again, so it is switched off and on even when it was
// already showing at another cover.
void AlbumPresenter::PopMessageBubble(Engine::Vector3 worldPosition, const std::string& message) {
    Show(_messageBubble, false);
    if (!_messageBubble) return;
    _messageBubble->transform()->SetPosition(worldPosition);
    if (_messageBubbleText) _messageBubbleText->SetText(message);
    Show(_messageBubble, true);
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
}

// Walks the tags in the order they stand in the displayed line and covers those not yet revealed.
// The text must already hold this cat's tags and be laid out, because the rectangles come from its
// current characters. Old covers are not removed here; the caller does that first.
void AlbumPresenter::BlockHiddenTags(CatType cat, const GameData::CatDiaryInfo& row, GameModels::CatModel& model) {
    if (!_tagsText) return;
    // Counts characters of the marked-up text, colour tags included. A plain tag of 3 characters
    // takes 0 to 2, and the next starts at 5. If that one is coloured and 4 long, its letters are
    // 22 to 25, and the index moves on to 36.
    int index = 0;
    std::vector<Engine::Rect> rects;
    for (size_t i = 0; i < row.Tags.size(); ++i) {
        const Relationship unlock = row.Tags[i].UnlockRelationship;
        const bool coloured = unlock != Relationship::Zero;
        const int length = CatDetailHelper::CharCount(Texts::GetCatDiaryTag(cat, static_cast<int>(i)));
        if (coloured) index += 17;  // the begin colour tag
        // Revealed tags get no cover, but the index below still moves past them; otherwise the
        // covers after them would sit on the wrong letters.
        if (!model.DiscoveredRelationship.IsTagRevealed(unlock)) {
            rects.clear();
            CatDetailHelper::GetRects(*_tagsText, index, index + length - 1, rects);
            const bool revealable = model.Relationship >= unlock;
            // The hint goes to the first revealable tag in the line, and only while it is not
            // already in use.
            if (revealable && !rects.empty() && !(_secretRevealMessageBubble && _secretRevealMessageBubble->activeSelf())) {
                TryPopSecretRevealBubble(rects.front(), *_tagsText);
            }
            const std::shared_ptr<AlbumContext> context = _context;
            const Engine::Ref<AlbumPresenter> self(this);
            std::function<void()> action;
            if (revealable) {
                // Finds the cat again at the time of the tap instead of keeping the model
                // reference. The shared pointer keeps the context alive for as long as the cover
                // holds this action.
                action = [self, context, cat, unlock] {
                    GameModels::CatModel* m = self ? self->Owned(cat) : nullptr;
                    if (!m) return;
                    context->MarkTagRevealed(*m, unlock);
                    Show(self->_secretRevealMessageBubble, false);
                };
            }
            // One tag can give several rectangles, and each gets a cover with the same action.
            for (const Engine::Rect& r : rects) InstantiateSpoilerBlocker(r, cat, revealable, *_tagsText, action);
        }
        index += length + 2;  // the tag and ", "
        if (coloured) index += 8;  // the end colour tag
    }
}

// Replaces the covers on the secret text with new ones over its hidden parts. The source is the
// unprocessed secret, not the displayed string, and the displayed text must be laid out already.
// The action is passed on only when the bond allows revealing; mayPop lets a caller suppress the
// hint.
void AlbumPresenter::BlockHiddenSecrets(const std::string& source, CatType cat, bool revealable, bool mayPop,
                                        std::function<void()> action) {
    if (!_secretText) return;
    DestroyChildren(*_secretText);
    std::vector<Engine::Rect> rects;
    CatDetailHelper::GetSecretRects(*_secretText, source, rects);
    for (const Engine::Rect& r : rects) InstantiateSpoilerBlocker(r, cat, revealable, *_secretText, revealable ? action : nullptr);
    if (revealable && mayPop && !rects.empty()) TryPopSecretRevealBubble(rects.front(), *_secretText);
}

// Puts the title and the page back to their list state, since OnEnable shows the list again
// without playing the tweens.
void AlbumPresenter::OnDisable() {
    for (auto* tween : {&_titleTween, &_pageTween}) {
        if (!*tween) continue;
        tween->Pause();
        tween->Rewind();
    }
}

// Each opening begins on the first page of the list, even if a cat was showing before.
void AlbumPresenter::OnEnable() {
    Framework::FA::Log("Album_PopupOpen");
    LoadList();
    Show(_listPage, true);
    Show(_detailPage, false);
}

// The page tweens do not end by themselves, so they are killed here, without jumping to their end
// values. The flush comes last chance before the presenter goes, and reports the discoveries of
// the whole visit together.
void AlbumPresenter::OnDestroy() {
    for (auto* tween : {&_titleTween, &_pageTween, &_bounceTween})
        if (*tween) tween->Kill(false);
    _context->Flush();
    Framework::FA::Log("Album_PopupClosed");
}

// The progress is owned cats over all cats, such as "3/12" for three owned of twelve.
void AlbumPresenter::LoadList() {
    if (_progressText) {
        _progressText->SetText(std::to_string(_context->UserData->CatRepo->Count()) + "/" + std::to_string(CatTypeUtils::Count));
    }
    LoadPage(0);
}

// Fills the cells of one page and makes it the current one. A slot has three states: owned cat,
// cat not owned yet, or no cat at all. Name and Thumbnail are used without a null check, so each
// cell that holds a cat needs both.
void AlbumPresenter::LoadPage(int page) {
    _currentPage = page;
    Show(_bubble, false);
    int comingSoon = 0;
    for (int slot = 0; slot < CellsPerPage; ++slot) {
        AlbumCellView& cell = _cells[static_cast<size_t>(slot)];
        const std::optional<CatType> cat = CatAt(page, slot);
        if (!cat) {
            Show(cell.Root, false);
            // Coming-soon cells are taken from the front, one for each empty slot. With 2 empty
            // slots, cells 0 and 1 show and the loop after this one hides the rest. The array must
            // hold at least as many as a page can have empty slots.
            Show(_comingSoonCells[static_cast<size_t>(comingSoon++)], true);
            continue;
        }
        Show(cell.Root, true);
        if (const GameModels::CatModel* model = Owned(*cat)) {
            cell.Name->SetText(Texts::GetCatName(*cat));
            cell.Thumbnail->SetColor(CatColor(*cat));
            Show(cell.CompleteBadge, model->Relationship == Relationship::Last);
            const bool met = model->DiscoveredRelationship.IsCatDiscovered();
            // An owned cat not yet met shows the discover effect instead of the badge; the two are
            // not shown together.
            Show(cell.NotiBadge, met && model->HasUndiscoveredThing());
            Show(cell.DiscoverEffect, !met);
        } else {
            cell.Name->SetText("???");
            cell.Thumbnail->SetColor(UnknownColor());
            Show(cell.CompleteBadge, false);
            Show(cell.NotiBadge, false);
            Show(cell.DiscoverEffect, false);
        }
    }
    for (size_t i = static_cast<size_t>(comingSoon); i < _comingSoonCells.size(); ++i) Show(_comingSoonCells[i], false);
    RefreshNavigator();
    Engine::FrameLoop::Main().RequestFrame();
}

// A cat counts as new when it is owned and either not yet met or has something left to discover. A
// page past the end holds no cats and gives false, so callers need not check the range.
bool AlbumPresenter::CheckAnythingNewForPage(int page) const {
    for (int slot = 0; slot < CellsPerPage; ++slot) {
        const std::optional<CatType> cat = CatAt(page, slot);
        if (!cat) continue;
        if (const GameModels::CatModel* model = Owned(*cat)) {
            if (!model->DiscoveredRelationship.IsCatDiscovered() || model->HasUndiscoveredThing()) return true;
        }
    }
    return false;
}

// The arrows are hidden at the two ends. The badge tells of the neighbouring page, not of the one
// on view: on the first page it is the right one, on later pages the left one.
void AlbumPresenter::RefreshNavigator() {
    Show(_buttonLeft, _currentPage != 0);
    Show(_buttonRight, _currentPage != PageCount - 1);
    if (_currentPage > 0) Show(_badgeLeft, CheckAnythingNewForPage(_currentPage - 1));
    else Show(_badgeRight, CheckAnythingNewForPage(_currentPage + 1));
}

void AlbumPresenter::HandleOnClickNextPage() {
    Show(_bubble, false);
    // The remainder wraps the last page round to page 0.
    LoadPage((_currentPage + 1) % PageCount);
    PlayPageTurnOverEffect(true, true);
}

// Works for the list's bubble and the detail page's alike. It leaves the position alone, unlike
// PopMessageBubble.
void AlbumPresenter::ShowBubble(Engine::Ref<Engine::GameObject>& bubble, Engine::Ref<Engine::Text>& text,
                                const std::string& message) {
    Show(bubble, false);
    if (text) text->SetText(message);
    Show(bubble, true);
}

// An owned cat opens its page. One not owned gets a bubble with the tower level that unlocks it,
// and the list stays. An empty slot is ignored.
void AlbumPresenter::HandleOnClickCatCell(int slot) {
    const std::optional<CatType> cat = CatAt(_currentPage, slot);
    if (!cat) return;
    Show(_bubble, false);
    Framework::FA::Begin("Album_TapCatCell").Add("CatType", static_cast<int>(*cat)).Log();
    if (!Owned(*cat)) {
        const auto level = _context->Servant->ResolveCatUnlockTowerLevel(*_context->UserData, *cat);
        ShowBubble(_bubble, _bubbleText,
                   Localization::Formatter::Format(Texts::Get(Keys::Bubble_NotFoundCat), std::to_string(static_cast<int>(level))));
        Framework::Taptic::Impact(Framework::ImpactFeedback::Medium);
        return;
    }
    OpenCat(*cat);
}

void AlbumPresenter::HandleOnClickComingSoonCell(int) {
    ShowBubble(_bubble, _bubbleText, Texts::Get(Keys::Bubble_WaitForNextUpdate));
    Framework::Taptic::Impact(Framework::ImpactFeedback::Medium);
    Framework::FA::Log("Album_TapComingSoon");
}

// Marks the cat as met without leaving the list, then updates that one cell in place.
void AlbumPresenter::HandleOnClickDiscover(int slot) {
    const std::optional<CatType> cat = CatAt(_currentPage, slot);
    if (!cat) return;
    GameModels::CatModel* model = Owned(*cat);
    if (!model) return;
    _context->MarkMet(*model);
    AlbumCellView& cell = _cells[static_cast<size_t>(slot)];
    Show(cell.DiscoverEffect, false);
    // LoadPage held the badge back while the cat was unmet; now it may appear at once if tags or
    // other discoveries are waiting.
    Show(cell.NotiBadge, model->HasUndiscoveredThing());
    RefreshNavigator();
}

bool AlbumPresenter::IsShowingDetail() const { return _detailPage && _detailPage->activeSelf(); }

void AlbumPresenter::OpenCat(CatType cat) {
    // Has to be read before the pages are switched below; afterwards the detail page would count
    // as already open and the opening move would not play.
    const bool fromList = !IsShowingDetail();
    Show(_listPage, false);
    Show(_detailPage, true);
    LoadDetail(cat);
    // From the list the page comes up; from the cat next to it the book bounces.
    if (fromList) PlayPageTweens(true);
    PlayPageTurnOverEffect(!fromList, true);
    Framework::FA::Begin("Album_OpenCatPage").Add("CatType", static_cast<int>(cat)).Log();
}

// Steps to the neighbouring cat whether or not it is owned; LoadDetail has a layout for both.
void AlbumPresenter::HandleOnClickNext() {
    if (_loadedCat) OpenCat(CatTypeUtils::RotateRight(*_loadedCat));
}

void AlbumPresenter::HandleOnClickPrev() {
    if (_loadedCat) OpenCat(CatTypeUtils::RotateLeft(*_loadedCat));
}

void AlbumPresenter::HandleOnClickListButton() {
    // The list turns to the page that holds the cat last shown.
    const int page = _loadedCat ? static_cast<int>(*_loadedCat) / CellsPerPage : 0;
    // Both branches reload, even for the same page, because discoveries made on the detail page
    // change the badges and effects of the cells.
    if (page != _currentPage) LoadPage(page);
    else LoadPage(_currentPage);
    Show(_listPage, true);
    Show(_detailPage, false);
    PlayPageTweens(false);
    PlayPageTurnOverEffect(false, false);
    Framework::FA::Log("Album_BackToCatList");
}

// Goes back from the detail page to the list and returns true. False means the list was already
// showing and nothing was done.
bool AlbumPresenter::Invoke() {
    if (!IsShowingDetail()) return false;
    HandleOnClickListButton();
    return true;
}

// Fills the detail page for any cat, with placeholders when it is not owned. The same text objects
// serve one cat after another, so covers left by the previous cat are removed on both paths.
void AlbumPresenter::LoadDetail(CatType cat) {
    // Set even for a cat not owned, so the next and previous buttons can go on from it.
    _loadedCat = cat;
    Show(_messageBubble, false);
    Show(_secretRevealMessageBubble, false);
    const GameData::CatDiaryInfo& row = (*_catDiaryTable)[cat];
    GameModels::CatModel* model = Owned(cat);
    const std::string number = "NO." + std::to_string(static_cast<int>(cat) + 1);
    if (_numberText) _numberText->SetText(number);
    if (!model) {
        const std::string name = Texts::GetCatName(cat);
        const size_t length = AlbumTexts::Hide(name).size();
        if (_nameText) _nameText->SetText(std::string(length < 4 ? 3 : length, '?'));
        _thumbnailImage->SetColor(UnknownColor());
        _detailColor->SetColor(Palette::Hex(0xE9E2E5));
        _firstMetDateText->SetText(Texts::Get(Keys::NotFound_FirstMet));
        _relationshipText->SetText(Texts::Get(Keys::NotFound_Relationship));
        _secretText->SetText(Texts::Get(Keys::NotFound_Secret));
        DestroyChildren(*_secretText);
        if (_tagsText) {
            DestroyChildren(*_tagsText);
            _tagsText->SetText(AlbumTexts::BuildHiddenTagText(cat, row));
        }
        for (size_t i = 0; i < _heartImages.size(); ++i) {
            _heartImages[i]->SetSprite(GameUIBase::UiKit::Sprite("heart_empty"));
            // The first four hearts show empty; a fifth stays hidden, as it does for an owned cat
            // below that bond.
            _heartImages[i]->gameObject()->SetActive(i < 4);
        }
        Show(_diaryNotFound, true);
        Show(_diaryUnlock, false);
        Show(_diaryFound, false);
        Engine::FrameLoop::Main().RequestFrame();
        return;
    }

    // Opening the page counts as meeting the cat, so its discover effect is gone when the list is
    // reloaded.
    _context->MarkMet(*model);
    if (_nameText) _nameText->SetText(Texts::GetCatName(cat));
    _thumbnailImage->SetColor(CatColor(cat));
    _detailColor->SetColor(Palette::Hex(0xFFFFFF, 0.7f));
    // The label names the date by {0}; a label without the placeholder is followed by it.
    const std::string label = Texts::Get(Keys::FirstMet_Label);
    const std::string date = Core::DateTimeFormatter::FormatShortDate(Core::Chrono::ToLocal(model->FirstMetTime));
    _firstMetDateText->SetText(label.find("{0}") != std::string::npos ? Localization::Formatter::Format(label, date)
                                                                      : label + " " + date);
    _relationshipText->SetText(Texts::GetRelationshipText(model->Relationship));

    // Tags: one line; the hidden ones covered where their characters lie now.
    if (_tagsText) {
        _tagsText->SetText(AlbumTexts::BuildTagText(cat, row));
        // BlockHiddenTags measures characters, so the new text must be laid out first; without
        // this the covers could follow the previous cat's line. The old covers go before the new
        // ones are made, or they would be removed together.
        _tagsText->ForceMeshUpdate();
        DestroyChildren(*_tagsText);
        BlockHiddenTags(cat, row, *model);
    }

    // The secret: its quoted parts covered until it is revealed.
    const std::string source = Texts::GetCatDiarySecret(cat);
    _secretText->SetText(AlbumTexts::BuildSecretText(source));
    // Needed here for a secret already revealed, since BlockHiddenSecrets, which also clears, is
    // then not called.
    DestroyChildren(*_secretText);
    if (!model->DiscoveredRelationship.IsSecretRevealed()) {
        _secretText->ForceMeshUpdate();
        const std::shared_ptr<AlbumContext> context = _context;
        const Engine::Ref<AlbumPresenter> self(this);
        // Runs after the tags, so the hint points at the secret only if no revealable tag has
        // taken it.
        BlockHiddenSecrets(source, cat, AlbumContext::CanRevealSecret(model->Relationship), true, [self, context, cat] {
            GameModels::CatModel* m = self ? self->Owned(cat) : nullptr;
            if (!m) return;
            context->MarkSecretRevealed(*m);
            Show(self->_secretRevealMessageBubble, false);
        });
    }

    // Hearts: gold at the last bond; otherwise filled up to the bond, the fifth hidden below it.
    const int r = static_cast<int>(model->Relationship);
    // At a bond of 2, hearts 1 and 2 are filled, 3 and 4 are empty and 5 is hidden.
    for (int n = 1; n <= static_cast<int>(_heartImages.size()); ++n) {
        auto& heart = _heartImages[static_cast<size_t>(n - 1)];
        if (model->Relationship == Relationship::Last) {
            heart->SetSprite(GameUIBase::UiKit::Sprite("heart_gold"));
            heart->gameObject()->SetActive(true);
        } else {
            heart->SetSprite(GameUIBase::UiKit::Sprite(n <= r ? "heart_filled" : "heart_empty"));
            heart->gameObject()->SetActive(n != 5 || r >= 5);
        }
    }

    const bool diaryAllowed = AlbumContext::CanRevealDiary(model->Relationship);
    const bool diaryFound = model->DiscoveredRelationship.IsDiaryDiscovered();
    // The three conditions exclude each other, so one panel shows: bond too low, ready to unlock,
    // or already found.
    Show(_diaryNotFound, !diaryAllowed);
    Show(_diaryUnlock, diaryAllowed && !diaryFound);
    Show(_diaryFound, diaryAllowed && diaryFound);
    // The title and description are filled even while their panel is hidden, so unlocking the
    // diary only has to switch panels.
    if (_diaryTitleText) _diaryTitleText->SetText(Localization::Formatter::Format(Texts::Get(Keys::Diary_Title), Texts::GetCatName(cat)));
    if (_diaryDescriptionText) _diaryDescriptionText->SetText(Texts::GetCatDiaryDescription(cat));
    Engine::FrameLoop::Main().RequestFrame();
}

// Checks the bond again before marking, then swaps the two panels directly. No reload is needed,
// and the rest of the page keeps its state.
void AlbumPresenter::HandleOnClickDiaryUnlock() {
    if (!_loadedCat) return;
    GameModels::CatModel* model = Owned(*_loadedCat);
    if (!model || !AlbumContext::CanRevealDiary(model->Relationship)) return;
    _context->MarkDiaryDiscovered(*model);
    Show(_diaryUnlock, false);
    Show(_diaryFound, true);
    Framework::SfxPlayer::SafePlay("Sfx_Diary_Reveal");
}

void AlbumPresenter::HandleOnClickRelationshipHelp() {
    if (!_loadedCat) return;
    const GameModels::CatModel* model = Owned(*_loadedCat);
    // The help is for bonds up to Third and for cats not owned; above that the tap does nothing.
    if (model && model->Relationship > Relationship::Third) return;
    ShowBubble(_messageBubble, _messageBubbleText, Texts::Get(Keys::Bubble_RelationshipHelp));
}

}  // namespace GameFeature::Album
