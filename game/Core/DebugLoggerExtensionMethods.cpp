/*
 * Builds fixed error texts, some in Korean, and sends each through the given logger's Error, which
 * adds the tag and the logger's own context. The methods only report: they return normally, so the
 * caller still has to handle the failed condition itself.
 */
#include "Core/DebugLoggerExtensionMethods.h"

#include "engine/Core/Object.h"

namespace Core {

void DebugLoggerExtensionMethods::ShouldNotBeNull(const DebugLogger& logger, std::string_view name) {
    // The text says that the given object is null. The literal becomes a std::string first because
    // append accepts a string_view, which need not end in a null character.
    logger.Error(std::string("주어진 오브젝트가 null 입니다: ").append(name));
}

void DebugLoggerExtensionMethods::IndexOutOfRange(const DebugLogger& logger, int index) {
    logger.Error("Index out of range: " + std::to_string(index));
}

// Receives the key as text already converted by the KeyNotFound template, which keeps this message
// out of the header.
void DebugLoggerExtensionMethods::KeyNotFoundText(const DebugLogger& logger, const std::string& keyText) {
    logger.Error("주어진 키에 해당하는 값을 찾을 수 없습니다: " + keyText);
}

void DebugLoggerExtensionMethods::ResourceNotFound(const DebugLogger& logger, std::string_view path,
                                                   std::string_view typeName) {
    logger.Error(std::string("주어진 경로에서 리소스를 찾을 수 없습니다: path=")
                     .append(path)
                     .append(" type=")
                     .append(typeName));
}

void DebugLoggerExtensionMethods::FileNotFound(const DebugLogger& logger, std::string_view path) {
    logger.Error(std::string("파일을 찾을 수 없습니다: path=").append(path));
}

void DebugLoggerExtensionMethods::NotYetInitialized(const DebugLogger& logger, std::string_view name) {
    logger.Error(std::string("아직 초기화가 되지 않았습니다: ").append(name));
}

void DebugLoggerExtensionMethods::NotYetImplemented(const DebugLogger& logger, std::string_view methodName) {
    logger.Error(std::string("구현되지 않은 메소드입니다: ").append(methodName));
}

void DebugLoggerExtensionMethods::CollectionIsEmpty(const DebugLogger& logger, std::string_view memberName) {
    logger.Error(std::string("Collection is empty: ").append(memberName));
}

void DebugLoggerExtensionMethods::ComponentNotAttached(const DebugLogger& logger, const Engine::Object& sceneObject,
                                                       std::string_view componentTypeName) {
    // The object's name goes into the text itself, since the context logged with the line is the
    // logger's own and not this object.
    logger.Error(std::string("Component not attached: gameObject=")
                     .append(sceneObject.GetName())
                     .append(" component=")
                     .append(componentTypeName));
}

}  // namespace Core
