#pragma once
// A source made of an ordered list of sources: a load tries them one after another
// and the first that loads becomes the current source, whose advert a play shows. A
// source with AdProviderDelayingThreshold or more failed loads in a row is tried
// after the others. After each play the waterfall has no current source.
#include <memory>
#include <vector>

#include "Ads/IAdProvider.h"

namespace Ads {

class WaterfallAdProvider final : public IAdProvider {
public:
    static constexpr int AdProviderDelayingThreshold = 3;

    explicit WaterfallAdProvider(Ads::AdType adType) : _adType(adType) {}

    void RegisterAtFront(std::shared_ptr<IAdProvider> provider);
    void RegisterAtBack(std::shared_ptr<IAdProvider> provider);
    int ProviderCount() const { return static_cast<int>(_providers.size()); }
    // The current source (tests and logs); null when there is none.
    const std::shared_ptr<IAdProvider>& TargetProvider() const { return _targetProvider; }

    Ads::AdType AdType() const override { return _adType; }
    AdProviderState State() const override;
    // Needs a current source (callers ask only in LoadedAnyway).
    bool IsLoadedAdValid() const override;
    int ConsecutiveLoadFailCount() const override { return _consecutiveLoadFailCount; }
    Engine::Task<bool> LoadAsync() override;
    Engine::Task<PlayAdResult> Internal_PlayAsync() override;
    std::string ToString() const override;

private:
    Engine::Task<bool> LoadSingle(std::shared_ptr<IAdProvider> provider);

    Ads::AdType _adType;
    std::vector<std::shared_ptr<IAdProvider>> _providers;
    std::vector<std::shared_ptr<IAdProvider>> _providerBuffer;
    std::shared_ptr<IAdProvider> _targetProvider;
    int _consecutiveLoadFailCount = 0;
};

}  // namespace Ads
