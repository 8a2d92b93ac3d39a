/*
 * Builds a demonstration scene entirely in code, computing its frame, face and ring sprites pixel
 * by pixel and its board mesh vertex by vertex. Register hands Build to the scene manager; Build
 * makes the world objects first and then a canvas with its widgets, using the small helpers above
 * it. The button, its label and the click count live in a per-runtime state that Build resets, the
 * button's listener updates and Current exposes. The handles are raw pointers to scene objects, so
 * use them only while that scene is alive.
 */
#include "Demo/DemoScene.h"

#include <cmath>

#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Core/Screen.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace DemoScene {

using namespace Engine;

namespace {

// The handles of the demo last built in the current runtime.
struct DemoState {
    Handles Built;
};
// Looked up through the current runtime on each call instead of kept in a static, so two runtimes
// in one process count their clicks separately.
Handles& H() { return Runtime::Current().Get<DemoState>().Built; }

// A rounded frame: white fill with a darker rim, for 9-slicing (border 24 px).
std::shared_ptr<Sprite> FrameSprite() {
    // The radius of 20 is below the 24 px border, so the whole arc lies in the corner pieces,
    // which slicing does not stretch. Keep it that way when changing either number.
    const int n = 64, radius = 20;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // dx and dy tell how far the pixel's centre lies outside the inner square from 20 to
            // 44, and are zero within it. Along a straight side one of them is zero; in a corner d
            // is the distance to the arc's centre. Pixel (0, 0) gets 19.5 twice, so d is about
            // 27.6.
            float dx = std::max({0.0f, radius - x - 0.5f, x + 0.5f - (n - radius)});
            float dy = std::max({0.0f, radius - y - 0.5f, y + 0.5f - (n - radius)});
            float d = std::sqrt(dx * dx + dy * dy);
            // The outline is softened over one pixel: d of 19.5 is opaque, 20 is half covered and
            // 20.5 is clear. Pixel (0, 0) is therefore transparent.
            float a = Mathf::Clamp01(radius - d + 0.5f);
            // Both kinds of test agree on a straight side, where d is 15.5 at x = 4 and 14.5 at x
            // = 5, giving five pixels of rim. The test on d bends the rim round the corners.
            bool rim = d > radius - 5 || x < 5 || y < 5 || x >= n - 5 || y >= n - 5;
            std::uint8_t v = rim ? 200 : 255;
            t->SetPixel(x, y, Color32(v, v, v, static_cast<std::uint8_t>(a * 255)));
        }
    t->Apply();
    return Sprite::Create(t, Rect(0, 0, n, n), {0.5f, 0.5f}, 100, Vector4{24, 24, 24, 24});
}

// A round face with two ears.
std::shared_ptr<Sprite> FaceSprite(Color32 fur) {
    const int n = 128;
    auto t = std::make_shared<Texture>(n, n);
    // The head is a circle of radius 48 around (64, 56). At height 80 it spans about 22.4 to
    // 105.6, so the ears' outer base corners at 22 and 106 meet its outline and leave no visible
    // gap.
    auto inside = [](float x, float y) {
        float cx = x - 64, cy = y - 56;
        if (cx * cx + cy * cy < 48 * 48) return 1;
        // The three values are cross products, telling on which side of each edge the point lies.
        // Equal signs mean it is inside; accepting both signs makes the order of the corners
        // irrelevant.
        auto ear = [&](float ax, float bx, float tipx) {
            // Triangle (ax, 80), (bx, 80), (tipx, 124).
            float w0 = (bx - ax) * (y - 80) - 0 * (x - ax);
            float w1 = (tipx - bx) * (y - 80) - (124 - 80) * (x - bx);
            float w2 = (ax - tipx) * (y - 124) - (80 - 124) * (x - tipx);
            return (w0 >= 0 && w1 >= 0 && w2 >= 0) || (w0 <= 0 && w1 <= 0 && w2 <= 0);
        };
        if (ear(22, 58, 26) || ear(70, 106, 102)) return 1;
        return 0;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int in = inside(x + 0.5f, y + 0.5f);
            // Pixels outside the shape are not written, so they keep whatever a new Texture starts
            // with.
            if (!in) continue;
            Color32 c = fur;
            float ex1 = x - 46.0f, ey = y - 62.0f, ex2 = x - 82.0f;
            if (ex1 * ex1 + ey * ey < 36 || ex2 * ex2 + ey * ey < 36) c = Color32(40, 40, 50);
            // Tested after the eyes, so this colour would win where they met. Counting ny twice
            // flattens the disc to an ellipse, about 5.5 pixels to each side and 3.9 up and down.
            float nx = x - 64.0f, ny = y - 48.0f;
            if (nx * nx + ny * ny * 2 < 30) c = Color32(230, 120, 140);
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return Sprite::Create(t, 100);
}

// A ring for the radial fill.
std::shared_ptr<Sprite> RingSprite() {
    const int n = 128;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // The smaller distance to the two edges decides, so the band runs from radius 38 to
            // 62. Coverage is half on either edge and full from half a pixel inside it.
            float a = Mathf::Clamp01(std::min(62.0f - d, d - 38.0f) + 0.5f);
            t->SetPixel(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255)));
        }
    t->Apply();
    return Sprite::Create(t, 100);
}

