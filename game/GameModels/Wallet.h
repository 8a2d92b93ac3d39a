#pragma once
// Gold, gacha tokens and hint items of the player record. Each count is held in
// 16 unsigned bits, as the save stores it: sums stop at 65535 and differences at 0
// instead of wrapping around.
#include <cstdint>

#include "Core/DebugLogger.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/CurrencyType.h"
#include "GameBase/GachaToken.h"
#include "GameBase/Gold.h"
#include "GameBase/Money.h"

namespace GameModels {

class Wallet {
public:
    static inline const Core::DebugLogger Logger{"Wallet"};

    Wallet(std::uint16_t gold, std::uint16_t gachaToken, std::uint16_t hintItem)
        : _gold(gold), _gachaToken(gachaToken), _hintItem(hintItem) {}
    explicit Wallet(const FlatBufGen::Wallet& stored)
        : _gold(stored.Gold()), _gachaToken(stored.GachaToken()), _hintItem(stored.Hint()) {}
    // A new player's wallet: no gold, no tokens, 10 hint items.
    static Wallet CreateInitialState();

    FlatBufGen::Wallet Flat() const { return FlatBufGen::Wallet(_gold, _gachaToken, _hintItem); }

    GameBase::Gold Gold() const { return GameBase::Gold(_gold); }
    GameBase::GachaToken GachaToken() const { return GameBase::GachaToken(_gachaToken); }
    int HintItem() const { return _hintItem; }

    // Gold or gacha tokens as an integer; any other currency throws ArgumentOutOfRange
    // ("currencyType").
    int operator[](GameBase::CurrencyType currencyType) const;

    // The price's currency is held at least to its amount (a pencil price throws).
    bool Affordable(const GameBase::Money& price) const { return (*this)[price.CurrencyType] >= price.Amount; }
    bool Affordable(GameBase::Gold price) const { return _gold >= price.Raw(); }
    bool Affordable(GameBase::GachaToken price) const { return _gachaToken >= price.Raw(); }
    bool NotAffordable(GameBase::Gold price) const { return !Affordable(price); }

    void SetGold(GameBase::Gold gold);

    void PlusGold(GameBase::Gold amount);
    void PlusGachaToken(GameBase::GachaToken amount);
    void PlusHintItem(int amount);

    // More than is held logs "주어진 값이 현재 가지고 있는 양보다 큽니다." and leaves 0.
    void MinusGold(GameBase::Gold amount);
    void MinusGachaToken(GameBase::GachaToken amount);
    void MinusHintItem(int amount);

    bool operator==(const Wallet&) const = default;

private:
    std::uint16_t _gold;
    std::uint16_t _gachaToken;
    std::uint16_t _hintItem;
};

}  // namespace GameModels
