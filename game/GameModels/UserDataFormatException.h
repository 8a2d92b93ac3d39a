#pragma once
// A save buffer that cannot be read: not a sound FlatBuffers buffer of its version, a
// struct that the reader needs is missing, or a stored value lies outside the range
// the record can hold. The loader's callers catch it (with the rest of the Core
// exception family) and keep the bytes as a faulted archive.
#include <string>

#include "Core/Exceptions.h"

namespace GameModels {

class UserDataFormatException : public Core::Exception {
public:
    explicit UserDataFormatException(const std::string& message) : Core::Exception(message) {}
};

}  // namespace GameModels
