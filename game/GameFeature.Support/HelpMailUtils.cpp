/*
 * Prepares the support mail and the optional upload from one save. SendAsync settles consent, then
 * Send makes a single support code and uses it for both the uploaded file's name and the mail's
 * body, which lets the two be matched. The upload is started detached and the mail opens without
 * waiting for it, so a slow or failed upload does not hold the mail back.
 */
#include "GameFeature.Support/HelpMailUtils.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "Core/Chrono.h"
#include "FrameworkScene/GlobalPopups.h"
#include "GameData/Texts.h"
#include "GameFeature.Support/FormUploader.h"
#include "GameFeature.Support/SupportSettings.h"
#include "GameServices/UserDataCompressor.h"
#include "GameServices/VersionConfig.h"
#include "engine/Platform/LinkOpener.h"

namespace GameFeature::Support {

namespace {
// What this desktop really knows; nothing is invented for what it cannot tell.
struct DeviceFacts {
    std::string Os = "unknown", Device = "unknown";
    long long SystemMemoryMb = 0;
    long long ResidentBytes = 0;
};
DeviceFacts ReadDeviceFacts() {
    DeviceFacts f;
    utsname u{};
    // Each source is read on its own: one that fails keeps its default, "unknown" or 0, and the
    // others are still filled in.
    if (uname(&u) == 0) {
        f.Os = std::string(u.sysname) + " " + u.release;
        f.Device = u.machine;
    }
    struct sysinfo info{};
    // totalram counts units of mem_unit bytes, and widening first keeps the product in 64 bits.
    // For example, 2097152 units of 4096 bytes give 8192 MB.
    if (sysinfo(&info) == 0) f.SystemMemoryMb = static_cast<long long>(info.totalram) * info.mem_unit / (1024 * 1024);
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // The first two fields are the total and resident sizes in pages; the total is read only to
    // reach the second. With 4096-byte pages, 512 resident pages are 2097152 bytes.
    if (statm >> pages >> resident) f.ResidentBytes = resident * sysconf(_SC_PAGESIZE);
    return f;
}
}  // namespace

std::string HelpMailUtils::SupportCode() {
    const Core::DateTime now = Core::Chrono::UtcNow();
    // Whole seconds, rounded down, so two calls within the same second return the same code.
    return std::to_string((now.Ticks() - Core::DateTime::UnixEpochTicks) / Core::DateTime::TicksPerSecond);
}

std::string HelpMailUtils::UploadFileName(std::uint32_t saveId, const std::string& supportCode) {
    // Save 42 with code 1700000000 gives "42_1700000000.txt"; GetBody writes the same text without
    // the ending as its support code. Keep the two in step.
    return std::to_string(saveId) + "_" + supportCode + ".txt";
}

std::string HelpMailUtils::CreatePayload(const GameModels::UserData& userData) {
    const DeviceFacts f = ReadDeviceFacts();
    std::string p;
    p += "Version: " + GameServices::AppVersion::Current() + "\n";
    p += "zelmora engine Version: " + GameServices::AppVersion::Current() + "\n";
    p += "OS: " + f.Os + "\n";
    p += "Device: " + f.Device + "\n";
    p += "System Memory Size: " + std::to_string(f.SystemMemoryMb) + "\n";
    p += "Graphics Memory Size: 0\n";  // not known to the desktop build
    p += "Graphics Device Version: unknown\n";
    p += "Graphics Device Name: unknown\n";
    p += "Memory Usage: " + std::to_string(f.ResidentBytes) + "\n";
    p += "Id: " + std::to_string(userData.SaveId) + "\n";
    p += "Data: " + GameServices::UserDataCompressor::CompressToBase64(userData) + "\n";
    return p;
}

std::string HelpMailUtils::GetBody(const GameModels::UserData& userData, const std::string& supportCode) {
    return "\n\n\n\n-----------------\nVersion: " + GameServices::AppVersion::Current() + "\n" + "Support Code: " +
           std::to_string(userData.SaveId) + "_" + supportCode + "\n" + "Payload: " +
           GameServices::UserDataCompressor::CompressToBase64(userData) + "\n-----------------";
}

std::string HelpMailUtils::MyEscapeURL(const std::string& text) {
    // Percent-encoding of the UTF-8 bytes; a blank becomes "%20" (never "+").
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps both hex indexes within 0 to 15; a negative char would index before
    // the table. The bytes C3 A9 of "é" become "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
            c == '*') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HelpMailUtils::BuildMailLink(const GameModels::UserData& userData, const std::string& supportCode) {
    const std::string subject = MyEscapeURL(GameData::Texts::Get(Localization::SettingsPopup::Help_MailSubject) + " ");
    // Subject and body are escaped separately before joining, so an "&" in the text, a line break
    // or a "+" in the Base64 save cannot break up the link. The mail address is inserted as it
    // stands.
    const std::string body = MyEscapeURL(GetBody(userData, supportCode));
    return "mailto:" + SupportSettings::Get().MailAddress + "?subject=" + subject + "&body=" + body;
}

void HelpMailUtils::Send(const GameModels::UserData& userData, bool uploadConsented) {
    const std::string code = SupportCode();
    // The setting is tested again because Send can be called directly. Without both conditions the
    // payload is not even built, and the upload's result is dropped.
    if (uploadConsented && SupportSettings::IsUploadEnabled())
        FormUploader::UploadAsync(UploadFileName(userData.SaveId, code), CreatePayload(userData)).Forget();
    Engine::LinkOpener::Open(BuildMailLink(userData, code));
}

Engine::Task<void> HelpMailUtils::SendAsync(std::shared_ptr<GameModels::UserData> userData, Framework::GlobalPopupOpener& opener) {
    // Stays false when the upload is off, since the question is then not asked.
    bool consented = false;
    if (SupportSettings::IsUploadEnabled()) {
        Framework::YesNoPopup& ask = Framework::GlobalPopupOpenerUtils::Notice_YesNo(
            opener, GameData::Texts::Get(Localization::SettingsPopup::Help_UploadConsent));
        consented = co_await ask.WaitForInputAsync();
    }
    // Reached after either answer. The shared pointer taken by value keeps the save alive while
    // the player decides.
    Send(*userData, consented);
}

}  // namespace GameFeature::Support
