/*
 * Builds the machine and the capsule opening as object trees in code, then fills the view
 * components' public references, so the views never search for their parts. BuildMachine makes the
 * catalog first, because the dome's capsules are spawned through it, and leaves the token and exit
 * roots empty for PlayGacha to fill. BuildPangEffect leaves the flash and the gift hidden for
 * PlayAsync to reveal. Sizes and offsets here are tied to the distances in GiftGachaMachine's
 * constants, so change the two together.
 */
#include "GameFeature.GiftGacha/GiftGachaTemplates.h"

#include "GameFeature.GiftGacha/GiftGachaViews.h"
#include "GameUIBase/UiKit.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"

namespace {

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

Engine::Prefab CapsulePrefab() {
    return Engine::Prefab::UI("GiftGachaCapsule", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({120, 120});
        auto* capsule = root.AddComponent<GiftGachaCapsule>();
        // PlayAsync finds this child by the name "Shadow" to fade it out, so renaming it would
        // leave the shadow visible during the move.
        auto* shadow = UiKit::Box("Shadow", root.transform(), {0.5f, 0.5f}, {0, -62}, {100, 22});
        UiKit::Panel(shadow, Palette::Hex(0x3A2F3A, 0.25f), 11)->SetRaycastTarget(false);
        // A radius of 60 on a 120 square makes the shell round. This is the image SpawnCapsule
        // tints; Sky stays only when the catalog has no colours.
        capsule->_image = UiKit::Panel(&root, Palette::Sky(), 60);
        capsule->_image->SetRaycastTarget(false);
        // The clear upper half and the band between the halves.
        auto* top = UiKit::Box("Top", root.transform(), {0.5f, 1}, {0, -6}, {108, 54});
        UiKit::Panel(top, Palette::Hex(0xFFFFFF, 0.55f), 27)->SetRaycastTarget(false);
        auto* band = UiKit::Box("Band", root.transform(), {0.5f, 0.5f}, {0, 0}, {120, 10});
        UiKit::Panel(band, Palette::Hex(0xFFFFFF, 0.9f), 5)->SetRaycastTarget(false);
    });
}

}  // namespace

