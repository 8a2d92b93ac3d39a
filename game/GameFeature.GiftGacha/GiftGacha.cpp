/*
 * Draws a random gift weighted by grade, and shows or hides objects by whether the player can
 * afford a draw. The servant samples a gift, passes it to the transactor and returns it, then
 * announces it on the event bus once the activity is done. The affordability rule lives in one
 * static function, shared by the servant and the on/off component.
 */
#include "GameFeature.GiftGacha/GiftGacha.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/Sampler.h"
#include "GameBase/Config.h"
#include "GameData/GiftTable.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/Transactor.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Text.h"

std::optional<GameBase::GiftKey> GiftSampler::Sample(const GameData::GiftTable& table, const GameModels::CatRepo& cats) {
    // The candidates of each grade, copied: the table keeps every gift.
    std::array<std::vector<GameBase::GiftKey>, 3> candidates;
    std::array<int, 3> weights{};
    bool any = false;
    // The index g ties the grade list, the candidates and the weights together, so all three must
    // keep the same order and length.
    for (std::size_t g = 0; g < GameBase::GiftGradeHelper::All.size(); ++g) {
        for (const GameData::GiftInfo& gift : table) {
            if (gift.Grade != GameBase::GiftGradeHelper::All[g]) continue;
            if (gift.FavoriteCat.HasValue() && !cats.Has(gift.FavoriteCat.Value())) continue;
            candidates[g].push_back(gift.Key());
        }
        // An empty grade gets no weight, and its share passes to the others. With no S gift the
        // weights are 0, 14 and 8, so A is drawn 14 times in 22.
        weights[g] = candidates[g].empty() ? 0 : GradeWeights[g];
        any = any || !candidates[g].empty();
    }
    // Must come before the draw, which would otherwise have only zero weights and an empty list to
    // pick from.
    if (!any) return std::nullopt;
    const auto& kept = candidates[static_cast<std::size_t>(Core::Sampler::FromWeights(weights))];
    // The upper bound has to be exclusive: three kept gifts give an index from 0 to 2.
    return kept[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(kept.size())))];
}

GiftGachaServant::GiftGachaServant(std::shared_ptr<const GameData::GiftTable> giftTable,
                                   std::shared_ptr<GameModels::UserData> userData,
                                   std::shared_ptr<GameServices::Transactor> transactor,
                                   std::shared_ptr<GameServices::GameEventBus> bus)
    : _giftTable(std::move(giftTable)), _userData(std::move(userData)), _transactor(std::move(transactor)), _bus(std::move(bus)) {}

bool GiftGachaServant::IsGachaAffordable() { return GiftGachaAvailableOnOff::IsAffordable(*_userData); }

// Does not test the price itself, so the caller should ask IsGachaAffordable first.
GameBase::GiftKey GiftGachaServant::BuyGacha() {
    const std::optional<GameBase::GiftKey> gift = GiftSampler::Sample(*_giftTable, *_userData->CatRepo);
    if (!gift) throw std::runtime_error("No gift can be drawn.");
    // The gift gacha's transaction records nothing in this build: its begin opens none,
    // so there is nothing to end either.
    if (!_transactor->BeginGiftGacha(*gift)) throw std::runtime_error("Transaction failed.");
    return *gift;
}

// Either the activity or the bus may be null, and the other step still happens.
void GiftGachaServant::AfterGachaDone(Engine::GameObject* activity, GameBase::GiftKey giftKey) {
    if (activity) Engine::Destroy(activity);
    if (_bus) GameServices::GameEventBus::Raise(_bus->OnGiftGachaDone, giftKey);
}

void GachaTokenWidget::Start() {
    if (_text && _userData) _text->SetText(std::to_string(_userData->Wallet->GachaToken().Raw()));
}

// Holding exactly the price is enough.
bool GiftGachaAvailableOnOff::IsAffordable(const GameModels::UserData& userData) {
    return userData.Wallet->GachaToken() >= GameBase::Config::GiftGacha_Price;
}

void GiftGachaAvailableOnOff::OnEnable() { Refresh(); }
void GiftGachaAvailableOnOff::Update() { Refresh(); }

void GiftGachaAvailableOnOff::Refresh() {
    if (!_userData) return;
    Engine::GameObject* target = _target ? _target.get() : gameObject();
    // Inverting flips the result: affordable with _invert set gives true != true, so the target is
    // hidden.
    const bool shown = IsAffordable(*_userData) != _invert;
    // This runs every frame, so SetActive is called only when the state changes.
    if (target->activeSelf() != shown) target->SetActive(shown);
}
