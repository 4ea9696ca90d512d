#pragma once
// Records every callback an ad SDK raises, as "Family.Callback(arguments)", so that a test
// can take what arrived in each frame and compare it with the expected order:
//
//   CallbackJournal journal(sdk);
//   Step(0.25);
//   EXPECT_THAT(journal.Take(), ElementsAre("Interstitial.Ready", "InterstitialInstance.Ready(0)", ...));
//
// Arguments written: a bool, an error's code, an instance id; records of the last ad info,
// placement and impression are kept for closer checks.

#include <string>
#include <vector>

#include "platform/ads/MediationSdk.h"

namespace testing_support {

class CallbackJournal {
public:
    explicit CallbackJournal(engine::ads::MediationSdk& sdk);

    // What was raised since the last Take, oldest first.
    std::vector<std::string> Take();
    const std::vector<std::string>& Entries() const { return _entries; }

    engine::ads::AdInfo lastAdInfo;
    engine::ads::Placement lastPlacement;
    engine::ads::AdError lastError;
    engine::ads::ImpressionData lastImpression;

private:
    template <class... A>
    void Record(engine::Event<A...>& event, std::string name);
    std::string Describe(bool value);
    std::string Describe(const std::string& instanceId);
    std::string Describe(const engine::ads::AdError& error);
    std::string Describe(const engine::ads::AdInfo& info);
    std::string Describe(const engine::ads::Placement& placement);
    std::string Describe(const engine::ads::ImpressionData& impression);
    std::string Describe(const engine::ads::OfferwallCredit& credit);

    std::vector<std::string> _entries;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace testing_support
