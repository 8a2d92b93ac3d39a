#pragma once
// The exceptions thrown for programming errors: an argument outside its set, a call
// in the wrong state, a missing key, an unsupported request. Expected failures are
// returned as values instead. Each carries the parameter name where there is one.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Core {

// Base of the family, so a task or callback boundary can catch all of them at once.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message);
    ArgumentException(const std::string& message, std::string paramName);
    // Empty when no parameter was named.
    const std::string& ParamName() const { return _paramName; }

protected:
    struct Composed {};
    ArgumentException(Composed, const std::string& fullMessage, std::string paramName)
        : Exception(fullMessage), _paramName(std::move(paramName)) {}

private:
    std::string _paramName;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName);
    // The offending value is kept in the text, as "Actual value was 13."
    template <class I>
        requires std::is_integral_v<I>
    ArgumentOutOfRangeException(std::string paramName, I actualValue)
        : ArgumentOutOfRangeException(std::move(paramName), IntegerText(actualValue), true) {}
    ArgumentOutOfRangeException(std::string paramName, const std::string& actualValue);
    ArgumentOutOfRangeException(std::string paramName, const char* actualValue)
        : ArgumentOutOfRangeException(std::move(paramName), std::string(actualValue ? actualValue : "")) {}
    // Empty when no value was given.
    const std::string& ActualValue() const { return _actualValue; }

private:
    template <class I>
    static std::string IntegerText(I value) {
        if constexpr (std::is_same_v<I, bool>) return value ? "True" : "False";
        else return std::to_string(value);
    }
    ArgumentOutOfRangeException(std::string paramName, std::string actualText, bool hasValue);
    std::string _actualValue;
};

class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message) : Exception(message) {}
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(const std::string& message) : Exception(message) {}
};

class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.")
        : Exception(message) {}
};

// A switch over a closed set met a value outside it.
class UnmatchedValueException : public Exception {
public:
    explicit UnmatchedValueException(std::int64_t value);
    explicit UnmatchedValueException(const std::string& valueText);
};

// An empty optional value was read.
class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

// An index outside an array or a text.
class IndexOutOfRangeException : public Exception {
public:
    explicit IndexOutOfRangeException(const std::string& message = "Index was outside the bounds of the array.")
        : Exception(message) {}
};

// Text that does not parse as the number asked for.
class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message) : Exception(message) {}
};

}  // namespace Core
