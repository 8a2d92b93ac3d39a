#pragma once
// The gold and pencil numbers the HUD shows. They follow the record's wallet and
// pencil state with a delay, so that earn effects can count the shown number up coin
// by coin after the real balance has changed. Not saved.
#include <memory>

#include "engine/Reactive/Subject.h"
#include "GameBase/Gold.h"
#include "GameBase/Pencil.h"
#include "GameModels/PencilState.h"
#include "GameModels/Wallet.h"

namespace GameModels {

// One change of the shown gold: the new value and new - old.
struct GoldChange {
    GameBase::Gold Value;
    GameBase::Gold Delta;
    bool Animate = false;
};

// One change of the shown pencils: the new value and new - old.
struct PencilChange {
    GameBase::Pencil Value;
    GameBase::Pencil Delta;
};

class DisplayValues {
public:
    // Starts with the wallet's gold and the pencil count. It shares ownership of both,
    // so a record swapped out (a cloud copy chosen, a save restored) stays readable
    // until this object is made again for the new record. Neither may be null.
    DisplayValues(std::shared_ptr<const Wallet> wallet, std::shared_ptr<const PencilState> pencilState);
    DisplayValues(const DisplayValues&) = delete;
    DisplayValues& operator=(const DisplayValues&) = delete;

    // Plain reads and writes; a write tells nobody.
    GameBase::Gold Gold;
    GameBase::Pencil Pencil;

    // Told after every change, in subscription order.
    Engine::Subject<GoldChange> OnGoldChanged;
    Engine::Subject<PencilChange> OnPencilChanged;

    void IncreaseGold();
    void DecreaseGold(GameBase::Gold amount);
    // Takes the wallet's gold; nothing happens when it is already shown.
    void SyncGold(bool animate);

    // Tells the subscribers also when the value does not change.
    void SetPencil(GameBase::Pencil value);
    void IncreasePencil(GameBase::Pencil amount);
    void DecreasePencil(GameBase::Pencil amount);
    // Takes the pencil count; nothing happens when it is already shown.
    void SyncPencil();

private:
    std::shared_ptr<const Wallet> _wallet;
    std::shared_ptr<const PencilState> _pencilState;
};

}  // namespace GameModels
