#pragma once
#include <string>

#include "Core/Exceptions.h"

namespace GameData {

// A data table that cannot be read or breaks a rule of the game's data. The message
// names the file or table and the row: "Interior: row Rock:03: price 300 is above 255".
class TableDataException : public Core::Exception {
public:
    explicit TableDataException(const std::string& message) : Core::Exception(message) {}
};

}  // namespace GameData
