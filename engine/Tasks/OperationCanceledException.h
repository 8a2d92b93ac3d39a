#pragma once
// Thrown at an awaiter when the work it waits for was cancelled.
#include <exception>
#include <string>

namespace Engine {

class OperationCanceledException : public std::exception {
public:
    OperationCanceledException() : _message("The operation was canceled.") {}
    explicit OperationCanceledException(std::string message) : _message(std::move(message)) {}
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
};

}  // namespace Engine
