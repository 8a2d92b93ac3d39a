// The five preference handles, all reading and writing the engine's store directly.
#include "Core/PrefProperty_Bool.h"
#include "Core/PrefProperty_Float.h"
#include "Core/PrefProperty_Int.h"
#include "Core/PrefProperty_String.h"
#include "Core/PrefProperty_UInt.h"
#include "engine/Core/PlayerPrefs.h"

namespace Core {

using Engine::PlayerPrefs;

// The default goes along with the read, so it applies only while the key is absent.
std::int32_t PrefProperty_Int::Value() const { return PlayerPrefs::GetInt(_key, _defaultValue); }
void PrefProperty_Int::SetValue(std::int32_t value) const { PlayerPrefs::SetInt(_key, value); }
void PrefProperty_Int::Delete() const { PlayerPrefs::DeleteKey(_key); }

// The store keeps signed integers, so the default goes in through ToInt and the result comes back
// through ToUInt. The two must stay inverses, or an absent key would not return the default
// unchanged.
std::uint32_t PrefProperty_UInt::Value() const { return ToUInt(PlayerPrefs::GetInt(_key, ToInt(_defaultValue))); }
void PrefProperty_UInt::SetValue(std::uint32_t value) const { PlayerPrefs::SetInt(_key, ToInt(value)); }
void PrefProperty_UInt::Delete() const { PlayerPrefs::DeleteKey(_key); }

// The default is turned into 1 or 0 so that it passes the same comparison as a stored number; a
// stored 2 reads as false.
bool PrefProperty_Bool::Value() const { return PlayerPrefs::GetInt(_key, _defaultValue ? 1 : 0) == 1; }
void PrefProperty_Bool::SetValue(bool value) const { PlayerPrefs::SetInt(_key, value ? 1 : 0); }
// Reads and then writes in two separate store calls. A stored 2 reads as false, so toggling it
// stores 1.
bool PrefProperty_Bool::Toggle() const {
    const bool next = !Value();
    SetValue(next);
    return next;
}
void PrefProperty_Bool::Delete() const { PlayerPrefs::DeleteKey(_key); }

float PrefProperty_Float::Value() const { return PlayerPrefs::GetFloat(_key, _defaultValue); }
void PrefProperty_Float::SetValue(float value) const { PlayerPrefs::SetFloat(_key, value); }
void PrefProperty_Float::Delete() const { PlayerPrefs::DeleteKey(_key); }

// Returns its own copy of the text, so a later SetValue does not change a string already read.
std::string PrefProperty_String::Value() const { return PlayerPrefs::GetString(_key, _defaultValue); }
void PrefProperty_String::SetValue(const std::string& value) const { PlayerPrefs::SetString(_key, value); }
void PrefProperty_String::Delete() const { PlayerPrefs::DeleteKey(_key); }

}  // namespace Core
