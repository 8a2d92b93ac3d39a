// The installing store from the installer's name, its link, and the hashed device id.
#include <gtest/gtest.h>

#include "Framework/MarketUtils.h"
#include "Localization/Djb2.h"

using Framework::MarketType;
using Framework::MarketUtils;

// Names are compared whole and case-sensitively: com.android.Vending differs from the Play entry
// by one capital and falls to Unknown, as do a missing name and an empty one.
TEST(MarketUtilsTest, InstallerNamesMapExactly) {
    const std::pair<std::optional<std::string>, MarketType> cases[] = {
        {std::nullopt, MarketType::Unknown},
        {"com.google.android.packageinstaller", MarketType::PackageInstaller},
        {"com.android.vending", MarketType::GooglePlay},
        {"com.amazon.venezia", MarketType::AmazonAppstore},
        {"com.skt.skaf.A000Z00040", MarketType::OneStore},
        {"com.sec.android.app.samsungapps", MarketType::GalaxyStore},
        {"com.android.Vending", MarketType::Unknown},
        {"", MarketType::Unknown},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(MarketUtils::FromInstallerPackageName(name), type) << name.value_or("none");
    EXPECT_EQ(MarketUtils::GetMarketType(), MarketType::Unknown) << "no store installs the desktop game";
    EXPECT_EQ(MarketUtils::Url(MarketType::GooglePlay), "market://details?id=com.talvenor.zelmora");
    // A market without a link of its own is not an error: Unknown gets the same link as
    // GooglePlay.
    EXPECT_EQ(MarketUtils::Url(MarketType::Unknown), "market://details?id=com.talvenor.zelmora");
    // rfind with position 0 can match only at the start, so this is a prefix test; another
    // beginning would give npos.
    EXPECT_EQ(MarketUtils::Url(MarketType::OneStore).rfind("onestore://common/product/", 0), 0u);
}

TEST(MarketUtilsTest, DeviceIdIsTheHashInUpperCaseHex) {
    const std::uint32_t hash = Localization::Djb2::HashUint(std::u16string_view(u"abc"));
    // A 32-bit value has at most eight hex digits, so 16 characters hold it and the terminator.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%X", static_cast<unsigned>(hash));
    EXPECT_EQ(Framework::TestDeviceId::FromIdentifier("abc"), expected);
    EXPECT_EQ(Framework::TestDeviceId::FromIdentifier(""), Framework::TestDeviceId::FromIdentifier(""));
    const std::string id = Framework::TestDeviceId::Get();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // %X pads nothing, so a nonzero hash starts with a nonzero digit.
    EXPECT_NE(id[0], '0');
}
