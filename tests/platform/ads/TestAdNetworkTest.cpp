// The local test ad network: it starts only with a proper key, fills by its settings and
// the seeded random numbers, raises each format's callbacks in a network's order at exact
// frame times (never inside the call that caused them), draws its placeholder ads above
// the game, keeps clicks away from the game while a full-screen ad is up, and stands still
// while the application is paused.

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/AdsModule.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/platform/ads/CallbackJournal.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestScenes.h"
#include "tests/support/UiInput.h"
#include "tests/support/UiScene.h"

namespace {

using engine::ads::BannerPosition;
using engine::ads::BannerSize;
using engine::ads::MediationSdk;
using engine::ads::TestAdNetwork;
using engine::ads::TestAdSettings;
using engine::ads::TestAdViews;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Nine characters, each a digit or a letter from a to f, which is what the network asks of a key.
// It is the default of Start and the one accepted case in the table of keys.
constexpr const char* ValidKey = "4f7c2a9e1";

// A test changes `settings` first, then calls Start or StartAndSettle, acts on Network(), steps
// frames and compares what the journal took. The frame counts in the tests follow from the delays
// given in SetUp, so a change to one of those delays shifts the expected frames of many tests.
class TestAdNetworkTest : public testing_support::HeadlessTest {
protected:
    // Frames of a quarter second keep every delay below a whole number of frames.
    static constexpr double Frame = 0.25;

    // The base goes first, because Network() needs the engine that it sets up. At 0.25 s a frame
    // the delays come to 2 frames for the start, 4 for a load, 8 for a retry, 4 until an
    // interstitial can be closed and 8 for a video. These values are exact in binary, so sums of
    // frames hit a delay without rounding error.
    void SetUp() override {
        HeadlessTest::SetUp();
        settings.initializationDelay = 0.5;
        settings.loadDelay = 1.0;
        settings.retryDelay = 2.0;
        settings.interstitialMinimumShownTime = 1.0;
        settings.rewardedVideoLength = 2.0;
        journal = std::make_unique<testing_support::CallbackJournal>(Network());
    }

    // Looked up anew on each call, since a restart of the engine brings another network; a
    // reference kept across a restart would refer to the old one. The cast to a reference throws
    // std::bad_cast if the current SDK is of another type, which fails the test at once.
    TestAdNetwork& Network() { return dynamic_cast<TestAdNetwork&>(MediationSdk::Current()); }

    // The settings go in before Initialize, so that the start delay and the first video load
    // already run by the test's values.
    void Start(const std::string& key = ValidKey) {
        Network().SetSettings(settings);
        Network().Initialize(key);
    }
    // Started (frame 2) and the first rewarded video loaded (frame 6), the journal emptied.
    void StartAndSettle() {
        Start();
        // 0.5 s of start and 1 s of loading make 1.5 s, or 6 frames.
        StepFrames(6, Frame);
        // A failed ASSERT in a helper leaves the helper but not the test: the test would go on
        // with a journal that still holds the entries of the start.
        ASSERT_TRUE(Network().IsRewardedVideoAvailable());
        journal->Take();
    }

    // Returns what was raised since the last Take, which includes entries from before these
    // frames. With several frames it can't tell which one raised an entry, so the tests pin an
    // exact frame in two steps: nothing in the first n - 1 frames, then the expected entries in a
    // single one.
    std::vector<std::string> StepAndTake(int frames = 1) {
        StepFrames(frames, Frame);
        return journal->Take();
    }
    // A new engine with a new network, and the journal listening to it.
    void FreshEngine() {
        // Dropped while the network it listens to still exists; the one built below subscribes to
        // the new network.
        journal.reset();
        RestartEngine();
        journal = std::make_unique<testing_support::CallbackJournal>(Network());
    }
    // Takes two frames: the first sees the key go down, the second sees it released, so that a
    // later press counts as a new one.
    void PressKeyAndStep(engine::Key key) {
        Script().KeyDown(key);
        Step(Frame);
        Script().KeyUp(key);
        Step(Frame);
    }
    // The two frames carry the press and the release through, and the callbacks of the click are
    // in the journal when it returns. Tests that count time must add the half second that passes
    // here.
    void ClickAndRelease(std::string_view objectName) {
        testing_support::ClickOn(Script(), objectName);
        StepFrames(2, Frame);
    }
    // The list follows the frames, not the calls: after a Show, Display or Hide a test steps once
    // before it looks for the change here.
    const engine::UiDrawList& Drawn() { return engine::UiModule::Current()->DrawList(); }
    // Goes by a lookup by name and needs no draw list, so it can be asked straight after a call
    // such as ShowInterstitial, before a frame is stepped.
    bool Active(std::string_view name) { return engine::SceneObject::Find(name) != nullptr; }
    // Puts up the full-screen ad of that kind ("interstitial" or "rewarded video"), loading
    // an interstitial first, and steps the frame that shows it.
    void ShowFullScreen(std::string_view kind) {
        // The video must have been loaded by StartAndSettle beforehand, as it isn't requested
        // here. Any other text than "rewarded video" means the interstitial.
        if (kind == "rewarded video") {
            Network().ShowRewardedVideo();
        } else {
            Network().LoadInterstitial();
            // The 1 s load delay; one frame fewer and the show below would fail as not ready.
            StepFrames(4, Frame);
            Network().ShowInterstitial();
        }
        // On return the ad has been up for one frame, 0.25 s, and the callbacks of its opening are
        // in the journal. Callers that check for a close empty the journal first.
        Step(Frame);
    }

