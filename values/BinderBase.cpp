#include "values/BinderBase.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace Tavrin::ObjectEssentials {

void BinderBase::Bind(std::any raised, const void* binding) {
    const bool bound = std::any_of(binds.begin(), binds.end(), [&](const BindSettings& b) { return b.binding == binding; });
    if (bound) throw engine::InvalidOperationError("This object is already bound to the binder; unbind it first.");
    binds.push_back(BindSettings{binding, std::move(raised), {}});
}

void BinderBase::UnBind(const void* binding) {
    std::erase_if(binds, [&](const BindSettings& b) { return b.binding == binding; });
}

}  // namespace Tavrin::ObjectEssentials
