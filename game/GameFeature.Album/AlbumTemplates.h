#pragma once
// The album's template, registered at "AlbumPopup": the list page and the cat page in
// one card. It plays "Sfx_PopupOpen" and "Sfx_PopupClose", animates over
// popupAnimationSeconds (0 skips the animation) and hands the back key to the album.
#include <memory>

namespace Framework {
class SystemContainer;
}

namespace GameFeature::Album {

class AlbumTemplates {
public:
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

}  // namespace GameFeature::Album