    // Reaches the network through Start, so a test that restarts the engine keeps its changed
    // values for the next network.
    TestAdSettings settings;
    // Held by pointer because a journal is bound to the network given to its constructor; after a
    // restart it has to be built again.
    std::unique_ptr<testing_support::CallbackJournal> journal;
};

// ---- Starting

TEST_F(TestAdNetworkTest, StartsAfterItsDelayThenLoadsARewardedVideoOnItsOwn) {
    // Frame 1 stands at 0.25 s and frame 2 at 0.5 s, where the start completes. The first video's
    // load delay runs from there and not from the call, so it arrives in frame 2 + 4 = 6.
    Start();
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_THAT(StepAndTake(), IsEmpty());
    EXPECT_THAT(StepAndTake(), ElementsAre("InitializationCompleted", "Offerwall.AvailabilityChanged(false)"));
    EXPECT_TRUE(Network().IsInitialized());

    EXPECT_THAT(StepAndTake(3), IsEmpty());
    EXPECT_FALSE(Network().IsRewardedVideoAvailable());
    EXPECT_THAT(StepAndTake(), ElementsAre("RewardedVideo.AvailabilityChanged(true)", "RewardedVideoInstance.Loaded(0)",
                                           "RewardedVideoWithAdInfo.Available"));
    EXPECT_TRUE(Network().IsRewardedVideoAvailable());
    EXPECT_EQ(journal->lastAdInfo.adUnit, "rewarded_video");
    EXPECT_EQ(journal->lastAdInfo.instanceId, TestAdNetwork::InstanceId);
}

// Every scene that holds the ad controller starts the network; after the first start that
// is nothing to report, unless the key changed.
TEST_F(TestAdNetworkTest, StartingAgainWithTheSameKeyIsQuietAndChangesNothing) {
    StartAndSettle();
    Network().Initialize(ValidKey);
    // Eight frames are more than the 6 that a start and a load take together, so a second start or
    // another video load would have shown up in the journal.
    EXPECT_THAT(StepAndTake(8), IsEmpty());
    EXPECT_TRUE(Network().IsRewardedVideoAvailable());
    EXPECT_FALSE(Logged("Initialize was called again"));
    // This key is well formed too, so the warning comes from the change of key and not from the
    // check of its form.
    Network().Initialize("0123abcde");
    EXPECT_TRUE(Logged("Initialize was called again", engine::LogLevel::Warning));
}

// Each key gets its own engine, as a network that has started treats a further Initialize as a
// repeat. The same requests are then made of it, and the outcome must follow from the key alone.
TEST_F(TestAdNetworkTest, OnlyAKeyOfNineLowerCaseHexadecimalCharactersStartsIt) {
    struct Case {
        std::string key;
        bool starts;
    };
    // The refused keys each break one rule: ten characters, eight characters, upper case, a letter
    // past f, a leading space, and no key at all. Those with g and with the space are nine
    // characters long, so a check of the length alone would let them through.
    const std::vector<Case> cases = {{ValidKey, true},      {"0123456789", false}, {"4f7c2a9e", false}, {"4F7C2A9E1", false},
                                     {"4f7c2a9eg", false}, {" 4f7c2a9e", false},  {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        RestartEngine();
        // Without this, the error logged for one refused key would still be found when a later key
        // is checked.
        engine::Log::ClearRecords();
        journal = std::make_unique<testing_support::CallbackJournal>(Network());
        Start(c.key);
        Network().LoadInterstitial();
        // Ten seconds, enough for the start, a load and several rounds of retry and load at 3 s
        // each, so a late fill or a repeated failure would be noticed.
        StepFrames(40, Frame);
        EXPECT_EQ(Network().IsInitialized(), c.starts);
        EXPECT_EQ(Network().IsInterstitialReady(), c.starts);
        EXPECT_EQ(Network().IsRewardedVideoAvailable(), c.starts);
        EXPECT_EQ(Logged("is not 9 lower-case hexadecimal characters", engine::LogLevel::Error), !c.starts);
        if (c.starts) continue;
        // Nothing is ever filled: the load asked for fails once, no video comes, a show fails.
        Network().ShowRewardedVideo();
        Step(Frame);
        // Entries holds everything since this journal was built, as nothing was taken. The exact
        // match therefore also shows that the start was not reported as completed and that the
        // interstitial failed once in 41 frames. Both the load and the show report code 1 here.
        EXPECT_THAT(journal->Entries(), ElementsAre("Interstitial.LoadFailed(1)", "InterstitialInstance.LoadFailed(0, 1)",
                                                    "InterstitialWithAdInfo.LoadFailed(1)", "RewardedVideo.ShowFailed(1)",
                                                    "RewardedVideoInstance.ShowFailed(0, 1)", "RewardedVideoWithAdInfo.ShowFailed(1)"));
    }
}

TEST_F(TestAdNetworkTest, LoadsAskedForBeforeTheStartWaitForIt) {
    Network().LoadInterstitial();
    // Two seconds is twice the load delay, so the request would have been answered by now if its
    // delay ran before the start.
    StepFrames(8, Frame);
    EXPECT_THAT(journal->Take(), IsEmpty());
    Start();
    EXPECT_THAT(StepAndTake(2), ElementsAre("InitializationCompleted", "Offerwall.AvailabilityChanged(false)"));
    EXPECT_THAT(StepAndTake(3), IsEmpty());
    // The waiting load counts its 1 s from the completed start, not from the request. It comes due
    // in frame 6 together with the network's own video, and the interstitial is reported first.
    EXPECT_THAT(StepAndTake(), ElementsAre("Interstitial.Ready", "InterstitialInstance.Ready(0)", "InterstitialWithAdInfo.Ready",
                                           "RewardedVideo.AvailabilityChanged(true)", "RewardedVideoInstance.Loaded(0)",
                                           "RewardedVideoWithAdInfo.Available"));
}

// ---- Fill

TEST_F(TestAdNetworkTest, ALoadWithoutFillFailsAndOnlyBannersAndVideosTryAgain) {
    // A rate of 0 fills nothing, so the outcome doesn't depend on the random numbers.
    settings.fillRate = {0.0f, 0.0f, 0.0f};
    Start();
    // Stops at the frame where the start completes. The loads requested next then run side by side
    // with the automatic video load, and all three fail in the same frame.
    StepFrames(2, Frame);
    journal->Take();
    Network().LoadInterstitial();
    Network().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);

    // loadDelay after the start (the video) and after the requests (banner, interstitial).
    EXPECT_THAT(StepAndTake(3), IsEmpty());
    // The order within a frame is banner, interstitial, video, although the interstitial was asked
    // for before the banner. The video reports no change of availability, since it was not
    // available before either.
    EXPECT_THAT(StepAndTake(), ElementsAre("Banner.LoadFailed(2)", "BannerWithAdInfo.LoadFailed(2)", "Interstitial.LoadFailed(2)",
                                           "InterstitialInstance.LoadFailed(0, 2)", "InterstitialWithAdInfo.LoadFailed(2)",
                                           "RewardedVideoInstance.LoadFailed(0, 2)"));
    EXPECT_EQ(journal->lastError.code, TestAdNetwork::NoFillError);
    EXPECT_FALSE(journal->lastError.description.empty());

    // retryDelay + loadDelay later the banner and the video try again; the interstitial does not.
    EXPECT_THAT(StepAndTake(11), IsEmpty());
    EXPECT_THAT(StepAndTake(), ElementsAre("Banner.LoadFailed(2)", "BannerWithAdInfo.LoadFailed(2)", "RewardedVideoInstance.LoadFailed(0, 2)"));
    EXPECT_FALSE(Network().IsInterstitialReady());
    EXPECT_FALSE(Network().IsRewardedVideoAvailable());
}

// Banner loads in a row at a fill rate of one half: their outcomes, as a text.
std::string BannerOutcomes(TestAdNetwork& network, testing_support::CallbackJournal& journal, const std::function<void()>& stepLoad) {
    // Gets one character for each banner result, F for a fill and - for a failure. Entries with
    // other names, such as those of the video that loads meanwhile, are passed over.
    std::string outcomes;
    for (int i = 0; i < 24; ++i) {
        network.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
        // Must step through exactly one load. Too few frames would leave the result out of the
        // Take below; going on for 12 would let a failed banner retry and add a second result for
        // the same request.
        stepLoad();
        for (const std::string& entry : journal.Take()) {
            if (entry == "Banner.Loaded") outcomes += 'F';
            if (entry == "Banner.LoadFailed(2)") outcomes += '-';
        }
    }
    return outcomes;
}

TEST_F(TestAdNetworkTest, FillFollowsTheSeededRandomNumbersSoARunRepeats) {
    settings.fillRate.banner = 0.5f;
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        RestartEngine();
        // Seeded after the restart and before the network starts, so both runs draw from the same
        // point of the sequence.
        engine::Random::Seed(2024);
        journal = std::make_unique<testing_support::CallbackJournal>(Network());
        Start();
        StepFrames(2, Frame);
        runs.push_back(BannerOutcomes(Network(), *journal, [this] { StepFrames(4, Frame); }));
    }
    EXPECT_EQ(runs[0], runs[1]);
    // One result for each of the 24 requests: a new request takes the place of a failed banner's
    // pending retry and doesn't add to it.
    EXPECT_EQ(runs[0].size(), 24u);
    // Equal runs alone would prove little, as a network that filled everything would pass too.
    // Both results must occur; at one half, 24 loads going the same way has a chance of about 1 in
    // 8 million, and the fixed seed keeps the result from varying.
    EXPECT_THAT(runs[0], testing::HasSubstr("F"));
    EXPECT_THAT(runs[0], testing::HasSubstr("-"));
}

