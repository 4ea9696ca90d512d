/*
 * Sends the game's ad requests to the mediation SDK and turns the SDK's events into log lines.
 * Each operation fetches MediationSdk::Current() anew and keeps no ad state, so whether an ad can
 * be shown is asked at the moment of showing. Events come back through OnEnable: the ListenTo
 * methods pair each event with a phrase, a Log helper chosen by the event's arguments builds the
 * handler, and Listen stores the subscription in _callbacks, the only state here. No handler asks
 * for another ad, so a further load has to come from a call to a load operation.
 */
#include "ads/MyAdsController.h"

#include "platform/app/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

using engine::Log;
using engine::ads::AdError;
using engine::ads::AdInfo;
using engine::ads::ImpressionData;
using engine::ads::MediationSdk;
using engine::ads::Placement;

// The name is given as text, so renaming the class does not change it; whatever looks the
// component up by this name depends on the literal staying the same.
ENGINE_REGISTER_COMPONENT(MyAdsController, "MyAdsController");

namespace {
// Both results are string literals, so the pointer stays valid however long a caller keeps it.
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

// Each key is separate text beside the method pointer: a method renamed in C++ keeps its old key
// unless the text is changed too, and a binding made by key depends on that text. The methods
// listed take no arguments and return nothing.
void MyAdsController::DescribeMethods(engine::MethodList<MyAdsController>& m) {
    m.Add("LoadBannerAd", &MyAdsController::LoadBannerAd);
    m.Add("ShowBannerAd", &MyAdsController::ShowBannerAd);
    m.Add("HideBannerAd", &MyAdsController::HideBannerAd);
    m.Add("LoadInterstitialAd", &MyAdsController::LoadInterstitialAd);
    m.Add("ShowInterstitialAd", &MyAdsController::ShowInterstitialAd);
    m.Add("ShowRewardedAd", &MyAdsController::ShowRewardedAd);
}

// ---- Start-up and pause

void MyAdsController::OnStart() {
    MediationSdk& sdk = MediationSdk::Current();
    Log::Info("Ads: validating the integration");
    // The integration check and the version line come before Initialize, so the log already holds
    // both if initialization gets no further.
    sdk.ValidateIntegration();
    Log::Info("Ads: plug-in version {0}", sdk.PluginVersion());
    Log::Info("Ads: initializing the SDK");
    // The loads below follow as soon as this call returns. They do not wait for
    // InitializationCompleted, whose handler in OnEnable only logs.
    sdk.Initialize(engine::BuildSettings::Current().adApplicationKey);
    // LoadBannerAd ends by hiding the banner, so ShowBannerAd has to come after it; in the other
    // order the banner would be left hidden at start-up.
    LoadBannerAd();
    LoadInterstitialAd();
    ShowBannerAd();
    ShowInterstitialAd();  // normally none is ready this early
}

// Runs for both directions, true on pausing and false on resuming, and passes the value on
// unchanged. Dropping one of the two would leave the SDK with an outdated state.
void MyAdsController::OnApplicationPause(bool paused) {
    Log::Info("Ads: application paused: {0}", BoolText(paused));
    MediationSdk::Current().SetApplicationPaused(paused);
}

// ---- Operations

void MyAdsController::LoadBannerAd() {
    Log::Info("Ads: load banner requested");
    MediationSdk::Current().LoadBanner(engine::ads::BannerSize::Standard, engine::ads::BannerPosition::Bottom);
    // Hiding right after the load request keeps the banner off the screen until ShowBannerAd. This
    // holds for later calls too: loading again while a banner is displayed hides it, and the
    // caller has to show it again.
    HideBannerAd();
}

// Unlike the interstitial and the rewarded video, the banner is not asked whether it is ready; the
// request goes straight to the SDK.
void MyAdsController::ShowBannerAd() {
    Log::Info("Ads: show banner requested");
    MediationSdk::Current().DisplayBanner();
}

void MyAdsController::HideBannerAd() {
    Log::Info("Ads: hide banner requested");
    MediationSdk::Current().HideBanner();
}

void MyAdsController::LoadInterstitialAd() {
    Log::Info("Ads: load interstitial requested");
    MediationSdk::Current().LoadInterstitial();
}

// Nothing is remembered when no interstitial is ready: one that arrives later is not shown by
// itself, so the caller has to ask again. Nor does this method load the next one after showing;
// that takes a call to LoadInterstitialAd.
void MyAdsController::ShowInterstitialAd() {
    Log::Info("Ads: show interstitial requested");
    MediationSdk& sdk = MediationSdk::Current();
    if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
    else Log::Info("Ads: no interstitial is ready");
}

// Only starts the video and returns. The reward is reported later through the Rewarded events,
// whose handlers here log it but grant nothing, so code that pays out a reward needs its own
// subscription.
void MyAdsController::ShowRewardedAd() {
    Log::Info("Ads: show rewarded video requested");
    MediationSdk& sdk = MediationSdk::Current();
    if (sdk.IsRewardedVideoAvailable()) sdk.ShowRewardedVideo();
    else Log::Info("Ads: no rewarded video is available");
}

// ---- Callbacks: each handler writes one line (impressions two) and touches nothing else

void MyAdsController::OnEnable() {
    // The reference serves only to reach the events while subscribing. No handler captures it or
    // the controller, so handlers depend on neither.
    MediationSdk& sdk = MediationSdk::Current();
    Listen(sdk.InitializationCompleted, [] { Log::Info("Ads: SDK initialization completed"); });
    ListenToRewardedVideo(sdk);
    ListenToInterstitial(sdk);
    ListenToBanner(sdk);
    ListenToOfferwallAndImpressions(sdk);
}

// Subscribes to three groups of events for the same kind of ad. The phrases begin "rewarded
// video", "rewarded video instance" and "rewarded video ad", so a log line shows which group
// raised it; keep them distinct when adding an event.
void MyAdsController::ListenToRewardedVideo(MediationSdk& sdk) {
    auto& video = sdk.RewardedVideo;
    LogName(video.Opened, "rewarded video opened");
    LogName(video.Closed, "rewarded video closed");
    LogName(video.Started, "rewarded video started");
    LogName(video.Ended, "rewarded video ended");
    Listen(video.AvailabilityChanged, [](bool available) { Log::Info("Ads: rewarded video availability changed: {0}", BoolText(available)); });
    // The handlers for a flag or a lone placement are written out here, as no Log helper takes
    // those arguments. A reward of 1 named "continue" gives "Ads: rewarded video rewarded: 1
    // continue".
    Listen(video.Rewarded, [](const Placement& placement) {
        Log::Info("Ads: rewarded video rewarded: {0} {1}", placement.rewardAmount, placement.rewardName);
    });
    LogError(video.ShowFailed, "rewarded video show failed");
    Listen(video.Clicked, [](const Placement& placement) { Log::Info("Ads: rewarded video clicked: {0}", placement.rewardName); });

    auto& instance = sdk.RewardedVideoInstance;
    LogInstance(instance.Loaded, "rewarded video instance loaded");
    LogInstance(instance.Opened, "rewarded video instance opened");
    LogInstance(instance.Rewarded, "rewarded video instance rewarded");
    LogInstance(instance.Closed, "rewarded video instance closed");
    LogInstance(instance.Clicked, "rewarded video instance clicked");
    LogInstanceError(instance.LoadFailed, "rewarded video instance load failed");
    LogInstanceError(instance.ShowFailed, "rewarded video instance show failed");

    auto& withInfo = sdk.RewardedVideoWithAdInfo;
    LogAdInfo(withInfo.Opened, "rewarded video ad opened");
    LogAdInfo(withInfo.Closed, "rewarded video ad closed");
    LogAdInfo(withInfo.Available, "rewarded video ad available");
    // Unavailable carries no AdInfo, so it takes the helper for events without arguments, unlike
    // its neighbour Available.
    LogName(withInfo.Unavailable, "rewarded video ad unavailable");
    LogErrorAndAdInfo(withInfo.ShowFailed, "rewarded video ad show failed");
    LogPlacementAndAdInfo(withInfo.Rewarded, "rewarded video ad rewarded");
    LogPlacementAndAdInfo(withInfo.Clicked, "rewarded video ad clicked");
}

// Has the same three groups as the rewarded video, told apart by the same pattern of phrases.
void MyAdsController::ListenToInterstitial(MediationSdk& sdk) {
    auto& interstitial = sdk.Interstitial;
    LogName(interstitial.Ready, "interstitial ready");
    LogName(interstitial.ShowSucceeded, "interstitial show succeeded");
    LogName(interstitial.Clicked, "interstitial clicked");
    LogName(interstitial.Opened, "interstitial opened");
    LogName(interstitial.Closed, "interstitial closed");
    LogError(interstitial.LoadFailed, "interstitial load failed");
    LogError(interstitial.ShowFailed, "interstitial show failed");

    auto& instance = sdk.InterstitialInstance;
    LogInstance(instance.Ready, "interstitial instance ready");
    LogInstance(instance.Clicked, "interstitial instance clicked");
    LogInstance(instance.Opened, "interstitial instance opened");
    LogInstance(instance.Closed, "interstitial instance closed");
    LogInstanceError(instance.LoadFailed, "interstitial instance load failed");
    LogInstanceError(instance.ShowFailed, "interstitial instance show failed");

    auto& withInfo = sdk.InterstitialWithAdInfo;
    LogAdInfo(withInfo.Ready, "interstitial ad ready");
    LogAdInfo(withInfo.Opened, "interstitial ad opened");
    LogAdInfo(withInfo.Clicked, "interstitial ad clicked");
    LogAdInfo(withInfo.ShowSucceeded, "interstitial ad show succeeded");
    LogAdInfo(withInfo.Closed, "interstitial ad closed");
    // LogErrorText and LogError accept the same event type, so the compiler does not notice when
    // one replaces the other. The choice only decides the form of the line: the error's own text
    // here, separate code and description for the plain events above.
    LogErrorText(withInfo.LoadFailed, "interstitial ad load failed");
    LogErrorAndAdInfo(withInfo.ShowFailed, "interstitial ad show failed");
}

// Banners have two groups, plain and with ad info; there is no group by instance.
void MyAdsController::ListenToBanner(MediationSdk& sdk) {
    auto& banner = sdk.Banner;
    LogName(banner.Loaded, "banner loaded");
    LogName(banner.Clicked, "banner clicked");
    LogName(banner.ScreenPresented, "banner screen presented");
    LogName(banner.ScreenDismissed, "banner screen dismissed");
    LogName(banner.LeftApplication, "banner left the application");
    LogError(banner.LoadFailed, "banner load failed");

    auto& withInfo = sdk.BannerWithAdInfo;
    LogAdInfo(withInfo.Loaded, "banner ad loaded");
    LogAdInfo(withInfo.Clicked, "banner ad clicked");
    LogAdInfo(withInfo.ScreenPresented, "banner ad screen presented");
    LogAdInfo(withInfo.ScreenDismissed, "banner ad screen dismissed");
    LogAdInfo(withInfo.LeftApplication, "banner ad left the application");
    LogErrorText(withInfo.LoadFailed, "banner ad load failed");
}

void MyAdsController::ListenToOfferwallAndImpressions(MediationSdk& sdk) {
    auto& offerwall = sdk.Offerwall;
    LogName(offerwall.Opened, "offerwall opened");
    LogName(offerwall.Closed, "offerwall closed");
    LogError(offerwall.ShowFailed, "offerwall show failed");
    LogError(offerwall.GetCreditsFailed, "offerwall getting credits failed");
    Listen(offerwall.Credited, [](const engine::ads::OfferwallCredit& credit) {
        Log::Info("Ads: offerwall credited: credits {0}, total credits {1}", credit.credits, credit.totalCredits);
    });
    Listen(offerwall.AvailabilityChanged, [](bool available) { Log::Info("Ads: offerwall availability changed: {0}", BoolText(available)); });

    // Both impression events carry the same data type and share one helper, so the phrase alone
    // tells their lines apart.
    LogImpression(sdk.Impression.Succeeded, "impression succeeded");
    LogImpression(sdk.Impression.DataReady, "impression data ready");
}

// ---- The kinds of log line

void MyAdsController::LogName(engine::Event<>& event, const char* name) {
    // The lambda keeps the pointer, not a copy of the text, and runs long after this method has
    // returned. Pass string literals, as every caller here does; the text of a temporary string
    // would be gone by the time the event is raised. The same holds for the helpers below.
    Listen(event, [name] { Log::Info("Ads: {0}", name); });
}

void MyAdsController::LogInstance(engine::Event<const std::string&>& event, const char* name) {
    Listen(event, [name](const std::string& instanceId) { Log::Info("Ads: {0}: instance {1}", name, instanceId); });
}

void MyAdsController::LogError(engine::Event<const AdError&>& event, const char* name) {
    // Code 7 with the description "no fill" on the banner's LoadFailed gives "Ads: banner load
    // failed: code 7, description no fill".
    Listen(event, [name](const AdError& error) { Log::Info("Ads: {0}: code {1}, description {2}", name, error.code, error.description); });
}

void MyAdsController::LogInstanceError(engine::Event<const std::string&, const AdError&>& event, const char* name) {
    Listen(event, [name](const std::string& instanceId, const AdError& error) {
        Log::Info("Ads: {0}: instance {1}, code {2}, description {3}", name, instanceId, error.code, error.description);
    });
}

void MyAdsController::LogAdInfo(engine::Event<const AdInfo&>& event, const char* name) {
    Listen(event, [name](const AdInfo& info) { Log::Info("Ads: {0}: {1}", name, info.ToString()); });
}

void MyAdsController::LogErrorText(engine::Event<const AdError&>& event, const char* name) {
    Listen(event, [name](const AdError& error) { Log::Info("Ads: {0}: {1}", name, error.ToString()); });
}

void MyAdsController::LogErrorAndAdInfo(engine::Event<const AdError&, const AdInfo&>& event, const char* name) {
    // The parameters follow the order in the event's type, error first and ad second.
    Listen(event, [name](const AdError& error, const AdInfo& info) {
        Log::Info("Ads: {0}: error {1}; ad {2}", name, error.ToString(), info.ToString());
    });
}

void MyAdsController::LogPlacementAndAdInfo(engine::Event<const Placement&, const AdInfo&>& event, const char* name) {
    Listen(event, [name](const Placement& placement, const AdInfo& info) {
        Log::Info("Ads: {0}: {1}; ad {2}", name, placement.ToString(), info.ToString());
    });
}

void MyAdsController::LogImpression(engine::Event<const ImpressionData&>& event, const char* name) {
    // Two lines for each event: first the short form, then everything the SDK supplied. If
    // Succeeded and DataReady are both raised for one impression, it takes four lines.
    Listen(event, [name](const ImpressionData& impression) {
        Log::Info("Ads: {0}: {1}", name, impression.ToString());
        Log::Info("Ads: {0}, all data: {1}", name, impression.AllData());
    });
}
