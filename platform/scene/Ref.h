#pragma once
// Ref<T>: a weak handle to an engine object. It reads empty once its target has been
// destroyed, so "if it still exists" is `if (ref)`. Using an empty Ref through -> or *
// throws MissingReferenceError instead of touching freed memory.
//
// T may be any type whose objects are engine Objects, also an interface that such
// objects implement (Ref<ICycleTile>).

#include <string>
#include <type_traits>

#include "platform/core/Errors.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    using ValueType = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _id(IdOf(target)) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : _id(other.Id()) {
        // Checked first: converting a pointer to a destroyed object (across a virtual
        // base, say) would read its freed memory.
        if (U* target = other.Get()) _target = target;
    }

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return Object::Find(_id) ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { *this = Ref(); }

    // For conversions between Ref types; not for use.
    ObjectId Id() const { return _id; }
    T* Unchecked() const { return _target; }

private:
    static ObjectId IdOf(T* target) {
        if (!target) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target)->Id();
        } else {
            auto* object = dynamic_cast<const Object*>(target);
            return object ? object->Id() : ObjectId{};
        }
    }

    T& Checked() const {
        T* target = Get();
        if (!target) {
            const std::string& type = TypeName(typeid(T));
            throw MissingReferenceError(
                _id.index == 0 ? "A reference to " + type + " was used, but it is not set."
                               : "The " + type + " object has been destroyed but a reference to it is still used.");
        }
        return *target;
    }

    T* _target = nullptr;
    ObjectId _id;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
