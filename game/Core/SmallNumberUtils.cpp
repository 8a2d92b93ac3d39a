/*
 * Serves the texts of 0 to 99 from tables that are filled once, on first use. The lookups that
 * return references check the range before indexing, and ToStringSmallNumber returns a copy and
 * formats other numbers afresh. ParseTwoDigits and ToThreeDigits bypass the tables and work on the
 * digits directly.
 */
#include "Core/SmallNumberUtils.h"

#include <array>

#include "Core/Exceptions.h"
#include "Core/SingleDigit.h"

namespace Core {

namespace {
struct Tables {
    std::array<std::string, 10> LessThanTen;
    std::array<std::string, 100> TwoDigits;
    std::array<std::string, 100> Plain;
    Tables() {
        for (int i = 0; i < 100; ++i) {
            TwoDigits[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
            // Reads TwoDigits[i], so that entry has to be filled first; 7 gives "07" there and "7"
            // here.
            Plain[i] = i < 10 ? std::string(1, static_cast<char>('0' + i)) : TwoDigits[i];
            if (i < 10) LessThanTen[i] = Plain[i];
        }
    }
};
const Tables& T() {
    // Built by the first call, so code running during static initialisation also gets full tables.
    static const Tables tables;
    return tables;
}
}  // namespace

const std::string& SingleDigit::ToSingleDigit(int n) {
    if (n < 0 || n > 9) throw IndexOutOfRangeException();
    return T().LessThanTen[n];
}

const std::string& SmallNumberUtils::Cached(int n) {
    if (n < 0 || n > 99) throw IndexOutOfRangeException();
    return T().Plain[n];
}

std::string SmallNumberUtils::ToStringSmallNumber(int n) {
    if (n >= 0 && n < 100) return T().Plain[n];
    return std::to_string(n);
}

std::string SmallNumberUtils::ToStringSmallNumber(std::uint8_t n) { return ToStringSmallNumber(static_cast<int>(n)); }

const std::string& SmallNumberUtils::ToTwoDigits(int n) {
    if (n < 0 || n > 99) throw IndexOutOfRangeException();
    return T().TwoDigits[n];
}

const std::string& SmallNumberUtils::ToTwoDigitsWithoutLeadingZero(int n) {
    // Negative numbers take the single-digit branch and throw there; numbers above 99 throw in
    // ToTwoDigits.
    return n > 9 ? ToTwoDigits(n) : SingleDigit::ToSingleDigit(n);
}

int SmallNumberUtils::ParseTwoDigits(std::string_view token) {
    if (token.size() < 2) throw IndexOutOfRangeException();
    return (token[0] - '0') * 10 + (token[1] - '0');
}

std::string SmallNumberUtils::ToThreeDigits(int value) {
    // For 507 the digits are 507 / 100 = 5, 50 % 10 = 0 and 507 % 10 = 7.
    return {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
            static_cast<char>('0' + value % 10)};
}

}  // namespace Core
