#pragma once
// MediationSdk: the ad-mediation SDK as the game sees it. The game asks it to start,
// to fetch and show a banner, an interstitial or a rewarded video, and tells it when the
// application pauses; everything the SDK has to report comes back later through the
// callback events below, raised on the main thread during the frame loop's input step
// (never inside the call that caused them).
//
//   auto& sdk = engine::ads::MediationSdk::Current();
//   auto ready = sdk.Interstitial.Ready.Subscribe([] { ... });
//   sdk.LoadInterstitial();
//   ...
//   if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
//
// Each family of callbacks comes in up to three styles, all raised for the same
// occurrence: an older one without details of the ad (Interstitial), one per ad-network
// instance that names the instance (InterstitialInstance), and a newer one with an
// ad-info record (InterstitialWithAdInfo). A listener picks the style it needs.
//
// The SDK of the running game is installed with engine::InstallAds (AdsModule.h); the
// shipped one is the local test ad network (TestAdNetwork.h).

#include <string>

#include "platform/core/Event.h"

namespace engine::ads {

// ---- Records handed to the callbacks. Each lives only for the call it is passed to.

// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string description;
    // "code: 2, description: No fill"
    std::string ToString() const;
};

// Where a rewarded video was shown and what it rewards.
struct Placement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
    // "placement: DefaultRewardedVideo, reward: 1 Continue"
    std::string ToString() const;
};

// Which ad an ad-info callback is about.
struct AdInfo {
    std::string auctionId;
    std::string adUnit;         // "banner", "interstitial" or "rewarded_video"
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    std::string country;
    double revenue = 0.0;       // in dollars, for this one impression
    std::string precision;      // how the revenue was found
    std::string ToString() const;
};

// What the network reports of each ad the player saw.
struct ImpressionData {
    std::string auctionId;
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    std::string placement;
    std::string country;
    double revenue = 0.0;
    std::string precision;
    // A short summary of the impression.
    std::string ToString() const;
    // Every field of the record as JSON text.
    std::string AllData() const;
};

struct OfferwallCredit {
    int credits = 0;       // credited by this callback
    int totalCredits = 0;  // the player's credits so far
};

// Standard is the preset a phone banner has (320 x 50 points); Smart spans the width.
enum class BannerSize { Standard, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

// ---- The callback families

struct RewardedVideoEvents {
    Event<> Opened;
    Event<> Closed;
    Event<> Started;
    Event<> Ended;
    Event<bool> AvailabilityChanged;
    Event<const Placement&> Rewarded;
    Event<const AdError&> ShowFailed;
    Event<const Placement&> Clicked;
};

// The instance id of each callback names the network instance that served the ad.
struct RewardedVideoInstanceEvents {
    Event<const std::string&> Loaded;
    Event<const std::string&> Opened;
    Event<const std::string&> Rewarded;
    Event<const std::string&> Closed;
    Event<const std::string&> Clicked;
    Event<const std::string&, const AdError&> LoadFailed;
    Event<const std::string&, const AdError&> ShowFailed;
};

struct RewardedVideoAdInfoEvents {
    Event<const AdInfo&> Opened;
    Event<const AdInfo&> Closed;
    Event<const AdInfo&> Available;
    Event<> Unavailable;
    Event<const AdError&, const AdInfo&> ShowFailed;
    Event<const Placement&, const AdInfo&> Rewarded;
    Event<const Placement&, const AdInfo&> Clicked;
};

struct InterstitialEvents {
    Event<> Ready;
    Event<> ShowSucceeded;
    Event<> Clicked;
    Event<> Opened;
    Event<> Closed;
    Event<const AdError&> LoadFailed;
    Event<const AdError&> ShowFailed;
};

struct InterstitialInstanceEvents {
    Event<const std::string&> Ready;
    Event<const std::string&> Clicked;
    Event<const std::string&> Opened;
    Event<const std::string&> Closed;
    Event<const std::string&, const AdError&> LoadFailed;
    Event<const std::string&, const AdError&> ShowFailed;
};

struct InterstitialAdInfoEvents {
    Event<const AdInfo&> Ready;
    Event<const AdInfo&> Opened;
    Event<const AdInfo&> Clicked;
    Event<const AdInfo&> ShowSucceeded;
    Event<const AdInfo&> Closed;
    Event<const AdError&> LoadFailed;
    Event<const AdError&, const AdInfo&> ShowFailed;
};

struct BannerEvents {
    Event<> Loaded;
    Event<> Clicked;
    Event<> ScreenPresented;   // the ad opened a screen over the game
    Event<> ScreenDismissed;
    Event<> LeftApplication;   // the ad sent the player to another application
    Event<const AdError&> LoadFailed;
};

struct BannerAdInfoEvents {
    Event<const AdInfo&> Loaded;
    Event<const AdInfo&> Clicked;
    Event<const AdInfo&> ScreenPresented;
    Event<const AdInfo&> ScreenDismissed;
    Event<const AdInfo&> LeftApplication;
    Event<const AdError&> LoadFailed;
};

struct OfferwallEvents {
    Event<> Opened;
    Event<> Closed;
    Event<const AdError&> ShowFailed;
    Event<const AdError&> GetCreditsFailed;
    Event<const OfferwallCredit&> Credited;
    Event<bool> AvailabilityChanged;
};

struct ImpressionEvents {
    Event<const ImpressionData&> Succeeded;
    Event<const ImpressionData&> DataReady;
};

// ---- The SDK

class MediationSdk {
public:
    MediationSdk() = default;
    virtual ~MediationSdk() = default;
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // The SDK of the running game. Throws InvalidOperationError when none is installed.
    static MediationSdk& Current();
    static bool Exists();

