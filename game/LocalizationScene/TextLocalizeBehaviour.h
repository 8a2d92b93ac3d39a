#pragma once
// Fills one text component with a text of the current language pack when it awakes.
// It does not follow later language changes: screens built after a change read the
// new pack.
#include <cstdint>

#include "Localization/TextKey.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Text.h"

namespace Localization {

class TextLocalizeBehaviour : public Engine::Component {
public:
    static constexpr const char* TypeName = "TextLocalizeBehaviour";

    TextLocalizeBehaviour() = default;
    TextLocalizeBehaviour(Engine::Ref<Engine::Text> text, Localization::TextKey key)
        : Text(std::move(text)),
          TextSetType(static_cast<std::int32_t>(static_cast<std::uint32_t>(key.TextSetType))),
          TextSubKey(static_cast<std::int32_t>(key.TextSubKey)) {}

    Engine::Ref<Engine::Text> Text;
    // The set's and the key's 32-bit values, as the scene data stores them.
    std::int32_t TextSetType = 0;
    std::int32_t TextSubKey = 0;

    Localization::TextKey TextKey() const {
        return {static_cast<Localization::TextSetType>(static_cast<std::uint32_t>(TextSetType)),
                static_cast<std::uint32_t>(TextSubKey)};
    }

protected:
    void Awake() override;
};

}  // namespace Localization
