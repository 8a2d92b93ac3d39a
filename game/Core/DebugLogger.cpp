/*
 * Tags the text that the header's templates have already converted and passes it to the engine
 * log. Info lines and exceptions use the logger's own context, while warnings and errors use the
 * one handed in.
 */
#include "Core/DebugLogger.h"

#include "engine/Core/Log.h"

namespace Core {

std::string DebugLogger::Compose(std::string_view message) const {
    std::string line;
    // The 3 counts '[', ']' and the blank.
    line.reserve(_tag.size() + message.size() + 3);
    line += '[';
    line += _tag;
    line += "] ";
    line += message;
    return line;
}

void DebugLogger::InfoText(const std::string& text) const { Engine::Log::Info(Compose(text), _context); }

void DebugLogger::WarningText(const std::string& text, const Engine::Object* context) const {
    Engine::Log::Warning(Compose(text), context);
}

void DebugLogger::ErrorText(const std::string& text, const Engine::Object* context) const {
    Engine::Log::Error(Compose(text), context);
}

void DebugLogger::Exception(const std::exception& exception) const { Engine::Log::Exception(exception, _context); }

void DebugLogger::Exception(std::exception_ptr exception) const { Engine::Log::Exception(exception, _context); }

}  // namespace Core
