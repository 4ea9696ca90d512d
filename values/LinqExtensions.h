#pragma once
// Small helpers over sequences.

#include <type_traits>

namespace Tavrin::ObjectEssentials::Extensions {

struct LinqExtensions {
    // Calls `action` on each element in order. An empty action (a null std::function or
    // function pointer) walks the sequence without calling anything. A failing action
    // ends the walk and its error goes on to the caller.
    template <class Sequence, class Action>
    static void ForEach(Sequence&& sequence, Action&& action) {
        for (auto&& element : sequence) {
            if constexpr (std::is_constructible_v<bool, Action&>) {
                if (!static_cast<bool>(action)) continue;
            }
            action(element);
        }
    }
};

}  // namespace Tavrin::ObjectEssentials::Extensions
