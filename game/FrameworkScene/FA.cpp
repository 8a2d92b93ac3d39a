#include "FrameworkScene/FA.h"

#include <exception>

#include "Core/DebugLogger.h"

namespace Framework {

namespace {
FA::Sink& Slot() {
    static FA::Sink sink;
    return sink;
}
}  // namespace

void FA::Log(const std::string& eventName) {
    auto sink = Slot();
    if (!sink) return;
    try {
        sink(eventName);
    } catch (const std::exception& e) {
        static const Core::DebugLogger logger("FA");
        logger.Exception(e);
    }
}

void FA::SetSink(Sink sink) { Slot() = std::move(sink); }

}  // namespace Framework
