#pragma once
// Event<Args...>: a multicast callback list owned by its publisher.
//
//   Subscription s = publisher.Changed.Subscribe([](int v) { ... });
//   publisher.Changed.Raise(3);      // calls subscribers in subscription order
//   s.Reset();                       // or let it go out of scope
//
// Raising is re-entrant and safe against handlers that subscribe, unsubscribe or
// destroy the publisher: a handler added during a raise is first called by the next
// raise; a handler removed during a raise is not called any more, not even by the
// raise in progress. A Subscription may outlive its event.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Unsubscribes its handler when reset, reassigned or destroyed. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, std::uint64_t id)
        : _core(std::move(core)), _id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _core = std::move(other._core);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto core = _core.lock()) core->Remove(_id);
        _core.reset();
        _id = 0;
    }
    // True while the handler is subscribed to an event that still exists.
    bool Active() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> _core;
    std::uint64_t _id = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        if (!_core) _core = std::make_shared<Core>();
        std::uint64_t id = ++_core->nextId;
        _core->entries.push_back({id, std::move(handler)});
        return Subscription(_core, id);
    }

    // Calls every subscriber with the arguments, in subscription order.
    void Raise(Args... args) const {
        if (!_core) return;
        std::shared_ptr<Core> core = _core;  // keeps the list alive if a handler destroys us
        std::size_t count = core->entries.size();
        ++core->raising;
        struct Guard {
            Core& core;
            ~Guard() {
                if (--core.raising == 0) core.Compact();
            }
        } guard{*core};
        for (std::size_t i = 0; i < count; ++i) {
            // A deque keeps references to its elements valid when handlers subscribe.
            auto& entry = core->entries[i];
            if (entry.handler) entry.handler(args...);
        }
    }

    bool HasSubscribers() const {
        if (!_core) return false;
        for (const auto& entry : _core->entries)
            if (entry.handler) return true;
        return false;
    }

    // Removes every subscriber (their Subscription tokens become inert).
    void Clear() { _core.reset(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct Core : detail::EventCoreBase {
        std::deque<Entry> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        bool removed = false;

        void Remove(std::uint64_t id) override {
            for (auto& entry : entries) {
                if (entry.id == id) {
                    entry.handler = nullptr;
                    removed = true;
                }
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            if (!removed) return;
            std::erase_if(entries, [](const Entry& e) { return !e.handler; });
            removed = false;
        }
    };
    std::shared_ptr<Core> _core;
};

}  // namespace engine
