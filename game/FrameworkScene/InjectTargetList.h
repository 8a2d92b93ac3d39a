#pragma once
// Names the components of a template that the dependency-injection container injects
// when the template is instantiated through it (a template without the list receives
// no injection).
#include <vector>

#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Framework {

class InjectTargetList : public Engine::Component {
public:
    std::vector<Engine::IInjectable*> Targets;
};

}  // namespace Framework