// ---- Banner

TEST_F(TestAdNetworkTest, TheBannerIsDrawnAtTheBottomOnlyWhileDisplayedAndLoaded) {
    StartAndSettle();
    Network().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    // Loading and displaying are separate: a loaded banner that nobody asked to display is neither
    // visible nor drawn, and makes no impression.
    EXPECT_THAT(StepAndTake(4), ElementsAre("Banner.Loaded", "BannerWithAdInfo.Loaded"));
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_EQ(Drawn().FindText("Test ad"), nullptr);

    Network().DisplayBanner();
    // The state changes inside the call, while the impression is reported in the next frame.
    EXPECT_TRUE(Network().IsBannerVisible());
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_THAT(StepAndTake(), ElementsAre("Impression.Succeeded(banner)", "Impression.DataReady(banner)"));
    ASSERT_NE(Drawn().FindText("Test ad"), nullptr);
    const engine::UiDrawItem* strip = Drawn().FindDrawnBy(TestAdViews::BannerName, engine::UiDrawKind::Image);
    ASSERT_NE(strip, nullptr);
    // For a banner at the bottom y is 0, so the rectangle is measured from the lower edge. Centred
    // on 540 and 960 wide, the strip reaches from x = 60 to x = 1020.
    EXPECT_FLOAT_EQ(strip->screenRect.y, 0.0f);
    EXPECT_FLOAT_EQ(strip->screenRect.Center().x, 540.0f);
    EXPECT_FLOAT_EQ(strip->screenRect.width, 960.0f);
    EXPECT_FLOAT_EQ(strip->screenRect.height, 150.0f);

    Network().HideBanner();
    Step(Frame);
    EXPECT_EQ(Drawn().FindText("Test ad"), nullptr);
    // Shown again, the same banner makes no second impression.
    Network().DisplayBanner();
    EXPECT_THAT(StepAndTake(), IsEmpty());
    EXPECT_NE(Drawn().FindText("Test ad"), nullptr);

    // A new load of the same size and place (a scene that starts again asks for its banner
    // again) keeps the banner up until the new one replaces it, with an impression of its own.
    Network().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    // Hiding and displaying in the middle of a load neither cancels the load nor makes an
    // impression for the old banner. The load still ends 4 frames after its request: one frame
    // below and three more.
    Network().HideBanner();
    Network().DisplayBanner();
    EXPECT_THAT(StepAndTake(), IsEmpty());
    EXPECT_NE(Drawn().FindText("Test ad"), nullptr);
    EXPECT_THAT(StepAndTake(3), ElementsAre("Banner.Loaded", "BannerWithAdInfo.Loaded", "Impression.Succeeded(banner)",
                                            "Impression.DataReady(banner)"));
    EXPECT_NE(Drawn().FindText("Test ad"), nullptr);

    // One of another place takes the banner away until the new one is there; it then shows at once.
    Network().LoadBanner(BannerSize::Standard, BannerPosition::Top);
    Step(Frame);
    EXPECT_EQ(Drawn().FindText("Test ad"), nullptr);
    // The wish to display outlives the change of place, so the load and the impression are
    // reported in the same frame without another DisplayBanner.
    EXPECT_THAT(StepAndTake(3), ElementsAre("Banner.Loaded", "BannerWithAdInfo.Loaded", "Impression.Succeeded(banner)",
                                            "Impression.DataReady(banner)"));
    EXPECT_NE(Drawn().FindText("Test ad"), nullptr);
}

