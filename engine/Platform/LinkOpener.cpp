/*
 * Checks a link's length, characters and scheme, then hands it to the opener set for the current
 * runtime or, when there is none, to xdg-open in a child process. Open makes the check before
 * either one sees the link.
 */
#include "engine/Platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"

extern char** environ;

namespace Engine {

namespace {
struct LinkOpenerState {
    LinkOpener::Opener Opener;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
    if (url.size() > 8192) return false;
    // Unsigned, because as a negative char a UTF-8 byte such as 0xC3 would count as below 0x20.
    for (const unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    // The bare scheme is 7 characters, so at least one more must follow.
    if (StartsWith(url, "http://")) return url.size() > 7;
    if (StartsWith(url, "https://")) return url.size() > 8;
    if (StartsWith(url, "mailto:")) return url.size() > 7;
    return false;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) return false;
    auto& s = Runtime::Current().Get<LinkOpenerState>();
    const std::string link(url);
    return s.Opener ? s.Opener(link) : OpenWithXdgOpen(link);
}

void LinkOpener::SetOpener(Opener opener) { Runtime::Current().Get<LinkOpenerState>().Opener = std::move(opener); }

bool LinkOpener::OpenWithXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    std::vector<char*> argv = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // waitpid blocks until the program ends, and without it the ended child would stay a zombie.
    Detail::StartWorker([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    });
    return true;
}

}  // namespace Engine
