/*
 * Keeps the channels, the permission and the schedule in memory, fills them from a JSON file at
 * construction and writes the whole record back when they change. While showing is switched on, an
 * Update handler looks at the schedule about once a second and passes what is due to the shower.
 * The service itself is created on first use and belongs to the current runtime.
 */
#include "engine/Platform/LocalNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/Core/Files.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/WallClock.h"
#include "engine/Tasks/FrameWaits.h"

extern char** environ;

namespace Engine {

namespace {

struct NotificationsState {
    std::shared_ptr<ILocalNotificationService> Service;
};

const char* PermissionName(NotificationPermission p) {
    switch (p) {
        case NotificationPermission::NotDetermined: return "NotDetermined";
        case NotificationPermission::Pending: return "Pending";
        case NotificationPermission::Allowed: return "Allowed";
        case NotificationPermission::Denied: return "Denied";
    }
    return "NotDetermined";
}

// "Pending" and unknown names read as NotDetermined, so the permission can be asked for again.
NotificationPermission PermissionFromName(const std::string& name) {
    if (name == "Allowed") return NotificationPermission::Allowed;
    if (name == "Denied") return NotificationPermission::Denied;
    return NotificationPermission::NotDetermined;
}

// Looks for an executable in each PATH folder in turn. Empty entries are skipped: "/usr/bin::/bin"
// tries /usr/bin and then /bin.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // Without a further colon, find gives npos and substr takes all that is left; the loop
        // then ends below.
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(std::filesystem::path folder)
    : _file(std::move(folder) / "notifications.json"), _shower(&DesktopNotificationService::ShowWithNotifySend) {
    Load();
}

// Clears the shared flag first, so that a permission answer still waiting for its frame does not
// touch the destroyed service. The tick handler captures this and has to go as well, but the loop
// is only reached through a runtime that still exists and is not being torn down.
DesktopNotificationService::~DesktopNotificationService() {
    *_alive = false;
    if (_tickHandler) {
        if (Runtime* r = Runtime::TryCurrent(); r && !r->TearingDown()) r->Loop().Remove(_tickHandler);
    }
}

bool DesktopNotificationService::Initialize() {
    _initialized = true;
    return true;
}

bool DesktopNotificationService::HasChannel(const std::string& id) const {
    return std::any_of(_channels.begin(), _channels.end(), [&](const auto& c) { return c.Id == id; });
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the old channel and moves it to the end of the list.
    std::erase_if(_channels, [&](const auto& c) { return c.Id == channel.Id; });
    _channels.push_back(channel);
    Store();
}

void DesktopNotificationService::RequestPermission() {
    // Only NotDetermined gets past these two lines; an answer once given is final here.
    if (_permission == NotificationPermission::Pending) return;
    if (_permission == NotificationPermission::Allowed || _permission == NotificationPermission::Denied) return;
    _permission = NotificationPermission::Pending;
    // The desktop asks nobody: the answer comes one frame later, as a dialog's would.
    [](std::weak_ptr<bool> alive, DesktopNotificationService* self) -> Task<void> {
        // The lambda captures nothing on purpose: its temporary object is gone by the time the
        // coroutine resumes, while parameters live on in the coroutine frame.
        co_await NextFrame();
        // Must come before the first use of self, which may have been destroyed during the wait.
        if (alive.expired() || !*alive.lock()) co_return;
        self->_permission = NotificationPermission::Allowed;
        self->Store();
    }(_alive, this).Forget();
}

// A time already past is accepted and comes due at the next check.
void DesktopNotificationService::Send(const ScheduledNotification& notification) {
    _scheduled.push_back(notification);
    Store();
}

void DesktopNotificationService::CancelAll() {
    if (_scheduled.empty()) return;
    _scheduled.clear();
    Store();
}

void DesktopNotificationService::SetShowEnabled(bool enabled) {
    // A handler of 0 means none is registered, so repeating a call with the same value changes
    // nothing.
    if (enabled && !_tickHandler) {
        _tickHandler = FrameLoop::Main().Add(FramePhase::Update, [this] { Tick(); });
    } else if (!enabled && _tickHandler) {
        FrameLoop::Main().Remove(_tickHandler);
        _tickHandler = 0;
    }
}

void DesktopNotificationService::Tick() {
    auto& loop = FrameLoop::Main();
    // Real time only paces the checks, while the wall clock decides what is due. A check at 12.3
    // sets the next one to 13.3, and a frame at 12.8 returns early.
    const double real = loop.Clock().RealTime;
    if (real < _nextCheck) return;
    _nextCheck = real + 1.0;
    if (_scheduled.empty()) return;
    ShowDue(WallClock::Current().UtcNowSeconds());
    // Frames on demand: wake up for the next check while something waits.
    if (!_scheduled.empty()) loop.RequestFrameAt(_nextCheck);
}

// Splits the schedule into due and kept, with the kept ones in their old order. At 100, fire times
// 90, 100 and 130 give two shown and leave 130, since a time equal to now is due.
int DesktopNotificationService::ShowDue(double utcNowSeconds) {
    int shown = 0;
    std::vector<ScheduledNotification> keep;
    for (auto& n : _scheduled) {
        if (n.FireUnixSeconds <= utcNowSeconds) {
            // The result is not looked at: a due notification is tried once, counted and dropped
            // from the schedule either way.
            if (_shower) _shower(n);
            ++shown;
        } else {
            keep.push_back(std::move(n));
        }
    }
    _scheduled = std::move(keep);
    // The file is written only when something left the schedule, so idle checks cost no disk
    // access.
    if (shown) Store();
    return shown;
}

bool DesktopNotificationService::ShowWithNotifySend(const ScheduledNotification& notification) {
    // Asked beforehand because posix_spawnp may report success for a missing program and let the
    // child exit with 127 instead.
    if (!OnPath("notify-send")) return false;
    // The texts go in as arguments after "--": no shell, and a text beginning with "-"
    // is never read as an option.
    std::vector<std::string> args = {"notify-send", "--app-name=zelmora", "--", notification.Title, notification.Text};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete here and stay unchanged until
    // the spawn call returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped off the main loop so that the frame never waits for the desktop.
    Detail::StartWorker([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    });
    return true;
}

void DesktopNotificationService::Load() {
    auto text = Files::ReadAllText(_file);
    if (!text) return;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return;  // an unreadable record starts empty
    if (auto it = json.find("permission"); it != json.end() && it->is_string()) _permission = PermissionFromName(*it);
    if (auto it = json.find("channels"); it != json.end() && it->is_array()) {
        for (const auto& c : *it) {
            // An entry without a text id is skipped and the rest are still read.
            if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) continue;
            NotificationChannel ch;
            ch.Id = c["id"].get<std::string>();
            // Fields missing from the file take the same defaults as the struct, such as 4 for the
            // importance.
            ch.Name = c.value("name", std::string());
            ch.Description = c.value("description", std::string());
            ch.Importance = c.value("importance", 4);
            ch.CanShowBadge = c.value("canShowBadge", true);
            ch.CanBypassDnd = c.value("canBypassDnd", false);
            ch.EnableLights = c.value("enableLights", false);
            ch.EnableVibration = c.value("enableVibration", false);
            ch.LockScreenPublic = c.value("lockScreenPublic", true);
            _channels.push_back(std::move(ch));
        }
    }
    if (auto it = json.find("scheduled"); it != json.end() && it->is_array()) {
        for (const auto& n : *it) {
            // The time is required: left at its default of 0, the notification would be due at
            // once.
            if (!n.is_object() || !n.contains("fireUnixSeconds") || !n["fireUnixSeconds"].is_number()) continue;
            ScheduledNotification s;
            s.Channel = n.value("channel", std::string());
            s.Title = n.value("title", std::string());
            s.Text = n.value("text", std::string());
            s.SmallIcon = n.value("smallIcon", std::string());
            s.LargeIcon = n.value("largeIcon", std::string());
            s.FireUnixSeconds = n["fireUnixSeconds"].get<double>();
            _scheduled.push_back(std::move(s));
        }
    }
}

void DesktopNotificationService::Store() const {
    nlohmann::ordered_json json;
    // A pending request ends with the run, so it is stored as not yet determined.
    json["permission"] = PermissionName(_permission == NotificationPermission::Pending ? NotificationPermission::NotDetermined
                                                                                        : _permission);
    // Fill this array before adding the next key: ordered_json keeps its members in a vector, so
    // an insertion can move them and leave this reference dangling.
    auto& channels = json["channels"] = nlohmann::ordered_json::array();
    for (const auto& c : _channels) {
        channels.push_back({{"id", c.Id}, {"name", c.Name}, {"description", c.Description}, {"importance", c.Importance},
                            {"canShowBadge", c.CanShowBadge}, {"canBypassDnd", c.CanBypassDnd},
                            {"enableLights", c.EnableLights}, {"enableVibration", c.EnableVibration},
                            {"lockScreenPublic", c.LockScreenPublic}});
    }
    auto& scheduled = json["scheduled"] = nlohmann::ordered_json::array();
    for (const auto& n : _scheduled) {
        scheduled.push_back({{"channel", n.Channel}, {"title", n.Title}, {"text", n.Text}, {"smallIcon", n.SmallIcon},
                             {"largeIcon", n.LargeIcon}, {"fireUnixSeconds", n.FireUnixSeconds}});
    }
    // The replace handler swaps invalid UTF-8 in a title or text for a replacement character,
    // where the default handler would throw.
    Files::WriteAtomic(_file, json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::shared_ptr<ILocalNotificationService> LocalNotifications::Service() {
    auto& s = Runtime::Current().Get<NotificationsState>();
    // The data folder is looked up at the first call, and a service set before then means no
    // desktop one is created.
    if (!s.Service) s.Service = std::make_shared<DesktopNotificationService>(Paths::DataFolder() / "Notifications");
    return s.Service;
}

// Passing null drops the current service, and the next call to Service creates a desktop one
// again.
void LocalNotifications::SetService(std::shared_ptr<ILocalNotificationService> service) {
    Runtime::Current().Get<NotificationsState>().Service = std::move(service);
}

}  // namespace Engine
