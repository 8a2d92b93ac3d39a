/*
 * Numbers objects as they are constructed, from one atomic counter that starts at 1.
 */
#include "engine/Core/Object.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : _instanceId(g_nextInstanceId++) {}
Object::Object(std::string name) : _name(std::move(name)), _instanceId(g_nextInstanceId++) {}

}  // namespace Engine
