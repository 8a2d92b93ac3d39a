#pragma once
// Opens a link in the desktop's browser or mail program with xdg-open. Only
// "http://", "https://" and "mailto:" links are opened; anything else (other schemes,
// control characters, spaces) is refused. The program runs without a shell and the
// frame loop never waits for it. The opener can be replaced (tests record the links
// instead). Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class LinkOpener {
public:
    using Opener = std::function<bool(const std::string& url)>;
    // False when the link is refused or could not be handed over.
    static bool Open(std::string_view url);
    static bool IsAllowed(std::string_view url);
    // Empty: back to xdg-open.
    static void SetOpener(Opener opener);
    static bool OpenWithXdgOpen(const std::string& url);
};

}  // namespace Engine
