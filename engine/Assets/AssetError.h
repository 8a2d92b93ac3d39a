#pragma once
// The error of an asset that cannot be found, read, decoded or is of another type than
// the one asked for.
#include <stdexcept>

namespace Engine {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
