/*
 * Plays rewarded adverts in simulation, with coroutines that wait on the frame loop and then raise
 * events to the listeners. A load puts the unit in _ready after a delay; a show takes it out,
 * opens a Session that measures the time, waits until that session is done and reports the
 * outcome. The _alive flag is shared with the coroutines, so one that resumes after the service is
 * destroyed returns without touching it. AdMediation keeps one service per runtime and makes the
 * simulated one on first request.
 */
#include "engine/Platform/AdMediationService.h"

#include <algorithm>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"

namespace Engine {

namespace {
struct AdMediationState {
    std::shared_ptr<IAdMediationService> Service;
};
AdMediationState& S() { return Runtime::Current().Get<AdMediationState>(); }

// Unscaled time keeps an advert's countdown running while the game's time is slowed or paused.
double Now() { return FrameLoop::Main().Clock().UnscaledTime; }
}  // namespace

// Nothing ticks a session: its state follows from the start time and the flags. With a duration of
// 5 started at 10, SecondsLeft is 3 at 12 and 0 from 15 on. The show's coroutine polls Done, then
// calls MarkOver and reads Rewarded.
class SimulatedAdMediationService::Session final : public SimulatedAdSession {
public:
    Session(double duration, bool closesEarly) : _start(Now()), _duration(duration), _closesEarly(closesEarly) {}
    double Duration() const override { return _duration; }
    double SecondsLeft() const override { return std::max(0.0, _duration - (Now() - _start)); }
    bool IsOver() const override { return _over; }
    void Close() override {
        if (!_over) _closed = true;
    }
    // Whether the play has reached an end (the countdown or a close).
    bool Done() const { return _closed || SecondsLeft() <= 0 || (_closesEarly && Now() - _start >= 1.0); }
    // An early-closing session never pays, even when its duration is shorter than the one second
    // after which it closes.
    bool Rewarded() const { return !_closed && !_closesEarly && SecondsLeft() <= 0; }
    void MarkOver() { _over = true; }

private:
    double _start;
    double _duration;
    bool _closesEarly;
    bool _closed = false;
    bool _over = false;
};

SimulatedAdMediationService::SimulatedAdMediationService() = default;
// Coroutines hold only a weak pointer to the flag, so afterwards they find it either expired or
// false.
SimulatedAdMediationService::~SimulatedAdMediationService() { *_alive = false; }

template <class F>
void SimulatedAdMediationService::Raise(F&& f) {
    // The copy also shares ownership, so a listener removed during the event stays alive and still
    // hears it; one added during it hears only later events.
    const auto copy = _listeners;  // a handler may add or remove listeners
    for (const auto& l : copy) f(*l);
}

void SimulatedAdMediationService::AddListener(std::shared_ptr<AdMediationEvents> events) {
    if (events) _listeners.push_back(std::move(events));
}

void SimulatedAdMediationService::RemoveListener(const std::shared_ptr<AdMediationEvents>& events) {
    std::erase(_listeners, events);
}

void SimulatedAdMediationService::Initialize(const std::string& adUnitIds, const std::string& metadata, bool hasUserConsent) {
    _initializeCalls.push_back({adUnitIds, metadata, hasUserConsent});
    if (!_answersInitialize) return;
    // The values are passed as parameters, not captured: the lambda object dies at the end of this
    // statement, while parameters are copied into the coroutine's frame and last through the wait.
    [](std::weak_ptr<bool> alive, SimulatedAdMediationService* self) -> Task<void> {
        co_await NextFrame();
        if (alive.expired() || !*alive.lock()) co_return;
        self->Raise([](AdMediationEvents& e) {
            if (e.Initialized) e.Initialized();
        });
    }(_alive, this).Forget();
}

void SimulatedAdMediationService::LoadRewardedAd(const std::string& unit) {
    // The delay is fixed at the call, but the outcome is read after the wait, so SetOutcome during
    // a load still decides how that load ends.
    [](std::weak_ptr<bool> alive, SimulatedAdMediationService* self, std::string unit, double seconds) -> Task<void> {
        co_await Delay(seconds, DelayType::Unscaled);
        if (alive.expired() || !*alive.lock()) co_return;
        if (self->_outcome == SimulatedAdOutcome::NotReady) {
            self->Raise([&](AdMediationEvents& e) {
                if (e.RewardedLoadFailed) e.RewardedLoadFailed(unit);
            });
            co_return;
        }
        // A unit loaded twice is listed once, though each load raises its own RewardedLoaded.
        if (std::find(self->_ready.begin(), self->_ready.end(), unit) == self->_ready.end()) self->_ready.push_back(unit);
        self->Raise([&](AdMediationEvents& e) {
            if (e.RewardedLoaded) e.RewardedLoaded(unit);
        });
    }(_alive, this, unit, _loadSeconds).Forget();
}

bool SimulatedAdMediationService::IsRewardedAdReady(const std::string& unit) const {
    return std::find(_ready.begin(), _ready.end(), unit) != _ready.end();
}

std::shared_ptr<SimulatedAdSession> SimulatedAdMediationService::CurrentSession() const { return _session.lock(); }

void SimulatedAdMediationService::ShowRewardedAd(const std::string& unit) {
    ++_showCount;
    // Read before the erase below, after which the answer would be false for every unit.
    const bool ready = IsRewardedAdReady(unit);
    std::erase(_ready, unit);  // a shown advert is used up
    // A show also fails while an earlier session is still held by anyone. The failure is raised a
    // frame later, after this call has returned, and the unit is used up all the same.
    if (!ready || _outcome == SimulatedAdOutcome::Failed || _session.lock()) {
        [](std::weak_ptr<bool> alive, SimulatedAdMediationService* self, std::string unit) -> Task<void> {
            co_await NextFrame();
            if (alive.expired() || !*alive.lock()) co_return;
            self->Raise([&](AdMediationEvents& e) {
                if (e.RewardedDisplayFailed) e.RewardedDisplayFailed(unit);
            });
        }(_alive, this, unit).Forget();
        return;
    }
    auto session = std::make_shared<Session>(_adSeconds, _outcome == SimulatedAdOutcome::Cancelled);
    _session = session;
    // The presenter should let go of the session once it is over, since a held one counts as an
    // advert still showing.
    if (_presenter) _presenter(session);
    [](std::weak_ptr<bool> alive, SimulatedAdMediationService* self, std::string unit,
       std::shared_ptr<Session> session) -> Task<void> {
        std::function<bool()> done = [session] { return session->Done(); };
        co_await WaitUntil(done);
        // Marked before the outcome is read, so a later Close cannot change it, and before the
        // alive check, so the presenter sees the end even when the service is gone.
        session->MarkOver();
        if (alive.expired() || !*alive.lock()) co_return;
        if (session->Rewarded()) {
            AdInfo info{unit, "SimulatedNetwork", "simulated-placement", self->_revenue};
            self->Raise([&](AdMediationEvents& e) {
                if (e.RewardReceived) e.RewardReceived(unit);
            });
            self->Raise([&](AdMediationEvents& e) {
                if (e.RewardedRevenuePaid) e.RewardedRevenuePaid(unit, info);
            });
        }
        self->Raise([&](AdMediationEvents& e) {
            if (e.RewardedHidden) e.RewardedHidden(unit);
        });
    }(_alive, this, unit, session).Forget();
}

std::shared_ptr<IAdMediationService> AdMediation::Service() {
    auto& s = S();
    if (!s.Service) s.Service = std::make_shared<SimulatedAdMediationService>();
    return s.Service;
}

std::shared_ptr<SimulatedAdMediationService> AdMediation::Simulated() {
    return std::dynamic_pointer_cast<SimulatedAdMediationService>(Service());
}

// Setting null makes the next Service call create a fresh simulated service.
void AdMediation::SetService(std::shared_ptr<IAdMediationService> service) { S().Service = std::move(service); }

}  // namespace Engine
