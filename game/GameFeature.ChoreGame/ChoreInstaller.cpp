/*
 * Draws the chore pictures in code, registers them under the paths the chore table names, and
 * binds the chore services into the tower's container. A path doubles as the drawing order: its
 * words pick the shape, its last digit the colour, and DrawPicture fills a texture from the two.
 * Pictures and templates are registered as builders, so the drawing happens when a builder runs.
 * Install registers these assets before it binds the services. The bubble-show daemon has to sit
 * on the tower's own object, so a small initializer attaches it there.
 */
#include "GameFeature.ChoreGame/ChoreInstaller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "CoreScene/LayerIndex.h"
#include "GameData/Tables.h"
#include "GameFeature.ChoreGame/ChoreDaemons.h"
#include "GameFeature.ChoreGame/ChoreGameActivity.h"
#include "GameFeature.ChoreGame/ChoreRunner.h"
#include "GameServices/IChoreRunner.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/SceneManager.h"

namespace GameFeature::ChoreGame {

namespace {

// The chore pictures are drawn here from simple shapes: a kind picks the shape, the
// variant its colour.
enum class Shape { Dust, Paw, Web, Yarn, Fish, Sock, Leaf };

// The tests run in order and the first match wins. "Lea" is cut short so that both "Leaf" and
// "Leaves" match. A path with none of these words is drawn as dust, so a new kind of item needs
// its own test here.
Shape ShapeOf(const std::string& path) {
    if (path.find("Footprint") != std::string::npos) return Shape::Paw;
    if (path.find("Cobweb") != std::string::npos) return Shape::Web;
    if (path.find("Yarn") != std::string::npos) return Shape::Yarn;
    if (path.find("Fish") != std::string::npos) return Shape::Fish;
    if (path.find("Sock") != std::string::npos) return Shape::Sock;
    if (path.find("Lea") != std::string::npos) return Shape::Leaf;
    return Shape::Dust;
}

// The shape is cast straight to a row index, so the rows must stay in the order of the Shape enum.
// The variant is clamped to the three columns: a path ending in 7 gets the third colour.
Engine::Color32 ColourOf(Shape shape, int variant) {
    static constexpr Engine::Color32 palettes[][3] = {
        {{168, 158, 150}, {150, 140, 136}, {184, 174, 160}},  // dust
        {{122, 92, 70}, {104, 80, 62}, {140, 106, 80}},       // paws
        {{236, 236, 240}, {220, 222, 230}, {245, 245, 248}},  // webs
        {{232, 141, 151}, {158, 197, 230}, {242, 193, 78}},   // yarn
        {{247, 197, 159}, {185, 167, 217}, {168, 198, 159}},  // fish
        {{158, 197, 230}, {232, 141, 151}, {168, 198, 159}},  // socks
        {{214, 140, 60}, {190, 90, 60}, {168, 160, 70}},      // leaves
    };
    return palettes[static_cast<int>(shape)][std::clamp(variant, 0, 2)];
}

// Only the last character counts: a path ending in "12" gives 2, while an empty path or one ending
// in a letter gives 0.
int VariantOf(const std::string& path) {
    const char last = path.empty() ? '0' : path.back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

// Coverage of the shape at (u, v) in [-1, 1].
bool Inside(Shape shape, float u, float v) {
    const auto circle = [&](float cx, float cy, float r) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
    switch (shape) {
        case Shape::Dust: return circle(0, 0, 0.6f) || circle(-0.45f, 0.2f, 0.35f) || circle(0.45f, -0.15f, 0.38f) || circle(0.1f, 0.5f, 0.3f);
        case Shape::Paw: return circle(0, -0.25f, 0.42f) || circle(-0.5f, 0.3f, 0.2f) || circle(-0.17f, 0.55f, 0.2f) ||
                                circle(0.17f, 0.55f, 0.2f) || circle(0.5f, 0.3f, 0.2f);
        // sin(4a) is zero every 45 degrees, which makes eight spokes. sin(12r) is zero at r = 0,
        // 0.26, 0.52 and 0.79, which makes a centre dot and three rings. The 0.12 limit leaves a
        // ring about 0.02 thick, roughly one pixel of a 110-pixel picture.
        case Shape::Web: {
            const float r = std::sqrt(u * u + v * v);
            if (r > 0.95f) return false;
            const float a = std::atan2(v, u);
            const float spoke = std::abs(std::sin(a * 4));
            const float ring = std::abs(std::sin(r * 12));
            return spoke < 0.12f || ring < 0.12f;
        }
        case Shape::Yarn: {
            if (!circle(0, 0, 0.85f)) return false;
            // The sine leaves slanting gaps between the threads. The rim between radius 0.8 and
            // 0.85 is filled regardless, so the ball keeps a closed edge.
            return std::abs(std::sin((u + v) * 9)) > 0.25f || !circle(0, 0, 0.8f);
        }
        // The body is an ellipse of about 0.67 by 0.4; the tail widens from nothing at u = 0.5 to
        // a half height of 0.54 near u = 0.95.
        case Shape::Fish: return (u * u / 0.45f + v * v / 0.16f <= 1) || (u > 0.5f && u < 0.95f && std::abs(v) < (u - 0.5f) * 1.2f);
        case Shape::Sock: return (u > -0.35f && u < 0.2f && v > -0.3f && v < 0.9f) || (circle(-0.05f, -0.45f, 0.35f)) ||
                                 (u > -0.05f && u < 0.75f && v > -0.8f && v < -0.2f);
        case Shape::Leaf: return (u * u / 0.25f + v * v / 0.75f <= 1) || (std::abs(u) < 0.05f && v < -0.7f && v > -1.0f);
    }
    return false;
}

std::shared_ptr<Engine::Texture> DrawPicture(Shape shape, Engine::Color32 colour, int size) {
    auto texture = std::make_shared<Engine::Texture>(size, size);
    const Engine::Color32 outline(74, 59, 71, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: with size 110, x = 0 gives u = -0.991 and x = 109 gives
            // 0.991, so the shape sits in the middle.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            if (!Inside(shape, u, v)) continue;
            // A pixel spans 2 / size, so e is a step of 1.5 pixels. A covered pixel belongs to the
            // outline when such a step along either axis leaves the shape.
            const float e = 3.0f / static_cast<float>(size);
            const bool edge = !Inside(shape, u + e, v) || !Inside(shape, u - e, v) || !Inside(shape, u, v + e) || !Inside(shape, u, v - e);
            // Webs get no outline: their rings are thinner than the step e, so every ring pixel
            // would count as edge and lose the web's colour.
            texture->SetPixel(x, y, edge && shape != Shape::Web ? outline : colour);
        }
    texture->Apply();
    return texture;
}

std::shared_ptr<Engine::Sprite> PictureOf(const std::string& path, int size) {
    const Shape shape = ShapeOf(path);
    return Engine::Sprite::Create(DrawPicture(shape, ColourOf(shape, VariantOf(path)), size), 100);
}

// A dust template: the picture on the chore item layer.
std::shared_ptr<Engine::Prefab> DustTemplate(const std::string& path) {
    // The path is captured by value because the builder can run after this function's argument is
    // gone.
    return std::make_shared<Engine::Prefab>(path, [path](Engine::GameObject& root) {
        // Root and picture both go on the ChoreItem layer, the one ChoreRunner narrows taps to
        // while a chore plays.
        Core::LayerIndexUtils::SetLayer(root, Core::LayerIndex::ChoreItem);
        auto* art = Engine::GameObject::Create("Art", root.transform());
        Core::LayerIndexUtils::SetLayer(*art, Core::LayerIndex::ChoreItem);
        auto* sr = art->AddComponent<Engine::SpriteRenderer>();
        sr->SetSprite(PictureOf(path, 110));
        sr->SetSortingOrder(500);
    });
}

// A small sparkle pulsing above a chore item.
class BlingPulse final : public Engine::Component {
public:
    Engine::SpriteRenderer* Renderer = nullptr;
    float Elapsed = 0;

protected:
    void Update() override {
        Elapsed += Engine::Time::deltaTime();
        // Scale swings between 0.2 and 0.5 and alpha between 0.2 and 1 on the same sine, so the
        // sparkle is brightest when largest. One pulse takes 2 pi / 5, about 1.26 s.
        const float s = 0.35f + 0.15f * std::sin(Elapsed * 5);
        transform()->SetLocalScale({s, s, 1});
        if (Renderer) {
            Engine::Color c = Renderer->color();
            c.a = 0.6f + 0.4f * std::sin(Elapsed * 5);
            Renderer->SetColor(c);
        }
        // Asks for another frame on each update, so the pulse keeps moving when nothing else on
        // screen does.
        Engine::FrameLoop::Main().RequestFrame();
    }
};

std::shared_ptr<Engine::Sprite> SparkleSprite() {
    auto texture = std::make_shared<Engine::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float u = std::abs((x + 0.5f) / 32 - 1), v = std::abs((y + 0.5f) / 32 - 1);
            // This curve gives a four-pointed star: along an axis it reaches 1, but on the
            // diagonal only 0.25. On the diagonal, pixel 39 (0.234) is filled and pixel 40 (0.266)
            // is not.
            if (std::sqrt(u) + std::sqrt(v) <= 1.0f) texture->SetPixel(x, y, Engine::Color32(255, 246, 200, 255));
        }
    texture->Apply();
    return Engine::Sprite::Create(texture, 100);
}

// Adds the bubble-show daemon to the tower's object once the scene is up, so it
// counts the enablings of the tower's objects (the first one only records itself).
class ChoreBubbleShowDaemonAttacher final : public Engine::IInitializable {
public:
    // Holds the container weakly, so this object does not keep alive the container it is bound in.
    explicit ChoreBubbleShowDaemonAttacher(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}
    void Initialize() override {
        auto* tower = Engine::FindObjectOfType<WorldObjects::TowerActor>(true);
        auto container = _container.lock();
        // Leaves quietly when there is no tower, the container is gone, or the daemon is already
        // attached, so a tower does not get a second one here.
        if (!tower || !container || tower->GetComponent<ChoreBubbleShowDaemon>()) return;
        auto* daemon = tower->gameObject()->AddComponent<ChoreBubbleShowDaemon>();
        // The daemon is added by hand rather than made by the container, so its services have to
        // be injected explicitly.
        container->Inject(*daemon);
        daemon->_towerActor = tower;
    }

private:
    std::weak_ptr<Engine::DiContainer> _container;
};

}  // namespace

void ChoreInstaller::RegisterAssets() {
    for (const GameData::ChoreInfo& row : GameData::Tables::Chore()) {
        // The icon shows what is collected: the row's first item picture, drawn larger.
        const std::string iconShape = row.ItemSprites.empty() ? row.ItemIcon : row.ItemSprites.front();
        // An icon is drawn at 128 pixels, the items at 110. A row without item pictures takes the
        // shape from the icon's own path.
        Engine::Resources::RegisterBuilder<Engine::Sprite>(row.ItemIcon, [iconShape] { return PictureOf(iconShape, 128); });
        for (const std::string& path : row.ItemSprites)
            Engine::Resources::RegisterBuilder<Engine::Sprite>(path, [path] { return PictureOf(path, 110); });
        for (const std::string& path : row.ItemPrefabs)
            Engine::Resources::RegisterBuilder<Engine::Prefab>(path, [path] { return DustTemplate(path); });
    }
    // The old entry is dropped first, so registering again replaces the builder under this
    // address. The activity template below does the same.
    Engine::Addressables::Unregister("Fx_ChoreItem_Bling_Particle");
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("Fx_ChoreItem_Bling_Particle", [] {
        return std::make_shared<Engine::Prefab>("Fx_ChoreItem_Bling_Particle", [](Engine::GameObject& root) {
            auto* art = Engine::GameObject::Create("Sparkle", root.transform());
            art->transform()->SetLocalPosition({0.45f, 0.45f, 0});
            auto* sr = art->AddComponent<Engine::SpriteRenderer>();
            sr->SetSprite(SparkleSprite());
            sr->SetSortingOrder(501);
            // The pulse sits on the same object as the sparkle picture and gets its renderer here;
            // without one it would change only the scale, not the alpha.
            art->AddComponent<BlingPulse>()->Renderer = sr;
        });
    });
    Engine::Addressables::Unregister(ChoreGameActivity::Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(ChoreGameActivity::Address,
                                                          [] { return std::make_shared<Engine::Prefab>(ChoreGameActivity::CreatePrefab()); });
}

void ChoreInstaller::Install(Engine::DiContainer& container) {
    RegisterAssets();
    container.BindInterfacesTo<ChoreRunner, GameServices::IChoreRunner>();
    // Nothing here resolves the two daemon bindings, so NonLazy has them created anyway. The
    // runner can wait until someone asks for IChoreRunner.
    container.BindInterfacesTo<ChoreBootstrapDaemon>().NonLazy();
    container.BindInterfacesTo<ChoreBubbleShowDaemonAttacher>().NonLazy();
}

}  // namespace GameFeature::ChoreGame
