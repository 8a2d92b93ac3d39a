/*
 * Holds one process-wide AppInfo that Set checks and stores and Current hands out by reference; a
 * later Set changes the value seen through references already given.
 */
#include "engine/Core/AppInfo.h"

#include <optional>
#include <stdexcept>

namespace Engine {

namespace {
std::optional<AppInfo>& Stored() {
    // Built on first use and empty until Set succeeds.
    static std::optional<AppInfo> info;
    return info;
}
}  // namespace

void AppInfo::Set(AppInfo info) {
    if (info.Name.empty() || info.Name == "." || info.Name == ".." || info.Name.find('/') != std::string::npos)
        throw std::invalid_argument("AppInfo: the name must be a plain folder name, not '" + info.Name + "'");
    Stored() = std::move(info);
}

const AppInfo& AppInfo::Current() {
    if (!Stored()) throw std::logic_error("AppInfo: the application has not given its name and folders");
    return *Stored();
}

}  // namespace Engine
