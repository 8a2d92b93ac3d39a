/*
 * Builds the templates of the board guides and plays them by token. The catalogue is registered as
 * a builder under an address; a player is given a catalogue and instantiates its templates under
 * roots which it creates on the first play. Each play call places its objects in board units,
 * stores the top one in the instance map and returns the token, which Stop later uses to destroy
 * it. The looping hand and the growing run outline go on by themselves after the call, so they
 * hold their objects through Refs and cope with losing them.
 */
#include "GameFeature.NonogramTutorial/TutorialEffects.h"

#include <string>

#include "Core/Exceptions.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/Resources.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tweens.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramTutorial {

namespace NG = GameBase::Nonogram;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// Cell (2, 0) gives (250, 50).
Vector2 CellCentre(NG::Coord c) { return {(c.X + 0.5f) * 100.0f, (c.Y + 0.5f) * 100.0f}; }

// A centred child rectangle at a board position.
GameObject* Centred(const std::string& name, Engine::Transform* parent, Vector2 position, Vector2 size) {
    auto* go = GameObject::CreateUI(name, parent);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

// The pivot is left alone, so it is the object's pivot that lands on the position. Callers that
// want the middle there set a pivot of 0.5 themselves; the touch guide keeps the off-centre one of
// its template.
void PlaceCentred(GameObject* go, Vector2 position) {
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition(position);
}

// Null passes straight through, so a caller can hand in an image that was not made.
Engine::Image* NoTouch(Engine::Image* image) {
    if (image) image->SetRaycastTarget(false);
    return image;
}

// The touch guide's loop: fade and scale in, slide to the target, fade out, back.
Engine::Task<void> TouchGuideLoop(Engine::Ref<GameObject> guide, Engine::Ref<Engine::CanvasGroup> group, Vector2 from, Vector2 to) {
    // Nothing is checked before the first wait, so the guide and its group must be alive when the
    // loop is started.
    auto* rt = guide->rectTransform();
    (void)Engine::DOScale(*rt, 1.0f, 0.6f);
    group->SetAlpha(0);
    (void)Engine::DOFade(*group, 1, 0.6f);
    // The first fade and scale take 0.6 s, so the hand rests on the start cell for about 0.2 s
    // before it slides.
    co_await Engine::Delay(0.8);
    while (true) {
        // Stop may have destroyed the guide during a wait; this check, repeated after each wait in
        // the loop, is what ends it.
        if (!guide) co_return;
        (void)Engine::DOAnchorPos(*guide->rectTransform(), to, 2.0f).SetEase(Engine::Ease::InOutQuad);
        (void)Engine::DOFade(*group, 0, 0.3f).SetDelay(2.0f);
        // The slide ends at 2.0 s and the fade at 2.3 s, so the hand is already invisible when it
        // jumps back to the start. With the 0.4 s wait below, one round takes about 3 s.
        co_await Engine::Delay(2.6);
        if (!guide) co_return;
        guide->rectTransform()->SetAnchoredPosition(from);
        (void)Engine::DOFade(*group, 1, 0.3f);
        co_await Engine::Delay(0.4);
    }
}

}  // namespace

// --- catalogue ---

