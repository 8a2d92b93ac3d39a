#pragma once
// Developer cheats: they change the player record directly (no transaction) and mark
// the save dirty, so the advanced record is written like any other change. Nothing in
// the game calls them; the game program applies them only when started with the
// developer flag --cheat (see the README).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameBase/Relationship.h"

#include "engine/DI/Installer.h"
#include "engine/Scene/Component.h"

namespace Framework {
class SystemContainer;
}
namespace GameBase {
class SaveFlag;
}
namespace GameModels {
class CatRepo;
class UserData;
}

namespace GameFeature::CheatPopup {

class CheatException : public std::runtime_error {
public:
    explicit CheatException(const std::string& message) : std::runtime_error(message) {}
};

class CheatUtils {
public:
    // Every cat of the unlock order that the record lacks moves in (move-in time 0) as
    // the next top floor, in that order. True when a cat was added.
    static bool AddAllCats(GameModels::CatRepo& cats);
    // Every owned cat, in floor order, gets every interior of its table it lacks. True
    // when an interior was added.
    static bool AddAllInteriorForExistingCats(GameModels::CatRepo& cats);
    // Every owned cat below the level is raised to it; higher ones stay. True when a
    // bond changed.
    static bool SetAllCatRelationshipAtLeast(GameModels::CatRepo& cats, GameBase::Relationship relationship);

    // The cheats named on the command line, applied in order to the record: "cats",
    // "interiors", "bond:N" (N from 0 to 5). The save is marked dirty when something
    // changed. An unknown name throws CheatException and applies nothing.
    static void Apply(const std::vector<std::string>& names, GameModels::UserData& user, GameBase::SaveFlag& saveFlag);
    // Throws CheatException for a name Apply does not know.
    static void Validate(const std::vector<std::string>& names);
};

// The cheats' installer: its binding step binds nothing.
class CheatPopupInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer&) override {}
};

// A scene component holding the system container, with no behaviour of its own.
class CheatButton final : public Engine::Component {
public:
    std::shared_ptr<Framework::SystemContainer> _systemContainer;
};

// The cheats the game program was asked for, applied to the record when the tower scene
// is installed; empty in a normal run. One set per engine runtime.
struct CheatRequests {
    std::vector<std::string> Names;
    // Cheats for a later frame (--cheat LIST@FRAME): the game program applies them to the
    // running tower's record at that frame, or on the first frame after it on which a
    // tower runs.
    struct Later {
        long Frame = 0;
        std::vector<std::string> Names;
    };
    std::vector<Later> Scheduled;
    // The running tower's record and save flag, kept by the tower's installer when any
    // cheat was asked for.
    std::weak_ptr<GameModels::UserData> Record;
    std::weak_ptr<GameBase::SaveFlag> Flag;
    bool Any() const { return !Names.empty() || !Scheduled.empty(); }
    static CheatRequests& Current();
};

}  // namespace GameFeature::CheatPopup
