/*
 * Appends lines to a file through one raw descriptor kept per engine runtime. Open sets or clears
 * it, and the writing methods do nothing while it is unset. Saving and Saved build their text with
 * Line and pass it to Write.
 */
#include "GameServices/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"

namespace GameServices {

namespace {

// The journal's descriptor of the current runtime; closed with it.
struct JournalState {
    // -1 means closed, since 0 is a valid descriptor.
    int Fd = -1;
    JournalState() = default;
    // A copy would close the same descriptor twice.
    JournalState(const JournalState&) = delete;
    JournalState& operator=(const JournalState&) = delete;
    ~JournalState() {
        if (Fd >= 0) ::close(Fd);
    }
};
JournalState& S() { return Engine::Runtime::Current().Get<JournalState>(); }

std::string Line(std::string_view event, std::span<const std::uint8_t> bytes) {
    std::string line(event);
    line += " frame=" + std::to_string(Engine::Time::frameCount());
    line += " digest=" + SaveJournal::Digest(bytes);
    line += " bytes=" + std::to_string(bytes.size());
    return line;
}

}  // namespace

bool SaveJournal::Open(const std::string& path) {
    JournalState& s = S();
    // The old file is closed even if opening the new one then fails, which leaves the journal
    // closed.
    if (s.Fd >= 0) ::close(s.Fd);
    s.Fd = -1;
    if (path.empty()) return true;
    s.Fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return s.Fd >= 0;
}

bool SaveJournal::IsOpen() {
    const JournalState* s = Engine::Runtime::FindCurrent<JournalState>();
    return s && s->Fd >= 0;
}

void SaveJournal::Write(std::string_view line) {
    if (!IsOpen()) return;
    std::string text(line);
    text += '\n';
    // One write for the whole line: O_APPEND puts it at the end in one piece.
    while (::write(S().Fd, text.data(), text.size()) < 0 && errno == EINTR) {
    }
}

std::string SaveJournal::Digest(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        // FNV-1a order: xor first, then multiply, wrapping at 64 bits.
        h ^= b;
        h *= 1099511628211ull;
    }
    // Sixteen hexadecimal digits, zero-padded, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void SaveJournal::Saving(std::span<const std::uint8_t> bytes) {
    // Tested here as well as in Write, so a closed journal does not cost a digest of the whole
    // record.
    if (IsOpen()) Write(Line("saving", bytes));
}

void SaveJournal::Saved(std::span<const std::uint8_t> bytes) {
    if (IsOpen()) Write(Line("saved", bytes));
}

}  // namespace GameServices