// Pins both anchors to one point of the parent, so size is the box's own size and pos is its
// offset from that point; the box does not grow with its parent.
GameObject* UiBox(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* go = GameObject::CreateUI(name, parent);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

void Stretch(RectTransform* rt, Vector2 inset = {}) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // The size is relative to the parent here, and the inset counts on both sides: Label's {24,
    // 12} gives {-48, -24}, so text in the 480 x 150 button gets 432 x 126.
    rt->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    rt->SetAnchoredPosition({});
}

Text* Label(Transform* parent, const std::string& s, float size, Color c, TextAnchor a) {
    auto* go = GameObject::CreateUI("Text", parent);
    Stretch(go->rectTransform(), {24, 12});
    auto* t = go->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetColor(c);
    t->SetAlignment(a);
    // The text covers most of its parent, so as a raycast target it could take the pointer meant
    // for the button beneath.
    t->SetRaycastTarget(false);
    return t;
}

std::shared_ptr<Mesh> BoardMesh() {
    // A 5 x 5 board of one-unit cells with gaps, a nonogram heart.
    static const char* rows[5] = {".#.#.", "#####", "#####", ".###.", "..#.."};
    auto m = std::make_shared<Mesh>();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // The strings are written top row first while y grows upwards, hence 4 - y: y = 0
            // reads "..#..", the heart's tip.
            bool on = rows[4 - y][x] == '#';
            Color32 c = on ? Color32(70, 60, 110) : Color32(245, 240, 230);
            // Taken before this cell's vertices are added, so that it is the index of the first of
            // them.
            int b = static_cast<int>(m->vertices.size());
            // Centres the board on the origin and leaves gaps of 0.1: cell 0 runs from -2.45 to
            // -1.55 and cell 1 starts at -1.45.
            float x0 = x - 2.5f + 0.05f, y0 = y - 2.5f + 0.05f, x1 = x0 + 0.9f, y1 = y0 + 0.9f;
            m->vertices.insert(m->vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
            // The lower-left corner of each filled cell is lighter: vertex colours blend.
            Color32 corner = on ? Color32(150, 130, 210) : c;
            // One colour for each vertex in the order just inserted; corner comes first because
            // the first vertex is the lower-left one.
            m->colors.insert(m->colors.end(), {corner, c, c, c});
            m->triangles.insert(m->triangles.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
        }
    return m;
}

void Build(Scene&) {
    // Clears the count and the pointers of an earlier build before new ones are stored, so the
    // first click shows 1 again.
    H() = {};
    // World.
    auto* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(ScreenMath::OrthographicSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    cam->SetBackgroundColor(Color(0.62f, 0.78f, 0.9f));
    cam->SetMain();

    auto* board = GameObject::Create("Board");
    board->transform()->SetPosition({0, -2.6f, 0});
    auto* mr = board->AddComponent<MeshRenderer>();
    mr->SetMesh(BoardMesh());
    board->transform()->SetLocalScale({1.2f, 1.2f, 1});

    struct Cat { const char* Name; Vector3 Pos; Color32 Fur; int Order; float Scale; };
    const Cat cats[] = {{"Cat Orange", {-5, -7.5f, 0}, {240, 160, 70}, 1, 2.2f},
                        {"Cat Grey", {5, -7.8f, 0}, {150, 150, 165}, 2, 2.0f},
                        {"Cat White", {0, -9.2f, 0}, {250, 250, 250}, 3, 1.6f}};
    for (const auto& c : cats) {
        auto* go = GameObject::Create(c.Name);
        go->transform()->SetPosition(c.Pos);
        go->transform()->SetLocalScale({c.Scale, c.Scale, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(FaceSprite(c.Fur));
        sr->SetSortingOrder(c.Order);
    }

    // Interface.
    auto frame = FrameSprite();
    auto* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->SetLayer(5);
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetSortingOrder(10);
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<GraphicRaycaster>();
    Transform* root = canvasGo->transform();

    auto* panel = UiBox("Panel", root, {0.5f, 1}, {0, -230}, {960, 380});
    // The panel and the button are the UI kit's (the "UI" atlas), when the build drew it.
    auto ui = SpriteAtlas::Get("UI");
    // Falls back sprite by sprite: an absent atlas or a name it lacks gives the drawn frame. It
    // captures locals by reference, so it must not outlive Build.
    auto kit = [&](const char* name) { return ui && ui->FindSprite(name) ? ui->FindSprite(name) : frame; };
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetSprite(kit("popup_frame"));
    panelImage->SetType(Image::Type::Sliced);
    panelImage->SetColor(ui ? Color::white() : Color(1, 0.97f, 0.9f));
    Label(panel->transform(),
          "<b>Zelmora</b> <i>presentation</i> <color=#D0406A>demo</color>\n"
          "<size=44>한국어: 고양이 타워</size>\n<size=44>日本語：ねこのタワー</size>",
          64, Color(0.2f, 0.18f, 0.3f), TextAnchor::MiddleCenter)
        ->SetLineSpacing(1.1f);

    // Button.
    auto* buttonGo = UiBox("Button", root, {0.5f, 0}, {-200, 220}, {480, 150});
    auto* buttonImage = buttonGo->AddComponent<Image>();
    buttonImage->SetSprite(kit("button_large"));
    buttonImage->SetType(Image::Type::Sliced);
    buttonImage->SetColor(Color(0.35f, 0.6f, 0.95f));
    auto* button = buttonGo->AddComponent<Button>();
    // The button clicks, and the scene plays the tower's music.
    buttonGo->AddComponent<Framework::UIFeedback>()->PointerClickSfxAddress = "Sfx_Button";
    // Without a player the scene is built just the same, silently.
    if (auto* music = Framework::BgmPlayer::Inst()) music->Play("Bgm_TowerScene");
    Text* label = Label(buttonGo->transform(), "<b>Press me</b>", 56, Color::white(), TextAnchor::MiddleCenter);
    H().button = button;
    H().buttonLabel = label;
    // The listener holds plain pointers to the label and image, which belong to the same canvas as
    // the button. The count is fetched through H() on each click: click 1 turns the button orange,
    // click 2 blue again.
    button->onClick.AddListener([label, buttonImage] {
        Handles& handles = H();
        ++handles.clicks;
        label->SetText("<b>Pressed " + std::to_string(handles.clicks) + "</b>");
        bool odd = handles.clicks % 2 == 1;
        buttonImage->SetColor(odd ? Color(0.95f, 0.55f, 0.3f) : Color(0.35f, 0.6f, 0.95f));
    });

    // Toggle.
    auto* toggleGo = UiBox("Toggle", root, {0.5f, 0}, {220, 220}, {150, 150});
    auto* box = toggleGo->AddComponent<Image>();
    box->SetSprite(frame);
    box->SetType(Image::Type::Sliced);
    auto* check = UiBox("Check", toggleGo->transform(), {0.5f, 0.5f}, {}, {80, 80})->AddComponent<Image>();
    check->SetColor(Color(0.3f, 0.7f, 0.4f));
    check->SetRaycastTarget(false);
    auto* toggle = toggleGo->AddComponent<Toggle>();
    // The graphic is attached before the state is set, so the initial "on" already has its check
    // mark to act on.
    toggle->SetGraphic(check);
    toggle->SetIsOn(true);

    // Radial fill.
    auto* ringGo = UiBox("Progress", root, {0.5f, 0}, {400, 220}, {150, 150});
    auto* ring = ringGo->AddComponent<Image>();
    ring->SetSprite(RingSprite());
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    ring->SetFillAmount(0.7f);
    ring->SetColor(Color(0.9f, 0.4f, 0.5f));

    // Scroll view with a masked list.
    auto* viewGo = UiBox("Scroll View", root, {0.5f, 1}, {0, -640}, {960, 360});
    auto* viewImage = viewGo->AddComponent<Image>();
    viewImage->SetColor(Color(1, 1, 1, 0.55f));
    viewGo->AddComponent<RectMask2D>();
    auto* scroll = viewGo->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* contentGo = GameObject::CreateUI("Content", viewGo->transform());
    auto* content = contentGo->rectTransform();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    // Anchored and pivoted at the top, the content grows downwards and starts with the first row
    // in view. Its height is 12 * 90 = 1080 in a view of 360, leaving 720 to scroll.
    content->SetPivot({0.5f, 1});
    const int items = 12;
    content->SetSizeDelta({0, items * 90.0f});
    scroll->SetContent(content);
    // Needs at least as many names as items, since the loop indexes it without a check.
    const char* names[] = {"Normal", "Rock", "Nerd", "Boss", "Tropical", "Unicorn", "Detective", "Dino", "Space", "Wizard", "Artist", "Farmer"};
    for (int i = 0; i < items; ++i) {
        auto* row = GameObject::CreateUI("Row", contentGo->transform());
        auto* rt = row->rectTransform();
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({-40, 80});
        // Rows are 80 high at steps of 90, leaving gaps of 10. The last, i = 11, starts at -1000
        // and ends at -1080, exactly the content's height.
        rt->SetAnchoredPosition({0, -10 - i * 90.0f});
        auto* img = row->AddComponent<Image>();
        img->SetSprite(frame);
        img->SetType(Image::Type::Sliced);
        img->SetColor(i % 2 ? Color(0.93f, 0.95f, 1) : Color(1, 0.95f, 0.9f));
        Label(row->transform(), std::to_string(i + 1) + ". <b>" + names[i] + "</b> cat", 40, Color(0.25f, 0.25f, 0.3f),
              TextAnchor::MiddleLeft);
    }

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

}  // namespace

void Register() { SceneManager::RegisterScene(Name, Build); }
Handles& Current() { return H(); }

}  // namespace DemoScene
