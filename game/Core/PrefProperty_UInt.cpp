/*
 * Keeps an unsigned preference in a signed integer entry, converting with ToInt on the way in and
 * ToUInt on the way out.
 */
#include "Core/PrefProperty_UInt.h"

#include "engine/Core/PlayerPrefs.h"

namespace Core {

using Engine::PlayerPrefs;

std::uint32_t PrefProperty_UInt::Value() const { return ToUInt(PlayerPrefs::GetInt(_key, ToInt(_defaultValue))); }
void PrefProperty_UInt::SetValue(std::uint32_t value) const { PlayerPrefs::SetInt(_key, ToInt(value)); }
void PrefProperty_UInt::Delete() const { PlayerPrefs::DeleteKey(_key); }

}  // namespace Core
