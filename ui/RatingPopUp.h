#pragma once
// Tavrin::Store::RatingPopUp: asks the player to rate the game once enough games have been
// played: available while the player has not rated and the game count is above the stored
// threshold (5 at first; the count plus 50 after each "later").

#include <functional>

#include "base/ShowHidable.h"
#include "platform/scene/Methods.h"

namespace Tavrin::Store {

class RatingPopUp : public ShowHidable {
public:
    static constexpr int MIN_GAME_COUNT_AT_START = 5;
    static constexpr int MIN_GAME_COUNT_AFTER_LATER = 50;

    static void DescribeFields(engine::FieldList<RatingPopUp>& f) { ShowHidable::DescribeFields(f); }
    static void DescribeMethods(engine::MethodList<RatingPopUp>& m) {
        m.Add("OnClickRate", &RatingPopUp::OnClickRate);
        m.Add("OnClickLater", &RatingPopUp::OnClickLater);
        m.Add("Exit", &RatingPopUp::Exit);
    }

    // Supplies the current game count; empty by default (then the prompt is never available).
    static inline std::function<int()> GameCountProvider;
    static bool Available();

    void OnClickRate();
    void OnClickLater();

private:
    static int NextMinCount();
    static void SetNextMinCount(int count);
};

}  // namespace Tavrin::Store
