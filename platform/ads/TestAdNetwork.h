#pragma once
// TestAdNetwork: the shipped ad SDK, a local test network. It serves placeholder ads
// (TestAdViews.h) and raises every callback as a network would, with fill and timing from
// TestAdSettings (content/ads.json, read when the network starts). All its times are real
// frame time, unscaled; nothing happens inside the call that asks for it.
//
//   Initialize(key)     a key of 9 lower-case hexadecimal characters starts the network:
//                       InitializationCompleted after initializationDelay, then
//                       Offerwall.AvailabilityChanged(false) (there is no offerwall), and
//                       the first rewarded video starts loading. Any other key logs an
//                       error; the network then fills nothing: each load fails with
//                       NotInitializedError after loadDelay, and so does each show. Asked
//                       again with the same key (each scene that starts the ads does), it
//                       does nothing; with another key it warns and keeps the first.
//   a load              waits for the start, then takes loadDelay and draws Random::Value()
//                       against the format's fill rate: filled, or LoadFailed with
//                       NoFillError. Banners and videos try again retryDelay later; an
//                       interstitial is loaded only when asked.
//   banner              Loaded; visible while displayed (DisplayBanner before or after the
//                       load); an impression when a loaded banner first shows. A click:
//                       Clicked, LeftApplication. A new load of the same size and place
//                       keeps the banner it has until the new one replaces it (a scene
//                       that starts again asks for its banner again); one of another size
//                       or place takes it away until the new one is there.
//   interstitial        Ready. Show puts it up at once; in the next frame Opened,
//                       ShowSucceeded and the impression. Its close button appears after
//                       interstitialMinimumShownTime; closing raises Closed. A click on it:
//                       Clicked. Showing uses it up; nothing loads the next one.
//   rewarded video      AvailabilityChanged(true) (Instance.Loaded, WithAdInfo.Available).
//                       Show puts it up at once; in the next frame Opened, Started,
//                       AvailabilityChanged(false) (WithAdInfo.Unavailable) and the
//                       impression; after rewardedVideoLength Ended and Rewarded, and the
//                       close button appears (from the start when videos may be skipped);
//                       closing raises Closed and the next video starts loading.
//   a show with nothing ready, or while another full-screen ad is up, reports ShowFailed
//   (NotReadyError, AlreadyShowingError) in the next frame.
//   back                while a full-screen ad is up, back is the ad's: it closes the ad
//                       where the close button is offered, else does nothing.
//   views gone          a full-screen ad whose objects game code destroyed ends as if its
//                       close button was pressed, in the next frame: Closed, and the time
//                       scale comes back.
//
// Each occurrence is raised in every style that has it: the older one first, then the
// instance one (the network's single instance, InstanceId), then the one with ad info.
// While the application is paused (SetApplicationPaused) the network stands still:
// no timer runs and no callback is raised. With pauseGameWhileShowing, game time stands
// still (time scale 0) while a full-screen ad is up, as under a phone's ad screen, and
// the time scale from before comes back when it closes. The hold lasts until then: a time
// scale that the game sets meanwhile (a scene that ends unpausing its game, say) is held
// back at the end of that frame and is the one that comes back.

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/MediationSdk.h"
#include "platform/ads/TestAdSettings.h"
#include "platform/ads/TestAdViews.h"

namespace engine::ads {

class TestAdNetwork final : public MediationSdk {
public:
    static constexpr const char* InstanceId = "0";
    static constexpr const char* NetworkName = "TestAdNetwork";
    static constexpr int NotInitializedError = 1;
    static constexpr int NoFillError = 2;
    static constexpr int NotReadyError = 3;
    static constexpr int AlreadyShowingError = 4;

    TestAdNetwork();

    // Settings to use instead of the content folder's ads.json; timers started from now
    // on follow them.
    void SetSettings(TestAdSettings settings);
    // The settings in use (the content folder's, read on first use).
    const TestAdSettings& Settings();

