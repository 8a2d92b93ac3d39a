#pragma once
// The gallery popup's root presenter: shows either the lobby or one theme's inner page,
// keeps the progress text (stars of the gallery or of the theme), and takes the back
// key on the inner page to return to the lobby.
#include <memory>
#include <string>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Text;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::NonogramGallery {

class NonogramGalleryContext;
class NonogramGalleryLobbyPresenter;
class NonogramGalleryInnerPresenter;

class NonogramGalleryPresenter final : public Engine::Component, public Framework::IBackKeyDelegate, public Engine::IInjectable {
public:
    static constexpr GameBase::Nonogram::NonogramThemeKey FirstThemeKey{1};  // Nature

    NonogramGalleryContext* _context = nullptr;
    NonogramGalleryLobbyPresenter* _lobby = nullptr;
    NonogramGalleryInnerPresenter* _inner = nullptr;
    Engine::Transform* _curtain = nullptr;  // pops ("Boing") on every page switch
    Engine::Text* _progressText = nullptr;
    std::shared_ptr<GameModels::UserData> _userData;
    std::string _lobbyProgressString;

    void Inject(Engine::InjectContext& context) override;

    void SwitchToLobby();
    void HandleOnClickThemeCell(GameBase::Nonogram::NonogramThemeKey theme);
    bool Invoke() override;
    bool IsInnerShown() const;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Boing();
    void ShowInner(bool inner);
};

}  // namespace GameFeature::NonogramGallery
