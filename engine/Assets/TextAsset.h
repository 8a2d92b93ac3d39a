#pragma once
// A data file among the game's assets, kept as its bytes (text files are UTF-8).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/Object.h"

namespace Engine {

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::vector<std::uint8_t> bytes) : Object(std::move(name)), _bytes(std::move(bytes)) {}
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    std::string text() const { return std::string(_bytes.begin(), _bytes.end()); }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace Engine
