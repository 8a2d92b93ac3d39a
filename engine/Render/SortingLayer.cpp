#include "engine/Render/SortingLayer.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<std::string>& Names() {
    static auto* names = new std::vector<std::string>{"Default"};  // never destroyed
    return *names;
}

int g_version = 1;

}  // namespace

int SortingLayer::Version() { return g_version; }

void SortingLayer::Define(std::vector<std::string> names) {
    ++g_version;
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Names() = std::move(names);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& n = Names();
    auto it = std::find(n.begin(), n.end(), name);
    if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
    return static_cast<int>(it - n.begin());
}

const std::vector<std::string>& SortingLayer::Layers() { return Names(); }

}  // namespace Engine
