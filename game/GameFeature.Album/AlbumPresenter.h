#pragma once
// The album popup ("AlbumPopup"). The list: two pages of 12 cells with the cats in
// their unlock order (owned cats by name, the others as "???" silhouettes that tell
// the tower level of their arrival, empty slots of the last page as coming-soon cells),
// the count owned out of 15 and page arrows with badges for pages with something new.
// An owned cat not yet met wears a discover mark on its cell. The page of an owned cat:
// its name, number, first-met date, relationship in words and hearts, its tags in one
// line (each hidden tag covered, one cover per line it spans, until the relationship
// allows and the player taps it), its secret (its quoted parts covered the same way,
// opened from Third) and its diary (from Fourth). Discoveries go into the record at once;
// the save is marked dirty once, when the popup is destroyed after any.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "GameBase/CatType.h"
#include "GameData/CatDiaryTable.h"
#include "GameFeature.Album/AlbumContext.h"
#include "engine/Core/Math.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace GameFeature::Album {

struct AlbumCellView {
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::Image> Thumbnail;
    Engine::Ref<Engine::Text> Name;
    Engine::Ref<Engine::GameObject> CompleteBadge, NotiBadge, DiscoverEffect;
};

class AlbumPresenter final : public Engine::Component, public Engine::IInjectable, public Framework::IBackKeyDelegate {
public:
    static constexpr const char* TypeName = "AlbumPresenter";
    static constexpr int CellsPerPage = 12;
    static constexpr int PageCount = 2;

    // Set on the template.
    Engine::Ref<Engine::GameObject> _listPage, _detailPage;
    Engine::Ref<Engine::Text> _progressText;
    Engine::Ref<Engine::GameObject> _buttonLeft, _buttonRight, _badgeLeft, _badgeRight;
    std::vector<AlbumCellView> _cells;                     // 12
    std::vector<Engine::Ref<Engine::GameObject>> _comingSoonCells;  // 12, shown in the slots past the last cat
    Engine::Ref<Engine::GameObject> _bubble;
    Engine::Ref<Engine::Text> _bubbleText;
    // The cat page.
    Engine::Ref<Engine::Image> _thumbnailImage, _detailColor;
    Engine::Ref<Engine::Text> _nameText, _numberText, _firstMetDateText, _relationshipText, _secretText;
    std::vector<Engine::Ref<Engine::Image>> _heartImages;  // 5
    Engine::Ref<Engine::Text> _tagsText;  // the tags, ", " between them; covers are its children
    // A cover over one line of hidden characters: an image (its colour opaque white when
    // the player may open it), a button, a canvas group, and a first child (the mark)
    // hidden on covers that cannot open yet.
    Engine::Prefab _spoilerBlockerTemplate;
    Engine::Ref<Engine::GameObject> _secretRevealMessageBubble;  // "you can open it now"
    Engine::Ref<Engine::GameObject> _diaryNotFound, _diaryUnlock, _diaryFound;
    Engine::Ref<Engine::Text> _diaryTitleText, _diaryDescriptionText;
    Engine::Ref<Engine::GameObject> _messageBubble;
    Engine::Ref<Engine::Text> _messageBubbleText;
    // The page turn: the title ribbon fades and the page moves up into its place while a
    // cat's page shows; the book bounces on turns.
    Engine::Ref<Engine::CanvasGroup> _titleRibbon;
    Engine::Ref<Engine::Transform> _pageTransform, _pageTweener;
    std::string _sfxPageTurn = "Sfx_Album_PageTurn", _sfxTagReveal = "Sfx_Album_TagReveal";
    static constexpr float TitleFadeSeconds = 0.3f, PageMoveSeconds = 0.3f, PageMoveY = 105;
    static constexpr float RevealFadeSeconds = 0.6f;

    // Injected.
    std::shared_ptr<AlbumContext> _context = std::make_shared<AlbumContext>();
    std::shared_ptr<const GameData::CatDiaryTable> _catDiaryTable;

    void Inject(Engine::InjectContext& context) override;

    // The list.
    int CurrentPage() const { return _currentPage; }
    void LoadList();
    void LoadPage(int page);
    void HandleOnClickCatCell(int slot);
    void HandleOnClickComingSoonCell(int slot);
    void HandleOnClickDiscover(int slot);
    void HandleOnClickNextPage();
    bool CheckAnythingNewForPage(int page) const;
    // The cat at a list position, when the position holds one.
    static std::optional<GameBase::CatType> CatAt(int page, int slot);

    // The cat page.
    bool IsShowingDetail() const;
    std::optional<GameBase::CatType> LoadedCat() const { return _loadedCat; }
    void OpenCat(GameBase::CatType cat);
    void HandleOnClickNext();
    void HandleOnClickPrev();
    void HandleOnClickListButton();
    // The covers now lying over a text (its children).
    static std::vector<Engine::GameObject*> Blockers(const Engine::Text& text);
    void HandleOnClickDiaryUnlock();
    void HandleOnClickRelationshipHelp();
    // The page-turn sound, with a bounce of the book and a selection haptic when asked.
    void PlayPageTurnOverEffect(bool bounce, bool haptic);

    // Back key: the cat page goes back to the list; on the list the popup closes.
    bool Invoke() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    GameModels::CatModel* Owned(GameBase::CatType cat) const;
    void LoadDetail(GameBase::CatType cat);
    void ShowBubble(Engine::Ref<Engine::GameObject>& bubble, Engine::Ref<Engine::Text>& text, const std::string& message);
    void BlockHiddenTags(GameBase::CatType cat, const GameData::CatDiaryInfo& row, GameModels::CatModel& model);
    void BlockHiddenSecrets(const std::string& source, GameBase::CatType cat, bool revealable, bool mayPop,
                            std::function<void()> action);
    Engine::GameObject* InstantiateSpoilerBlocker(const Engine::Rect& rect, GameBase::CatType cat, bool revealable,
                                                  Engine::Text& parent, std::function<void()> action);
    void TryPopSecretRevealBubble(const Engine::Rect& rect, Engine::Text& text);
    void PopMessageBubble(Engine::Vector3 worldPosition, const std::string& message);
    static void DestroyChildren(Engine::Text& text);
    void RefreshNavigator();
    // A revealable cover: no more taps, fades out, then goes.
    void FadeOutCover(Engine::GameObject* cover);
    void PlayPageTweens(bool forward);

    int _currentPage = -1;
    std::optional<GameBase::CatType> _loadedCat;
    Engine::Tweener<float> _titleTween, _pageTween, _bounceTween;
};

}  // namespace GameFeature::Album
