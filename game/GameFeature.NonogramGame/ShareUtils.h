#pragma once
// Shares the result card: a capture of the screen cropped to the card, with the two
// store badges of the player's language stamped in its lower-right corner, saved as an
// RGB PNG "Zelmora_Nonogram_" + local time "yyMMdd_HHmmss" + ".png" in the data folder
// and handed to the share sheet. Older share pictures in that folder are removed, so
// they do not pile up.
#include <functional>
#include <string>
#include <vector>

#include "Core/DateTime.h"
#include "Core/DebugLogger.h"
#include "engine/Core/Math.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class RectTransform;
class Texture;
}

namespace GameFeature::NonogramGame {

class ShareUtils {
public:
    static inline const Core::DebugLogger _logger{"ShareUtils"};
    static constexpr const char* FilePrefix = "Zelmora_Nonogram_";

    // The screen rectangle (x, y, width, height in pixels, y up from the bottom) of the
    // transform's lower-left and upper-right world corners, rounded half to even.
    static Engine::RectInt ScreenRect(const Engine::RectTransform& rect);
    // The rectangle's pixels, bottom row first.
    static std::vector<Engine::Color> CropTexture(const Engine::Texture& texture, Engine::RectInt rect);
    // Draws source over the destination with its lower-left pixel at (x, y), blended by
    // the source's alpha; pixels outside the destination are skipped.
    static void CopyTexture(const Engine::Texture& source, int x, int y, std::vector<Engine::Color>& destination, int width,
                            int height);
    // "Zelmora_Nonogram_261218_093005.png".
    static std::string FileName(const Core::DateTime& localTime);
    // Writes the pixels (bottom row first) as an RGB PNG; false (logged) on failure.
    static bool WriteRgbPng(const std::string& path, const std::vector<Engine::Color>& pixels, int width, int height);

    // The share routine: waits for the frame drawn with the buttons hidden, captures,
    // stamps, saves and shares; done gets false when the picture could not be made.
    static Engine::Task<void> CoShare(Engine::RectTransform* rect, int badgePadding, int badgeSpacing,
                                      std::function<void(bool)> done);
    // The path of the last picture written in this runtime (empty before).
    static std::string LastSharedPath();
};

}  // namespace GameFeature::NonogramGame
