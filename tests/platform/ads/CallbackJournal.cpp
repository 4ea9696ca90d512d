/*
 * Turns the callbacks of an ad SDK into lines of text in the order they are raised. The
 * constructor subscribes to the SDK's events through Record, whose listener has each argument
 * written by a Describe overload and appends one entry. Some overloads also keep a copy of their
 * argument for closer checks. Take hands the entries over and starts a new list, but leaves those
 * copies in place. The listeners hold a pointer to the journal, so it must stay at its address for
 * as long as they can be called.
 */
#include "tests/platform/ads/CallbackJournal.h"

#include <utility>

namespace testing_support {

using namespace engine::ads;

// Joins the texts of the arguments with commas, so an instance id of 0 and an error of code 2
// become "InterstitialInstance.LoadFailed(0, 2)". A new argument type needs a Describe overload of
// its own.
template <class... A>
void CallbackJournal::Record(engine::Event<A...>& event, std::string name) {
    _subscriptions.push_back(event.Subscribe([this, name](A... args) {
        std::string arguments;
        // A braced list is evaluated from left to right, so the texts keep the order of the
        // event's parameters.
        for (const std::string& part : {Describe(args)...}) {
            // Ad infos and placements give an empty text; skipping it avoids stray commas and an
            // empty pair of parentheses.
            if (part.empty()) continue;
            arguments += arguments.empty() ? part : ", " + part;
        }
        _entries.push_back(arguments.empty() ? name : name + "(" + arguments + ")");
    }));
}

// An event without arguments would leave the braced list above empty, and a loop over an empty one
// does not compile. This specialization has to stand before the constructor, the first place that
// would instantiate the template for such an event.
template <>
void CallbackJournal::Record(engine::Event<>& event, std::string name) {
    _subscriptions.push_back(event.Subscribe([this, name] { _entries.push_back(name); }));
}

// A const char* would pick this overload over the string one, since a pointer converts to bool
// without a user-defined conversion. Ids must therefore arrive as std::string.
std::string CallbackJournal::Describe(bool value) { return value ? "true" : "false"; }
std::string CallbackJournal::Describe(const std::string& instanceId) { return instanceId; }
// The entry shows just the code; the description can be read from lastError until the next error
// replaces it.
std::string CallbackJournal::Describe(const AdError& error) {
    lastError = error;
    return std::to_string(error.code);
}
std::string CallbackJournal::Describe(const AdInfo& info) {
    lastAdInfo = info;
    return {};
}
std::string CallbackJournal::Describe(const Placement& placement) {
    lastPlacement = placement;
    return {};
}
// The impression events are shared by the ad formats, so the ad unit is written to tell them
// apart, as in "Impression.Succeeded(banner)".
std::string CallbackJournal::Describe(const ImpressionData& impression) {
    lastImpression = impression;
    return impression.adUnit;
}
std::string CallbackJournal::Describe(const OfferwallCredit& credit) { return std::to_string(credit.credits); }

// The exchange moves the entries out and leaves an empty list, so a second call in the same frame
// returns nothing.
std::vector<std::string> CallbackJournal::Take() { return std::exchange(_entries, {}); }

// The order of these lines does not shape the journal, as entries follow the order of the raises.
// The names are what tests compare letter for letter, and an event left out here would go
// unnoticed by them.
CallbackJournal::CallbackJournal(MediationSdk& sdk) {
    Record(sdk.InitializationCompleted, "InitializationCompleted");

    // Taken by reference, as are the families below, so that the subscriptions land on the SDK's
    // own events and not on those of a copy.
    auto& video = sdk.RewardedVideo;
    Record(video.Opened, "RewardedVideo.Opened");
    Record(video.Closed, "RewardedVideo.Closed");
    Record(video.Started, "RewardedVideo.Started");
    Record(video.Ended, "RewardedVideo.Ended");
    Record(video.AvailabilityChanged, "RewardedVideo.AvailabilityChanged");
    Record(video.Rewarded, "RewardedVideo.Rewarded");
    Record(video.ShowFailed, "RewardedVideo.ShowFailed");
    Record(video.Clicked, "RewardedVideo.Clicked");
    auto& videoInstance = sdk.RewardedVideoInstance;
    Record(videoInstance.Loaded, "RewardedVideoInstance.Loaded");
    Record(videoInstance.Opened, "RewardedVideoInstance.Opened");
    Record(videoInstance.Rewarded, "RewardedVideoInstance.Rewarded");
    Record(videoInstance.Closed, "RewardedVideoInstance.Closed");
    Record(videoInstance.Clicked, "RewardedVideoInstance.Clicked");
    Record(videoInstance.LoadFailed, "RewardedVideoInstance.LoadFailed");
    Record(videoInstance.ShowFailed, "RewardedVideoInstance.ShowFailed");
    auto& videoInfo = sdk.RewardedVideoWithAdInfo;
    Record(videoInfo.Opened, "RewardedVideoWithAdInfo.Opened");
    Record(videoInfo.Closed, "RewardedVideoWithAdInfo.Closed");
    Record(videoInfo.Available, "RewardedVideoWithAdInfo.Available");
    Record(videoInfo.Unavailable, "RewardedVideoWithAdInfo.Unavailable");
    Record(videoInfo.ShowFailed, "RewardedVideoWithAdInfo.ShowFailed");
    Record(videoInfo.Rewarded, "RewardedVideoWithAdInfo.Rewarded");
    Record(videoInfo.Clicked, "RewardedVideoWithAdInfo.Clicked");

    auto& interstitial = sdk.Interstitial;
    Record(interstitial.Ready, "Interstitial.Ready");
    Record(interstitial.ShowSucceeded, "Interstitial.ShowSucceeded");
    Record(interstitial.Clicked, "Interstitial.Clicked");
    Record(interstitial.Opened, "Interstitial.Opened");
    Record(interstitial.Closed, "Interstitial.Closed");
    Record(interstitial.LoadFailed, "Interstitial.LoadFailed");
    Record(interstitial.ShowFailed, "Interstitial.ShowFailed");
    auto& interstitialInstance = sdk.InterstitialInstance;
    Record(interstitialInstance.Ready, "InterstitialInstance.Ready");
    Record(interstitialInstance.Clicked, "InterstitialInstance.Clicked");
    Record(interstitialInstance.Opened, "InterstitialInstance.Opened");
    Record(interstitialInstance.Closed, "InterstitialInstance.Closed");
    Record(interstitialInstance.LoadFailed, "InterstitialInstance.LoadFailed");
    Record(interstitialInstance.ShowFailed, "InterstitialInstance.ShowFailed");
    auto& interstitialInfo = sdk.InterstitialWithAdInfo;
    Record(interstitialInfo.Ready, "InterstitialWithAdInfo.Ready");
    Record(interstitialInfo.Opened, "InterstitialWithAdInfo.Opened");
    Record(interstitialInfo.Clicked, "InterstitialWithAdInfo.Clicked");
    Record(interstitialInfo.ShowSucceeded, "InterstitialWithAdInfo.ShowSucceeded");
    Record(interstitialInfo.Closed, "InterstitialWithAdInfo.Closed");
    Record(interstitialInfo.LoadFailed, "InterstitialWithAdInfo.LoadFailed");
    Record(interstitialInfo.ShowFailed, "InterstitialWithAdInfo.ShowFailed");

    auto& banner = sdk.Banner;
    Record(banner.Loaded, "Banner.Loaded");
    Record(banner.Clicked, "Banner.Clicked");
    Record(banner.ScreenPresented, "Banner.ScreenPresented");
    Record(banner.ScreenDismissed, "Banner.ScreenDismissed");
    Record(banner.LeftApplication, "Banner.LeftApplication");
    Record(banner.LoadFailed, "Banner.LoadFailed");
    auto& bannerInfo = sdk.BannerWithAdInfo;
    Record(bannerInfo.Loaded, "BannerWithAdInfo.Loaded");
    Record(bannerInfo.Clicked, "BannerWithAdInfo.Clicked");
    Record(bannerInfo.ScreenPresented, "BannerWithAdInfo.ScreenPresented");
    Record(bannerInfo.ScreenDismissed, "BannerWithAdInfo.ScreenDismissed");
    Record(bannerInfo.LeftApplication, "BannerWithAdInfo.LeftApplication");
    Record(bannerInfo.LoadFailed, "BannerWithAdInfo.LoadFailed");

    auto& offerwall = sdk.Offerwall;
    Record(offerwall.Opened, "Offerwall.Opened");
    Record(offerwall.Closed, "Offerwall.Closed");
    Record(offerwall.ShowFailed, "Offerwall.ShowFailed");
    Record(offerwall.GetCreditsFailed, "Offerwall.GetCreditsFailed");
    Record(offerwall.Credited, "Offerwall.Credited");
    Record(offerwall.AvailabilityChanged, "Offerwall.AvailabilityChanged");

    Record(sdk.Impression.Succeeded, "Impression.Succeeded");
    Record(sdk.Impression.DataReady, "Impression.DataReady");
}

}  // namespace testing_support
