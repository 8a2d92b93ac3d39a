#pragma once
// Rectangles over runs of characters of a laid-out text, for the covers that hide a
// cat's tags and the quoted parts of its secret. A run that wraps gives one rectangle
// per line it touches. Rectangles are in the text's local space (as its layout), so a
// child of the text placed at one lies over the characters.
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "engine/Core/Math.h"

namespace Engine {
class Text;
struct TextLayout;
}  // namespace Engine

namespace GameFeature::Album {

class CatDetailHelper {
public:
    static inline const Core::DebugLogger Logger{"CatDetailHelper"};

    // Characters startCharIndex to endCharIndex (both included, code points of the whole
    // text, colour tags counted). A text without laid-out lines is logged and adds none.
    static void GetRects(Engine::Text& text, int startCharIndex, int endCharIndex, std::vector<Engine::Rect>& output);
    static void GetRects(const Engine::TextLayout& layout, const std::string& textForLog, int startCharIndex,
                         int endCharIndex, std::vector<Engine::Rect>& output);
    // The quoted parts of a secret as the album shows it (the quotes replaced by colour
    // tags): source is the secret before formatting. An unpaired quote is logged and ends
    // the search.
    static void GetSecretRects(Engine::Text& text, const std::string& source, std::vector<Engine::Rect>& output);
    static void GetSecretRects(const Engine::TextLayout& layout, const std::string& textForLog, const std::string& source,
                               std::vector<Engine::Rect>& output);
    // Code points in a UTF-8 string.
    static int CharCount(const std::string& utf8);
};

}  // namespace GameFeature::Album