TEST_F(TestAdNetworkTest, AClickOnTheBannerLeavesTheApplication) {
    StartAndSettle();
    // Comes before the load on purpose: the wish is kept, and the banner shows in the frame it is
    // loaded.
    Network().DisplayBanner();
    Network().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    StepFrames(4, Frame);
    // Drops the entries of the load and the impression, so that the exact match below sees the
    // click alone.
    journal->Take();
    ClickAndRelease(TestAdViews::BannerName);
    EXPECT_THAT(journal->Take(), ElementsAre("Banner.Clicked", "BannerWithAdInfo.Clicked", "Banner.LeftApplication",
                                             "BannerWithAdInfo.LeftApplication"));
    EXPECT_EQ(journal->lastAdInfo.adUnit, "banner");
}

// ---- Interstitial

TEST_F(TestAdNetworkTest, AnInterstitialIsReadyOpensAndClosesInOrderAtExactFrames) {
    StartAndSettle();
    Network().LoadInterstitial();
    // The request is 0.75 s old after three frames; the fourth completes the 1 s load.
    EXPECT_THAT(StepAndTake(3), IsEmpty());
    EXPECT_FALSE(Network().IsInterstitialReady());
    EXPECT_THAT(StepAndTake(), ElementsAre("Interstitial.Ready", "InterstitialInstance.Ready(0)", "InterstitialWithAdInfo.Ready"));
    ASSERT_TRUE(Network().IsInterstitialReady());

    // Up at once, reported in the next frame.
    Network().ShowInterstitial();
    // The call changes the state and puts up the view itself, but leaves the callbacks to the next
    // frame. Game code can thus call Show without being called back from inside it.
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_TRUE(Network().IsShowingFullScreenAd());
    EXPECT_FALSE(Network().IsInterstitialReady());
    EXPECT_TRUE(Active(TestAdViews::InterstitialName));
    EXPECT_THAT(StepAndTake(), ElementsAre("Interstitial.Opened", "InterstitialInstance.Opened(0)", "InterstitialWithAdInfo.Opened",
                                           "Interstitial.ShowSucceeded", "InterstitialWithAdInfo.ShowSucceeded",
                                           "Impression.Succeeded(interstitial)", "Impression.DataReady(interstitial)"));
    EXPECT_NE(Drawn().FindText("Test interstitial"), nullptr);

    // The close button comes after the minimum time shown (1 s: the fourth frame).
    StepFrames(2, Frame);
    // One frame was stepped for the opening and two here, which makes 0.75 s; the next reaches the
    // 1 s minimum.
    EXPECT_FALSE(Active(TestAdViews::InterstitialCloseName));
    Step(Frame);
    EXPECT_TRUE(Active(TestAdViews::InterstitialCloseName));

    // A click on the body counts as a click on the ad and doesn't close it; the close needs the
    // button.
    ClickAndRelease(TestAdViews::InterstitialBodyName);
    EXPECT_THAT(journal->Take(), ElementsAre("Interstitial.Clicked", "InterstitialInstance.Clicked(0)", "InterstitialWithAdInfo.Clicked"));
    ClickAndRelease(TestAdViews::InterstitialCloseName);
    EXPECT_THAT(journal->Take(), ElementsAre("Interstitial.Closed", "InterstitialInstance.Closed(0)", "InterstitialWithAdInfo.Closed"));
    EXPECT_FALSE(Network().IsShowingFullScreenAd());
    EXPECT_FALSE(Active(TestAdViews::InterstitialName));

    // Shown means used up: nothing loads the next one.
    EXPECT_THAT(StepAndTake(40), IsEmpty());
    EXPECT_FALSE(Network().IsInterstitialReady());
}

// ---- Rewarded video

