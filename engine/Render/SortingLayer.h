#pragma once
// Named sorting layers in drawing order. "Default" always exists; names not defined sort
// with "Default".
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayer {
public:
    // Replaces the layers (in drawing order, first drawn first). "Default" is added at
    // the front when missing.
    static void Define(std::vector<std::string> names);
    static int GetLayerValueFromName(std::string_view name);
    static const std::vector<std::string>& Layers();
    // Changes whenever Define runs (for cached layer values).
    static int Version();
};

}  // namespace Engine
