#pragma once
// A counted lock whose owner reacts to the first Set and the last Unset.
namespace Core {

class ISemaphore {
public:
    virtual bool Set() = 0;
    virtual bool Unset() = 0;

protected:
    ~ISemaphore() = default;
};

}  // namespace Core
