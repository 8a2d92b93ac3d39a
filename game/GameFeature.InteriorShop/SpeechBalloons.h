#pragma once
// The carpenter's speech balloons in the shop: a greeting for each room shown, a remark
// about each interior looked at, the tutorial's hint. Lines go to the balloons in turn,
// so the line replaced fades out in one balloon while the new one types in the other.
// Every talk takes a new token; an older talk stops at its next check.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "GameModels/CatModel.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class CanvasGroup;
class Transform;
}
namespace GameData {
class InteriorTable;
}
namespace GameModels {
class CatModel;
}
namespace ScenarioPlayer {
class TextTyper;
}

namespace GameFeature::InteriorShop {

struct InteriorShopContext;

struct SpeechDef {
    std::string Text;
    float Delay = 0;
    float HoldDuration = 0;

    SpeechDef() = default;
    explicit SpeechDef(std::string text, float delay = 0, float hold = 0) : Text(std::move(text)), Delay(delay), HoldDuration(hold) {}
};

class SpeechBalloonTextProvider {
public:
    static std::string GetDefaultSpeechText(const GameData::InteriorTable& table, const GameBase::InteriorBitField& owned);
    static SpeechDef GetDefaultSpeech(const GameData::InteriorTable& table, const GameBase::InteriorBitField& owned);
    static void CreateTalkAboutInterior(const GameData::InteriorTable& table, GameBase::InteriorKey key, bool locked,
                                        const GameBase::InteriorBitField& owned, std::vector<SpeechDef>& output);
    static SpeechDef GetTutorialSpeech();
};

class SpeechBalloonPresenter final : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"SpeechBalloonPresenter"};

    Engine::CanvasGroup* _canvasGroup = nullptr;
    ScenarioPlayer::TextTyper* _talkText = nullptr;

    Engine::Task<void> TalkAsync(SpeechDef line);
    Engine::Task<void> HideTalkAsync();
    void HideImmediate();
    bool IsShown() const;
    int Token() const { return _token; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopTweens();
    int _token = 0;
};

class SpeechBalloonController final : public Engine::Component, public Engine::IInjectable {
public:
    Engine::Transform* _carpenterTalkAnimation = nullptr;  // bobs while the carpenter talks
    std::vector<SpeechBalloonPresenter*> _speechBalloons;
    const GameData::InteriorTable* _interiorTable = nullptr;

    void Inject(Engine::InjectContext& context) override;

    void HandleOnSelectBox(const GameModels::CatModel& cat);
    void HandleOnSelectInterior(GameBase::InteriorKey key, GameBase::InteriorOwnState state);
    Engine::Task<void> TalkAsync(std::vector<SpeechDef> lines, int token);
    Engine::Task<void> TalkAsync(SpeechDef line, int token);
    Engine::Task<void> TalkAsync(SpeechDef line);
    void HideImmediate();
    int IssueToken() { return ++_token; }
    void InvalidateToken() { ++_token; }
    int SpeechIndex() const { return _speechIndex; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayTalkMotion();
    void StopTalkMotion();

    std::shared_ptr<InteriorShopContext> _context;
    std::optional<GameModels::CatModel> _catModel;
    std::optional<GameBase::InteriorKey> _lastSelectedInterior;
    int _speechIndex = 0;
    int _token = 0;
    std::vector<SpeechDef> _speechBuffer;
};

}  // namespace GameFeature::InteriorShop
