#pragma once
// The three currencies, by name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace GameBase {

enum class CurrencyType : std::int32_t {
    Gold = 0,
    GachaToken = 1,
    Pencil = 2,
};

class CurrencyTypeUtils {
public:
    static constexpr std::array<CurrencyType, 3> All = {
        CurrencyType::Gold, CurrencyType::GachaToken,
        CurrencyType::Pencil
    };
    // "Gold", "GachaToken" or "Pencil"; any other value throws ArgumentOutOfRange ("thiz").
    static const std::string& ToStringFast(CurrencyType type);
};

// An optional currency type; both fields are public and set independently.
struct OptionalCurrencyType {
    bool HasValue = false;
    CurrencyType Value = CurrencyType::Gold;

    constexpr OptionalCurrencyType() = default;
    constexpr OptionalCurrencyType(std::optional<CurrencyType> value)  // NOLINT: implicit by design
        : HasValue(value.has_value()), Value(value.value_or(CurrencyType::Gold)) {}
    constexpr operator std::optional<CurrencyType>() const {  // NOLINT: implicit by design
        return HasValue ? std::optional<CurrencyType>(Value) : std::nullopt;
    }
    // "null" when absent, otherwise the type's name.
    std::string ToString() const;
};

}  // namespace GameBase
