#pragma once
// Hands an object to the instance of a template. The template gets a container holding
// the payload; the first instance to read its payload takes it out of the container and
// ends the container, so a payload is handed over once.
#include <any>
#include <memory>

#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"

namespace Framework {

class PayloadContainer {
public:
    std::any Payload;
    bool IsDestroyed() const { return _destroyed; }
    void Destroy() {
        _destroyed = true;
        Payload.reset();
    }

private:
    bool _destroyed = false;
};

class PayloadAdapter : public Engine::Component {
public:
    std::any _payload;
    std::shared_ptr<PayloadContainer> _container;

    // Gives the template's instances a new container holding the payload.
    void SetPayloadForPrefab(std::any payload);
    // The payload: kept once taken; otherwise taken from the container (which then
    // ends). Empty when there is none.
    const std::any& Payload();

protected:
    void OnDestroy() override;
};

class PayloadAdapterUtils {
public:
    // Every instance made from the template afterwards shares one new container with
    // the payload (the template's root must carry a PayloadAdapter).
    static void SetPayloadForPrefab(Engine::Prefab& prefab, std::any payload);
};

}  // namespace Framework
