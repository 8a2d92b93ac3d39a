#pragma once
// The platform's games-service sign-in, and the desktop stand-in: a local player
// whose signed-in state is kept in "account.json" in the local cloud folder and can be
// switched on and off (a new folder starts signed in, as a phone with its games
// account does). Answers arrive on a later frame. Main thread only.
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

class IGamesSignIn {
public:
    virtual ~IGamesSignIn() = default;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player's id; empty while signed out.
    virtual std::string PlayerId() const = 0;
    // Asks to sign in; `interactive` lets the platform show its sign-in screen (a
    // silent attempt only succeeds for a player already signed in). The callback runs
    // on a later frame with whether the player is signed in.
    virtual void Authenticate(bool interactive, std::function<void(bool success)> callback) = 0;
};

class LocalGamesSignIn final : public IGamesSignIn {
public:
    explicit LocalGamesSignIn(std::filesystem::path folder);

    bool IsSignedIn() const override { return _signedIn; }
    std::string PlayerId() const override { return _signedIn ? _playerId : std::string(); }
    void Authenticate(bool interactive, std::function<void(bool success)> callback) override;

    // Switches the state and keeps it for the next run.
    void SetSignedIn(bool signedIn);
    // An interactive attempt that the player cancels (tests of a refused sign-in).
    void SetRefuseInteractive(bool refuse) { _refuseInteractive = refuse; }

private:
    void Store() const;
    std::filesystem::path _file;
    bool _signedIn = true;
    bool _refuseInteractive = false;
    std::string _playerId;
};

}  // namespace Engine
