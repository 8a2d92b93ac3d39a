/*
 * Turns queued raw events into per-frame key, button, mouse and scroll state, and passes
 * left-button activity to pointer listeners. The Queue methods only append; Update clears the
 * previous frame's edges, then applies the queue in order, so state and listener calls advance
 * together. Getters read what the last Update left. Listeners sit in a list sorted by order and
 * then by age.
 */
#include "engine/Input/Input.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Core/Application.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

// One queued event. Code is a key code or a button index, and Position carries the wheel delta for
// Scroll.
struct Queued {
    enum class Kind { Key, Button, Move, Scroll, Quit } Type;
    int Code = 0;
    bool Down = false;
    Vector2 Position;
};

struct Listener {
    Input::ListenerId Id;
    int Order;
    std::uint64_t Seq;
    Input::PointerListener Fn;
};

// The keys, buttons and pointer listeners of one runtime.
struct State {
    static constexpr int RuntimeRank = 500;
    // held lasts across frames, while down and up contain only the changes of the current frame.
    std::unordered_set<int> held, down, up;
    bool buttons[3] = {}, buttonsDown[3] = {}, buttonsUp[3] = {};
    Vector2 mouse;
    Vector2 scroll;
    // Unlike the edges, this is not cleared by Update.
    bool quit = false;
    std::vector<Queued> queue;
    std::vector<Listener> listeners;
    Input::ListenerId nextId = 1;
    std::uint64_t seq = 0;
};

State& S() { return Runtime::Current().Get<State>(); }

void Dispatch(const PointerEvent& e) {
    // With the copy, a listener removed during this event may still receive it, and one added now
    // waits for the next. Catching per listener lets the rest run after one throws.
    auto listeners = S().listeners;  // listeners may change while dispatching
    for (auto& l : listeners) {
        try {
            l.Fn(e);
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        }
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) { return S().held.count(static_cast<int>(key)) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(static_cast<int>(key)) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(static_cast<int>(key)) != 0; }
// The range test comes first, so an unknown button reads as false and does not index outside the
// array.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[b]; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::QuitRequested() { return S().quit; }

void Input::QueueKey(KeyCode key, bool down) { S().queue.push_back({Queued::Kind::Key, static_cast<int>(key), down, {}}); }
void Input::QueueMouseButton(int button, bool down, Vector2 position) {
    S().queue.push_back({Queued::Kind::Button, button, down, position});
}
void Input::QueueMouseMove(Vector2 position) { S().queue.push_back({Queued::Kind::Move, 0, false, position}); }
void Input::QueueScroll(Vector2 delta) { S().queue.push_back({Queued::Kind::Scroll, 0, false, delta}); }
void Input::QueueQuit() { S().queue.push_back({Queued::Kind::Quit, 0, false, {}}); }

void Input::Update() {
    State& s = S();
    s.down.clear();
    s.up.clear();
    s.scroll = {};
    for (int b = 0; b < 3; ++b) s.buttonsDown[b] = s.buttonsUp[b] = false;
    // Events queued by a listener during this loop go into the emptied member queue and wait for
    // the next Update, without disturbing the iteration.
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (const auto& q : queue) {
        switch (q.Type) {
            case Queued::Kind::Key:
                if (q.Down) {
                    // Only a key not yet held makes a down edge, so duplicate presses are ignored.
                    // A press and release in one frame sets both edges and leaves the key not
                    // held.
                    if (s.held.insert(q.Code).second) s.down.insert(q.Code);
                } else if (s.held.erase(q.Code)) {
                    s.up.insert(q.Code);
                }
                break;
            case Queued::Kind::Button: {
                // Set before the range check, so even an unsupported button updates the mouse
                // position.
                s.mouse = q.Position;
                if (q.Code < 0 || q.Code > 2) break;
                bool& held = s.buttons[q.Code];
                if (q.Down == held) break;  // repeated press or release without press
                // A reference into buttons: the state is already updated when listeners run, so
                // they can poll it.
                held = q.Down;
                (q.Down ? s.buttonsDown : s.buttonsUp)[q.Code] = true;
                if (q.Code == 0) Dispatch({q.Down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, q.Position});
                break;
            }
            case Queued::Kind::Move:
                if (s.mouse == q.Position) break;
                s.mouse = q.Position;
                // Listeners hear of moves only while the left button is down; hovering changes
                // just the mouse position.
                if (s.buttons[0]) Dispatch({PointerEvent::Kind::Move, 0, q.Position});
                break;
            case Queued::Kind::Scroll:
                // Several wheel events in one frame add up: 1 and 2 give 3.
                s.scroll = s.scroll + q.Position;
                break;
            case Queued::Kind::Quit:
                s.quit = true;
                Application::NotifyCloseRequested();
                break;
        }
    }
}

Input::ListenerId Input::AddPointerListener(PointerListener listener, int order) {
    State& s = S();
    Listener l{s.nextId++, order, s.seq++, std::move(listener)};
    // Finds the place after entries of equal order, because the new Seq is the highest so far.
    // Adding order 0 to a list of 0, 0, 10 inserts at index 2.
    auto it = std::upper_bound(s.listeners.begin(), s.listeners.end(), l, [](const Listener& a, const Listener& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.Seq < b.Seq;
    });
    s.listeners.insert(it, std::move(l));
    // nextId has already moved on, so the id just given is one less.
    return s.nextId - 1;
}

void Input::RemovePointerListener(ListenerId id) {
    // Without a state there are no listeners, so removal late in shutdown simply returns.
    State* s = Runtime::FindCurrent<State>();
    if (!s) return;
    auto& v = s->listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Listener& l) { return l.Id == id; }), v.end());
}

bool Input::HasPointerListener(ListenerId id) {
    for (const auto& l : S().listeners)
        if (l.Id == id) return true;
    return false;
}

}  // namespace Engine
