#pragma once
// Something that releases what it holds (a subscription, a registration) when
// disposed. Disposing twice does nothing the second time.
#include <memory>

namespace Engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

}  // namespace Engine