TEST_F(TestAdNetworkTest, ARewardedVideoPlaysItsCountdownRewardsAndLoadsTheNextOneWhenClosed) {
    StartAndSettle();
    Network().ShowRewardedVideo();
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_FALSE(Network().IsRewardedVideoAvailable());
    // The video is unavailable from the call on, as checked above, but listeners hear of it here,
    // after Opened and Started.
    EXPECT_THAT(StepAndTake(), ElementsAre("RewardedVideo.Opened", "RewardedVideoInstance.Opened(0)", "RewardedVideoWithAdInfo.Opened",
                                           "RewardedVideo.Started", "RewardedVideo.AvailabilityChanged(false)",
                                           "RewardedVideoWithAdInfo.Unavailable", "Impression.Succeeded(rewarded_video)",
                                           "Impression.DataReady(rewarded_video)"));
    EXPECT_EQ(journal->lastImpression.placement, "DefaultRewardedVideo");
    EXPECT_NE(Drawn().FindText("Test rewarded video"), nullptr);
    // The countdown rounds up to whole seconds: 1.75 s left after the first frame reads as 2.
    EXPECT_NE(Drawn().FindText("Reward in 2"), nullptr);

    // 2 s of video: "Reward in 1" from the fourth frame, the end in the eighth.
    StepFrames(2, Frame);
    // Frame 3 leaves 1.25 s, still shown as 2. Frame 4 leaves exactly 1 s and changes the text to
    // 1.
    EXPECT_NE(Drawn().FindText("Reward in 2"), nullptr);
    Step(Frame);
    EXPECT_NE(Drawn().FindText("Reward in 1"), nullptr);
    // Frames 5 to 7, down to 0.25 s left. The eighth ends the video, gives the reward and brings
    // the close button, which a video that can't be skipped holds back until then.
    EXPECT_THAT(StepAndTake(3), IsEmpty());
    EXPECT_FALSE(Active(TestAdViews::VideoCloseName));
    EXPECT_THAT(StepAndTake(), ElementsAre("RewardedVideo.Ended", "RewardedVideo.Rewarded", "RewardedVideoInstance.Rewarded(0)",
                                           "RewardedVideoWithAdInfo.Rewarded"));
    // SetUp leaves the reward settings alone, so these are the defaults of TestAdSettings.
    EXPECT_EQ(journal->lastPlacement.rewardName, "Continue");
    EXPECT_EQ(journal->lastPlacement.rewardAmount, 1);
    EXPECT_TRUE(Active(TestAdViews::VideoCloseName));
    Step(Frame);
    EXPECT_NE(Drawn().FindText("Reward earned"), nullptr);

    ClickAndRelease(TestAdViews::VideoCloseName);
    EXPECT_THAT(journal->Take(), ElementsAre("RewardedVideo.Closed", "RewardedVideoInstance.Closed(0)", "RewardedVideoWithAdInfo.Closed"));
    EXPECT_FALSE(Active(TestAdViews::VideoName));
    // The next load starts with the close and not with the show or the reward, so its 4 frames are
    // counted from the click on the close button.
    EXPECT_THAT(StepAndTake(3), IsEmpty());
    EXPECT_THAT(StepAndTake(), ElementsAre("RewardedVideo.AvailabilityChanged(true)", "RewardedVideoInstance.Loaded(0)",
                                           "RewardedVideoWithAdInfo.Available"));
}

TEST_F(TestAdNetworkTest, ASkippableVideoClosedEarlyGivesNoReward) {
    settings.rewardedVideoSkippable = true;
    StartAndSettle();
    Network().ShowRewardedVideo();
    // Offered from the moment of the show, without a frame stepped in between.
    EXPECT_TRUE(Active(TestAdViews::VideoCloseName));
    ClickAndRelease(TestAdViews::VideoBodyName);
    // The two clicks take 4 frames, or 1 s of the 2 s video, so the close falls before the reward
    // is due. A longer way to this point or a shorter video would let the video end and break the
    // test.
    ClickAndRelease(TestAdViews::VideoCloseName);
    EXPECT_THAT(journal->Entries(), testing::Contains("RewardedVideo.Clicked"));
    EXPECT_THAT(journal->Entries(), testing::Contains("RewardedVideo.Closed"));
    EXPECT_THAT(journal->Entries(), Not(testing::Contains("RewardedVideo.Ended")));
    EXPECT_THAT(journal->Entries(), Not(testing::Contains("RewardedVideo.Rewarded")));
}

TEST_F(TestAdNetworkTest, AShowWithNothingToShowFailsInTheNextFrame) {
    // The network hasn't been started at this point, and still the failure is reported in a frame
    // and not inside the call.
    Network().ShowInterstitial();
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_THAT(StepAndTake(), ElementsAre("Interstitial.ShowFailed(3)", "InterstitialInstance.ShowFailed(0, 3)",
                                           "InterstitialWithAdInfo.ShowFailed(3)"));
    EXPECT_EQ(journal->lastError.code, TestAdNetwork::NotReadyError);

    // One full-screen ad at a time: the ready interstitial waits behind the video.
    StartAndSettle();
    Network().LoadInterstitial();
    StepFrames(4, Frame);
    Network().ShowRewardedVideo();
    // Drops the entries of the interstitial's load. The opening of the video is not reported yet
    // and will be among the entries taken below, which is why those are searched with Contains and
    // not matched whole.
    journal->Take();
    Network().ShowInterstitial();
    Network().ShowRewardedVideo();
    std::vector<std::string> next = StepAndTake();
    // Code 4 stands for a show refused because a full-screen ad is up; it goes to both formats,
    // even to the interstitial that was loaded and ready.
    EXPECT_THAT(next, testing::Contains("Interstitial.ShowFailed(4)"));
    EXPECT_THAT(next, testing::Contains("RewardedVideo.ShowFailed(4)"));
    EXPECT_THAT(next, Not(testing::Contains("Interstitial.Opened")));
}

// ---- Pause, clicks, game time, scenes

TEST_F(TestAdNetworkTest, APausedApplicationHoldsTheCountdownAndTheLoads) {
    StartAndSettle();
    Network().ShowRewardedVideo();
    Step(Frame);  // 1.75 s left
    journal->Take();
    Network().SetApplicationPaused(true);
    // Asked for during the pause, so the load has its whole delay still ahead of it when the
    // application resumes.
    Network().LoadInterstitial();
    // Ten seconds of frames, more than the load and the rest of the countdown need.
    EXPECT_THAT(StepAndTake(40), IsEmpty());
    EXPECT_NE(Drawn().FindText("Reward in 2"), nullptr);
    EXPECT_FALSE(Network().IsInterstitialReady());

    Network().SetApplicationPaused(false);
    // Both delays go on from where they stood. The load needs 4 frames; the video had 1.75 s left,
    // or 7 frames, so it ends 3 frames after the interstitial is ready.
    EXPECT_THAT(StepAndTake(3), IsEmpty());
    EXPECT_THAT(StepAndTake(), ElementsAre("Interstitial.Ready", "InterstitialInstance.Ready(0)", "InterstitialWithAdInfo.Ready"));
    EXPECT_THAT(StepAndTake(2), IsEmpty());
    EXPECT_THAT(StepAndTake(), testing::Contains("RewardedVideo.Ended"));
}

