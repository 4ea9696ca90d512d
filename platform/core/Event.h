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
// raise in progress, but it (and what it captured) lives on until that raise is over,
// so a handler may unsubscribe itself. A Subscription may outlive its event.
//
// Each subscription remembers who made it (SubscriberScope): the engine guards the
// handlers of the events it raises one by one and names a failing handler's owner.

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

// The owner that subscriptions made now are filed under: an opaque tag of the object
// whose code runs (0 = none known).
inline std::uint64_t& SubscriberTag() {
    static std::uint64_t tag = 0;
    return tag;
}
}  // namespace detail

// Files the subscriptions made while it lives under `tag`; the engine opens one around
// every hook, routine step and scheduled call, with the tag of the behaviour it runs.
class SubscriberScope {
public:
    explicit SubscriberScope(std::uint64_t tag) : _saved(std::exchange(detail::SubscriberTag(), tag)) {}
    ~SubscriberScope() { detail::SubscriberTag() = _saved; }
    SubscriberScope(const SubscriberScope&) = delete;
    SubscriberScope& operator=(const SubscriberScope&) = delete;

private:
    std::uint64_t _saved;
};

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
        _core->entries.push_back({id, detail::SubscriberTag(), std::move(handler)});
        return Subscription(_core, id);
    }

    // Calls every subscriber with the arguments, in subscription order. What a handler
    // throws goes to the caller and the later handlers are not called.
    void Raise(Args... args) const {
        Dispatch([&](const Handler& handler, std::uint64_t) { handler(args...); });
    }

    // The same, but each handler is called through `guard(ownerTag, call)`, which runs
    // `call()` and deals with what it throws (the engine's events log it and go on).
    template <class Guard>
    void RaiseGuarded(Guard&& guard, Args... args) const {
        Dispatch([&](const Handler& handler, std::uint64_t owner) { guard(owner, [&] { handler(args...); }); });
    }

    bool HasSubscribers() const {
        if (!_core) return false;
        for (const auto& entry : _core->entries)
            if (!entry.removed) return true;
        return false;
    }

    // Removes every subscriber (their Subscription tokens become inert).
    void Clear() { _core.reset(); }

private:
    struct Entry {
        std::uint64_t id;
        std::uint64_t owner;
        Handler handler;
        bool removed = false;
    };
    struct Core : detail::EventCoreBase {
        std::deque<Entry> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        bool removed = false;

        void Remove(std::uint64_t id) override {
            for (auto& entry : entries) {
                if (entry.id == id) {
                    entry.removed = true;  // the handler itself goes when no raise runs it
                    removed = true;
                }
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            if (!removed) return;
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            removed = false;
        }
    };

    template <class Call>
    void Dispatch(Call&& call) const {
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
            const Entry& entry = core->entries[i];
            if (!entry.removed) call(entry.handler, entry.owner);
        }
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine
