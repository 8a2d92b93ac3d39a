#pragma once
// Base of every engine object that can be named and logged about: scene objects,
// components and loaded assets.
#include <cstdint>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t InstanceId() const { return _instanceId; }

private:
    std::string _name;
    std::uint64_t _instanceId;
};

}  // namespace Engine
