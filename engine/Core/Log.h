#pragma once
// The engine's log: info, warning, error and exception lines, each with an optional
// context object. Lines go to every listener (the console by default; the crash
// reporter adds itself for error lines). Safe to call from any thread.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel Level;
    std::string Text;
    const Object* Context;  // may be null
};

class Log {
public:
    using Listener = std::function<void(const LogLine&)>;
    using ListenerId = std::uint64_t;

    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    // Prints the exception as "<type>: <what>".
    static void Exception(const std::exception& e, const Object* context = nullptr);
    static void Exception(std::exception_ptr e, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    static ListenerId AddListener(Listener listener);
    static void RemoveListener(ListenerId id);
    // Console output on stderr (on by default; tests may switch it off).
    static void SetConsoleEnabled(bool enabled);
    // The text an exception is printed as.
    static std::string Describe(const std::exception& e);
    static std::string Describe(std::exception_ptr e);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    Log::ListenerId _id;
    bool _silenced;
};

}  // namespace Engine
