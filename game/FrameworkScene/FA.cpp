#include "FrameworkScene/FA.h"

#include <exception>

#include "Core/DebugLogger.h"
#include "engine/Core/Runtime.h"

namespace Framework {

namespace {
// The sink installed in the current runtime.
struct Installed {
    FA::Sink Sink;
};
FA::Sink& Slot() { return Engine::Runtime::Current().Get<Installed>().Sink; }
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
