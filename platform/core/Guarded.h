#pragma once
// Running game code on the frame loop's behalf: whatever escapes it, std::exception or
// not, is handed to `report` as text and the loop goes on. A ContentError is the one
// exception: a mistake in content goes on up and stops the loop.

#include <exception>
#include <string_view>

#include "platform/core/Errors.h"

namespace engine {

// Runs `body`; returns false when it threw, after calling `report(std::string_view what)`.
template <class Body, class Report>
bool RunGuarded(Body&& body, Report&& report) {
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