    // Writes a check of the SDK's set-up to the log.
    virtual void ValidateIntegration() = 0;
    // The version of the SDK's engine plug-in, for the log.
    virtual std::string PluginVersion() const = 0;
    // Starts the SDK; InitializationCompleted reports that it is ready. Loads asked for
    // before that wait for it.
    virtual void Initialize(const std::string& applicationKey) = 0;

    // Fetches a banner; it is visible while displayed (DisplayBanner) once it has loaded.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    // True when an interstitial can be shown now.
    virtual bool IsInterstitialReady() const = 0;
    // Shows the ready interstitial full screen; without one, ShowFailed is reported.
    virtual void ShowInterstitial() = 0;

    // Rewarded videos are fetched by the SDK itself once it has started.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // The application was paused (true) or resumed (false): the SDK holds its work meanwhile.
    virtual void SetApplicationPaused(bool paused) = 0;

    // For the engine: called once per frame in the input step with the real (unscaled)
    // frame time. The SDK raises its callbacks here, on the main thread.
    virtual void Update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
    // For the engine: the back key (a phone's back button, Escape) went down this frame.
    // True when a full-screen ad took it, as a phone's ad does (closing itself where it
    // offers a close button, else nothing); the game then does not see the press.
    virtual bool BackPressed() { return false; }
    // For the engine: called at the very end of each frame, after the scene switch.
    virtual void EndFrame() {}
    // For the engine: the engine is ending; the SDK lets go of what it holds.
    virtual void Shutdown() {}

    // ---- Callbacks
    Event<> InitializationCompleted;
    RewardedVideoEvents RewardedVideo;
    RewardedVideoInstanceEvents RewardedVideoInstance;
    RewardedVideoAdInfoEvents RewardedVideoWithAdInfo;
    InterstitialEvents Interstitial;
    InterstitialInstanceEvents InterstitialInstance;
    InterstitialAdInfoEvents InterstitialWithAdInfo;
    BannerEvents Banner;
    BannerAdInfoEvents BannerWithAdInfo;
    OfferwallEvents Offerwall;
    ImpressionEvents Impression;

private:
    friend class AdsModule;
    static MediationSdk*& CurrentSlot();
};

}  // namespace engine::ads
