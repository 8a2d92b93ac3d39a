#pragma once
// Shared pieces of the record tests: a small achievement table installed as the
// static tables, a record with every part filled, and a part-by-part comparison.
#include <memory>
#include <vector>

#include "GameModels/UserData.h"

namespace SaveTestSupport {

// Installs tables whose achievement rows 0 to 7 have three stages except 1, 3 and 7,
// which have five; lives for the test.
class InstalledTables {
public:
    InstalledTables();
    ~InstalledTables();
};

// A record holding something in every part: 15 cats owning every interior, every
// Normal and Hard level cleared, achievements, badges, interior unlocks, reserved
// records, statistics, flags.
std::shared_ptr<GameModels::UserData> FullRecord();

// Every part and every stored field of the two records are equal (StartUpTime and
// PlayTimeOnStartup, which depend on the moment, are left to the caller).
void ExpectSameParts(const GameModels::UserData& a, const GameModels::UserData& b);

// 8-aligned storage holding a copy of the bytes, as a file read into memory is.
class AlignedCopy {
public:
    explicit AlignedCopy(const std::vector<std::uint8_t>& bytes);
    std::span<const std::uint8_t> Span() const { return _span; }

private:
    std::vector<std::uint64_t> _words;
    std::span<const std::uint8_t> _span;
};

}  // namespace SaveTestSupport
