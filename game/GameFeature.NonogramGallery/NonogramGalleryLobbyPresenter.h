#pragma once
// The gallery's lobby: every theme in gallery order, two theme cells per row, in a
// virtualised vertical list. Only the rows in view exist; a row scrolled out gives
// back its cells' pictures (the list's purge), so memory stays flat however far the
// player scrolls. A jump button goes to the player's current theme or back to the top,
// and a finished theme's badge pays its reward once.
#include <functional>
#include <memory>
#include <vector>

#include "CoreScene/IListViewItemFactory.h"
#include "CoreScene/ListView.h"
#include "GameBase/Gold.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameData/NonogramGalleryThemeList.h"
#include "GameFeature.NonogramGallery/NonogramGalleryRules.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Button;
class Image;
class RawImage;
class Text;
class Texture2D;
}
namespace Framework {
class ITransactor;
}
namespace GameModels {
class UserData;
class UserPref;
}

namespace GameFeature::NonogramGallery {

class NonogramGalleryContext;

// Sprites and colours by difficulty.
struct NonogramGalleryAssetCatalog {
    std::shared_ptr<Engine::Sprite> Inner_Normal, Inner_Hard, Inner_Mystery, Plate_Normal, Plate_Hard, Plate_Mystery,
        TitlePlate_Normal, TitlePlate_Hard;
    Engine::Color NameColor_Normal = Engine::Color::white(), NameColor_Hard = Engine::Color::white();
    Engine::Color InnerColor_Normal = Engine::Color::white(), InnerColor_Hard = Engine::Color::white(),
                  InnerColor_Mystery = Engine::Color::white();
    Engine::Color PlateColor_Normal = Engine::Color::white(), PlateColor_Hard = Engine::Color::white(),
                  PlateColor_Mystery = Engine::Color::white();
    // The kit's look.
    static std::shared_ptr<const NonogramGalleryAssetCatalog> Default();
};

class NonogramThemeCell final : public Engine::Component {
public:
    Engine::Image* Inner = nullptr;
    Engine::Image* Plate = nullptr;
    Engine::Image* Star = nullptr;
    Engine::Text* NameText = nullptr;
    Engine::GameObject* NameText_Mystery = nullptr;
    Engine::GameObject* Level_Mystery = nullptr;
    Engine::RawImage* LevelImage = nullptr;
    Engine::Button* Button = nullptr;
    Engine::Transform* CompleteFxContainer = nullptr;
    std::shared_ptr<const NonogramGalleryAssetCatalog> _catalog;
    GameBase::Nonogram::NonogramThemeKey LoadedNonogramThemeKey{};
    bool _isMystery = false;
    // The cell's own picture texture, drawn again for every theme it shows.
    std::shared_ptr<Engine::Texture> _thumbnail;

    void SetToPlayed(GameBase::Nonogram::NonogramThemeKey theme, std::shared_ptr<Engine::Texture> picture,
                     std::shared_ptr<Engine::Sprite> starSprite, bool completed);
    void SetToMystery();
    // Draws the theme's first picture into the cell's texture; false when it is missing.
    bool DrawPicture(GameBase::Nonogram::NonogramThemeKey theme);
    // Takes the picture off the cell (the row left the view).
    void ReleasePicture();
};

// The badge over a finished theme's cell; its button claims the reward.
class NonogramThemeCompleteBadge final : public Engine::Component {
public:
    Engine::Button* Button = nullptr;
    Engine::Image* StarImage = nullptr;  // "@Star"
    GameBase::Nonogram::NonogramThemeKey Theme{};
};

class NonogramGalleryLobbyPresenter final : public Engine::Component,
                                            public Core::IListViewItemFactory,
                                            public Engine::IInjectable {
public:
    NonogramGalleryContext* _context = nullptr;
    Core::ListView* _listView = nullptr;
    Engine::Prefab _cellPrefab;  // a theme cell; rows are _rowSize high
    float _rowSize = 460;
    Engine::GameObject* _gotoButton = nullptr;
    Engine::Transform* _gotoButtonArrow = nullptr;
    std::shared_ptr<const GameData::NonogramGalleryThemeList> _themeList;
    std::shared_ptr<Engine::Sprite> _starBronzeSprite;
    Engine::Prefab _completeFx;  // a badge with NonogramThemeCompleteBadge
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<Framework::ITransactor> _transactor;
    // The gold earn effect from a world position (the HUD's currency widgets own it);
    // none leaves the gold to show on the HUD's next update.
    std::function<void(Engine::Vector3, GameBase::Gold)> PlayGoldEarnEffect;
    int _snapItemIndex = 0;
    GotoButtonMode _gotoButtonMode = GotoButtonMode::Inactive;
    std::function<void(GameBase::Nonogram::NonogramThemeKey)> OnClickThemeCell;

    void Inject(Engine::InjectContext& context) override;

    void LoadContents(GameBase::Nonogram::NonogramThemeKey initialTheme);
    bool IsContentsLoaded() const { return _listView && _listView->IsInitialized(); }
    void HandleOnClickGotoButton();
    void HandleOnBeginDrag();
    // Scrolls by the wheel's notches (one notch is a third of a row).
    void ScrollBy(float rows);
    // Claims a finished theme's reward: true when it was paid now. The badge's button is
    // disabled at once, so a second tap before the badge goes pays nothing.
    bool ClaimReward(NonogramThemeCompleteBadge& badge);

    // IListViewItemFactory
    Engine::Component* CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) override;
    void Recycle(Engine::Component* view, int index) override;
    void Purge(Engine::Component* view) override;

    int RowCount() const;
    int ThemeCount() const { return _themeList ? _themeList->Count() : 0; }
    float ContentY() const;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Fill(NonogramThemeCell& cell, GameBase::Nonogram::NonogramThemeKey theme);
    void OfferBadge(NonogramThemeCell& cell, GameBase::Nonogram::NonogramThemeKey theme);
    void ApplyGotoMode(GotoButtonMode mode);
    GameBase::Nonogram::NonogramDifficulty SelectedDifficulty() const;
};

}  // namespace GameFeature::NonogramGallery
