#pragma once
// The conflict choice through the popup "ConflictPopup": starts loading its template,
// waits until no scripted sequence runs, then holds the interruption lock while the
// popup is open and until its task ends. The task gives the popup's choice (true keeps
// the device record); it ends cancelled when the popup goes without a confirmation
// (back key, close button, destroyed with its scene) and fails when the template cannot
// be loaded or opened. The lock is given back on every path.
#include <memory>

#include "App/IConflictChooser.h"

namespace Framework {
class InterruptionLock;
class PopupOpener;
}  // namespace Framework

namespace App {

class PopupConflictChooser final : public IConflictChooser {
public:
    static constexpr const char* Address = "ConflictPopup";

    PopupConflictChooser(std::shared_ptr<Framework::PopupOpener> popupOpener,
                         std::shared_ptr<Framework::InterruptionLock> interruptionLock);

    Engine::Task<bool> ChooseAsync(std::shared_ptr<GameModels::UserData> local,
                                   std::shared_ptr<GameModels::UserData> remote) override;

private:
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<Framework::InterruptionLock> _interruptionLock;
};

}  // namespace App
