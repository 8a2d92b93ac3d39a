#pragma once
// An installer fills a container with bindings. Installers run in the order their
// context lists them; what one binds is visible to the installers after it.
namespace Engine {

class DiContainer;

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace Engine
