#pragma once
// The two shared popups of the game: an OK popup (title, content, one button) and a
// Yes/No popup (title, content, two buttons). Each is a kept instance, loaded once and
// reused; the global popup opener shows it on the stack and fills its title and
// content. Answers of the Yes/No popup come back through one-shot callbacks or an
// awaitable result.
//
// Every waiter of a question completes: Yes gives true; No, the back key, a close
// without an answer, a new question replacing it, or the popup's destruction (with the
// scene it was open in) give false. One-shot callbacks of a question that ended
// without an answer are dropped, never carried over to the next question.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "FrameworkScene/PopupOpener.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class Text;
}

namespace Framework {

class PopupStack;

class OkPopup : public Engine::Component {
public:
    Engine::Text* TitleText = nullptr;
    Engine::Text* ContentText = nullptr;
    Engine::Text* OkTextUI = nullptr;

    std::string Title() const;
    void SetTitle(const std::string& text);
    std::string Content() const;
    void SetContent(const std::string& text);
    std::string OkText() const;
    void SetOkText(const std::string& text);
};

class YesNoPopup : public Engine::Component, public IBackKeyDelegate {
public:
    Engine::Text* TitleText = nullptr;
    Engine::Text* ContentText = nullptr;
    Engine::Text* YesTextUI = nullptr;
    Engine::Text* NoTextUI = nullptr;

    std::function<void()> OnYesOneshot;
    std::function<void()> OnNoOneshot;

    std::string Title() const;
    void SetTitle(const std::string& text);
    std::string Content() const;
    void SetContent(const std::string& text);
    std::string YesText() const;
    std::string NoText() const;

    YesNoPopup& SetYesText(const std::string& text);
    YesNoPopup& SetNoText(const std::string& text);
    YesNoPopup& SetYesTextAsDefault();
    YesNoPopup& SetNoTextAsDefault();

    void HandleClickYes();
    void HandleClickNo();
    // Completes with true on Yes and false on every other end of the question.
    Engine::Task<bool> WaitForInputAsync();
    // The back key answers No.
    bool Invoke() override;

    // Ends the question that is open without an answer (its waiters get false, its
    // callbacks are dropped). The opener calls it before asking a new question.
    void AbandonQuestion();
    bool HasPendingWaiters() const { return !_waiters.empty(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Answer(bool yes);
    std::vector<Engine::TaskCompletionSource<bool>> _waiters;
    bool _answering = false;
};

class GlobalPopupOpener {
public:
    explicit GlobalPopupOpener(PopupStack& popupStack) : _popupStack(&popupStack) {}

    OkPopup& Ok(const std::string& title, const std::string& content);
    YesNoPopup& YesNo(const std::string& title, const std::string& content);

private:
    Engine::GameObject* Show(std::optional<PopupSingletonHandle>& handle, const char* address);
    PopupStack* _popupStack;
    std::optional<PopupSingletonHandle> _okPopupHandle;
    std::optional<PopupSingletonHandle> _yesNoPopupHandle;
};

class GlobalPopupOpenerUtils {
public:
    static std::string GetText(std::uint32_t commonKey);
    static OkPopup& Notice_Ok(GlobalPopupOpener& opener, const std::string& content);
    static YesNoPopup& Notice_YesNo(GlobalPopupOpener& opener, const std::string& content);
    static OkPopup& Alert_Ok(GlobalPopupOpener& opener, const std::string& content);
    static YesNoPopup& Alert_YesNo(GlobalPopupOpener& opener, const std::string& content);
};

}  // namespace Framework
