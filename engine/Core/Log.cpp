/*
 * Turns messages and exceptions into a LogLine and hands it to the console and to the listeners of
 * the current runtime. All levels go through Write, which prints first and then calls a copy of
 * the listener list outside the lock. Writing works with no runtime, while AddListener and
 * SetConsoleEnabled need one. LogCapture builds on the same listener calls to collect the lines
 * written during its lifetime.
 */
#include "engine/Core/Log.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The listeners of one runtime. Lines written with no runtime (or before anyone listens)
// go to the console only.
struct Registry {
    static constexpr int RuntimeRank = 50;
    std::mutex Mutex;
    std::vector<std::pair<Log::ListenerId, Log::Listener>> Listeners;
    Log::ListenerId NextId = 1;
    std::atomic<bool> Console{true};
};
// For callers that need a runtime; Write, RemoveListener and the LogCapture destructor use
// FindCurrent instead and accept null.
Registry& Reg() { return Runtime::Current().Get<Registry>(); }
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}
std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free; when it
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}
}  // namespace

void Log::Info(std::string_view t, const Object* c) { Write(LogLevel::Info, t, c); }
void Log::Warning(std::string_view t, const Object* c) { Write(LogLevel::Warning, t, c); }
void Log::Error(std::string_view t, const Object* c) { Write(LogLevel::Error, t, c); }
void Log::Exception(const std::exception& e, const Object* c) { Write(LogLevel::Exception, Describe(e), c); }
void Log::Exception(std::exception_ptr e, const Object* c) { Write(LogLevel::Exception, Describe(e), c); }

// typeid on a reference to a polymorphic class gives the thrown type, so a std::runtime_error is
// described under its own name and not as std::exception.
std::string Log::Describe(const std::exception& e) { return Demangle(typeid(e).name()) + ": " + e.what(); }

std::string Log::Describe(std::exception_ptr e) {
    if (!e) return "unknown exception (null)";
    try {
        // An exception_ptr gives no direct access to its object; rethrowing lets the catch clauses
        // below sort it.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return Describe(ex);
    } catch (...) {
        return "unknown exception";
    }
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogLine line{level, std::string(text), context};
    Registry* r = Runtime::FindCurrent<Registry>();
    if (!r || r->Console.load()) {
        std::fprintf(stderr, "%s: %s\n", LevelName(level), line.Text.c_str());
    }
    if (!r) return;
    std::vector<Listener> copy;
    {
        // Held only for the copy: a listener that logs, or adds or removes listeners, would
        // otherwise lock this non-recursive mutex again on the same thread.
        std::lock_guard<std::mutex> lock(r->Mutex);
        copy.reserve(r->Listeners.size());
        for (auto& [id, fn] : r->Listeners) copy.push_back(fn);
    }
    for (auto& fn : copy) fn(line);
}

Log::ListenerId Log::AddListener(Listener listener) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lock(r.Mutex);
    ListenerId id = r.NextId++;
    r.Listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(ListenerId id) {
    Registry* r = Runtime::FindCurrent<Registry>();
    if (!r) return;
    std::lock_guard<std::mutex> lock(r->Mutex);
    std::erase_if(r->Listeners, [id](auto& p) { return p.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) { Reg().Console.store(enabled); }

LogCapture::LogCapture(bool silenceConsole) : _silenced(silenceConsole) {
    if (_silenced) Log::SetConsoleEnabled(false);
    // The listener holds this object's address, so the destructor has to unregister it.
    _id = Log::AddListener([this](const LogLine& l) { _lines.push_back(l); });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(_id);
    if (Registry* r = Runtime::FindCurrent<Registry>(); r && _silenced) r->Console.store(true);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : _lines) {
        if (l.Text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace Engine
