#pragma once
// Which store installed the app, read from the installer's package name, and the
// store link that belongs to it. On the desktop no store installs the game, so the
// type is Unknown and the link the default one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Framework {

enum class MarketType : std::uint8_t {
    PackageInstaller = 1,
    GooglePlay = 2,
    AmazonAppstore = 3,
    OneStore = 4,
    GalaxyStore = 5,
    Unknown = 6,
};

class MarketUtils {
public:
    static constexpr std::string_view ApplicationId = "com.talvenor.zelmora";
    // The app's product number in the store that links by number (a setting; empty
    // while that store is not served).
    static constexpr std::string_view OneStoreProductId = "";

    static MarketType GetMarketType();
    // Exact comparison with the known installer names; none or another name: Unknown.
    static MarketType FromInstallerPackageName(const std::optional<std::string>& installer);
    static std::string Url(MarketType type);
    // The installer's package name as the platform gives it (none on the desktop).
    static std::optional<std::string> InstallerPackageName();
};

// The device's unique identifier hashed (Djb2, folded to 32 bits) in upper-case
// hexadecimal without leading zeros; the raw identifier never leaves this class.
class TestDeviceId {
public:
    static std::string Get();
    static std::string FromIdentifier(std::string_view identifier);
};

}  // namespace Framework
