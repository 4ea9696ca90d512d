/*
 * Decides when the rating prompt may appear, by comparing the game count with a stored threshold
 * that OnClickLater moves on.
 */
#include "ui/RatingPopUp.h"

#include "platform/scene/TypeRegistry.h"
#include "ui/RatingButton.h"
#include "ui/StorePrefManager.h"

namespace Tavrin::Store {

ENGINE_REGISTER_COMPONENT(RatingPopUp, "Tavrin.Store.RatingPopUp");

int RatingPopUp::NextMinCount() { return PrefManager::GetInt("Rating_NextMinCount", MIN_GAME_COUNT_AT_START); }
void RatingPopUp::SetNextMinCount(int count) { PrefManager::SetInt("Rating_NextMinCount", count); }

bool RatingPopUp::Available() {
    if (RatingButton::Rated()) return false;
    if (!GameCountProvider) return false;
    // Strictly less: with the threshold at 5, a count of 6 is the first to qualify.
    return NextMinCount() < GameCountProvider();
}

void RatingPopUp::OnClickRate() {
    RatingButton::OpenUrl();
    Hide(true, nullptr);
}

void RatingPopUp::OnClickLater() {
    // "Later" at count 6 stores 56, so the prompt is available again from 57.
    SetNextMinCount((GameCountProvider ? GameCountProvider() : 0) + MIN_GAME_COUNT_AFTER_LATER);
    Hide(true, nullptr);
}

}  // namespace Tavrin::Store
