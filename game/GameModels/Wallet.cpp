/*
 * Does the wallet's arithmetic in 64 bits before narrowing to the stored width. The Minus methods
 * report a shortage only to the log, so a caller that must refuse a purchase asks Affordable
 * first.
 */
#include "GameModels/Wallet.h"

#include "Core/Exceptions.h"
#include "GameBase/ConfigConstants.h"
#include "GameModels/Saturate.h"

namespace GameModels {

namespace {
constexpr const char* NotEnoughMessage = "주어진 값이 현재 가지고 있는 양보다 큽니다.";

// Taking 30 from 100 leaves 70; taking 30 from 20 logs the message and leaves 0. A negative amount
// passes the test and raises the count.
void Minus(std::uint16_t& field, std::int32_t amount) {
    if (field >= amount) {
        field = SaturateU16(static_cast<std::int64_t>(field) - amount);
    } else {
        Wallet::Logger.Error(NotEnoughMessage);
        field = 0;
    }
}
}  // namespace

Wallet Wallet::CreateInitialState() {
    return Wallet(GameBase::ConfigConstants::Newbie_Gold, 0,
                  static_cast<std::uint16_t>(GameBase::ConfigConstants::Newbie_HintItem));
}

// Hint items have no case here and are read through HintItem.
int Wallet::operator[](GameBase::CurrencyType currencyType) const {
    switch (currencyType) {
        case GameBase::CurrencyType::Gold: return _gold;
        case GameBase::CurrencyType::GachaToken: return _gachaToken;
        default: throw Core::ArgumentOutOfRangeException("currencyType", static_cast<std::int32_t>(currencyType));
    }
}

void Wallet::SetGold(GameBase::Gold gold) { _gold = SaturateU16(gold.Raw()); }

// Widening first keeps a large amount from overflowing: 65530 plus 10 stops at 65535.
void Wallet::PlusGold(GameBase::Gold amount) { _gold = SaturateU16(static_cast<std::int64_t>(_gold) + amount.Raw()); }
void Wallet::PlusGachaToken(GameBase::GachaToken amount) {
    _gachaToken = SaturateU16(static_cast<std::int64_t>(_gachaToken) + amount.Raw());
}
void Wallet::PlusHintItem(int amount) { _hintItem = SaturateU16(static_cast<std::int64_t>(_hintItem) + amount); }

void Wallet::MinusGold(GameBase::Gold amount) { Minus(_gold, amount.Raw()); }
void Wallet::MinusGachaToken(GameBase::GachaToken amount) { Minus(_gachaToken, amount.Raw()); }
void Wallet::MinusHintItem(int amount) { Minus(_hintItem, amount); }

}  // namespace GameModels
