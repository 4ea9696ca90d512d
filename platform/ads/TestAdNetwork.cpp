/*
 * Simulates an ad network locally: a load is a timer that ends in a random draw against a fill
 * rate, and a show is a set of views with its own clock. Each format has a slot that passes
 * through waiting and loading to filled; showing a full-screen ad empties its slot and sets
 * _showing, which admits one such ad at a time. Update raises the queued reports, then advances
 * loads, start and show. Calls from the game post their reports for a later Update, while clicks
 * and closes raise theirs directly. Game time can be held at 0 while a full-screen ad is up.
 */
#include "platform/ads/TestAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/time/Time.h"

namespace engine::ads {
namespace {

// Upper-case digits are refused: "12ab34cd5" passes, "12AB34CD5" and any key of 8 characters do
// not.
bool IsApplicationKey(std::string_view key) {
    return key.size() == 9 && std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Repeated subtraction of frame times can leave a tiny remainder above zero; the tolerance counts
// it as run out, where a plain comparison with 0 would cost one more frame.
bool Due(double timeLeft) { return timeLeft <= Time::Tolerance; }

const std::string& Instance() {
    static const std::string id = TestAdNetwork::InstanceId;
    return id;
}

}  // namespace

// The views take their handlers by position, so the order here must match theirs: banner click,
// interstitial click and close, video click and close. The captured `this` stays valid because the
// SDK cannot be copied.
TestAdNetwork::TestAdNetwork()
    : _views({[this] { OnBannerClicked(); }, [this] { OnInterstitialClicked(); }, [this] { OnInterstitialClosed(); },
              [this] { OnVideoClicked(); }, [this] { OnVideoClosed(); }}) {}

// A listener that throws is logged; the other listeners and the network go on (a content
// mistake still stops the game).
template <class E, class... A>
void TestAdNetwork::Raise(const E& event, const A&... args) {
    auto guard = [](std::uint64_t owner, auto&& call) {
        RunGuarded(owner, call, [](std::string_view what) {
            Log::Error("Test ad network: a listener of an ad callback failed: {0}", what);
        });
    };
    event.RaiseGuarded(guard, args...);
}

// ---- Settings and start

void TestAdNetwork::SetSettings(TestAdSettings settings) {
    _settings = std::move(settings);
    // From now on Settings() never looks in the content folder. Timers already running keep their
    // length, since the delays were copied when they started.
    _settingsChosen = true;
}

const TestAdSettings& TestAdNetwork::Settings() {
    // The content folder is consulted on first need, which leaves time for SetSettings to be
    // called before.
    if (!_settingsChosen) {
        _settings = TestAdSettings::ForContentFolder(Resources::ContentFolder());
        _settingsChosen = true;
    }
    return _settings;
}

void TestAdNetwork::ValidateIntegration() {
    const TestAdSettings& settings = Settings();
    Log::Info("Test ad network: integration check");
    Log::Info("Test ad network: adapter {0} {1} - VERIFIED", NetworkName, PluginVersion());
    Log::Info("Test ad network: fill rates banner {0}, interstitial {1}, rewarded video {2}; load delay {3} s", settings.fillRate.banner,
              settings.fillRate.interstitial, settings.fillRate.rewardedVideo, settings.loadDelay);
}

std::string TestAdNetwork::PluginVersion() const { return "1.0.0"; }

void TestAdNetwork::Initialize(const std::string& applicationKey) {
    // A failed start counts as a start too: a later call, even with a valid key, changes nothing.
    if (_start != StartState::NotStarted) {
        if (applicationKey != _applicationKey)
            Log::Warning("Test ad network: Initialize was called again; the network has been started already");
        return;
    }
    _applicationKey = applicationKey;
    // Called for its effect: the start and the timers read _settings directly, so it must be
    // filled before they run.
    Settings();
    if (!IsApplicationKey(applicationKey)) {
        Log::Error("Test ad network: the application key \"{0}\" is not 9 lower-case hexadecimal characters; the network does "
                   "not start and fills no ad",
                   applicationKey);
        // Loads that were waiting still get their timers, so each ends in a reported
        // NotInitializedError instead of waiting forever.
        _start = StartState::Failed;
        for (Slot* slot : {&_banner, &_interstitial, &_video})
            if (slot->phase == Slot::Phase::WaitingForStart) StartTimer(*slot, _settings.loadDelay);
        return;
    }
    _start = StartState::Starting;
    _startLeft = _settings.initializationDelay;
    _startFrame = Time::FrameCount();
}

// While this is set, Update returns at once: timers, countdown and queued reports stand still and
// go on from the same point after the resume.
void TestAdNetwork::SetApplicationPaused(bool paused) { _paused = paused; }

// ---- The frame step

bool TestAdNetwork::BackPressed() {
    if (_paused) return false;
    switch (_showing) {
        case FullScreen::None: return false;
        case FullScreen::Interstitial:
            if (_views.InterstitialClosable()) OnInterstitialClosed();
            return true;
        case FullScreen::RewardedVideo:
            if (_views.VideoClosable()) OnVideoClosed();
            return true;
    }
    return false;
}

void TestAdNetwork::Update(float unscaledDeltaTime) {
    if (_paused) return;
    if (!_pending.empty()) RaisePending();
    double seconds = unscaledDeltaTime;
    AdvanceLoad(_banner, Format::Banner, seconds);
    AdvanceLoad(_interstitial, Format::Interstitial, seconds);
    AdvanceLoad(_video, Format::RewardedVideo, seconds);
    AdvanceStart(seconds);
    AdvanceShowing(seconds);
}

void TestAdNetwork::RaisePending() {
    // The queue is emptied before the first report runs. A listener may post again, and appending
    // to the vector being walked would invalidate the loop.
    std::vector<std::function<void()>> reports;
    reports.swap(_pending);
    for (auto& report : reports) report();  // what these post waits for the next frame
}

void TestAdNetwork::AdvanceStart(double seconds) {
    if (_start != StartState::Starting || _startFrame == Time::FrameCount()) return;
    // With a delay of 0.5 s and frames of 0.2 s, 0.3 and then 0.1 are left, and the third counted
    // frame completes the start.
    _startLeft -= seconds;
    if (Due(_startLeft)) CompleteStart();
}

void TestAdNetwork::CompleteStart() {
    // Set before the listeners run, so that a load requested from InitializationCompleted starts
    // its timer straight away.
    _start = StartState::Started;
    for (Slot* slot : {&_banner, &_interstitial, &_video})
        if (slot->phase == Slot::Phase::WaitingForStart) StartTimer(*slot, _settings.loadDelay);
    // Nobody has to ask for the first video. The Idle check leaves alone a timer that the loop
    // above has just started.
    if (_video.phase == Slot::Phase::Idle) StartTimer(_video, _settings.loadDelay);
    Raise(InitializationCompleted);
    Raise(Offerwall.AvailabilityChanged, false);
}

void TestAdNetwork::EndFrame() { KeepGameFrozen(); }

void TestAdNetwork::Shutdown() {
    // The time scale belongs to the whole engine, so it is given back even though the ad never
    // closed. Queued reports are dropped unraised, and no Closed is sent.
    UnfreezeGame();
    _pending.clear();
    _views.Destroy();
    _showing = FullScreen::None;
    _bannerShown = false;
}

// ---- Loads

void TestAdNetwork::RequestLoad(Slot& slot) {
    slot.ad = {};
    // After a failed start the timer runs as well, so that FinishLoad can report the error later
    // and not inside the caller's request. Before the start is decided, the request waits.
    if (_start == StartState::Started || _start == StartState::Failed) StartTimer(slot, Settings().loadDelay);
    else slot.phase = Slot::Phase::WaitingForStart;
}

void TestAdNetwork::StartTimer(Slot& slot, double seconds) {
    slot.phase = Slot::Phase::Loading;
    slot.timeLeft = seconds;
    slot.startFrame = Time::FrameCount();
}

void TestAdNetwork::AdvanceLoad(Slot& slot, Format format, double seconds) {
    // A listener earlier in this same Update may have asked for the load. The frame's time had
    // passed before that request, so counting begins with the next frame, even for a delay of 0.
    if (slot.phase != Slot::Phase::Loading || slot.startFrame == Time::FrameCount()) return;
    slot.timeLeft -= seconds;
    if (Due(slot.timeLeft)) FinishLoad(slot, format);
}

// The state changes before the report, so that a listener that asks again (or loads
// again) sees the outcome.
void TestAdNetwork::FinishLoad(Slot& slot, Format format) {
    // After a failed start nothing is drawn and no retry is set, even for a banner; a new request
    // runs into the same error.
    if (_start == StartState::Failed) {
        slot.phase = Slot::Phase::Idle;
        ReportLoadFailed(format, ErrorOf(NotInitializedError));
        return;
    }
    // Always one draw per load, so that a seeded run stays the same whatever the rates.
    float draw = Random::Value();
    float rate = FillRate(format);
    // With a rate of 0.3 a draw of 0.25 fills and one of 0.3 does not. A rate of 1 fills even if
    // the draw is exactly 1.
    if (rate >= 1.0f || draw < rate) {
        slot.phase = Slot::Phase::Filled;
        slot.ad = NewAd(format);
        if (format == Format::Banner) {
            // Marks the ad as not yet counted, so its first appearance on screen yields one
            // impression.
            _bannerSeen = false;
            _bannerKept = false;  // the new banner replaces the one kept up
        }
        // A listener may show this ad or load again, which resets the slot; the copy keeps the
        // details unchanged for the listeners after it.
        AdInfo ad = slot.ad;
        ReportLoaded(format, ad);
        // The new banner goes up after Loaded is reported. If it is not displayed at present,
        // RefreshBanner returns false and DisplayBanner reports the impression later.
        if (format == Format::Banner && RefreshBanner()) ReportImpression(_banner.ad);
        return;
    }
    // A banner or a video is the network's to keep filling; an interstitial is loaded on request only.
    if (format == Format::Interstitial) slot.phase = Slot::Phase::Idle;
    else StartTimer(slot, _settings.retryDelay + _settings.loadDelay);
    // Banner and video report each failed try: with a retry delay of 5 s and a load delay of 1 s,
    // a rate of 0 brings a failure about every 6 s.
    ReportLoadFailed(format, ErrorOf(NoFillError));
}

float TestAdNetwork::FillRate(Format format) {
    switch (format) {
        case Format::Banner: return _settings.fillRate.banner;
        case Format::Interstitial: return _settings.fillRate.interstitial;
        case Format::RewardedVideo: return _settings.fillRate.rewardedVideo;
    }
    return 0.0f;
}

AdInfo TestAdNetwork::NewAd(Format format) {
    AdInfo ad;
    // The counter only goes up, so each filled ad of this network gets an id of its own.
    ad.auctionId = fmt::format("test-auction-{0}", ++_auctions);
    ad.adNetwork = NetworkName;
    ad.instanceName = "Test";
    ad.instanceId = InstanceId;
    ad.country = "ZZ";
    ad.precision = "TEST";
    switch (format) {
        // Revenue is per single impression: 0.0005 comes to 0.50 dollars per thousand banners,
        // against 5 for interstitials and 10 for videos.
        case Format::Banner: ad.adUnit = "banner", ad.revenue = 0.0005; break;
        case Format::Interstitial: ad.adUnit = "interstitial", ad.revenue = 0.005; break;
        case Format::RewardedVideo: ad.adUnit = "rewarded_video", ad.revenue = 0.01; break;
    }
    return ad;
}

void TestAdNetwork::ReportLoaded(Format format, const AdInfo& ad) {
    switch (format) {
        case Format::Banner:
            Raise(Banner.Loaded);
            Raise(BannerWithAdInfo.Loaded, ad);
            break;
        case Format::Interstitial:
            Raise(Interstitial.Ready);
            Raise(InterstitialInstance.Ready, Instance());
            Raise(InterstitialWithAdInfo.Ready, ad);
            break;
        case Format::RewardedVideo:
            // The counterpart is the false raised by ReportVideoOpened: availability turns true
            // with a fill and false when that video opens.
            Raise(RewardedVideo.AvailabilityChanged, true);
            Raise(RewardedVideoInstance.Loaded, Instance());
            Raise(RewardedVideoWithAdInfo.Available, ad);
            break;
    }
}

void TestAdNetwork::ReportLoadFailed(Format format, const AdError& error) {
    switch (format) {
        case Format::Banner:
            Raise(Banner.LoadFailed, error);
            Raise(BannerWithAdInfo.LoadFailed, error);
            break;
        case Format::Interstitial:
            Raise(Interstitial.LoadFailed, error);
            Raise(InterstitialInstance.LoadFailed, Instance(), error);
            Raise(InterstitialWithAdInfo.LoadFailed, error);
            break;
        case Format::RewardedVideo:
            // No video was available and none is: availability does not change.
            Raise(RewardedVideoInstance.LoadFailed, Instance(), error);
            break;
    }
}

void TestAdNetwork::ReportImpression(const AdInfo& ad) {
    ImpressionData data = ImpressionOf(ad);
    Raise(Impression.Succeeded, data);
    Raise(Impression.DataReady, data);
}

ImpressionData TestAdNetwork::ImpressionOf(const AdInfo& ad) const {
    ImpressionData data;
    data.auctionId = ad.auctionId;
    data.adUnit = ad.adUnit;
    data.adNetwork = ad.adNetwork;
    data.instanceName = ad.instanceName;
    data.instanceId = ad.instanceId;
    data.country = ad.country;
    data.revenue = ad.revenue;
    data.precision = ad.precision;
    // Compares with the unit names that NewAd writes; a name changed there alone would fall
    // through to the banner's placement.
    if (ad.adUnit == "rewarded_video") data.placement = _settings.reward.placementName;
    else if (ad.adUnit == "interstitial") data.placement = "DefaultInterstitial";
    else data.placement = "DefaultBanner";
    return data;
}

AdError TestAdNetwork::ErrorOf(int code) const {
    switch (code) {
        case NotInitializedError: return {code, "The ad network has not started: its application key is not valid"};
        case NoFillError: return {code, "No fill: the network has no ad to serve"};
        case NotReadyError: return {code, "No ad is ready to show"};
        case AlreadyShowingError: return {code, "Another full-screen ad is showing"};
    }
    return {code, "Unknown error"};
}

Placement TestAdNetwork::RewardPlacement() {
    const TestAdReward& reward = Settings().reward;
    return {reward.placementName, reward.name, reward.amount};
}

// ---- Banner

void TestAdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    // A banner on screen stays until the new one replaces it, unless its size or place change.
    const bool sameKind = size == _bannerSize && position == _bannerPosition;
    // The flag carries itself over repeated loads: after the first one the phase is no longer
    // Filled, yet the old banner is still up. It also survives failed loads until a fill clears
    // it. A new size or position drops it, and RefreshBanner below then takes the old banner down.
    _bannerKept = sameKind && (_banner.phase == Slot::Phase::Filled || _bannerKept);
    // Copied first because RequestLoad clears the slot's ad.
    const AdInfo kept = _banner.ad;
    _bannerSize = size;
    _bannerPosition = position;
    RequestLoad(_banner);
    if (_bannerKept) _banner.ad = kept;  // what a click on it reports
    RefreshBanner();
}

void TestAdNetwork::DisplayBanner() {
    _bannerDisplayed = true;
    // Posted, as the game is still inside its own call here. The ad is captured by value, so a
    // load started before the report does not change it.
    if (RefreshBanner()) Post([this, ad = _banner.ad] { ReportImpression(ad); });
}

void TestAdNetwork::HideBanner() {
    _bannerDisplayed = false;
    RefreshBanner();
}

// Brings the view in line with the state and returns true the first time a given fill is visible.
// Display, hide and display again thus gives true once and then false, and a single impression.
bool TestAdNetwork::RefreshBanner() {
    bool visible = _bannerDisplayed && (_banner.phase == Slot::Phase::Filled || _bannerKept);
    bool fresh = false;
    if (visible) {
        _views.ShowBanner(_bannerSize, _bannerPosition);
        fresh = !_bannerSeen;
        _bannerSeen = true;
    } else if (_bannerShown) {
        _views.HideBanner();
    }
    _bannerShown = visible;
    return fresh;
}

void TestAdNetwork::OnBannerClicked() {
    // While a reload is under way this is still the old banner's ad, which LoadBanner put back
    // into the slot.
    AdInfo ad = _banner.ad;
    Raise(Banner.Clicked);
    Raise(BannerWithAdInfo.Clicked, ad);
    // A click on an ad takes the player to the advertiser, outside the game.
    Raise(Banner.LeftApplication);
    Raise(BannerWithAdInfo.LeftApplication, ad);
}

// ---- Interstitial

void TestAdNetwork::LoadInterstitial() {
    if (_interstitial.phase != Slot::Phase::Idle) return;  // one is loading or ready already
    RequestLoad(_interstitial);
}

bool TestAdNetwork::IsInterstitialReady() const {
    // A filled slot is not ready while another full-screen ad is up, matching the test by which
    // ShowInterstitial refuses.
    return _interstitial.phase == Slot::Phase::Filled && _showing == FullScreen::None;
}

void TestAdNetwork::ShowInterstitial() {
    if (_showing != FullScreen::None || _interstitial.phase != Slot::Phase::Filled) {
        // A running show takes precedence: asking for a filled interstitial during a video gives
        // AlreadyShowingError, not NotReadyError.
        int code = _showing != FullScreen::None ? AlreadyShowingError : _start == StartState::Failed ? NotInitializedError : NotReadyError;
        Post([this, error = ErrorOf(code)] { ReportShowFailed(Format::Interstitial, error); });
        return;
    }
    AdInfo ad = _interstitial.ad;
    // Emptied at once, so the game can load the next interstitial while this one is up; the ad on
    // screen lives on in _showingAd.
    _interstitial = Slot{};
    _showing = FullScreen::Interstitial;
    _showingAd = ad;
    _showFrame = Time::FrameCount();
    _shownFor = 0.0;
    // With a minimum time of 0 the ad can be closed from the start; otherwise AdvanceShowing
    // allows it later.
    _views.ShowInterstitial(Due(Settings().interstitialMinimumShownTime));
    FreezeGame();
    Post([this, ad] { ReportInterstitialOpened(ad); });
}

void TestAdNetwork::ReportInterstitialOpened(const AdInfo& ad) {
    Raise(Interstitial.Opened);
    Raise(InterstitialInstance.Opened, Instance());
    Raise(InterstitialWithAdInfo.Opened, ad);
    Raise(Interstitial.ShowSucceeded);
    Raise(InterstitialWithAdInfo.ShowSucceeded, ad);
    ReportImpression(ad);
}

void TestAdNetwork::OnInterstitialClicked() {
    if (_showing != FullScreen::Interstitial) return;
    AdInfo ad = _showingAd;
    Raise(Interstitial.Clicked);
    Raise(InterstitialInstance.Clicked, Instance());
    Raise(InterstitialWithAdInfo.Clicked, ad);
}

void TestAdNetwork::OnInterstitialClosed() {
    if (_showing != FullScreen::Interstitial) return;
    RaisePending();  // the opening is reported before the closing
    AdInfo ad = _showingAd;
    // State, view and time scale are settled before Closed is raised, so a listener may show
    // another ad, which then saves the restored scale and not 0.
    _showing = FullScreen::None;
    _views.HideInterstitial();
    UnfreezeGame();
    Raise(Interstitial.Closed);
    Raise(InterstitialInstance.Closed, Instance());
    Raise(InterstitialWithAdInfo.Closed, ad);
}

// ---- Rewarded video

bool TestAdNetwork::IsRewardedVideoAvailable() const {
    return _video.phase == Slot::Phase::Filled && _showing == FullScreen::None;
}

void TestAdNetwork::ShowRewardedVideo() {
    if (_showing != FullScreen::None || _video.phase != Slot::Phase::Filled) {
        int code = _showing != FullScreen::None ? AlreadyShowingError : _start == StartState::Failed ? NotInitializedError : NotReadyError;
        Post([this, error = ErrorOf(code)] { ReportShowFailed(Format::RewardedVideo, error); });
        return;
    }
    const TestAdSettings& settings = Settings();
    AdInfo ad = _video.ad;
    _video = Slot{};
    _showing = FullScreen::RewardedVideo;
    _showingAd = ad;
    _showFrame = Time::FrameCount();
    _shownFor = 0.0;
    _videoLeft = settings.rewardedVideoLength;
    _videoEnded = false;
    // Rounded up, so 2.3 s left reads 3; the tolerance keeps a hair over 4 s from reading 5. It
    // must be set before Countdown(), which prints it.
    _countdownShown = static_cast<int>(std::ceil(_videoLeft - Time::Tolerance));
    _views.ShowVideo(Countdown(), settings.rewardedVideoSkippable);
    FreezeGame();
    Post([this, ad] { ReportVideoOpened(ad); });
}

void TestAdNetwork::ReportVideoOpened(const AdInfo& ad) {
    Raise(RewardedVideo.Opened);
    Raise(RewardedVideoInstance.Opened, Instance());
    Raise(RewardedVideoWithAdInfo.Opened, ad);
    Raise(RewardedVideo.Started);
    Raise(RewardedVideo.AvailabilityChanged, false);
    Raise(RewardedVideoWithAdInfo.Unavailable);
    ReportImpression(ad);
}

void TestAdNetwork::AdvanceShowing(double seconds) {
    if (_showing == FullScreen::None) return;
    // Views that game code destroyed can no longer be closed: the show ends as closed.
    if (_showing == FullScreen::Interstitial && !_views.InterstitialExists()) {
        OnInterstitialClosed();
        return;
    }
    if (_showing == FullScreen::RewardedVideo && !_views.VideoExists()) {
        OnVideoClosed();
        return;
    }
    // For an ad shown by a listener within this Update, the frame's time went by before it was up.
    if (_showFrame == Time::FrameCount()) return;
    _shownFor += seconds;
    if (_showing == FullScreen::Interstitial) {
        // With a minimum of 2 s and frames of 0.5 s, the fourth counted frame makes it closable.
        if (Due(_settings.interstitialMinimumShownTime - _shownFor)) _views.SetInterstitialClosable(true);
        return;
    }
    // The finished video stays up until it is closed; stopping here keeps the reward from being
    // given twice.
    if (_videoEnded) return;
    _videoLeft -= seconds;
    if (Due(_videoLeft)) {
        EndVideo();
        return;
    }
    int shown = static_cast<int>(std::ceil(_videoLeft - Time::Tolerance));
    // The text is touched only when the whole second changes, not on each frame.
    if (shown != _countdownShown) {
        _countdownShown = shown;
        _views.SetVideoCountdown(Countdown());
    }
}

void TestAdNetwork::EndVideo() {
    _videoEnded = true;
    _videoLeft = 0.0;
    _views.SetVideoCountdown("Reward earned");
    // From here the video can be closed even when the settings do not let it be skipped.
    _views.SetVideoClosable(true);
    // A listener may close this video and show another ad, which overwrites _showingAd, so the
    // remaining reports use a copy.
    AdInfo ad = _showingAd;
    Placement placement = RewardPlacement();
    Raise(RewardedVideo.Ended);
    Raise(RewardedVideo.Rewarded, placement);
    Raise(RewardedVideoInstance.Rewarded, Instance());
    Raise(RewardedVideoWithAdInfo.Rewarded, placement, ad);
}

std::string TestAdNetwork::Countdown() const { return fmt::format("Reward in {0}", _countdownShown); }

void TestAdNetwork::OnVideoClicked() {
    if (_showing != FullScreen::RewardedVideo) return;
    AdInfo ad = _showingAd;
    Placement placement = RewardPlacement();
    Raise(RewardedVideo.Clicked, placement);
    Raise(RewardedVideoInstance.Clicked, Instance());
    Raise(RewardedVideoWithAdInfo.Clicked, placement, ad);
}

// Closing gives no reward: a 10 s video skipped after 4 s raises Closed without Rewarded, which
// comes from EndVideo alone.
void TestAdNetwork::OnVideoClosed() {
    if (_showing != FullScreen::RewardedVideo) return;
    RaisePending();
    AdInfo ad = _showingAd;
    _showing = FullScreen::None;
    _views.HideVideo();
    UnfreezeGame();
    RequestLoad(_video);  // the next video
    Raise(RewardedVideo.Closed);
    Raise(RewardedVideoInstance.Closed, Instance());
    Raise(RewardedVideoWithAdInfo.Closed, ad);
}

void TestAdNetwork::ReportShowFailed(Format format, const AdError& error) {
    // No ad was shown, so the record names the format and leaves the rest at its defaults.
    AdInfo none;
    none.adUnit = format == Format::Interstitial ? "interstitial" : "rewarded_video";
    if (format == Format::Interstitial) {
        Raise(Interstitial.ShowFailed, error);
        Raise(InterstitialInstance.ShowFailed, Instance(), error);
        Raise(InterstitialWithAdInfo.ShowFailed, error, none);
    } else {
        Raise(RewardedVideo.ShowFailed, error);
        Raise(RewardedVideoInstance.ShowFailed, Instance(), error);
        Raise(RewardedVideoWithAdInfo.ShowFailed, error, none);
    }
}

// ---- Game time under a full-screen ad

void TestAdNetwork::FreezeGame() {
    // Freezing twice would save the 0 set by the first freeze and lose the game's own scale.
    if (_frozen || !Settings().pauseGameWhileShowing) return;
    _timeScaleBefore = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    _frozen = true;
}

// Whatever set the time scale while the ad holds it is put back to 0 before the next frame
// counts any game time; it comes back when the ad closes.
void TestAdNetwork::KeepGameFrozen() {
    if (!_frozen || Time::TimeScale() == 0.0f) return;
    // If the game sets 0.5 under the ad, 0.5 is remembered and 0 put back; closing the ad then
    // brings 0.5, not the scale from before the show.
    _timeScaleBefore = Time::TimeScale();
    Time::SetTimeScale(0.0f);
}

void TestAdNetwork::UnfreezeGame() {
    if (!_frozen) return;
    _frozen = false;
    // A scale other than 0 was set since the last EndFrame; it is newer than the saved one and
    // stays.
    if (Time::TimeScale() == 0.0f) Time::SetTimeScale(_timeScaleBefore);
}

}  // namespace engine::ads