std::shared_ptr<TutorialEffectCatalog> TutorialEffectCatalog::Create() {
    auto catalog = std::make_shared<TutorialEffectCatalog>();
    // The dimming template has no size of its own; PlayLaneHighlight sizes each copy. It takes no
    // touches, so it does not catch strokes meant for the board.
    catalog->LaneDimmedPrefab = Engine::Prefab::UI("LaneDimmed", [](GameObject& root) {
        auto* image = root.AddComponent<Engine::Image>();
        image->SetColor(Palette::Hex(0x3A2F3A, 0.45f));
        NoTouch(image);
    });
    catalog->LaneArrowPrefab = Engine::Prefab::UI("LaneArrow", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({90, 90});
        auto* disc = GameObject::CreateUI("Disc", root.transform());
        UiKit::Stretch(disc);
        auto* bg = disc->AddComponent<Engine::Image>();
        bg->SetSprite(UiKit::DiscSprite());
        bg->SetColor(Palette::Rose());
        NoTouch(bg);
        // Points right (at the row it stands left of); turned for a column.
        auto* arrow = GameObject::CreateUI("Arrow", root.transform());
        UiKit::Stretch(arrow, {12, 12});
        // Without the sprite NoTouch gets null and does nothing, and the next line draws a ">" in
        // place of the icon.
        NoTouch(UiKit::Sprite("crosskey_arrow") ? UiKit::Icon(arrow, "crosskey_arrow") : nullptr);
        if (!UiKit::Sprite("crosskey_arrow")) UiKit::Label(arrow->transform(), ">", 64, Palette::Cream(), {0, 0});
    });
    catalog->HighlightCellPrefab = Engine::Prefab::UI("HighlightCell", [](GameObject& root) {
        // The ring reaches 8 units past a 100-unit cell on each side.
        root.rectTransform()->SetSizeDelta({116, 116});
        auto* ring = root.AddComponent<Engine::Image>();
        ring->SetSprite(UiKit::RoundedSprite(24));
        ring->SetType(Engine::Image::Type::Sliced);
        // This alpha is the bright end of the pulse: the tween below takes it to 0.15 and back,
        // half a second each way, until the ring is gone.
        ring->SetColor(Palette::Hex(0xF2C14E, 0.55f));
        NoTouch(ring);
        (void)Engine::DOFade(*ring, 0.15f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine);
    });
    catalog->TouchGuidePrefab = Engine::Prefab::UI("TouchGuide", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({120, 120});
        // This point of the picture, 36 units from its left edge and 108 from its bottom, is what
        // sits on a cell's centre, so the hand hangs mostly below the cell.
        root.rectTransform()->SetPivot({0.3f, 0.9f});
        // The starting size only: TouchGuideLoop shrinks the hand to 1 as it fades in.
        root.transform()->SetLocalScale({1.3f, 1.3f, 1});
        root.AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
        auto* hand = GameObject::CreateUI("Hand", root.transform());
        UiKit::Stretch(hand);
        if (UiKit::Sprite("pointer_finger")) NoTouch(UiKit::Icon(hand, "pointer_finger"));
        else NoTouch(UiKit::Panel(hand, Palette::Cream(), 60));
    });
    // PlayBlockHighlight picks from these by index, so 0 to 3 are valid; changing the order
    // changes the colours of existing stories.
    catalog->BlockDashColors = {Palette::Rose(), Palette::Sky(), Palette::Sage(), Palette::Gold()};
    return catalog;
}

void TutorialEffectCatalog::Register() {
    if (Engine::Addressables::IsRegistered(Address)) return;
    Engine::Addressables::RegisterBuilder<TutorialEffectCatalog>(Address, [] { return Create(); });
}

// --- run highlight ---

void BlockHighlightEffectPlayer::Play(Engine::Transform* parent, NG::Lane lane, NG::LaneSpan run, bool reverse, Engine::Color color) {
    // End is exclusive: a run with Begin 2 and End 5 has 3 cells and looks for
    // "Tutorial_Guide_Block_3".
    const int n = run.End - run.Begin;
    auto* go = GameObject::CreateUI("", parent);
    auto* image = go->AddComponent<Engine::Image>();
    // A drawn sprite per run length when the resources have one; a plain band of the
    // colour otherwise (a stretched rounded sprite would turn into an ellipse).
    std::shared_ptr<Engine::Sprite> sprite = Engine::Resources::Load<Engine::Sprite>("Tutorial_Guide_Block_" + std::to_string(n));
    if (sprite) image->SetSprite(sprite);
    image->SetColor(Engine::Color(color.r, color.g, color.b, (sprite ? 1.0f : 0.45f) * color.a));
    image->SetType(Engine::Image::Type::Filled);
    image->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    image->SetFillAmount(0);
    image->SetRaycastTarget(false);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    // Leaves a margin of 10 units all round: a run of 3 cells gives 320 x 120. The size is always
    // set as if the run lay in a row; a column turns the whole rectangle.
    rt->SetSizeDelta({100.0f * n + 20, 120});
    const NG::Coord first = lane.GetCoord(run.Begin);
    const float x = first.X * 100.0f, y = first.Y * 100.0f;
    if (lane.IsHorizontal()) {
        rt->SetAnchoredPosition({x - 10, y - 10});
    } else {
        // The quarter turn about the lower-left pivot makes the width run up and the height run
        // left, hence the start at the right edge. For 3 cells from (2, 1) the pivot is at (310,
        // 90), and the outline covers x 190 to 310 and y 90 to 410.
        rt->SetAnchoredPosition({x + 110, y - 10});
        go->transform()->SetLocalEulerAngles({0, 0, 90});
        // Once turned, the right end of the rectangle is the top of the column. With the flag
        // flipped, a column fills from the top down when reverse is unset and from the bottom up
        // when it is set.
        reverse = !reverse;
    }
    image->SetFillOrigin(reverse ? 1 : 0);
    // The image can be destroyed while the tween still runs, so both callbacks test the Ref: a
    // lost image reads as already full and is not written to.
    const Engine::Ref<Engine::Image> ref(image);
    (void)Engine::Tweens::To([ref] { return ref ? ref->fillAmount() : 1.0f; },
                             [ref](float v) {
                                 if (ref) ref->SetFillAmount(v);
                             },
                             1.0f, FillSeconds)
        .SetEase(Engine::Ease::InOutQuad)
        .SetTarget(image);
}

