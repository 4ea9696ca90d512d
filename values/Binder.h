#pragma once
// Binder<T>: a binder whose listeners take one T.
//
//   coins.Binder().Bind([this](const int& balance) { ShowCoins(balance); }, this);
//   coins.Binder().UnBind(this);

#include <functional>

#include "values/BinderBase.h"

namespace Tavrin::ObjectEssentials {

template <class T>
class Binder : public BinderBase {
public:
    using Callback = std::function<void(const T&)>;

    // `raised` may be empty (it is then skipped by Raised). Throws InvalidOperationError
    // when `binding` already holds a listener here.
    void Bind(Callback raised, const void* binding) { BinderBase::Bind(std::any(std::move(raised)), binding); }

    // Calls every listener with `value`, oldest first. A listener that throws ends the
    // walk: the later ones are not called and the error goes on to the caller.
    void Raised(const T& value) const {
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
