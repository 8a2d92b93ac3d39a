/*
 * Composes the message texts of the argument and unmatched-value exceptions before the base class
 * stores them. The public out-of-range constructors all end in one private constructor, which
 * builds the whole text.
 */
#include "Core/Exceptions.h"

namespace Core {

namespace {
std::string WithParam(const std::string& message, const std::string& paramName) {
    if (paramName.empty()) return message;
    return message + " (Parameter '" + paramName + "')";
}
constexpr const char* OutOfRangeText = "Specified argument was out of the range of valid values.";
}  // namespace

ArgumentException::ArgumentException(const std::string& message) : Exception(message) {}

ArgumentException::ArgumentException(const std::string& message, std::string paramName)
    : Exception(WithParam(message, paramName)), _paramName(std::move(paramName)) {}

// The false flag means no value was given, which differs from a given but empty text: that one
// still adds the "Actual value was" part.
ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName)
    : ArgumentOutOfRangeException(std::move(paramName), std::string(), false) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, const std::string& actualValue)
    : ArgumentOutOfRangeException(std::move(paramName), actualValue, true) {}

// Composed selects the base constructor that takes the message as it is, so the parameter is not
// appended twice. paramName is copied, not moved, because the message argument reads it too and
// the order of evaluation is not fixed.
ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::string actualText, bool hasValue)
    : ArgumentException(Composed{},
                        WithParam(OutOfRangeText, paramName) + (hasValue ? " Actual value was " + actualText + "." : ""),
                        paramName),
      _actualValue(hasValue ? std::move(actualText) : std::string()) {}

UnmatchedValueException::UnmatchedValueException(std::int64_t value)
    : Exception("Unmatched value: " + std::to_string(value)) {}

UnmatchedValueException::UnmatchedValueException(const std::string& valueText)
    : Exception("Unmatched value: " + valueText) {}

}  // namespace Core
