/*
 * Keeps a list of layer names for the current runtime and turns a name into its index, which is
 * its place in drawing order. An index looked up earlier holds while Version is unchanged.
 */
#include "engine/Render/SortingLayer.h"
#include "engine/Core/Runtime.h"

#include <algorithm>

namespace Engine {

namespace {
// The sorting layers defined in one runtime.
struct LayerState {
    static constexpr int RuntimeRank = 500;
    std::vector<std::string> Names{"Default"};
    int Version = 1;
};
LayerState& S() { return Runtime::Current().Get<LayerState>(); }
std::vector<std::string>& Names() { return S().Names; }

}  // namespace

int SortingLayer::Version() { return S().Version; }

void SortingLayer::Define(std::vector<std::string> names) {
    ++S().Version;
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Names() = std::move(names);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& n = Names();
    auto it = std::find(n.begin(), n.end(), name);
    // Define guarantees that this second search succeeds. With Back, Default, Front defined, an
    // unknown name gives 1.
    if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
    return static_cast<int>(it - n.begin());
}

const std::vector<std::string>& SortingLayer::Layers() { return Names(); }

}  // namespace Engine
