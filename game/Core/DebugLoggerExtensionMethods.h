#pragma once
// Canned error messages written through a logger's Error, so the tag is added.
#include <string>
#include <string_view>

#include "Core/DebugLogger.h"

namespace Engine {
class Object;
}

namespace Core {

class DebugLoggerExtensionMethods {
public:
    static void ShouldNotBeNull(const DebugLogger& logger, std::string_view name);
    static void IndexOutOfRange(const DebugLogger& logger, int index);
    template <class K>
    static void KeyNotFound(const DebugLogger& logger, const K& key) {
        KeyNotFoundText(logger, LogText(key));
    }
    // `typeName` is the short name of the asset type asked for.
    static void ResourceNotFound(const DebugLogger& logger, std::string_view path, std::string_view typeName);
    static void FileNotFound(const DebugLogger& logger, std::string_view path);
    static void NotYetInitialized(const DebugLogger& logger, std::string_view name);
    static void NotYetImplemented(const DebugLogger& logger, std::string_view methodName);
    static void CollectionIsEmpty(const DebugLogger& logger, std::string_view memberName);
    static void ComponentNotAttached(const DebugLogger& logger, const Engine::Object& sceneObject,
                                     std::string_view componentTypeName);

    // Kept for call sites that state an expectation; they write nothing.
    template <class A, class B>
    static void AssertEquals(const DebugLogger&, const A&, const B&) {}
    static void DependencyIsMissing(const DebugLogger&, std::string_view) {}
    template <class... Args>
    static void InfoMethod(const DebugLogger&, std::string_view, const Args&...) {}

private:
    static void KeyNotFoundText(const DebugLogger& logger, const std::string& keyText);
};

}  // namespace Core
