#pragma once
// The paged popup of solving tips ("NonogramTips"): a title, a description and a
// message per page with the page's own illustration (child i of the illustrations for
// page i), next and previous buttons that wrap around, and the indicator "n/count".
// Logs its opening and every page turn.
#include "engine/Scene/Component.h"

namespace Engine {
class Prefab;
class Text;
class Transform;
}

namespace GameFeature::NonogramTutorial {

class NonogramTips final : public Engine::Component {
public:
    static constexpr const char* Address = "NonogramTips";
    static constexpr int PageCount = 4;

    Engine::Transform* _pageContainer = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _description = nullptr;
    Engine::Text* _message = nullptr;
    Engine::Transform* _gameObjectsContainer = nullptr;
    Engine::Text* _pageIndicator = nullptr;
    int _currentPage = 0;

    void LoadPage(int page);
    void HandleOnClickNextButton();
    void HandleOnClickPrevButton();
    void PlayPageTurnOverEffect();

    static Engine::Prefab CreatePrefab();
    static void Register();

protected:
    void Start() override;

private:
    void TurnTo(int page);
};

}  // namespace GameFeature::NonogramTutorial
