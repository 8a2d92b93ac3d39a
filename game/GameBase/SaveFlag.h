#pragma once
// Tells the save system that the player record changed. One instance for the whole run.
#include <cstdint>

namespace GameBase {

class SaveFlag {
public:
    // The generation of the save system: each new save system increments it and keeps
    // the new value, and acts only while its value still equals Token, so one left over
    // from an earlier scene stops on its own.
    std::int32_t Token = 0;
    // The record has changes not yet written (set by ending a transaction and by the few
    // screens that change the record directly; cleared by the save system).
    bool IsDirty = false;
    // The local record and the cloud copy conflict; the save system resolves instead of
    // saving while this is set.
    bool IsConflicted = false;
};

}  // namespace GameBase
