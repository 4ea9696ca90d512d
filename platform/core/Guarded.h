#pragma once
// Running game code on the frame loop's behalf. Every place that calls user code (hooks,
// routines and scheduled calls, event handlers, button bindings, pointer clicks) goes
// through RunGuarded:
//
//   RunGuarded(component.Id().Packed(), [&] { handler(); },
//              [&](std::string_view what) { Report(component, what); });
//
// While the body runs, subscriptions it makes are filed under `owner` (SubscriberScope),
// so that a handler it subscribes is reported with that owner when it fails later.
// Whatever escapes the body, std::exception or not, is handed to `report` as text and the
// caller goes on. A ContentError is the one exception: a mistake in content goes on up
// and stops the loop.

#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/core/Event.h"

namespace engine {

// The owner of code that runs for nobody in particular (its subscriptions have none).
inline constexpr std::uint64_t NoOwner = 0;

// Runs `body` for `owner` (an object's packed id, or NoOwner); returns false when it
// threw, after calling `report(std::string_view what)`.
template <class Body, class Report>
bool RunGuarded(std::uint64_t owner, Body&& body, Report&& report) {
    SubscriberScope subscriber(owner);
    try {
        body();
        return true;
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& error) {
        report(std::string_view(error.what()));
    } catch (...) {
        report(std::string_view("unknown error"));
    }
    return false;
}

}  // namespace engine