    void ValidateIntegration() override;
    std::string PluginVersion() const override;
    void Initialize(const std::string& applicationKey) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void SetApplicationPaused(bool paused) override;
    void Update(float unscaledDeltaTime) override;
    bool BackPressed() override;
    void EndFrame() override;
    void Shutdown() override;

    // ---- What the network is doing (tests, tools)
    bool IsInitialized() const { return _start == StartState::Started; }
    bool IsBannerVisible() const { return _bannerShown; }
    bool IsShowingFullScreenAd() const { return _showing != FullScreen::None; }
    bool ApplicationPaused() const { return _paused; }

private:
    enum class StartState { NotStarted, Starting, Started, Failed };
    enum class Format { Banner, Interstitial, RewardedVideo };
    enum class FullScreen { None, Interstitial, RewardedVideo };
    // One format's ad: waiting for the network to start, loading (or waiting to retry), or
    // filled and ready to show.
    struct Slot {
        enum class Phase { Idle, WaitingForStart, Loading, Filled } phase = Phase::Idle;
        double timeLeft = 0.0;
        int startFrame = 0;  // a timer started in a frame first runs in the next one
        AdInfo ad;
    };

    // ---- Steps of Update
    void RaisePending();
    void AdvanceStart(double seconds);
    void AdvanceLoad(Slot& slot, Format format, double seconds);
    void AdvanceShowing(double seconds);
    void CompleteStart();
    void FinishLoad(Slot& slot, Format format);

    // ---- Loads
    void RequestLoad(Slot& slot);
    void StartTimer(Slot& slot, double seconds);
    float FillRate(Format format);
    AdInfo NewAd(Format format);
    void ReportLoaded(Format format, const AdInfo& ad);
    void ReportLoadFailed(Format format, const AdError& error);

    // ---- Banner
    // Shows or hides the strip as displayed and loaded; true when a fresh banner came up.
    bool RefreshBanner();
    void OnBannerClicked();

    // ---- Full-screen ads
    void ReportShowFailed(Format format, const AdError& error);
    void ReportInterstitialOpened(const AdInfo& ad);
    void ReportVideoOpened(const AdInfo& ad);
    void EndVideo();
    void OnInterstitialClicked();
    void OnInterstitialClosed();
    void OnVideoClicked();
    void OnVideoClosed();
    std::string Countdown() const;
    void FreezeGame();
    void KeepGameFrozen();
    void UnfreezeGame();

    void ReportImpression(const AdInfo& ad);
    ImpressionData ImpressionOf(const AdInfo& ad) const;
    Placement RewardPlacement();
    AdError ErrorOf(int code) const;
    // Raises a callback now, in Update; operations Post theirs for the next frame.
    template <class E, class... A>
    void Raise(const E& event, const A&... args);
    void Post(std::function<void()> report) { _pending.push_back(std::move(report)); }

    TestAdSettings _settings;
    bool _settingsChosen = false;
    StartState _start = StartState::NotStarted;
    std::string _applicationKey;
    double _startLeft = 0.0;
    int _startFrame = 0;
    bool _paused = false;
    int _auctions = 0;
    std::vector<std::function<void()>> _pending;

    Slot _banner;
    Slot _interstitial;
    Slot _video;
    BannerSize _bannerSize = BannerSize::Standard;
    BannerPosition _bannerPosition = BannerPosition::Bottom;
    bool _bannerDisplayed = false;
    bool _bannerShown = false;
    bool _bannerSeen = false;  // the loaded banner made its impression
    bool _bannerKept = false;  // the banner before stays up while the slot loads the next

    FullScreen _showing = FullScreen::None;
    AdInfo _showingAd;
    int _showFrame = 0;
    double _shownFor = 0.0;
    double _videoLeft = 0.0;
    int _countdownShown = -1;
    bool _videoEnded = false;
    bool _frozen = false;
    float _timeScaleBefore = 1.0f;

    TestAdViews _views;
};

}  // namespace engine::ads
