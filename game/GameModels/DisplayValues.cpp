/*
 * Keeps shown copies of the gold and pencil balances, which step calls move on their own and sync
 * calls bring back to the wallet and pencil state. Each mutator writes the field first and then
 * publishes the new value with its signed change, so a subscriber that reads the field sees the
 * number it was told. The real balances are only read here, so a difference left by the step calls
 * lasts until the next sync.
 */
#include "GameModels/DisplayValues.h"

#include "Core/Exceptions.h"

namespace GameModels {

namespace {
template <class T>
std::shared_ptr<const T> Required(std::shared_ptr<const T> part, const char* name) {
    if (!part) throw Core::ArgumentException("Value cannot be null.", name);
    return part;
}
}  // namespace

DisplayValues::DisplayValues(std::shared_ptr<const Wallet> wallet, std::shared_ptr<const PencilState> pencilState)
    : _wallet(Required(std::move(wallet), "wallet")), _pencilState(Required(std::move(pencilState), "pencilState")) {
    Gold = _wallet->Gold();
    Pencil = _pencilState->Pencil();
}

void DisplayValues::IncreaseGold() {
    Gold = Gold + GameBase::Gold::One;
    OnGoldChanged.OnNext({Gold, GameBase::Gold::One, false});
}

void DisplayValues::DecreaseGold(GameBase::Gold amount) {
    Gold = Gold - amount;
    OnGoldChanged.OnNext({Gold, GameBase::Gold::Zero - amount, false});
}

void DisplayValues::SyncGold(bool animate) {
    // Taken before Gold is overwritten, since afterwards the difference would be zero. With 100
    // shown, a wallet at 120 gives 20 and one at 90 gives -10.
    const GameBase::Gold delta = _wallet->Gold() - Gold;
    if (delta == GameBase::Gold::Zero) return;
    Gold = _wallet->Gold();
    OnGoldChanged.OnNext({Gold, delta, animate});
}

void DisplayValues::SetPencil(GameBase::Pencil value) {
    const GameBase::Pencil delta = value - Pencil;
    Pencil = value;
    OnPencilChanged.OnNext({Pencil, delta});
}

void DisplayValues::IncreasePencil(GameBase::Pencil amount) {
    Pencil = Pencil + amount;
    OnPencilChanged.OnNext({Pencil, amount});
}

void DisplayValues::DecreasePencil(GameBase::Pencil amount) {
    Pencil = Pencil - amount;
    OnPencilChanged.OnNext({Pencil, -amount});
}

void DisplayValues::SyncPencil() {
    const GameBase::Pencil delta = _pencilState->Pencil() - Pencil;
    if (delta == GameBase::Pencil::Zero) return;
    Pencil = _pencilState->Pencil();
    OnPencilChanged.OnNext({Pencil, delta});
}

}  // namespace GameModels
