#pragma once
// The cells a tutorial lets the player change. While enabled, only listed cells take
// strokes; while disabled (the default), every cell does.
#include <algorithm>
#include <vector>

#include "GameBase/Nonogram/Coord.h"

namespace GameFeature::NonogramGame {

class FillWhitelist {
public:
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }
    // Appends the cell; returns the whitelist so that calls chain.
    FillWhitelist& Add(GameBase::Nonogram::Coord coord) {
        _whitelist.push_back(coord);
        return *this;
    }
    // Empties the list; the switch stays.
    void Clear() { _whitelist.clear(); }
    bool Check(GameBase::Nonogram::Coord coord) const {
        return !_isEnabled || std::find(_whitelist.begin(), _whitelist.end(), coord) != _whitelist.end();
    }
    const std::vector<GameBase::Nonogram::Coord>& Cells() const { return _whitelist; }

private:
    std::vector<GameBase::Nonogram::Coord> _whitelist;
    bool _isEnabled = false;
};

}  // namespace GameFeature::NonogramGame
