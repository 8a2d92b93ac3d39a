/*
 * Makes, finds and tears down the lazily created state slots of the one live runtime. Get in the
 * header reads the atomic slot array and enters Make only when the entry is null. Make runs the
 * constructor under the book's mutex, records the slot there and then publishes the pointer. The
 * destructor takes its order from the same book through Next, so it needs no fixed list of
 * subsystems.
 */
#include "engine/Core/Runtime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"

namespace Engine {

std::atomic<Runtime*> Runtime::s_current{nullptr};

struct Runtime::Book {
    struct Made {
        std::size_t Index;
        const SlotType* Type;
        std::uint64_t Sequence;
        bool ShutDown = false;
        bool Destroyed = false;
    };
    // Recursive because a slot's constructor may call Get for another slot, which enters Make
    // again on the same thread.
    std::recursive_mutex Mutex;
    std::vector<Made> Slots;           // in the order made
    std::vector<std::size_t> Making;   // slots whose constructors run now
    std::uint64_t Sequence = 0;

    // The next slot to shut down or destroy: highest rank, newest first. The pointer is
    // good until a slot is made.
    Made* Next(bool forDestroy) {
        std::lock_guard lock(Mutex);
        Made* best = nullptr;
        for (auto& m : Slots) {
            if (forDestroy ? m.Destroyed : m.ShutDown) continue;
            // Slots of rank 1000 (sequence 0), 1000 (sequence 3) and 500 (sequence 4) come out as
            // sequence 3, 0, 4.
            if (!best || m.Type->Rank > best->Type->Rank ||
                (m.Type->Rank == best->Type->Rank && m.Sequence > best->Sequence))
                best = &m;
        }
        return best;
    }
};

namespace {
// Counts over the whole process, not per runtime: a type keeps its index when a later runtime is
// made.
std::atomic<std::size_t> g_nextIndex{0};

// Teardown must not throw out of ~Runtime; a failing hook is reported on the console
// (the log listeners may be gone by then).
void Report(const char* what, const char* slot) {
    // Call it only inside a catch handler: the bare throw raises the current exception again to
    // sort it by type.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: Engine::Runtime: %s of %s failed: %s\n", what, slot, e.what());
    } catch (...) {
        std::fprintf(stderr, "exception: Engine::Runtime: %s of %s failed\n", what, slot);
    }
}
}  // namespace

std::size_t Runtime::NewIndex() {
    const std::size_t i = g_nextIndex.fetch_add(1);
    // Valid indices are 0 to 255, so the 257th slot type throws here instead of reaching past the
    // array.
    if (i >= MaxSlots) throw std::logic_error("Engine::Runtime: more slot types than Runtime::MaxSlots");
    return i;
}

void Runtime::ThrowNoRuntime() {
    throw NoRuntimeError(
        "no Engine::Runtime is current: main() and every test must make one before the engine is used");
}

Runtime::Runtime() : _loop(std::make_unique<FrameLoop>()), _book(std::make_unique<Book>()) {
    Runtime* expected = nullptr;
    // On failure the constructor throws, so ~Runtime does not run and the living runtime stays
    // current.
    if (!s_current.compare_exchange_strong(expected, this, std::memory_order_acq_rel))
        throw std::logic_error("an Engine::Runtime is already alive: only one may exist at a time");
}

Runtime::~Runtime() {
    {
        std::lock_guard lock(_book->Mutex);
        _tearingDown = true;
    }
    while (Book::Made* m = _book->Next(false)) {
        m->ShutDown = true;  // m is not used below: the hook may make slots (and move the book's entries)
        const SlotType* type = m->Type;
        void* p = _slots[m->Index].load(std::memory_order_acquire);
        if (!type->Shutdown) continue;
        try {
            type->Shutdown(p);
        } catch (...) {
            Report("the shutdown", type->Name);
        }
    }
    while (Book::Made* m = _book->Next(true)) {
        const std::size_t index = m->Index;
        const SlotType* type = m->Type;
        m->Destroyed = true;  // before the destructor: it may make slots (and move the book's entries)
        void* p = _slots[index].load(std::memory_order_acquire);
        try {
            type->Destroy(p);
        } catch (...) {
            Report("the destruction", type->Name);
        }
        // Cleared only after the destructor, which can thus still reach its own slot; from here on
        // Get goes to Make, which finds the Destroyed mark and throws.
        _slots[index].store(nullptr, std::memory_order_release);
    }
    _loop.reset();
    s_current.store(nullptr, std::memory_order_release);
}

void* Runtime::Make(std::size_t index, const SlotType& type) {
    Book& book = *_book;
    std::lock_guard lock(book.Mutex);
    // Another thread may have made the slot between the lookup in Get and this lock.
    if (void* p = _slots[index].load(std::memory_order_acquire)) return p;
    for (const auto& m : book.Slots) {
        if (m.Index == index && m.Destroyed)
            throw NoRuntimeError(std::string("Engine::Runtime: the state ") + type.Name +
                                 " was used after the runtime destroyed it");
    }
    // The recursive mutex would let a constructor that asks for its own type recurse without end.
    if (std::find(book.Making.begin(), book.Making.end(), index) != book.Making.end())
        throw std::logic_error(std::string("Engine::Runtime: the state ") + type.Name + " uses itself while it is made");
    book.Making.push_back(index);
    void* p = nullptr;
    try {
        p = type.Create();
    } catch (...) {
        book.Making.erase(std::find(book.Making.begin(), book.Making.end(), index));
        throw;
    }
    book.Making.erase(std::find(book.Making.begin(), book.Making.end(), index));
    // Recorded after construction: if A's constructor asks for B, B gets sequence 0 and A gets 1,
    // so at equal rank A is torn down first.
    book.Slots.push_back(Book::Made{index, &type, book.Sequence++});
    // The release store pairs with the acquire load in Get: a thread that sees the pointer sees
    // the finished object.
    _slots[index].store(p, std::memory_order_release);
    return p;
}

// Destroyed slots stay in the book and still count.
std::size_t Runtime::SlotCount() const {
    std::lock_guard lock(_book->Mutex);
    return _book->Slots.size();
}

}  // namespace Engine