TEST_F(TestAdNetworkTest, NoClickReachesTheGameWhileAFullScreenAdIsUp) {
    auto& canvas = testing_support::MakeCanvas("Game", 0.0f, 100);
    int clicks = 0;
    // Keeps the subscriptions until the end of the test, as the journal does with its own.
    std::vector<engine::Subscription> subscriptions;
    // The two places cover both parts of the ad: the centre lies under the video itself, the
    // corner under its backdrop.
    for (auto [name, anchor] : {std::pair{"Middle", engine::Vector2(0.5f, 0.5f)}, std::pair{"Corner", engine::Vector2(0.05f, 0.05f)}}) {
        auto& button = testing_support::MakeWidget(name, canvas, anchor, {200.0f, 200.0f});
        button.AddComponent<engine::Image>();
        subscriptions.push_back(button.AddComponent<engine::Button>().Clicked().Subscribe([&clicks] { ++clicks; }));
    }
    StartAndSettle();
    Network().ShowRewardedVideo();
    ClickAndRelease("Middle");  // on the video
    ClickAndRelease("Corner");  // on its backdrop
    EXPECT_EQ(clicks, 0);
    // The click at the centre was not just lost: the ad received it as its own.
    EXPECT_THAT(journal->Entries(), testing::Contains("RewardedVideo.Clicked"));

    // A full video length of 2 s, so the close button is there whatever time the clicks above
    // took.
    StepFrames(8, Frame);
    ClickAndRelease(TestAdViews::VideoCloseName);
    ClickAndRelease("Middle");
    ClickAndRelease("Corner");
    // Shows that both buttons do react once the ad is gone; without this, the count of 0 above
    // could come from buttons that can't be clicked at all.
    EXPECT_EQ(clicks, 2);
}

// The two kinds of full-screen ad.
struct FullScreenKind {
    // Passed to ShowFullScreen, which picks the format by this text, and shown in the trace of a
    // failure.
    const char* name;
    // The name of the button's scene object; whether it can be found tells whether the ad may be
    // closed yet.
    const char* closeButton;
    const char* closed;  // the first Closed callback
};
// The tests that loop over this table call FreshEngine for each kind, so nothing of the first ad
// carries over to the second.
const FullScreenKind FullScreenKinds[] = {
    {"interstitial", TestAdViews::InterstitialCloseName, "Interstitial.Closed"},
    {"rewarded video", TestAdViews::VideoCloseName, "RewardedVideo.Closed"},
};

// Back while a full-screen ad is up goes to the ad, as on a phone: nothing until its
// close button is offered, then a close; the game never sees the press.
TEST_F(TestAdNetworkTest, BackWhileAFullScreenAdIsUpIsTheAdsAndClosesItOnceItMayBeClosed) {
    for (const FullScreenKind& kind : FullScreenKinds) {
        SCOPED_TRACE(kind.name);
        FreshEngine();
        int gameBacks = 0;
        // Stands in for game code that listens for back, and counts the frames in which it sees
        // the key go down.
        engine::SceneObject::Create("Game").AddComponent<testing_support::Probe>().actions["OnUpdate"] =
            [&gameBacks](testing_support::Probe&) { gameBacks += engine::Input::KeyDown(engine::Key::Escape) ? 1 : 0; };
        StartAndSettle();
        ShowFullScreen(kind.name);
        journal->Take();
        Script().KeyDown(engine::Key::Escape);
        Step(Frame);
        Script().KeyUp(engine::Key::Escape);
        Step(Frame);
        // The ad has been up for 3 frames, or 0.75 s, less than the interstitial's 1 s and the
        // video's 2 s.
        EXPECT_TRUE(Network().IsShowingFullScreenAd()) << "back closed an ad that offers no close yet";
        EXPECT_FALSE(Active(kind.closeButton));
        StepFrames(8, Frame);
        // Eleven frames, or 2.75 s, cover both kinds. That the ad is still up also shows that the
        // early press was not stored and carried out later.
        ASSERT_TRUE(Active(kind.closeButton));
        Script().KeyDown(engine::Key::Escape);
        Step(Frame);
        Script().KeyUp(engine::Key::Escape);
        // Closed within the frame of the press, before the release has been stepped.
        EXPECT_FALSE(Network().IsShowingFullScreenAd());
        EXPECT_THAT(journal->Take(), testing::Contains(kind.closed));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(gameBacks, 0);
        // With no ad up, back is the game's again.
        PressKeyAndStep(engine::Key::Escape);
        // Proves that the probe does count a press, so the 0 above means that the ad kept both
        // earlier ones from the game.
        EXPECT_EQ(gameBacks, 1);
    }
}

// Game code that destroys the ads' objects while a full-screen ad is up does not lock
// the game: the show ends as closed and game time comes back.
TEST_F(TestAdNetworkTest, AFullScreenAdWhoseViewsAreDestroyedEndsAsClosed) {
    for (const FullScreenKind& kind : FullScreenKinds) {
        SCOPED_TRACE(kind.name);
        FreshEngine();
        StartAndSettle();
        ShowFullScreen(kind.name);
        ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
        journal->Take();
        // The canvas holds the views of the ads, the close button among them, so after this no
        // click could end the show.
        engine::DestroyImmediate(*engine::SceneObject::Find(TestAdViews::CanvasName));
        // The network finds its views gone in the next frame and ends the show there.
        Step(Frame);
        EXPECT_FALSE(Network().IsShowingFullScreenAd());
        EXPECT_THAT(journal->Take(), testing::Contains(kind.closed));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        // The next ad builds its views again.
        if (std::string_view(kind.name) == "rewarded video") {
            // Six frames cover the 4 of the load that follows the close. An interstitial would
            // have to be requested again, so the rebuilding of the views is checked with the
            // video.
            StepFrames(6, Frame);
            ASSERT_TRUE(Network().IsRewardedVideoAvailable());
            Network().ShowRewardedVideo();
            // No frame is stepped before this check: the call itself builds the new views.
            EXPECT_TRUE(Active(TestAdViews::VideoName));
        }
    }
}

