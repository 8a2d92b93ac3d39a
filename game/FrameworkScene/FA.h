#pragma once
// The seam through which framework code logs analytics events by name. The analytics
// services install the sink in the current Engine::Runtime; until then events go
// nowhere.
#include <functional>
#include <string>

namespace Framework {

class FA {
public:
    using Sink = std::function<void(const std::string& eventName)>;
    // Logs an event without parameters.
    static void Log(const std::string& eventName);
    static void SetSink(Sink sink);
};

}  // namespace Framework
