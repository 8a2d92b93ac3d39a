#pragma once
// The templates of the save history, drawn with the UI kit: "SaveHistoryPopup" (the
// card with its title, the current-record panel and the scrolling list of saves),
// its items "SaveDataEntry_LoopItem" and "Padding", and "SaveDataConfirmPopup" (the
// chosen save and the yes button). The back key and the close buttons close them.
// SaveHistoryPopupOpener is what the settings screen calls.
#include <memory>

#include "GameFeature.SaveHistory/ISaveHistoryServant.h"
#include "engine/Tasks/Task.h"

namespace Framework {
class SystemContainer;
}

namespace GameFeature::SaveHistory {

class SaveHistoryPopup;

class SaveHistoryTemplates {
public:
    static constexpr const char* PopupAddress = "SaveHistoryPopup";
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

class SaveHistoryPopupOpener {
public:
    // Opens the popup and runs its opening with the servant and the default archive
    // folder; null when the template failed.
    static Engine::Task<SaveHistoryPopup*> OpenAsync(std::shared_ptr<Framework::SystemContainer> system,
                                                     std::shared_ptr<ISaveHistoryServant> servant);
};

}  // namespace GameFeature::SaveHistory
