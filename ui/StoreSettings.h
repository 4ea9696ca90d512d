#pragma once
// Tavrin::Store::StoreSettings: the store utilities' data asset ("StoreSettings"): the
// game's id in the iOS app store.

#include <string>

#include "platform/resources/DataAsset.h"

namespace Tavrin::Store {

class StoreSettings : public engine::DataAsset {
public:
    static constexpr const char* IOS_APP_ID = "_iosAppId";

    static void DescribeFields(engine::FieldList<StoreSettings>& f) { f.Add(IOS_APP_ID, &StoreSettings::_iosAppId); }

    const std::string& IosAppId() const { return _iosAppId; }
    // The asset at "StoreSettings", loaded on each read (null when there is none).
    static StoreSettings* Default();

private:
    std::string _iosAppId;
};

}  // namespace Tavrin::Store
