#pragma once
// Binder<T>: a binder whose listeners take one T.
//
//   coins.Binder().Bind([this](const int& balance) { ShowCoins(balance); }, this);
//   coins.Binder().UnBind(this);

#include <functional>
#include <type_traits>

#include "values/BinderBase.h"

namespace Tavrin::ObjectEssentials {

template <class T>
class Binder : public BinderBase {
public:
    using Callback = std::function<void(const T&)>;

    // `raised` may be empty (it is then skipped by Raised). Throws InvalidOperationError
    // when `binding` already holds a listener here.
    void Bind(Callback raised, const void* binding) { BinderBase::Bind(std::any(std::move(raised)), binding); }

    // Calls every listener with `value`, oldest first, and every one hears that value even
    // when `value` is live data that a listener changes (a value's own copy in memory,
    // which a listener changes by setting the value): the walk hands out a copy taken
    // first. (Types that cannot be copied, such as an event itself, are handed out as they
    // are.) A listener that throws ends the walk: the later ones are not called and the
    // error goes on to the caller.
    void Raised(const T& value) const {
        if constexpr (std::is_copy_constructible_v<T>) {
            const T raisedValue = value;
            Walk(raisedValue);
        } else {
            Walk(value);
        }
    }

private:
    void Walk(const T& value) const {
        // Each listener is copied out before it is called, so that one which binds on this
        // binder cannot pull the list out from under its own call; one that unbinds leaves
        // a gap until the raise ends, so nobody after it is skipped.
        Raising raising(*this);
        for (std::size_t i = 0; i < binds.size(); ++i) {
            const auto* callback = std::any_cast<Callback>(&binds[i].raised);
            if (!callback || !*callback) continue;
            Callback call = *callback;
            call(value);
        }
    }
};

}  // namespace Tavrin::ObjectEssentials
