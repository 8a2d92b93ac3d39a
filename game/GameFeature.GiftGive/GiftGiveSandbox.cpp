#include "GameFeature.GiftGive/GiftGiveSandbox.h"

#include <charconv>
#include <string>
#include <system_error>

#include "Core/Exceptions.h"
#include "GameData/GiftTable.h"
#include "GameData/Tables.h"
#include "GameModels/ShardRepo.h"
#include "GameModels/UserData.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/UI/Text.h"

namespace {

// The whole text as a number; false for anything else.
bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and stops at the first character that is no
    // digit, so "12" gives 12, while "12a" stops early and fails the end check. An empty text
    // fails with an error.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && at == end;
}

}  // namespace

bool MockGiftGiveActivityServant::GetNearestCat(Engine::Vector2, GameBase::CatType& cat, Engine::Vector2& catHudPosition) {
    cat = _cat;
    catHudPosition = _catHudPosition;
    return true;
}

void MockGiftGiveActivityInstaller::InstallBindings(Engine::DiContainer& container) {
    std::shared_ptr<const GameData::GiftTable> table = _giftTable;
    // The assets are registered before the load, since the address has to be known by then.
    // WaitForCompletion blocks here because the bindings must be ready when this method returns.
    if (!table) {
        GameData::Tables::RegisterAssets();
        table = Engine::Addressables::LoadAssetAsync<GameData::GiftTable>(GameData::Tables::GiftTableAddress).WaitForCompletion();
    }
    if (!table) throw Core::InvalidOperationException("The gift table could not be loaded.");
    // The row is copied into an instance of its own, so the binding does not point into the table.
    container.BindInstance(std::make_shared<GameData::GiftInfo>((*table)[_giftKey]));
    // The cast makes the bound type the interface, which is what the users of the servant ask for.
    container.BindInstance(std::static_pointer_cast<IGiftGiveActivityServant>(
        std::make_shared<MockGiftGiveActivityServant>(_catPosition, _cat, _catHudPosition)));
}

MockPouchRewardPopupServant::MockPouchRewardPopupServant(Engine::Text* goldText, Engine::Text* pencilText,
                                                         Engine::Vector2 viewportPosition)
    : _goldText(goldText), _pencilText(pencilText), _viewportPosition(viewportPosition) {}

void MockPouchRewardPopupServant::IncreaseDisplayingMoney(GameBase::CurrencyType currencyType) {
    switch (currencyType) {
        case GameBase::CurrencyType::Gold: {
            if (!_goldText) return;
            int gold = 0;
            if (!ParseInt(_goldText->text(), gold)) {
                Logger.Warning("The gold text is not a number: " + _goldText->text());
                return;
            }
            _goldText->SetText(std::to_string(gold + 1));
            return;
        }
        case GameBase::CurrencyType::Pencil: {
            if (!_pencilText) return;
            const std::string& text = _pencilText->text();
            // "3/10" splits at index 1 into 3 and 10 and is written back as "4/10". Both halves
            // must be whole numbers, so "3 / 10" is refused because of its spaces and the text
            // stays as it was.
            const std::size_t slash = text.find('/');
            int shown = 0, most = 0;
            if (slash == std::string::npos || !ParseInt(std::string_view(text).substr(0, slash), shown) ||
                !ParseInt(std::string_view(text).substr(slash + 1), most)) {
                Logger.Warning("The pencil text is not a/b: " + text);
                return;
            }
            _pencilText->SetText(std::to_string(shown + 1) + "/" + std::to_string(most));
            return;
        }
        case GameBase::CurrencyType::GachaToken: return;
    }
    // Reached by a value outside the three cases, since each case returns by itself.
    throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
}

void MockPouchRewardPopupInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInstance(std::make_shared<GameBase::CatType>(_catType));
    // A bare int says nothing about its meaning, so the count is bound under an id and has to be
    // asked for with it.
    container.BindInstance(std::make_shared<int>(_pouchCount)).WithId(PouchCountId);
    auto record = container.TryResolve<GameModels::UserData>();
    container.BindInstance(std::make_shared<PouchRewardSampler>(record ? record->CatRepo : nullptr,
                                                                container.TryResolve<GameModels::ShardRepo>()));
    container.BindInstance(std::static_pointer_cast<IPouchRewardPopupServant>(
        std::make_shared<MockPouchRewardPopupServant>(_goldText, _pencilText, _viewportPosition)));
}