// --- player ---

TutorialEffectPlayer::TutorialEffectPlayer(Engine::RectTransform* root, std::shared_ptr<const TutorialEffectCatalog> catalog,
                                           int boardSize)
    : _root(root), _effectCatalog(std::move(catalog)), _boardSize(boardSize) {
    // The member is tested because the parameter has already been moved from.
    if (!_effectCatalog) throw Core::ArgumentException("There is no effect catalogue.", "catalog");
}

void TutorialEffectPlayer::EnsureRoots() {
    // Each play call comes through here, so the roots need no set-up step; once all four exist
    // this returns at once.
    if (_laneHighlightRoot && _blockHighlightRoot && _cellHighlightRoot && _touchGuideRoot) return;
    Engine::Transform* root = _root.get();
    if (!root) throw Core::InvalidOperationException("The board effect root is gone.");
    // Each root is an empty rectangle at the board's lower-left corner, so positions of its
    // children are plain board units.
    auto make = [root](const char* name) {
        auto* go = GameObject::CreateUI(name, root);
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({0, 0});
        return Engine::Ref<Engine::Transform>(go->transform());
    };
    // The order of creation is the drawing order: dimming lowest, then runs, then rings, with the
    // hand above them.
    _laneHighlightRoot = make("LaneHighlightRoot");
    _blockHighlightRoot = make("BlockHighlightRoot");
    _cellHighlightRoot = make("CellHighlightRoot");
    _touchGuideRoot = make("TouchGuideRoot");
}

// The map does not keep the object alive. An effect destroyed along with the board stays in the
// map with a null Instance, and is still counted, until its token is stopped.
TutorialEffectToken TutorialEffectPlayer::Register(GameObject* go) {
    const TutorialEffectToken token = _nextToken++;
    _instances[token] = Engine::Ref<GameObject>(go);
    return token;
}

TutorialEffectToken TutorialEffectPlayer::PlayLaneHighlight(NG::Lane lane) {
    EnsureRoots();
    const float b = static_cast<float>(_boardSize), k = static_cast<float>(lane.Index);
    auto* holder = GameObject::CreateUI(lane.ToString(), _laneHighlightRoot.get());
    holder->transform()->SetSiblingIndex(0);
    auto* hrt = holder->rectTransform();
    hrt->SetAnchorMin({0, 0});
    hrt->SetAnchorMax({0, 0});
    hrt->SetPivot({0, 0});
    hrt->SetAnchoredPosition({0, 0});
    hrt->SetSizeDelta({0, 0});
    // Number of lanes beyond this one. On a board of 5, row 1 leaves 3: the first rectangle covers
    // y 0 to 100, the second is centred on y 350 with height 300 and covers 200 to 500, and the
    // row between them stays clear. A lane at the edge gives one rectangle of zero thickness.
    const float rest = b - k - 1;
    Vector2 firstPos, firstSize, secondPos, secondSize;
    if (lane.IsHorizontal()) {
        firstPos = {50 * b, 50 * k};
        firstSize = {100 * b, 100 * k};
        secondPos = {50 * b, 100 * (b - rest / 2)};
        secondSize = {100 * b, 100 * rest};
    } else {
        firstPos = {50 * k, 50 * b};
        firstSize = {100 * k, 100 * b};
        secondPos = {100 * (b - rest / 2), 50 * b};
        secondSize = {100 * rest, 100 * b};
    }
    for (auto [pos, size] : {std::pair{firstPos, firstSize}, std::pair{secondPos, secondSize}}) {
        GameObject* copy = Engine::Instantiate(_effectCatalog->LaneDimmedPrefab, holder->transform());
        PlaceCentred(copy, pos);
        copy->rectTransform()->SetPivot({0.5f, 0.5f});
        copy->rectTransform()->SetSizeDelta(size);
    }
    return Register(holder);
}

