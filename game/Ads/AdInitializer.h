#pragma once
// Starts the advertising mediation service once per run and, when it reports that it
// is ready, registers the rewarded source at the front of AdRegistry::RewardedVideo.
// The consent passed on is the terms-of-service acceptance.
//
// AdInitializer_Desktop stands for the app's native bridge ("Initialize" of the native
// class "com.talvenor.zelmora.lib.AdInitializer" on the phone): it hands the unit
// identifiers, the metadata text and the consent to the mediation service in use.
#include <string>

#include "engine/Tasks/Task.h"

namespace Ads {

class AdIds {
public:
    // The rewarded advert unit at the mediation service: a setting of the deployment
    // (16 lower-case hexadecimal digits). The desktop's simulated service takes any.
    static std::string Max_RewardedVideo();
    static void SetRewardedVideo(std::string unitId);
};

class AdInitializer_Desktop {
public:
    static constexpr const char* NativeClassName = "com.talvenor.zelmora.lib.AdInitializer";
    static constexpr const char* NativeMethodName = "Initialize";
    static void Initialize(const std::string& metadata, const std::string& adUnitIds, bool hasUserConsent);
};

class AdInitializer {
public:
    static constexpr const char* EngineVersionKey = "EngineVersion";
    static constexpr const char* EngineVersion = "zelmora-engine-1";
    static constexpr const char* GraphicsMemoryKey = "GraphicsMemorySizeMegabytes";

    // Starts the initialisation detached and returns at once (once per run; later
    // calls do nothing).
    static void Initialize();
    // The initialisation itself (tests await it).
    static Engine::Task<void> InitializeAsync();
    // The metadata text: {"EngineVersion":"...","GraphicsMemorySizeMegabytes":"..."}.
    static std::string BuildMetadata(int graphicsMemoryMegabytes);
    // The device's graphics memory in megabytes (0 when the desktop does not say).
    static int GraphicsMemorySizeMegabytes();
};

}  // namespace Ads
