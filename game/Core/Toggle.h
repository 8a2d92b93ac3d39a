#pragma once
// A two-state switch whose changes report whether anything changed.
namespace Core {

class Toggle {
public:
    constexpr Toggle() = default;
    static constexpr Toggle CreateOn() { return Toggle(true); }
    static constexpr Toggle CreateOff() { return Toggle(false); }

    // False when already on.
    constexpr bool On() { return Update(true); }
    // False when already off.
    constexpr bool Off() { return Update(false); }
    // False when the state already equals isOn; otherwise stores it.
    constexpr bool Update(bool isOn) {
        if (_isOn == isOn) return false;
        _isOn = isOn;
        return true;
    }
    constexpr explicit operator bool() const { return _isOn; }

private:
    constexpr explicit Toggle(bool isOn) : _isOn(isOn) {}
    bool _isOn = false;
};

}  // namespace Core
