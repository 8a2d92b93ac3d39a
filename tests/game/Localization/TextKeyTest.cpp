#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Localization/Djb2.h"
#include "Localization/TextKey.h"
#include "Localization/TextKeys.h"
#include "Localization/TextSetType.h"

using namespace Localization;

namespace {

// The names are ASCII, so each byte is one UTF-16 code unit.
std::u16string Utf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The hash computed step by step, independently of the constexpr code.
std::uint32_t ReferenceHashUint(const std::u16string& s) {
    std::uint64_t h = 5381;
    for (char16_t c : s) h = h * 33 + (c & 0xFF);
    return static_cast<std::uint32_t>(h) ^ static_cast<std::uint32_t>(h >> 32);
}

}  // namespace

TEST(Djb2, ExampleValuesAndForms) {
    EXPECT_EQ(Djb2::HashUint(u"Common"), 2889805020u);
    EXPECT_EQ(Djb2::HashUint(u"CommonButton_Confirm"), 145515825u);
    EXPECT_EQ(Djb2::HashUint(u"TOS"), 193471163u);
    EXPECT_EQ(Djb2::Hash(u""), 5381u);
    EXPECT_EQ(Djb2::HashUint(""), 5381u);
    EXPECT_EQ(Djb2::HashInt(""), 5381);
    // HashInt is the same 32 bits read as signed.
    EXPECT_EQ(static_cast<std::uint32_t>(Djb2::HashInt(u"Common")), 2889805020u);
    EXPECT_LT(Djb2::HashInt(u"Common"), 0);
    // The 64-bit raw hash wraps; the fold is low XOR high.
    const std::uint64_t raw = Djb2::Hash(u"NonogramTutorial_ActionButtonGuide");
    EXPECT_EQ(Djb2::HashUint(u"NonogramTutorial_ActionButtonGuide"),
              static_cast<std::uint32_t>(raw) ^ static_cast<std::uint32_t>(raw >> 32));
}

TEST(Djb2, HashesUtf16CodeUnitsByTheirLowByte) {
    // U+0141 and U+0241 share the low byte 0x41 with 'A'.
    EXPECT_EQ(Djb2::Hash(u"\u0141\u0241"), Djb2::Hash(u"AA"));
    // UTF-8 input hashes its UTF-16 code units, not its bytes.
    EXPECT_EQ(Djb2::Hash("한국어"), Djb2::Hash(u"한국어"));
    EXPECT_EQ(Djb2::Hash("Türkçe"), Djb2::Hash(u"Türkçe"));
    // A character above U+FFFF is two surrogate units.
    EXPECT_EQ(Djb2::Hash("😺"), Djb2::Hash(u"\U0001F63A"));
    EXPECT_EQ(Djb2::Hash(u"\U0001F63A"), Djb2::Hash(std::u16string{char16_t(0xD83D), char16_t(0xDE3A)}));
    // Letter case matters.
    EXPECT_NE(Djb2::HashUint(u"common"), Djb2::HashUint(u"Common"));
}

TEST(TextSetType, EveryValueIsTheHashOfItsNameAndNoneCollide) {
    std::set<std::uint32_t> values;
    for (const auto& s : TextSetTypeUtils::All) {
        EXPECT_EQ(static_cast<std::uint32_t>(s.Type), ReferenceHashUint(Utf16(s.Name))) << s.Name;
        EXPECT_EQ(TextSetTypeUtils::ToStringFast(s.Type), s.Name);
        EXPECT_NE(static_cast<std::uint32_t>(s.Type), 0u);
        EXPECT_TRUE(values.insert(static_cast<std::uint32_t>(s.Type)).second) << "collision at " << s.Name;
    }
    EXPECT_EQ(values.size(), 53u);
}

TEST(TextKeys, EveryMemberIsTheHashOfSetAndNameAndNoneCollideWithinASet) {
    std::size_t members = 0;
    for (const auto& set : NamedTextKeySets::All) {
        EXPECT_EQ(TextSetTypeUtils::NameOf(set.Type), set.Name);
        std::map<std::uint32_t, std::string_view> seen;
        for (const auto& m : set.Members) {
            const std::string joined = std::string(set.Name) + std::string(m.Name);
            EXPECT_EQ(m.Value, ReferenceHashUint(Utf16(joined))) << joined;
            auto [it, fresh] = seen.emplace(m.Value, m.Name);
            EXPECT_TRUE(fresh) << set.Name << ": " << m.Name << " collides with " << it->second;
            ++members;
        }
    }
    EXPECT_EQ(members, 238u);
    // The sixteen data-keyed sets have no key enumeration.
    EXPECT_EQ(NamedTextKeySets::Find(TextSetType::CatName), nullptr);
    EXPECT_EQ(NamedTextKeySets::Find(TextSetType::NonogramThemeName_2), nullptr);
    EXPECT_EQ(TextSetTypeUtils::Count - NamedTextKeySets::All.size(), 16u);
}

TEST(TextKey, ValidityTextFormAndEnumConversion) {
    const TextKey quit = Common::Ask_Quit;
    EXPECT_EQ(quit.TextSetType, TextSetType::Common);
    EXPECT_EQ(quit.TextSubKey, 1970110153u);
    EXPECT_EQ(quit.ToString(), "Common:1970110153");
    EXPECT_TRUE(quit.IsValid());
    EXPECT_FALSE(TextKey(TextSetType{}, 1970110153u).IsValid());
    EXPECT_FALSE(TextKey().IsValid());
    EXPECT_EQ(TextKey(static_cast<TextSetType>(12345u), 7).ToString(), "12345:7");
    EXPECT_EQ(TextSetTypeUtils::ToStringFast(static_cast<TextSetType>(0u)), "0");
    // Key enums with the same member name live in different sets.
    EXPECT_NE(ToKey(SettingsPopup::Title), ToKey(TOS::Title));
    EXPECT_EQ(SetOf<Localization::SettingsPopup>(), TextSetType::SettingsPopup);
}
