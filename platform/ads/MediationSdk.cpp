/*
 * Holds the process-wide pointer to the installed SDK and turns the callback records into text.
 * AdsModule writes the pointer through CurrentSlot; game code reads it through Current, which
 * throws when it is null, or tests it with Exists first.
 */
#include "platform/ads/MediationSdk.h"

#include <fmt/format.h>

#include "platform/core/Errors.h"
#include "platform/storage/JsonValue.h"

namespace engine::ads {

// Returned by reference so that AdsModule can assign the pointer; the slot does not own the SDK.
MediationSdk*& MediationSdk::CurrentSlot() {
    static MediationSdk* current = nullptr;
    return current;
}

MediationSdk& MediationSdk::Current() {
    // Checked first, because the next line dereferences the slot.
    if (!CurrentSlot()) throw InvalidOperationError("No ad SDK is installed (engine::InstallAds).");
    return *CurrentSlot();
}

bool MediationSdk::Exists() { return CurrentSlot() != nullptr; }

// ---- Text forms

std::string AdError::ToString() const { return fmt::format("code: {0}, description: {1}", code, description); }

std::string Placement::ToString() const {
    return fmt::format("placement: {0}, reward: {1} {2}", placementName, rewardAmount, rewardName);
}

std::string AdInfo::ToString() const {
    return fmt::format("auctionId: {0}, adUnit: {1}, adNetwork: {2}, instanceName: {3}, instanceId: {4}, country: {5}, "
                       "revenue: {6}, precision: {7}",
                       auctionId, adUnit, adNetwork, instanceName, instanceId, country, revenue, precision);
}

std::string ImpressionData::ToString() const {
    // An empty placement prints as none here, while AllData keeps the empty text.
    return fmt::format("Impression of {0} from {1} ({2}), auction {3}, placement {4}, revenue {5}", adUnit, adNetwork,
                       instanceName, auctionId, placement.empty() ? "none" : placement, revenue);
}

std::string ImpressionData::AllData() const {
    JsonValue json = JsonValue::MakeObject();
    json.Set("auctionId", auctionId);
    json.Set("adUnit", adUnit);
    json.Set("adNetwork", adNetwork);
    json.Set("instanceName", instanceName);
    json.Set("instanceId", instanceId);
    json.Set("placement", placement);
    json.Set("country", country);
    json.Set("revenue", revenue);
    json.Set("precision", precision);
    return PrintJson(json);
}

}  // namespace engine::ads