TEST_F(TestAdNetworkTest, GameTimeStandsStillUnderAFullScreenAd) {
    // Each row is traced from 0.5. Untouched, the scale goes to 0 and returns to 0.5. With 1 set
    // under the ad it stays at 0 and then becomes 1. With pauseGameWhileShowing off it remains 0.5
    // throughout.
    struct Case {
        bool pauseGame;
        float scaleSetWhileUp;  // negative: none
        float scaleUp;
        float scaleAfter;
    };
    // The scale before the ad is 0.5; a scale someone sets while the ad is up is held back
    // at the end of that frame, and it is the one that comes back.
    const std::vector<Case> cases = {{true, -1.0f, 0.0f, 0.5f}, {true, 1.0f, 0.0f, 1.0f}, {false, -1.0f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pause game " << c.pauseGame << ", scale set while up " << c.scaleSetWhileUp);
        RestartEngine();
        settings.pauseGameWhileShowing = c.pauseGame;
        // Lets the close button come without a wait, so a single frame lies between the show and
        // the click.
        settings.interstitialMinimumShownTime = 0.0;
        Start();
        Network().LoadInterstitial();
        // The load was requested before the start had completed, so it waits for it: 2 frames and
        // then 4.
        StepFrames(6, Frame);
        engine::Time::SetTimeScale(0.5f);
        Network().ShowInterstitial();
        // Set after the show, so it counts as a change made under the ad and replaces the 0.5 as
        // the scale to restore.
        if (c.scaleSetWhileUp >= 0.0f) engine::Time::SetTimeScale(c.scaleSetWhileUp);
        Step(Frame);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.scaleUp);
        ClickAndRelease(TestAdViews::InterstitialCloseName);
        EXPECT_FALSE(Network().IsShowingFullScreenAd());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.scaleAfter);
    }
}

// A paused game whose scene ends under an interstitial (a restart from the game-over
// screen) lets go of its pause as the scene goes; the ad still holds game time until it
// closes, and then the game runs.
TEST_F(TestAdNetworkTest, AScaleSetAsASceneEndsUnderAFullScreenAdWaitsForTheAdToClose) {
    auto scenes = std::make_shared<testing_support::TestScenes>();
    scenes->Add("Paused", [](engine::Scene&) {
        auto& probe = engine::SceneObject::Create("PauseButton").AddComponent<testing_support::Probe>();
        // The game's release of its pause comes while the scene is being taken down, at a time
        // when the ad holds the scale at 0.
        probe.actions["OnDestroy"] = [](testing_support::Probe&) { engine::Time::SetTimeScale(1.0f); };
    });
    scenes->Add("Next", [](engine::Scene&) {});
    engine::Scenes::SetSource(scenes);
    engine::Scenes::LoadNow("Paused");
    settings.interstitialMinimumShownTime = 0.0;
    Start();
    Network().LoadInterstitial();
    StepFrames(6, Frame);
    engine::Time::SetTimeScale(0.0f);  // paused
    // The scale found by the ad is the pause's 0. Restoring that value at the close would leave
    // the next scene standing still, with nobody left to release it.
    Network().ShowInterstitial();
    engine::Scenes::Load("Next");
    Step(Frame);
    // Read after the frame that changes the scenes, so the comparison below covers just the frames
    // in which the ad alone holds the time.
    const float shownAt = engine::Time::Now();
    StepFrames(4, Frame);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::Now(), shownAt);
    ClickAndRelease(TestAdViews::InterstitialCloseName);
    // The 1 set by the destroyed scene, not the 0 from before the ad.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    Step(Frame);
    EXPECT_GT(engine::Time::Now(), shownAt);
}

TEST_F(TestAdNetworkTest, TheAdsLiveAboveTheGameAndOutlastASceneLoad) {
    auto scenes = std::make_shared<testing_support::TestScenes>();
    scenes->Add("First", [](engine::Scene&) {});
    scenes->Add("Second", [](engine::Scene&) {});
    engine::Scenes::SetSource(scenes);
    engine::Scenes::LoadNow("First");
    StartAndSettle();
    Network().ShowRewardedVideo();
    engine::Scenes::Load("Second");
    // The scene change asked for above is carried out in this frame, with the video up.
    Step(Frame);
    ASSERT_TRUE(Active(TestAdViews::VideoName));
    engine::SceneObject* ads = engine::SceneObject::Find(TestAdViews::CanvasName);
    ASSERT_NE(ads, nullptr);
    // Compares addresses: the ads' canvas belongs to the persistent scene itself, which a scene
    // load leaves in place.
    EXPECT_EQ(&ads->GetScene(), &engine::Scenes::Persistent());
    EXPECT_NE(Drawn().FindText("Test rewarded video"), nullptr);
}

