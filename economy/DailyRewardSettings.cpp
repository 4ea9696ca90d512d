/*
 * Registers the reward list's asset type and looks the asset up by path on each call.
 */
#include "economy/DailyRewardSettings.h"

#include "platform/resources/Resources.h"

namespace Tavrin::DailyRewards {

ENGINE_REGISTER_ASSET(DailyRewardSettings, "DailyRewardSettings");

DailyRewardSettings* DailyRewardSettings::Default() { return engine::Resources::Load<DailyRewardSettings>(ASSET_PATH); }

}  // namespace Tavrin::DailyRewards
