/*
 * Keeps the listener list steady while it is walked: outside a raise an unbind erases at once,
 * during one it only blanks the entry.
 */
#include "values/BinderBase.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace Tavrin::ObjectEssentials {

void BinderBase::Bind(std::any raised, const void* binding) {
    const bool bound = std::any_of(binds.begin(), binds.end(), [&](const BindSettings& b) { return b.binding == binding; });
    if (bound) throw engine::InvalidOperationError("This object is already bound to the binder; unbind it first.");
    binds.push_back(BindSettings{binding, std::move(raised), {}});
}

namespace {
// The owner of a gap left by an unbind during a raise; no real owner has this address.
const char gapOwner = 0;
}  // namespace

void BinderBase::UnBind(const void* binding) {
    if (_raising == 0) {
        std::erase_if(binds, [&](const BindSettings& b) { return b.binding == binding; });
        return;
    }
    for (BindSettings& bind : binds) {
        if (bind.binding != binding) continue;
        // With the owner replaced, the same object can bind again within this raise; Bind would
        // otherwise still find the old entry and throw.
        bind.binding = &gapOwner;
        bind.raised.reset();
        _hasGaps = true;
    }
}

BinderBase::Raising::~Raising() {
    // Nested raises count down 2, 1, 0, and only the last step erases, since outer walks still
    // index into the list.
    if (--_binder._raising > 0 || !_binder._hasGaps) return;
    std::erase_if(_binder.binds, [](const BindSettings& b) { return b.binding == &gapOwner; });
    _binder._hasGaps = false;
}

}  // namespace Tavrin::ObjectEssentials
