#pragma once
// The capsule machine and the capsule opening drawn with the UI kit: a rose machine
// with a glass dome of capsules, a token slot on top and an exit below behind its
// cover; the opening's controller, centre anchor, flash and gift image. Nothing in
// the game makes them (the gacha is dormant).
namespace Engine {
class Transform;
}
class GiftGachaMachine;
class GiftGachaCapsulePangEffectPlayer;

class GiftGachaTemplates {
public:
    static constexpr int CapsulesInTheDome = 9;
    static GiftGachaMachine* BuildMachine(Engine::Transform* parent);
    static GiftGachaCapsulePangEffectPlayer* BuildPangEffect(Engine::Transform* parent);
};
