#pragma once
// The cats' vector animations: one clip per cat at "CatAnimation_" + the cat's resource
// key (drawn from the shared cat rig by tools/catrig at build time into the generated
// addressable folder, "Cats/<address>.vanim"), and the pose table at "CatPoseConfig".
#include <memory>
#include <string>

#include "GameBase/CatType.h"

namespace Engine {
class Transform;
class VectorAnimationAsset;
}  // namespace Engine

namespace WorldObjects {

class CatPoseAnimationController;

class CatClips {
public:
    // Registers the vector-animation decoder, the fifteen clip addresses and the pose
    // table's address in the current runtime (again in every runtime).
    static void RegisterAddresses();
    // The cat's clip, loaded now; null (logged) when it is missing or malformed.
    static std::shared_ptr<Engine::VectorAnimationAsset> Load(GameBase::CatType cat);
    // Registers "Cat_" + resource key for every cat: a template of one object with the
    // cat's clip (loaded when the template is built), its controller and the pose
    // controller, as CreateCat makes it. The tower's actor parts are added by the tower.
    static void RegisterTemplates();
    // A cat object under parent: the clip, its controller and the pose controller on one
    // object (the pose lifts that object above the parent). It is not posing yet.
    static CatPoseAnimationController* CreateCat(const std::string& name, Engine::Transform* parent,
                                                 std::shared_ptr<Engine::VectorAnimationAsset> clip);
};

}  // namespace WorldObjects
