#pragma once
// Methods that content can call by name. A component type lists them once, next to its
// fields:
//
//   static void DescribeMethods(engine::MethodList<MenuPanel>& m) {
//       m.Add("OnClickPlay", &MenuPanel::OnClickPlay);
//   }
//
// Registering the type (ENGINE_REGISTER_COMPONENT) makes them callable through
// ComponentTypes::CallMethod, which is how a button in a scene file calls
// "OnClickPlay" on the component it names. Only methods that take no arguments are
// listed; a result, if any, is dropped.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/TypeName.h"

namespace engine {

template <class T>
class MethodList {
public:
    using Call = std::function<void(T&)>;

    // Adds a method; it may belong to a base class of T.
    template <class R, class C>
    void Add(std::string name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
        if (Find(name)) throw InvalidOperationError("method '" + name + "' is listed twice for " + TypeName(typeid(T)));
        _methods.push_back({std::move(name), [method](T& target) { (static_cast<C&>(target).*method)(); }});
    }

    // The method called `name`, or null.
    const Call* Find(std::string_view name) const {
        for (const auto& entry : _methods)
            if (entry.name == name) return &entry.call;
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : _methods) names.push_back(entry.name);
        return names;
    }

private:
    struct Entry {
        std::string name;
        Call call;
    };
    std::vector<Entry> _methods;
};

namespace detail {
template <class T>
concept DescribesMethods = requires(MethodList<T>& list) { T::DescribeMethods(list); };
}  // namespace detail

// The methods of T, built once from T::DescribeMethods (none when T has no such function).
template <class T>
const MethodList<T>& MethodsOf() {
    static const MethodList<T> list = [] {
        MethodList<T> methods;
        if constexpr (detail::DescribesMethods<T>) T::DescribeMethods(methods);
        return methods;
    }();
    return list;
}

}  // namespace engine
