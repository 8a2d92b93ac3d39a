#pragma once
// Builds the preference keys of one save: the save id as an unsigned decimal number, a
// colon, and the name exactly as given ("123456789:SelectedTowerSkin"). The last
// accessor made is cached, so the keys of the live save are built from one prefix.
// Copies of an accessor share its text builder; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Core/PrefProperty_Bool.h"
#include "Core/PrefProperty_Int.h"
#include "Core/PrefProperty_UInt.h"

namespace GameModels {

class UserPrefAccessor {
public:
    // The cached accessor when it was made for this save id; otherwise a new one, which
    // replaces it.
    static UserPrefAccessor Get(std::uint32_t saveId);

    explicit UserPrefAccessor(std::uint32_t saveId);

    std::uint32_t SaveId() const { return _saveId; }
    // The prefix followed by the name.
    std::string CreateKey(std::string_view name) const;

    Core::PrefProperty_Bool CreateProperty(std::string_view name, bool defaultValue) const {
        return Core::PrefProperty_Bool(CreateKey(name), defaultValue);
    }
    Core::PrefProperty_Int CreateProperty(std::string_view name, std::int32_t defaultValue) const {
        return Core::PrefProperty_Int(CreateKey(name), defaultValue);
    }
    Core::PrefProperty_UInt CreateProperty(std::string_view name, std::uint32_t defaultValue) const {
        return Core::PrefProperty_UInt(CreateKey(name), defaultValue);
    }
    bool GetProperty(std::string_view name, bool defaultValue) const { return CreateProperty(name, defaultValue).Value(); }
    std::int32_t GetProperty(std::string_view name, std::int32_t defaultValue) const {
        return CreateProperty(name, defaultValue).Value();
    }
    std::uint32_t GetProperty(std::string_view name, std::uint32_t defaultValue) const {
        return CreateProperty(name, defaultValue).Value();
    }

private:
    std::uint32_t _saveId;
    std::size_t _prefixLength;
    std::shared_ptr<std::string> _builder;
};

}  // namespace GameModels
