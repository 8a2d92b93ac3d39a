/*
 * Forwards the text handle's calls to the store under its key; the default is handed over with
 * each read.
 */
#include "Core/PrefProperty_String.h"

#include "engine/Core/PlayerPrefs.h"

namespace Core {

using Engine::PlayerPrefs;

std::string PrefProperty_String::Value() const { return PlayerPrefs::GetString(_key, _defaultValue); }
void PrefProperty_String::SetValue(const std::string& value) const { PlayerPrefs::SetString(_key, value); }
void PrefProperty_String::Delete() const { PlayerPrefs::DeleteKey(_key); }

}  // namespace Core
