#pragma once
// Reveals the glyphs of one text over time. The walk goes by grapheme (a base letter
// with its combining marks, a Hangul syllable or jamo sequence, a kana with its voicing
// mark, a Han character, an emoji sequence), and what becomes visible is counted in the
// glyph quads the text really draws, so blanks, ink-less glyphs and marks drawn as
// glyphs of their own never make the count run ahead of or behind the text.
#include <string>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Text;
struct TextLayout;
}

namespace ScenarioPlayer {

class ITextTyperEventListener {
public:
    virtual ~ITextTyperEventListener() = default;
    // Once per revealed grapheme that draws (spaces and line feeds do not call it).
    virtual void OnPrintCharacter() = 0;
};

// One grapheme of a laid-out text: its first code point and the number of glyph quads
// drawn up to and including it.
struct TypedGrapheme {
    char32_t First = 0;
    int QuadsThrough = 0;
};

class TextTyper : public Engine::Component {
public:
    Engine::Text* _textComp = nullptr;
    float _normalTypingDelay = 0.018f;
    float _punctuationTypingDelay = 0.144f;
    ITextTyperEventListener* EventListener = nullptr;

    bool IsTyping() const { return _isTyping; }
    int VisibleGlyphCount() const { return _visibleGlyphCount; }

    // Shows the text (tags included) with nothing visible, waits the initial delay,
    // then reveals it grapheme by grapheme; ends when all shows or when stopped.
    Engine::Task<void> TypeTextAsync(std::string text, float initialDelay, Engine::CancellationToken token = {});
    // Stops and shows everything.
    void Skip();
    // Stops and keeps what shows.
    void Freeze();
    // Stops and empties the text.
    void Cleanup();

    // The graphemes of a laid-out text (markup skipped), in order.
    static std::vector<TypedGrapheme> Graphemes(const Engine::TextLayout& layout);
    static bool IsPunctuation(char32_t c);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetVisible(int count);
    bool _isTyping = false;
    int _requestToken = 0;
    int _visibleGlyphCount = -1;
};

}  // namespace ScenarioPlayer
