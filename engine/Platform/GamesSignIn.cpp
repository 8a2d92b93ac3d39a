/*
 * Holds one local player's sign-in state and id in memory, read from the folder's file by the
 * constructor and written back when the state is switched. Authenticate settles the outcome during
 * the call and only the callback waits a frame, so IsSignedIn may change before the callback runs.
 */
#include "engine/Platform/GamesSignIn.h"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Tasks/FrameWaits.h"

namespace Engine {

namespace {

// Takes its arguments by value: the coroutine frame owns the callback across the wait, and the
// answer is the state at the time of the call.
Task<void> AnswerNextFrame(std::function<void(bool)> callback, bool success) {
    co_await NextFrame();
    if (callback) callback(success);
}

std::string NewPlayerId() {
    std::random_device device;
    // "local-" plus two numbers of 8 hex digits is 22 characters, which fits with the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "local-%08x%08x", device(), device());
    return text;
}

}  // namespace

LocalGamesSignIn::LocalGamesSignIn(std::filesystem::path folder) : _file(std::move(folder) / "account.json") {
    if (auto text = Files::ReadAllText(_file)) {
        // With exceptions off, broken text gives a discarded value, which fails is_object below.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            if (auto it = json.find("signedIn"); it != json.end() && it->is_boolean()) _signedIn = it->get<bool>();
            if (auto it = json.find("playerId"); it != json.end() && it->is_string()) _playerId = it->get<std::string>();
        } else {
            Log::Warning("account.json of the local cloud is not a JSON object; signed in with a new player id");
        }
    }
    if (_playerId.empty() || _playerId.size() > 64) _playerId = NewPlayerId();
}

void LocalGamesSignIn::Authenticate(bool interactive, std::function<void(bool)> callback) {
    if (!_signedIn && interactive && !_refuseInteractive) SetSignedIn(true);
    AnswerNextFrame(std::move(callback), _signedIn).Forget();
}

void LocalGamesSignIn::SetSignedIn(bool signedIn) {
    _signedIn = signedIn;
    Store();
}

void LocalGamesSignIn::Store() const {
    const nlohmann::json json = {{"signedIn", _signedIn}, {"playerId", _playerId}};
    if (!Files::WriteAtomic(_file, json.dump(2))) Log::Warning("the local cloud's account.json could not be written");
}

}  // namespace Engine
