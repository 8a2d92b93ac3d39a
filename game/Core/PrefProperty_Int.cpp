/*
 * Forwards the integer handle's calls to the store under its key, without caching, so a write
 * shows in the next read.
 */
#include "Core/PrefProperty_Int.h"

#include "engine/Core/PlayerPrefs.h"

namespace Core {

using Engine::PlayerPrefs;

std::int32_t PrefProperty_Int::Value() const { return PlayerPrefs::GetInt(_key, _defaultValue); }
void PrefProperty_Int::SetValue(std::int32_t value) const { PlayerPrefs::SetInt(_key, value); }
void PrefProperty_Int::Delete() const { PlayerPrefs::DeleteKey(_key); }

}  // namespace Core
