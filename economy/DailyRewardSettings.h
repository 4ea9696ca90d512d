#pragma once
// DailyRewardSettings: the designer's list of daily reward amounts (coins), a data
// asset loaded from "DailyRewardSettings".

#include <string_view>
#include <vector>

#include "platform/resources/DataAsset.h"

namespace Tavrin::DailyRewards {

class DailyRewardSettings : public engine::DataAsset {
public:
    static constexpr std::string_view ASSET_PATH = "DailyRewardSettings";
    // The names of the two fields, for the authoring tools.
    static constexpr std::string_view ACTIVE_FIELD = "_active";
    static constexpr std::string_view REWARDS = "_rewards";

    // The asset, looked up at every use; null (with a warning) when it is missing.
    static DailyRewardSettings* Default();

    bool Active() const { return _active; }
    const std::vector<int>& Rewards() const { return _rewards; }

    static void DescribeFields(engine::FieldList<DailyRewardSettings>& f) {
        f.Add(std::string(ACTIVE_FIELD), &DailyRewardSettings::_active);
        f.Add(std::string(REWARDS), &DailyRewardSettings::_rewards);
    }

private:
    bool _active = false;
    std::vector<int> _rewards;
};

}  // namespace Tavrin::DailyRewards
