#pragma once
// Tavrin::Store::RatingButton: opens the game's page in the store app and remembers that
// the player went there to rate. FavoriteButton and the rating prompt open it too.

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerClickHandler.h"

namespace Tavrin::Store {

class RatingButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    // The Android store page on Android, else the iOS app-store page; then "Rated" = 1.
    static void OpenUrl();
    // Whether a store button or the prompt's rate button was ever used.
    static bool Rated();

    void OnPointerClick() override { OpenUrl(); }

private:
    static void SetRated(bool rated);
};

}  // namespace Tavrin::Store

class FavoriteButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    void OnPointerClick() override { Tavrin::Store::RatingButton::OpenUrl(); }
};