TutorialEffectToken TutorialEffectPlayer::PlayLaneArrow(NG::Lane lane) {
    EnsureRoots();
    // The arrow hangs directly on the board root, not on one of the four effect roots.
    GameObject* arrow = Engine::Instantiate(_effectCatalog->LaneArrowPrefab, _root.get());
    // A row's arrow stands one cell left of the board; a column's one cell above it.
    const NG::Coord cell = lane.GetCoord(lane.IsHorizontal() ? -1 : _boardSize);
    arrow->rectTransform()->SetPivot({0.5f, 0.5f});
    PlaceCentred(arrow, CellCentre(cell));
    // The arrow picture points right; a clockwise quarter turn makes it point down into the
    // column.
    if (lane.IsVertical()) arrow->transform()->SetLocalEulerAngles({0, 0, -90});
    return Register(arrow);
}

TutorialEffectToken TutorialEffectPlayer::PlayBlockHighlight(NG::Lane lane, NG::LaneSpan run, bool reverse, int colorIndex) {
    EnsureRoots();
    auto* holder = GameObject::CreateUI(run.ToString(), _blockHighlightRoot.get());
    auto* hrt = holder->rectTransform();
    hrt->SetAnchorMin({0, 0});
    hrt->SetAnchorMax({0, 0});
    hrt->SetPivot({0, 0});
    hrt->SetAnchoredPosition({0, 0});
    hrt->SetSizeDelta({0, 0});
    const auto& colors = _effectCatalog->BlockDashColors;
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.size()))
        throw Core::ArgumentOutOfRangeException("colorIndex", colorIndex);
    BlockHighlightEffectPlayer::Play(holder->transform(), lane, run, reverse, colors[static_cast<std::size_t>(colorIndex)]);
    return Register(holder);
}

TutorialEffectToken TutorialEffectPlayer::PlayCellHighlight(NG::Coord cell) {
    EnsureRoots();
    GameObject* ring = Engine::Instantiate(_effectCatalog->HighlightCellPrefab, _cellHighlightRoot.get());
    ring->rectTransform()->SetPivot({0.5f, 0.5f});
    PlaceCentred(ring, CellCentre(cell));
    return Register(ring);
}

TutorialEffectToken TutorialEffectPlayer::PlayTouchGuide(NG::Coord from, NG::Coord to) {
    EnsureRoots();
    GameObject* guide = Engine::Instantiate(_effectCatalog->TouchGuidePrefab, _touchGuideRoot.get());
    const Vector2 a = CellCentre(from), b = CellCentre(to);
    // The template's pivot is kept on purpose here, unlike for the ring and the arrow.
    PlaceCentred(guide, a);
    auto* group = guide->GetComponent<Engine::CanvasGroup>();
    if (!group) group = guide->AddComponent<Engine::CanvasGroup>();
    const TutorialEffectToken token = Register(guide);
    // The loop is not awaited and has no handle; destroying the guide through Stop is the way to
    // end it.
    TouchGuideLoop(Engine::Ref<GameObject>(guide), Engine::Ref<Engine::CanvasGroup>(group), a, b).Forget();
    return token;
}

void TutorialEffectPlayer::Stop(TutorialEffectToken token) {
    auto it = _instances.find(token);
    // A token is good for one Stop, since the entry is erased below; a second call with it throws.
    if (it == _instances.end()) throw Core::KeyNotFoundException("TutorialEffectToken " + std::to_string(token));
    // If the object has already gone, only the entry is removed.
    if (GameObject* go = it->second.get()) {
        Engine::Tweens::Kill(go->transform());
        // Switched off first, so that it is out of sight even if the destruction takes effect
        // later.
        go->SetActive(false);
        Engine::Destroy(go);
    }
    _instances.erase(it);
}

GameObject* TutorialEffectPlayer::Instance(TutorialEffectToken token) const {
    auto it = _instances.find(token);
    return it == _instances.end() ? nullptr : it->second.get();
}

}  // namespace GameFeature::NonogramTutorial
