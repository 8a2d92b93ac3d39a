#pragma once
// The advertising mediation service for rewarded adverts, and the desktop stand-in.
//
// The service is initialised once with the advert unit identifiers, a metadata text
// and the user's consent, and raises Initialized. Per rewarded unit it loads an
// advert, answers whether one is ready and shows it; its events are loaded, load
// failed, reward received, display failed, hidden and revenue paid, each with the
// unit identifier. Events of a real service may arrive on any thread; the stand-in
// raises them on the main loop.
//
// The stand-in (SimulatedAdMediationService) serves a simulated advert: a load fills
// after a short wait, a show plays for AdSeconds of unscaled time and pays the reward
// at the end (reward received, revenue paid, hidden), unless the viewer closes it
// first (hidden only). What is shown while it plays is the presenter's business (the
// game draws a full-screen advert with a countdown and a close button); without a
// presenter it plays unseen. The outcome tests want is set with SetOutcome:
//   Completed  the advert plays to its end and pays (the default)
//   Failed     display failed at the show
//   Cancelled  the viewer closes it after one second
//   NotReady   loads fail, so no advert is ever ready
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    double Revenue = 0;
};

struct AdMediationEvents {
    std::function<void()> Initialized;
    std::function<void(const std::string& unit)> RewardedLoaded;
    std::function<void(const std::string& unit)> RewardedLoadFailed;
    std::function<void(const std::string& unit)> RewardReceived;
    std::function<void(const std::string& unit)> RewardedDisplayFailed;
    std::function<void(const std::string& unit)> RewardedHidden;
    std::function<void(const std::string& unit, const AdInfo& info)> RewardedRevenuePaid;
};

class IAdMediationService {
public:
    virtual ~IAdMediationService() = default;
    // Listeners are added, never replaced: every added set hears every event.
    virtual void AddListener(std::shared_ptr<AdMediationEvents> events) = 0;
    virtual void RemoveListener(const std::shared_ptr<AdMediationEvents>& events) = 0;
    virtual void Initialize(const std::string& adUnitIds, const std::string& metadata, bool hasUserConsent) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;
};

enum class SimulatedAdOutcome { Completed, Failed, Cancelled, NotReady };

// One advert being shown, as the presenter sees it.
class SimulatedAdSession {
public:
    virtual ~SimulatedAdSession() = default;
    virtual double SecondsLeft() const = 0;
    virtual double Duration() const = 0;
    virtual bool IsOver() const = 0;
    // The viewer closes the advert: cancelled unless it is already over.
    virtual void Close() = 0;
};

class SimulatedAdMediationService final : public IAdMediationService {
public:
    using Presenter = std::function<void(std::shared_ptr<SimulatedAdSession> session)>;

    SimulatedAdMediationService();
    ~SimulatedAdMediationService() override;

    void AddListener(std::shared_ptr<AdMediationEvents> events) override;
    void RemoveListener(const std::shared_ptr<AdMediationEvents>& events) override;
    void Initialize(const std::string& adUnitIds, const std::string& metadata, bool hasUserConsent) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit) override;

    void SetOutcome(SimulatedAdOutcome outcome) { _outcome = outcome; }
    SimulatedAdOutcome Outcome() const { return _outcome; }
    void SetAdSeconds(double seconds) { _adSeconds = seconds; }
    double AdSeconds() const { return _adSeconds; }
    void SetLoadSeconds(double seconds) { _loadSeconds = seconds; }
    // Whether Initialize raises Initialized (a service that never answers, tests).
    void SetAnswersInitialize(bool answers) { _answersInitialize = answers; }
    // The loaded advert expires (ready no more) without being shown.
    void ExpireLoadedAds() { _ready.clear(); }
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    void SetRevenue(double revenue) { _revenue = revenue; }

    // What Initialize was given (tests).
    struct InitializeCall {
        std::string AdUnitIds, Metadata;
        bool HasUserConsent = false;
    };
    const std::vector<InitializeCall>& InitializeCalls() const { return _initializeCalls; }
    int ShowCount() const { return _showCount; }
    // The advert now showing, if any.
    std::shared_ptr<SimulatedAdSession> CurrentSession() const;

private:
    class Session;
    template <class F>
    void Raise(F&& f);

    std::vector<std::shared_ptr<AdMediationEvents>> _listeners;
    std::vector<std::string> _ready;
    std::vector<InitializeCall> _initializeCalls;
    SimulatedAdOutcome _outcome = SimulatedAdOutcome::Completed;
    double _adSeconds = 5;
    double _loadSeconds = 0.5;
    double _revenue = 0.0125;
    bool _answersInitialize = true;
    int _showCount = 0;
    Presenter _presenter;
    std::weak_ptr<Session> _session;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The service of the current runtime (the simulated one unless replaced).
class AdMediation {
public:
    static std::shared_ptr<IAdMediationService> Service();
    // The simulated service when it is the one in use, else null.
    static std::shared_ptr<SimulatedAdMediationService> Simulated();
    static void SetService(std::shared_ptr<IAdMediationService> service);
};

}  // namespace Engine
