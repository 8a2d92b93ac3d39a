#pragma once
// Opens the level gallery, optionally at a theme level.
#include <memory>
#include <optional>

#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
struct Prefab;
}

namespace GameServices {

class INonogramGalleryPopupOpener {
public:
    using ThemeLevel = std::optional<GameBase::Nonogram::NonogramThemeLevelKey>;

    virtual ~INonogramGalleryPopupOpener() = default;
    // From the loaded gallery template; gives the opened popup.
    virtual Engine::GameObject* Open(const Engine::Prefab& galleryTemplate, ThemeLevel show = {}) = 0;
    // From a pending load of the template; the loading indicator shows while it loads.
    virtual Engine::Task<Engine::GameObject*> OpenAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> galleryTemplate,
                                                        ThemeLevel show = {}) = 0;
    // Loads the template "NonogramGallery" by address.
    virtual Engine::Task<Engine::GameObject*> OpenAsync() = 0;
};

}  // namespace GameServices
