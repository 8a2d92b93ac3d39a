#pragma once
// The platform's alert dialog: a title, a message and up to three buttons (neutral,
// negative, positive), each closing the alert and then running its action. On the
// desktop the game draws it as an in-game modal: the presenter is set by the game's
// presentation layer. Nothing here blocks the frame loop. Without a presenter an alert
// is not shown and Show returns false. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

struct NativeAlertButton {
    std::string Label;
    std::function<void()> Action;  // may be empty: the button only closes the alert
};

struct NativeAlertRequest {
    std::string Title;
    std::string Message;
    std::optional<NativeAlertButton> Neutral;
    std::optional<NativeAlertButton> Negative;
    std::optional<NativeAlertButton> Positive;
};

class INativeAlertPresenter {
public:
    virtual ~INativeAlertPresenter() = default;
    virtual bool Show(NativeAlertRequest request) = 0;
};

class NativeAlert {
public:
    static bool Show(NativeAlertRequest request);
    static void SetPresenter(std::shared_ptr<INativeAlertPresenter> presenter);
    static std::shared_ptr<INativeAlertPresenter> Presenter();
};

}  // namespace Engine
