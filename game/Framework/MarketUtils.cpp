#include "Framework/MarketUtils.h"

#include <cstdio>
#include <fstream>

#include "Localization/Djb2.h"

namespace Framework {

std::optional<std::string> MarketUtils::InstallerPackageName() { return std::nullopt; }

MarketType MarketUtils::GetMarketType() { return FromInstallerPackageName(InstallerPackageName()); }

MarketType MarketUtils::FromInstallerPackageName(const std::optional<std::string>& installer) {
    if (!installer) return MarketType::Unknown;
    if (*installer == "com.google.android.packageinstaller") return MarketType::PackageInstaller;
    if (*installer == "com.android.vending") return MarketType::GooglePlay;
    if (*installer == "com.amazon.venezia") return MarketType::AmazonAppstore;
    if (*installer == "com.skt.skaf.A000Z00040") return MarketType::OneStore;
    if (*installer == "com.sec.android.app.samsungapps") return MarketType::GalaxyStore;
    return MarketType::Unknown;
}

std::string MarketUtils::Url(MarketType type) {
    if (type == MarketType::OneStore) return "onestore://common/product/" + std::string(OneStoreProductId);
    return "market://details?id=" + std::string(ApplicationId);
}

std::string TestDeviceId::FromIdentifier(std::string_view identifier) {
    // Eight hex digits and the terminator need 9 of the 16 bytes; 0x00AB12CD prints as AB12CD.
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(Localization::Djb2::HashUint(identifier)));
    return text;
}

std::string TestDeviceId::Get() {
    // The machine's identifier on Linux (systemd, then D-Bus).
    std::string id;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        if (file && std::getline(file, id) && !id.empty()) break;
        id.clear();
    }
    // When neither file gives a non-empty first line, the empty text is hashed, so such machines
    // share one id.
    return FromIdentifier(id);
}

}  // namespace Framework
