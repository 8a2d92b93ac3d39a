#pragma once
// The font of the texts that name none (Text::DefaultFont): the game chooses it for the
// current language, so that Chinese reads in the Chinese forms of the CJK characters,
// Japanese in the Japanese ones and Korean in the Korean face, with the other scripts
// from the font's fallbacks. One choice per runtime.
#include <functional>
#include <memory>

namespace Engine {

class Font;

class TextDefaults {
public:
    // Asked each time a text lays out with the default font; a null result (or no
    // chooser) gives the built-in default, DejaVu Sans with Noto Sans CJK for what it lacks.
    using FontChooser = std::function<std::shared_ptr<Font>()>;
    static void SetFontChooser(FontChooser chooser);
};

}  // namespace Engine
