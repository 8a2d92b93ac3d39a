#include "engine/Render/SortingLayer.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<std::string>& Names() {
    static auto* names = new std::vector<std::string>{"Default"};  // never destroyed
    return *names;
}
}  // namespace

void SortingLayer::Define(std::vector<std::string> names) {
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
