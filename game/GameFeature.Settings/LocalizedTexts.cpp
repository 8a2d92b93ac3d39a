/*
 * Remembers the key of each text and refills them through Apply whenever the language last applied
 * differs from the current one, a comparison made in Start and in each LateUpdate.
 */
#include "GameFeature.Settings/LocalizedTexts.h"

#include "GameData/Texts.h"
#include "Localization/LangPackCache.h"
#include "engine/Core/FrameLoop.h"
#include "engine/UI/Text.h"

namespace GameFeature::Settings {

void LocalizedTexts::Add(Engine::Text* text, Localization::TextKey key) {
    _texts.emplace_back(text, key);
    if (text) text->SetText(GameData::Texts::Get(key));
}

void LocalizedTexts::AddRefresher(std::function<void()> refresher) { _refreshers.push_back(std::move(refresher)); }

void LocalizedTexts::Apply() {
    _applied = Localization::LangPackCache::Language();
    // A text that no longer exists is skipped, though its entry stays in the list.
    for (auto& [text, key] : _texts) {
        if (text) text->SetText(GameData::Texts::Get(key));
    }
    for (auto& refresher : _refreshers) refresher();
    Engine::FrameLoop::Main().RequestFrame();
}

void LocalizedTexts::Start() {
    if (_applied != Localization::LangPackCache::Language()) Apply();
}

void LocalizedTexts::LateUpdate() {
    if (_applied != Localization::LangPackCache::Language()) Apply();
}

}  // namespace GameFeature::Settings
