/*
 * Plain compile-time strings with no state or logic. Each value spells its constant's own name, so
 * a rename has to change identifier and literal together to keep that match, along with whatever
 * spells the text out by hand.
 */
#pragma once
// Names of the container's named bindings.
namespace Core {

class BindingIds {
public:
    static constexpr const char* SavePath = "SavePath";
    static constexpr const char* DimmedLayer = "DimmedLayer";
    static constexpr const char* ActivityRoot = "ActivityRoot";
    static constexpr const char* DialogRoot = "DialogRoot";
    static constexpr const char* WorldFxRoot = "WorldFxRoot";
    static constexpr const char* TowerDimmedLayer = "TowerDimmedLayer";
    static constexpr const char* BoxFrameRoot = "BoxFrameRoot";
    static constexpr const char* BubbleRoot = "BubbleRoot";
    static constexpr const char* OtherlandEntranceBubbleContainer = "OtherlandEntranceBubbleContainer";
};

}  // namespace Core
