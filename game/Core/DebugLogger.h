#pragma once
// The one logging facility of the game. Each class that reports problems keeps one
// logger as a static, tagged with the class's short name; every line goes to the
// engine's log as "[tag] message". Exceptions are written as the engine prints them,
// without the tag.
#include <exception>
#include <string>
#include <string_view>

#include "Core/LogText.h"

namespace Engine {
class Object;
}

namespace Core {

class DebugLogger {
public:
    // A logger without context, tagged with the class's name.
    explicit DebugLogger(std::string_view tag) : _context(nullptr), _tag(tag) {}
    // A logger about one engine object; the tag is the short name of its class, taken
    // from the class's `TypeName` constant.
    template <class T>
    static DebugLogger ForContext(const T& context) {
        return DebugLogger(&static_cast<const Engine::Object&>(context), T::TypeName);
    }
    DebugLogger(const Engine::Object* context, std::string_view tag) : _context(context), _tag(tag) {}

    const Engine::Object* Context() const { return _context; }
    const std::string& Tag() const { return _tag; }

    template <class M>
    void Info(const M& message) const { InfoText(LogText(message)); }
    template <class M>
    void Warning(const M& message) const { WarningText(LogText(message), _context); }
    template <class M>
    void Warning(const M& message, const Engine::Object* context) const { WarningText(LogText(message), context); }
    template <class M>
    void Error(const M& message) const { ErrorText(LogText(message), _context); }
    template <class M>
    void Error(const M& message, const Engine::Object* context) const { ErrorText(LogText(message), context); }

    void Exception(const std::exception& exception) const;
    void Exception(std::exception_ptr exception) const;

    // Kept for call sites that state an expectation; it never writes anything.
    template <class M>
    void Assert(bool, const M&) const {}

    // "[tag] message".
    std::string Compose(std::string_view message) const;

private:
    void InfoText(const std::string& text) const;
    void WarningText(const std::string& text, const Engine::Object* context) const;
    void ErrorText(const std::string& text, const Engine::Object* context) const;

    const Engine::Object* _context;
    std::string _tag;
};

}  // namespace Core
