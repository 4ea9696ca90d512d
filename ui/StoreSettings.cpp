/*
 * Registers the store settings asset type and loads the asset by its name.
 */
#include "ui/StoreSettings.h"

#include "platform/resources/Resources.h"

namespace Tavrin::Store {

ENGINE_REGISTER_ASSET(StoreSettings, "StoreSettings");

StoreSettings* StoreSettings::Default() { return engine::Resources::Load<StoreSettings>("StoreSettings"); }

}  // namespace Tavrin::Store