GiftGachaMachine* GiftGachaTemplates::BuildMachine(Engine::Transform* parent) {
    auto* go = UiKit::Box("GiftGachaMachine", parent, {0.5f, 0.5f}, {0, 0}, {560, 860});
    auto* machine = go->AddComponent<GiftGachaMachine>();
    // The machine holds the catalog as a shared pointer to const, so it is filled here through the
    // local pointer and lives on with the machine after this function returns.
    auto catalog = std::make_shared<GiftGachaCatalog>();
    catalog->CapsuleColors = {Palette::Sky(), Palette::Rose(), Palette::Gold(), Palette::Sage(), Palette::Lilac(), Palette::Peach()};
    catalog->CapsulePrefab = CapsulePrefab();
    machine->_catalog = catalog;
    Engine::Transform* t = go->transform();

    // The body and its base.
    auto* body = UiKit::Box("Body", t, {0.5f, 0}, {0, 240}, {520, 420});
    UiKit::Panel(body, Palette::Rose(), 48)->SetRaycastTarget(false);
    auto* base = UiKit::Box("Base", t, {0.5f, 0}, {0, 30}, {560, 60});
    UiKit::Panel(base, Palette::Outline(), 24)->SetRaycastTarget(false);

    // The dome: capsules resting in their slots.
    auto* dome = UiKit::Box("Dome", t, {0.5f, 1}, {0, -230}, {500, 460});
    // The dome's centre is 230 below the top of the 860 high machine, at 630, so it spans 400 to
    // 860 and overlaps the body, which spans 30 to 450, by 50.
    UiKit::Panel(dome, Palette::Hex(0xE9F4FB, 0.9f), 230)->SetRaycastTarget(false);
    auto* slots = UiKit::Box("Capsules", dome->transform(), {0.5f, 0.5f}, {0, -40}, {420, 300});
    // The tremble visits only the direct children of this transform, so a capsule nested any
    // deeper would stay still.
    machine->_capsuleSlotParent = slots->transform();
    // One position for each capsule. If the constant grew without new entries here, the extra
    // capsules would all sit at {0, 0}.
    const Engine::Vector2 positions[CapsulesInTheDome] = {{-140, -90}, {-20, -100}, {110, -90}, {-80, 10}, {50, 0},
                                                         {160, 20},   {-170, 30},  {-10, 110}, {110, 120}};
    for (int i = 0; i < CapsulesInTheDome; ++i) {
        GiftGachaCapsule* capsule = catalog->SpawnCapsule(slots->transform());
        // Replaces the random tint from SpawnCapsule, so the dome looks the same each time. With
        // six colours, capsules 6 to 8 repeat Sky, Rose and Gold.
        capsule->_image->SetColor(catalog->CapsuleColors[static_cast<size_t>(i) % catalog->CapsuleColors.size()]);
        capsule->gameObject()->rectTransform()->SetAnchoredPosition(positions[i]);
        // A fixed but irregular tilt from -30 to 29 degrees: capsule 0 gets -30, capsule 1 gets 7
        // and capsule 2 gets 74 % 60 - 30 = -16. The first tremble records it as part of the
        // resting pose.
        capsule->transform()->SetLocalEulerAngles({0, 0, static_cast<float>((i * 37) % 60 - 30)});
    }
    auto* shine = UiKit::Box("Shine", dome->transform(), {0, 1}, {90, -130}, {50, 120});
    UiKit::Panel(shine, Palette::Hex(0xFFFFFF, 0.6f), 35)->SetRaycastTarget(false);

    // The token slot on the body, tokens falling into it.
    auto* slot = UiKit::Box("TokenSlot", body->transform(), {1, 1}, {-110, -70}, {90, 110});
    UiKit::Panel(slot, Palette::Cream(), 20)->SetRaycastTarget(false);
    auto* hole = UiKit::Box("Hole", slot->transform(), {0.5f, 0.5f}, {0, 0}, {16, 70});
    UiKit::Panel(hole, Palette::Dark(), 8)->SetRaycastTarget(false);
    // The root is 360 above the slot's centre. A token runs from 140 to 140 - 500 = -360 inside
    // it, so it ends level with the hole.
    auto* tokens = UiKit::Box("Tokens", slot->transform(), {0.5f, 0.5f}, {0, 360}, {80, 80});
    machine->_tokenRoot = tokens->transform();
    machine->_tokenTemplate = Engine::Prefab::UI("GachaToken", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({64, 64});
        // InsertToken fades the token through this group.
        root.AddComponent<Engine::CanvasGroup>();
        UiKit::Panel(&root, Palette::Gold(), 32)->SetRaycastTarget(false);
        auto* inner = UiKit::Box("Inner", root.transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
        UiKit::Panel(inner, Palette::Hex(0xFFE08A), 20)->SetRaycastTarget(false);
    });

    // The handle, and the exit the capsule drops out of behind its cover.
    auto* handle = UiKit::Box("Handle", body->transform(), {0, 1}, {130, -90}, {110, 110});
    UiKit::Panel(handle, Palette::Cream(), 55)->SetRaycastTarget(false);
    auto* bar = UiKit::Box("Bar", handle->transform(), {0.5f, 0.5f}, {0, 0}, {90, 24});
    UiKit::Panel(bar, Palette::Outline(), 12)->SetRaycastTarget(false);
    auto* exit = UiKit::Box("Exit", body->transform(), {0.5f, 0}, {0, 120}, {220, 170});
    UiKit::Panel(exit, Palette::Dark(), 40)->SetRaycastTarget(false);
    // Clips everything under the exit to its 220 by 170 area. The capsule starts 600 up and stays
    // unseen until it falls in, and the cover, 170 high and raised by 200, slides fully out of
    // view.
    exit->AddComponent<Engine::RectMask2D>();
    auto* exitRoot = UiKit::Box("ExitRoot", exit->transform(), {0.5f, 0.5f}, {0, -10}, {140, 140});
    machine->_exitRoot = exitRoot->transform();
    // Made after ExitRoot so that it lies over the capsule's place until it is raised.
    auto* cover = UiKit::Box("ExitCover", exit->transform(), {0.5f, 0.5f}, {0, 0}, {220, 170});
    UiKit::Panel(cover, Palette::Cream(), 40)->SetRaycastTarget(false);
    machine->_exitCover = cover->rectTransform();
    return machine;
}

GiftGachaCapsulePangEffectPlayer* GiftGachaTemplates::BuildPangEffect(Engine::Transform* parent) {
    auto* go = GameObject::CreateUI("GiftGachaCapsulePangEffect", parent);
    UiKit::Stretch(go);
    auto* player = go->AddComponent<GiftGachaCapsulePangEffectPlayer>();
    auto* centre = UiKit::Box("CenterAnchor", go->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    player->_centerAnchor = centre->transform();
    auto* burst = UiKit::Box("Burst", go->transform(), {0.5f, 0.5f}, {0, 0}, {420, 420});
    UiKit::Panel(burst, Palette::Hex(0xFFF1B8, 0.85f), 210)->SetRaycastTarget(false);
    // Stays hidden until PlayAsync shows it at the moment of the burst.
    burst->SetActive(false);
    player->_burst = burst;
    auto* gift = UiKit::Box("Gift", go->transform(), {0.5f, 0.5f}, {0, 0}, {240, 240});
    // The heart is only a starting picture; it remains when the gift's sprite fails to load on the
    // first opening.
    player->_contentsImage = UiKit::Icon(gift, "icon_heart");
    player->_contentsImage->SetRaycastTarget(false);
    gift->SetActive(false);
    // PlayAsync hangs the capsule under this transform and moves and punches it in the capsule's
    // stead. At the burst every child of it is destroyed, so nothing lasting belongs here.
    auto* controller = UiKit::Box("CapsuleController", go->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    player->_capsuleController = controller->transform();
    return player;
}
