/*
 * Forwards alerts to the presenter stored in the current runtime, so each runtime has its own.
 */
#include "engine/Platform/NativeAlert.h"

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
struct NativeAlertState {
    std::shared_ptr<INativeAlertPresenter> Presenter;
};
}  // namespace

bool NativeAlert::Show(NativeAlertRequest request) {
    // This copy of the pointer keeps the presenter alive through Show, even if it is replaced
    // during the call.
    auto presenter = Runtime::Current().Get<NativeAlertState>().Presenter;
    return presenter && presenter->Show(std::move(request));
}

void NativeAlert::SetPresenter(std::shared_ptr<INativeAlertPresenter> presenter) {
    Runtime::Current().Get<NativeAlertState>().Presenter = std::move(presenter);
}

std::shared_ptr<INativeAlertPresenter> NativeAlert::Presenter() { return Runtime::Current().Get<NativeAlertState>().Presenter; }

}  // namespace Engine
