#pragma once
// A scene: a named set of root objects made by a registered builder function
// (SceneManager). Scene pointers stay valid until their Engine::Runtime ends; an
// unloaded scene reports isLoaded() false and has no roots; a scene built but held for
// activation reports isLoaded() false and has its (sleeping) roots.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
namespace Detail { class SceneRuntime; }

class Scene {
    struct Key {};

public:
    Scene(Key, std::string name, int handle, bool persistent);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    // Distinct for every scene loaded in this run.
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    // The scene that keeps objects passed to DontDestroyOnLoad.
    bool IsPersistent() const { return _persistent; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Detail::SceneRuntime;
    friend class GameObject;
    friend class Transform;

    std::string _name;
    int _handle;
    bool _persistent;
    bool _loaded = false;
    bool _building = false;  // builder still running: roots count as inactive
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