TEST_F(TestAdNetworkTest, AListenerThatThrowsIsLoggedAndTheOthersStillHear) {
    auto thrower = Network().InitializationCompleted.Subscribe([] { throw std::runtime_error("listener broke"); });
    // An int is not a std::exception and has no message, so the log falls back to "unknown error".
    // A handler for std::exception alone would let it escape into the frame.
    auto oddThrower = Network().InitializationCompleted.Subscribe([] { throw 5; });
    int heard = 0;
    // Subscribed after both throwers, so it is reached even though they failed before it.
    auto listener = Network().InitializationCompleted.Subscribe([&heard] { ++heard; });
    Start();
    StepFrames(2, Frame);
    EXPECT_TRUE(Logged("listener broke", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("a listener of an ad callback failed: unknown error", engine::LogLevel::Error));
    EXPECT_EQ(heard, 1);
    // The callback raised after InitializationCompleted still follows: a failing listener breaks
    // off neither the event nor the rest of the start.
    EXPECT_THAT(journal->Entries(), testing::Contains("Offerwall.AvailabilityChanged(false)"));
    EXPECT_TRUE(Network().IsInitialized());
}

TEST_F(TestAdNetworkTest, InstallingAnotherSdkTakesTheTestAdsAway) {
    StartAndSettle();
    Network().ShowRewardedVideo();
    ASSERT_TRUE(Active(TestAdViews::CanvasName));
    // The returned reference is to the network just installed. The journal still belongs to the
    // previous one and is not used from here on.
    engine::ads::MediationSdk& replaced = engine::InstallAds(GetEngine(), std::make_unique<TestAdNetwork>());
    EXPECT_EQ(&MediationSdk::Current(), &replaced);
    EXPECT_FALSE(Active(TestAdViews::CanvasName));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);  // the game goes on
    // The new network has not been given a key, and takes over nothing of the video its
    // predecessor had loaded.
    EXPECT_FALSE(replaced.IsRewardedVideoAvailable());
}

TEST_F(TestAdNetworkTest, SteadyFramesWithAdsOnHandAllocateNothing) {
    StartAndSettle();
    Network().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    Network().DisplayBanner();
    Network().LoadInterstitial();
    // Four frames for the loads and two to spare, so the banner's impression has been reported
    // too. A callback during the count would make the journal store a string and spoil the result.
    StepFrames(6, Frame);
    ASSERT_TRUE(Network().IsBannerVisible());
    ASSERT_TRUE(Network().IsInterstitialReady());
    testing_support::StartCountingAllocations();
    // 25 seconds with a banner, an interstitial and a video on hand, so no load or retry is due in
    // that time.
    StepFrames(100, Frame);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

// ---- Settings file

class TestAdSettingsTest : public testing_support::HeadlessTest {
protected:
    // GoogleTest builds a new fixture object for each test, so each one works in a folder of its
    // own.
    testing_support::TempFolder folder;
};

TEST_F(TestAdSettingsTest, ReadsEveryKeyAndKeepsTheDefaultsOfThoseLeftOut) {
    // Both nested objects are given in part, to show that defaults are kept key by key inside them
    // too and not just at the top level.
    folder.Write("ads.json", R"({ "fillRate": { "interstitial": 0.25 }, "loadDelay": 2, "rewardedVideoSkippable": true,
                                  "reward": { "name": "Life", "amount": 2 } })");
    TestAdSettings read = TestAdSettings::ForContentFolder(folder.Path());
    // Compared with the defaults as the type has them, not with numbers written here, so a changed
    // default doesn't break the test.
    TestAdSettings defaults;
    EXPECT_FLOAT_EQ(read.fillRate.interstitial, 0.25f);
    EXPECT_FLOAT_EQ(read.fillRate.banner, defaults.fillRate.banner);
    EXPECT_FLOAT_EQ(read.loadDelay, 2.0f);
    EXPECT_FLOAT_EQ(read.rewardedVideoLength, defaults.rewardedVideoLength);
    EXPECT_TRUE(read.rewardedVideoSkippable);
    EXPECT_EQ(read.reward.name, "Life");
    EXPECT_EQ(read.reward.amount, 2);
    EXPECT_EQ(read.reward.placementName, defaults.reward.placementName);
}

TEST_F(TestAdSettingsTest, TheGamesOwnSettingsRead) {
    // Read throws on a mistake in the file, so a wrong key or value in the game's content fails
    // here and not at the start of the game.
    EXPECT_NO_THROW(TestAdSettings::Read(TestAdSettings::FileIn(TEST_CONTENT_DIR)));
}

TEST_F(TestAdSettingsTest, AMistakeNamesTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Broken JSON can name no key, so its fragment is the file. A bad value is named by its path,
    // as in /fillRate/banner for 1.5, which lies above the limit of 1; an unknown key is named by
    // its own text.
    const std::vector<Case> cases = {
        {R"({ "loadDelay": 1, )", "ads.json"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({ "loadDelays": 1 })", "loadDelays"},
        {R"({ "fillRate": { "banner": 1.5 } })", "/fillRate/banner"},
        {R"({ "fillRate": { "video": 1 } })", "video"},
        {R"({ "retryDelay": -1 })", "/retryDelay"},
        {R"({ "rewardedVideoSkippable": "yes" })", "/rewardedVideoSkippable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::path file = folder.Write("ads.json", c.text);
        try {
            TestAdSettings::Read(file);
            // Reached when Read returns without an error. An exception of another type isn't
            // caught below and fails the test through GoogleTest.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            // The path is checked for every case, so even a message about a key must tell which
            // file to open.
            EXPECT_THAT(error.what(), testing::HasSubstr(file.string()));
            EXPECT_THAT(error.what(), testing::HasSubstr(c.fragment));
        }
    }
}

TEST_F(TestAdSettingsTest, WithoutAFileTheDefaultsServeWithAWarning) {
    // The folder is empty. Unlike a file with a mistake, a file that isn't there raises no error:
    // the defaults come back and the log names what was looked for.
    TestAdSettings read = TestAdSettings::ForContentFolder(folder.Path());
    EXPECT_FLOAT_EQ(read.loadDelay, TestAdSettings{}.loadDelay);
    EXPECT_TRUE(Logged("ads.json", engine::LogLevel::Warning));
}

}  // namespace
