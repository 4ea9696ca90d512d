#include "ui/RatingButton.h"

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/StorePrefManager.h"
#include "ui/StoreSettings.h"

namespace Tavrin::Store {

ENGINE_REGISTER_COMPONENT(RatingButton, "Tavrin.Store.RatingButton");

void RatingButton::OpenUrl() {
    std::string address;
    if (engine::Application::Platform() == engine::RuntimePlatform::Android) {
        address = "market://details?id=" + engine::Application::Identifier();
    } else {
        StoreSettings* settings = StoreSettings::Default();
        if (!settings) {
            // Without the asset there is no page to open, and nothing to remember.
            engine::Log::Error("There are no StoreSettings (the iOS app id); the store page cannot be opened.");
            return;
        }
        address = engine::BuildSettings::Current().iosAppStorePrefix + settings->IosAppId();
    }
    engine::Application::OpenUrl(address);
    SetRated(true);  // as soon as the page is opened; no rating is confirmed
}

bool RatingButton::Rated() { return PrefManager::GetInt("Rated", 0) == 1; }

void RatingButton::SetRated(bool rated) { PrefManager::SetInt("Rated", rated ? 1 : 0); }

}  // namespace Tavrin::Store

ENGINE_REGISTER_COMPONENT(FavoriteButton, "FavoriteButton");
