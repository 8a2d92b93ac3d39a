#pragma once
// Where snapshots of unfinished levels live and how they are read and written. One
// file per started, unfinished level in the temporary cache folder, named "N" (Normal)
// or "H" (Hard), the level index in four digits and ".snap": Hard level 37 is
// H0037.snap. Main thread only.
#include <cstdint>
#include <span>
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameModels/GameSnapshot.h"

namespace GameModels {

class GameSnapshotPath {
public:
    // The file path of the level's snapshot. The folder part is laid into a buffer
    // once; each call rewrites only the letter and the four digits.
    static std::string Get(GameBase::Nonogram::NonogramLevelKey key);
    // The folder part, with its final "/".
    static const std::string& GetRoot();

private:
    static void EnsureBuffer();
};

class GameSnapshotIO {
public:
    static inline const Core::DebugLogger Logger{"GameSnapshotIO"};

    static bool Exists(GameBase::Nonogram::NonogramLevelKey key) { return Exists(GameSnapshotPath::Get(key)); }
    static bool Exists(const std::string& path);

    // A missing file gives false silently. A file that cannot be read or has a length
    // outside the table is reported (as a logged exception, which the crash reporter
    // takes as a non-fatal report), deleted, and gives false. The output is then an
    // empty snapshot.
    static bool TryLoad(const std::string& path, GameSnapshot& snapshot);
    static bool TryLoad(GameBase::Nonogram::NonogramLevelKey key, GameSnapshot& snapshot) {
        return TryLoad(GameSnapshotPath::Get(key), snapshot);
    }

    // Writes a temporary file beside the target and renames it over the old one, so a
    // failure leaves the previous snapshot as it was. A failed write is logged and
    // gives false.
    static bool Save(const std::string& path, std::span<const std::uint8_t> bytes);
    static bool Save(GameBase::Nonogram::NonogramLevelKey key, std::span<const std::uint8_t> bytes) {
        return Save(GameSnapshotPath::Get(key), bytes);
    }
    static bool Save(GameBase::Nonogram::NonogramLevelKey key, const GameSnapshot& snapshot) {
        return Save(GameSnapshotPath::Get(key), snapshot.Bytes);
    }

    // Deletes the level's file when there is one.
    static void Delete(GameBase::Nonogram::NonogramLevelKey key);
    // Deletes every file directly in the snapshot folder whose name ends with ".snap",
    // and the temporary files of interrupted saves.
    static void DeleteAll();
};

}  // namespace GameModels
