#pragma once
// Binders: ordered listener lists in which every listener is registered together with
// its owner (the binding object). An owner holds at most one listener on a binder and
// removes it by naming itself, so a component binds when it appears and unbinds with
// `UnBind(this)` when it goes away, without keeping a token.
//
// Owners are compared by identity only; an empty owner (nullptr) is an owner like any
// other, so two empty bindings count as the same object.

#include <any>
#include <string>
#include <vector>

namespace Tavrin::ObjectEssentials {

// One registered listener.
struct BindSettings {
    const void* binding = nullptr;  // the owner that registered it
    std::any raised;                // the listener, untyped; may be empty
    std::string id;                 // reserved; stays empty
};

class BinderBase {
public:
    virtual ~BinderBase() = default;

    // Removes every listener of `binding`; the others keep their order. An owner with no
    // listener here is no error.
    void UnBind(const void* binding);

    // The listeners, oldest first.
    const std::vector<BindSettings>& Binds() const { return binds; }

protected:
    // Appends a listener. Throws InvalidOperationError, changing nothing, when `binding`
    // already holds one on this binder.
    void Bind(std::any raised, const void* binding);

    // A raise in progress: an owner that unbinds meanwhile leaves a gap that is closed when
    // the outermost raise ends, so that the walk skips nobody.
    struct Raising {
        explicit Raising(const BinderBase& binder) : _binder(const_cast<BinderBase&>(binder)) { ++_binder._raising; }
        ~Raising();
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;

    private:
        BinderBase& _binder;
    };

    std::vector<BindSettings> binds;

private:
    int _raising = 0;
    bool _hasGaps = false;
};

}  // namespace Tavrin::ObjectEssentials
