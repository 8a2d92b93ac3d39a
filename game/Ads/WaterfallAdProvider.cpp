/*
 * Presents an ordered list of sources as one source. A load walks the list through LoadSingle,
 * which makes each candidate the current source before awaiting it, and State, IsLoadedAdValid and
 * play all answer from that current source. Sources that keep failing wait in a buffer for a
 * second pass. A play or a wholly failed load clears the current source, which makes the waterfall
 * Empty and ready to load again.
 */
#include "Ads/WaterfallAdProvider.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Ads/AdsUtils.h"
#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"

namespace Ads {

namespace {
const Core::DebugLogger Logger("WaterfallAdProvider");

// The class name of a source (without its namespace) for the text form.
std::string ClassName(const IAdProvider* provider) {
    if (!provider) return "null";
    int status = 0;
    // The demangled name is allocated with malloc, hence the std::free deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*provider).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? std::string(name.get()) : std::string(typeid(*provider).name());
    // For "Ads::WaterfallAdProvider" the last "::" is at 3, so the text from 5 on,
    // "WaterfallAdProvider", is kept.
    if (const auto colon = text.rfind("::"); colon != std::string::npos) text = text.substr(colon + 2);
    return text;
}
}  // namespace

void WaterfallAdProvider::RegisterAtFront(std::shared_ptr<IAdProvider> provider) {
    // Null sources are dropped here, so the load loops can dereference entries unchecked.
    if (provider) _providers.insert(_providers.begin(), std::move(provider));
}

void WaterfallAdProvider::RegisterAtBack(std::shared_ptr<IAdProvider> provider) {
    if (provider) _providers.push_back(std::move(provider));
}

AdProviderState WaterfallAdProvider::State() const {
    return _targetProvider ? _targetProvider->State() : AdProviderState::Empty;
}

bool WaterfallAdProvider::IsLoadedAdValid() const {
    // ToString reads only the state and never calls IsLoadedAdValid, so building this message
    // can't recurse.
    if (!_targetProvider) throw Core::InvalidOperationException("현재 광고가 없습니다: " + ToString());
    return _targetProvider->IsLoadedAdValid();
}

std::string WaterfallAdProvider::ToString() const {
    std::string text = "Waterfall:" + std::to_string(_providers.size()) + ":";
    text += Ads::ToString(State());
    text += "->" + ClassName(_targetProvider.get());
    return text;
}

Engine::Task<bool> WaterfallAdProvider::LoadSingle(std::shared_ptr<IAdProvider> provider) {
    // Set before the await so that State follows the running load and a second LoadAsync is
    // refused meanwhile.
    _targetProvider = provider;
    bool success = false;
    try {
        auto load = provider->LoadAsync();
        success = co_await load;
        // A load that reports success but leaves no showable advert counts as failed, and the walk
        // moves on.
        success = success && provider->IsLoadedAdValid();
    } catch (...) {
        // An exception becomes a plain failure, so one broken source doesn't stop the ones after
        // it.
        Logger.Exception(std::current_exception());
        success = false;
    }
    if (success) _consecutiveLoadFailCount = 0;
    co_return success;
}

Engine::Task<bool> WaterfallAdProvider::LoadAsync() {
    if (_targetProvider) {
        switch (_targetProvider->State()) {
            case AdProviderState::Empty: throw Core::InvalidOperationException("광고가 비어있어서는 안 됩니다: " + ToString());
            case AdProviderState::Loading: throw Core::InvalidOperationException("현재 광고를 로드 중입니다: " + ToString());
            case AdProviderState::LoadedAnyway:
                if (_targetProvider->IsLoadedAdValid()) {
                    throw Core::InvalidOperationException("로드된 광고가 유효한 상태입니다: " + ToString());
                }
                // The loaded advert can no longer be shown, so a fresh load may replace it.
                break;
        }
    }
    if (_providers.empty()) {
        ++_consecutiveLoadFailCount;
        co_return false;
    }
    // The list may change while a load awaits (a registration): walk a copy.
    const auto providers = _providers;
    for (const auto& provider : providers) {
        // With failure counts 0, 3 and 1 in list order, the first and third sources are tried
        // before the second.
        if (provider->ConsecutiveLoadFailCount() >= AdProviderDelayingThreshold) {
            _providerBuffer.push_back(provider);
            continue;
        }
        if (co_await LoadSingle(provider)) {
            _providerBuffer.clear();
            co_return true;
        }
    }
    const auto delayed = _providerBuffer;
    for (const auto& provider : delayed) {
        if (co_await LoadSingle(provider)) {
            _providerBuffer.clear();
            co_return true;
        }
    }
    _providerBuffer.clear();
    // The last failed source would otherwise stay current, and its Empty state would make the next
    // LoadAsync throw.
    _targetProvider.reset();
    ++_consecutiveLoadFailCount;
    co_return false;
}

Engine::Task<PlayAdResult> WaterfallAdProvider::Internal_PlayAsync() {
    if (AdsUtils::CannotPlay(*this)) {
        Logger.Error("광고를 재생할 수 있는 상태가 아닙니다: " + ToString());
        return Engine::Tasks::FromResult(PlayAdResult::Failed);
    }
    // Cleared before the play starts, so the waterfall reads Empty during the play and the same
    // advert can't be played twice through it.
    auto target = std::move(_targetProvider);
    _targetProvider.reset();
    return target->Internal_PlayAsync();
}

}  // namespace Ads
