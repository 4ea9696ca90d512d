// The ad controller: its start-up sequence before the first frame, its operations (as
// buttons call them), the pause forwarding, and one log line for every SDK callback,
// first against a stand-in SDK that records what it is asked, then against the test
// ad network of the game's own content.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/MyAdsController.h"
#include "platform/ads/AdsModule.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/app/BuildSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiModule.h"
#include "tests/support/GameContentTest.h"
#include "tests/support/TestScenes.h"

namespace {

using engine::ads::AdError;
using engine::ads::AdInfo;
using engine::ads::BannerPosition;
using engine::ads::BannerSize;
using engine::ads::ImpressionData;
using engine::ads::MediationSdk;
using engine::ads::Placement;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Records the operations asked of it; readiness is the test's to set.
class RecordingSdk final : public MediationSdk {
public:
    // Mutable because the const queries record themselves here as well. The order of the entries
    // is what the tests compare.
    mutable std::vector<std::string> calls;
    bool interstitialReady = false;
    bool videoAvailable = false;

    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    // A made-up version that the start-up test looks for in the log, showing that the controller
    // logs what the SDK returned.
    std::string PluginVersion() const override {
        calls.push_back("PluginVersion");
        return "9.8.7";
    }
    void Initialize(const std::string& key) override { calls.push_back("Initialize(" + key + ")"); }
    // Only Standard and Bottom are told apart from the rest: another size is recorded as "other",
    // and a position that is not Bottom as "Top".
    void LoadBanner(BannerSize size, BannerPosition position) override {
        bool standard = size == BannerSize::Standard, bottom = position == BannerPosition::Bottom;
        calls.push_back(std::string("LoadBanner(") + (standard ? "Standard" : "other") + ", " + (bottom ? "Bottom" : "Top") + ")");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    // The question is recorded as well as answered, so a test can see that the controller asked
    // before it showed, or asked and then held back.
    bool IsInterstitialReady() const override {
        calls.push_back("IsInterstitialReady");
        return interstitialReady;
    }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    bool IsRewardedVideoAvailable() const override {
        calls.push_back("IsRewardedVideoAvailable");
        return videoAvailable;
    }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    void SetApplicationPaused(bool paused) override {
        calls.push_back(std::string("SetApplicationPaused(") + (paused ? "true" : "false") + ")");
    }
};

// The controller's own lines, oldest first.
std::vector<std::string> AdLines() {
    std::vector<std::string> lines;
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // Lines from other parts of the engine, and lines that merely mention "Ads: " further on, are
    // left out.
    for (const auto& record : engine::Log::Records())
        if (record.text.rfind("Ads: ", 0) == 0) lines.push_back(record.text);
    return lines;
}

// Installs the recorder as the engine's SDK before a controller exists, so that the controller's
// first call is already captured. Tests drive the controller and read back `sdk->calls` for what
// it asked and AdLines() for what it logged.
class MyAdsControllerTest : public testing_support::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        auto recording = std::make_unique<RecordingSdk>();
        // The raw pointer has to be taken before the move, which leaves `recording` empty.
        // Ownership goes to InstallAds, and `sdk` only observes.
        sdk = recording.get();
        engine::InstallAds(GetEngine(), std::move(recording));
    }
    // Only creates the component. Its start-up has not run yet, so a test can still set the SDK's
    // readiness before the first Step().
    MyAdsController& AddController() { return engine::SceneObject::Create("Ads").AddComponent<MyAdsController>(); }
    // A controller past its start-up, with the record emptied.
    MyAdsController& StartedController() {
        MyAdsController& controller = AddController();
        // One step is enough to run the whole start-up. Both records are emptied afterwards, so a
        // test's exact lists hold only what it caused itself.
        Step();
        sdk->calls.clear();
        engine::Log::ClearRecords();
        return controller;
    }

    RecordingSdk* sdk = nullptr;
};

// Creating the controller must ask nothing of the SDK; the whole sequence belongs to the first
// step. ElementsAre compares count and order as well as content, so an extra, missing or swapped
// call fails.
TEST_F(MyAdsControllerTest, StartsTheSdkBannerAndInterstitialInOrderBeforeItsFirstFrame) {
    AddController();
    EXPECT_THAT(sdk->calls, IsEmpty());
    Step();
    // Read from the build settings, so the expectation follows the configured key instead of
    // repeating it.
    const std::string key = engine::BuildSettings::Current().adApplicationKey;
    // HideBanner belongs to loading the banner, as the LoadBannerAd row further down shows, and
    // the later DisplayBanner brings the banner up again. The list ends with the readiness
    // question because interstitialReady is still false, so no ShowInterstitial may follow.
    EXPECT_THAT(sdk->calls, ElementsAre("ValidateIntegration", "PluginVersion", "Initialize(" + key + ")", "LoadBanner(Standard, Bottom)",
                                        "HideBanner", "LoadInterstitial", "DisplayBanner", "IsInterstitialReady"));
    // Nine lines for eight calls: asking for the interstitial logs the request first and then,
    // after the single IsInterstitialReady call, that none is ready.
    EXPECT_THAT(AdLines(), ElementsAre(HasSubstr("validating the integration"), HasSubstr("9.8.7"), HasSubstr("initializing"),
                                       HasSubstr("load banner"), HasSubstr("hide banner"), HasSubstr("load interstitial"),
                                       HasSubstr("show banner"), HasSubstr("show interstitial"), HasSubstr("no interstitial is ready")));
    // The record was not cleared, so a second step that repeated any part of the start-up would
    // push the count past 8.
    Step();
    EXPECT_EQ(sdk->calls.size(), 8u);  // once only
}

// The other outcome of the start-up's last step: with the flag set before the first Step(), the
// readiness question must be followed directly by the show, and nothing may come after it.
TEST_F(MyAdsControllerTest, AnInterstitialReadyAtStartUpIsShown) {
    sdk->interstitialReady = true;
    AddController();
    Step();
    // Guards the index below: size() is unsigned, so with fewer than two calls size() - 2 would
    // wrap round to a huge index.
    ASSERT_GE(sdk->calls.size(), 2u);
    EXPECT_EQ(sdk->calls[sdk->calls.size() - 2], "IsInterstitialReady");
    EXPECT_EQ(sdk->calls.back(), "ShowInterstitial");
}

// Calls the operations by name through the type registry rather than directly, so it also covers
// their registration: a method missing from it makes CallMethod fail and ends the test.
TEST_F(MyAdsControllerTest, EachOperationAsAButtonCallsIt) {
    struct Case {
        const char* method;
        bool ready;
        std::vector<std::string> calls;
        const char* logged;
    };
    // In each row `calls` is the complete list expected. A show that is not ready must therefore
    // stop after its question, while a ready one asks and then shows. `ready` makes no difference
    // to the expected calls of the load, hide and banner rows. LoadBannerAd expects two calls
    // because loading also hides the banner until it is asked for.
    const std::vector<Case> cases = {
        {"LoadBannerAd", false, {"LoadBanner(Standard, Bottom)", "HideBanner"}, "load banner requested"},
        {"ShowBannerAd", false, {"DisplayBanner"}, "show banner requested"},
        {"HideBannerAd", false, {"HideBanner"}, "hide banner requested"},
        {"LoadInterstitialAd", false, {"LoadInterstitial"}, "load interstitial requested"},
        {"ShowInterstitialAd", false, {"IsInterstitialReady"}, "no interstitial is ready"},
        {"ShowInterstitialAd", true, {"IsInterstitialReady", "ShowInterstitial"}, "show interstitial requested"},
        {"ShowRewardedAd", false, {"IsRewardedVideoAvailable"}, "no rewarded video is available"},
        {"ShowRewardedAd", true, {"IsRewardedVideoAvailable", "ShowRewardedVideo"}, "show rewarded video requested"},
    };
    // One controller serves all the rows, so they also run as a sequence of button presses on the
    // same object.
    MyAdsController& controller = StartedController();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << (c.ready ? " (ready)" : ""));
        sdk->calls.clear();
        // Both kinds of ad share the row's flag. It has to be set before the call, since the
        // controller asks for readiness during it.
        sdk->interstitialReady = sdk->videoAvailable = c.ready;
        ASSERT_TRUE(engine::ComponentTypes::CallMethod(controller, c.method));
        EXPECT_EQ(sdk->calls, c.calls);
        EXPECT_TRUE(Logged(c.logged, engine::LogLevel::Info));
    }
}

// Each change is followed by a step of its own so that the pause is delivered before the resume is
// scripted. The lower-case words come from the recorder, the capitalised "True" and "False" from
// the controller's log lines.
TEST_F(MyAdsControllerTest, APauseThenAResumeReachTheSdkInThatOrder) {
    StartedController();
    Script().Pause(true);
    Step();
    Script().Pause(false);
    Step();
    EXPECT_THAT(sdk->calls, ElementsAre("SetApplicationPaused(true)", "SetApplicationPaused(false)"));
    EXPECT_THAT(AdLines(), ElementsAre(HasSubstr("True"), HasSubstr("False")));
}

// Raises the SDK's events by hand and checks the log line that the controller's handler writes for
// each. The recorder raises no events itself, so every line counted here comes from a Raise in the
// test.
TEST_F(MyAdsControllerTest, EveryCallbackWritesOneLineWithWhatItCarries) {
    // The payload values are distinct and easy to spot in a line, so a handler that drops the
    // code, the message, the amount or the id is caught by a missing fragment.
    const AdError error{7, "No luck"};
    AdInfo info;
    info.auctionId = "auction-42";
    info.adUnit = "interstitial";
    const Placement placement{"Pl", "Coins", 5};
    ImpressionData impression;
    impression.auctionId = "impression-9";
    const std::string id = "instance-3";
    // The events are members of the MediationSdk base, and the short name keeps the table's rows
    // readable. The lambdas capture it and the payloads by reference, which works because they are
    // all called before this function returns.
    MediationSdk& s = *sdk;

    struct Case {
        std::function<void()> raise;
        std::vector<std::string> fragments;
    };
    // The first fragment of a row names the event, and the rest are the data it must report. The
    // names keep the event families apart: "rewarded video opened" is not contained in "rewarded
    // video instance opened" or "rewarded video ad opened", so a handler attached to the wrong
    // family fails its row. Rows that carry ad info expect its whole ToString() text, not just a
    // single field.
    const std::vector<Case> cases = {
        {[&] { s.InitializationCompleted.Raise(); }, {"initialization completed"}},
        // Rewarded video
        {[&] { s.RewardedVideo.Opened.Raise(); }, {"rewarded video opened"}},
        {[&] { s.RewardedVideo.Closed.Raise(); }, {"rewarded video closed"}},
        {[&] { s.RewardedVideo.Started.Raise(); }, {"rewarded video started"}},
        {[&] { s.RewardedVideo.Ended.Raise(); }, {"rewarded video ended"}},
        {[&] { s.RewardedVideo.AvailabilityChanged.Raise(true); }, {"rewarded video availability", "True"}},
        {[&] { s.RewardedVideo.AvailabilityChanged.Raise(false); }, {"rewarded video availability", "False"}},
        {[&] { s.RewardedVideo.Rewarded.Raise(placement); }, {"rewarded video rewarded", "5", "Coins"}},
        {[&] { s.RewardedVideo.ShowFailed.Raise(error); }, {"rewarded video show failed", "7", "No luck"}},
        {[&] { s.RewardedVideo.Clicked.Raise(placement); }, {"rewarded video clicked", "Coins"}},
        {[&] { s.RewardedVideoInstance.Loaded.Raise(id); }, {"rewarded video instance loaded", id}},
        {[&] { s.RewardedVideoInstance.Opened.Raise(id); }, {"rewarded video instance opened", id}},
        {[&] { s.RewardedVideoInstance.Rewarded.Raise(id); }, {"rewarded video instance rewarded", id}},
        {[&] { s.RewardedVideoInstance.Closed.Raise(id); }, {"rewarded video instance closed", id}},
        {[&] { s.RewardedVideoInstance.Clicked.Raise(id); }, {"rewarded video instance clicked", id}},
        {[&] { s.RewardedVideoInstance.LoadFailed.Raise(id, error); }, {"rewarded video instance load failed", id, "7", "No luck"}},
        {[&] { s.RewardedVideoInstance.ShowFailed.Raise(id, error); }, {"rewarded video instance show failed", id, "7", "No luck"}},
        {[&] { s.RewardedVideoWithAdInfo.Opened.Raise(info); }, {"rewarded video ad opened", info.ToString()}},
        {[&] { s.RewardedVideoWithAdInfo.Closed.Raise(info); }, {"rewarded video ad closed", info.ToString()}},
        {[&] { s.RewardedVideoWithAdInfo.Available.Raise(info); }, {"rewarded video ad available", info.ToString()}},
        {[&] { s.RewardedVideoWithAdInfo.Unavailable.Raise(); }, {"rewarded video ad unavailable"}},
        {[&] { s.RewardedVideoWithAdInfo.ShowFailed.Raise(error, info); },
         {"rewarded video ad show failed", error.ToString(), info.ToString()}},
        {[&] { s.RewardedVideoWithAdInfo.Rewarded.Raise(placement, info); },
         {"rewarded video ad rewarded", placement.ToString(), info.ToString()}},
        {[&] { s.RewardedVideoWithAdInfo.Clicked.Raise(placement, info); },
         {"rewarded video ad clicked", placement.ToString(), info.ToString()}},
        // Interstitial
        {[&] { s.Interstitial.Ready.Raise(); }, {"interstitial ready"}},
        {[&] { s.Interstitial.ShowSucceeded.Raise(); }, {"interstitial show succeeded"}},
        {[&] { s.Interstitial.Clicked.Raise(); }, {"interstitial clicked"}},
        {[&] { s.Interstitial.Opened.Raise(); }, {"interstitial opened"}},
        {[&] { s.Interstitial.Closed.Raise(); }, {"interstitial closed"}},
        {[&] { s.Interstitial.LoadFailed.Raise(error); }, {"interstitial load failed", "7", "No luck"}},
        {[&] { s.Interstitial.ShowFailed.Raise(error); }, {"interstitial show failed", "7", "No luck"}},
        {[&] { s.InterstitialInstance.Ready.Raise(id); }, {"interstitial instance ready", id}},
        {[&] { s.InterstitialInstance.Clicked.Raise(id); }, {"interstitial instance clicked", id}},
        {[&] { s.InterstitialInstance.Opened.Raise(id); }, {"interstitial instance opened", id}},
        {[&] { s.InterstitialInstance.Closed.Raise(id); }, {"interstitial instance closed", id}},
        {[&] { s.InterstitialInstance.LoadFailed.Raise(id, error); }, {"interstitial instance load failed", id, "7", "No luck"}},
        {[&] { s.InterstitialInstance.ShowFailed.Raise(id, error); }, {"interstitial instance show failed", id, "7", "No luck"}},
        {[&] { s.InterstitialWithAdInfo.Ready.Raise(info); }, {"interstitial ad ready", info.ToString()}},
        {[&] { s.InterstitialWithAdInfo.Opened.Raise(info); }, {"interstitial ad opened", info.ToString()}},
        {[&] { s.InterstitialWithAdInfo.Clicked.Raise(info); }, {"interstitial ad clicked", info.ToString()}},
        {[&] { s.InterstitialWithAdInfo.ShowSucceeded.Raise(info); }, {"interstitial ad show succeeded", info.ToString()}},
        {[&] { s.InterstitialWithAdInfo.Closed.Raise(info); }, {"interstitial ad closed", info.ToString()}},
        {[&] { s.InterstitialWithAdInfo.LoadFailed.Raise(error); }, {"interstitial ad load failed", error.ToString()}},
        {[&] { s.InterstitialWithAdInfo.ShowFailed.Raise(error, info); },
         {"interstitial ad show failed", error.ToString(), info.ToString()}},
        // Banner
        {[&] { s.Banner.Loaded.Raise(); }, {"banner loaded"}},
        {[&] { s.Banner.Clicked.Raise(); }, {"banner clicked"}},
        {[&] { s.Banner.ScreenPresented.Raise(); }, {"banner screen presented"}},
        {[&] { s.Banner.ScreenDismissed.Raise(); }, {"banner screen dismissed"}},
        {[&] { s.Banner.LeftApplication.Raise(); }, {"banner left the application"}},
        {[&] { s.Banner.LoadFailed.Raise(error); }, {"banner load failed", "7", "No luck"}},
        {[&] { s.BannerWithAdInfo.Loaded.Raise(info); }, {"banner ad loaded", info.ToString()}},
        {[&] { s.BannerWithAdInfo.Clicked.Raise(info); }, {"banner ad clicked", info.ToString()}},
        {[&] { s.BannerWithAdInfo.ScreenPresented.Raise(info); }, {"banner ad screen presented", info.ToString()}},
        {[&] { s.BannerWithAdInfo.ScreenDismissed.Raise(info); }, {"banner ad screen dismissed", info.ToString()}},
        {[&] { s.BannerWithAdInfo.LeftApplication.Raise(info); }, {"banner ad left the application", info.ToString()}},
        {[&] { s.BannerWithAdInfo.LoadFailed.Raise(error); }, {"banner ad load failed", error.ToString()}},
        // Offerwall
        {[&] { s.Offerwall.Opened.Raise(); }, {"offerwall opened"}},
        {[&] { s.Offerwall.Closed.Raise(); }, {"offerwall closed"}},
        {[&] { s.Offerwall.ShowFailed.Raise(error); }, {"offerwall show failed", "7", "No luck"}},
        {[&] { s.Offerwall.GetCreditsFailed.Raise(error); }, {"offerwall getting credits failed", "7", "No luck"}},
        {[&] { s.Offerwall.Credited.Raise({3, 12}); }, {"offerwall credited", "3", "12"}},
        {[&] { s.Offerwall.AvailabilityChanged.Raise(true); }, {"offerwall availability", "True"}},
    };
    // The handlers are in place once this returns. Building the table earlier is harmless, since
    // its lambdas raise nothing until the loop calls them.
    StartedController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragments.front());
        // Emptied for each row, so that the count of one below covers this event alone.
        engine::Log::ClearRecords();
        // There is no Step() between the raise and the reading of the log: the handler must write
        // its line during the raise, not on a later frame.
        c.raise();
        std::vector<std::string> lines = AdLines();
        // An ASSERT, because lines[0] is read next. A count of zero means no handler answered, and
        // two would mean it was attached twice or logged more than once. A failure ends the whole
        // test, and the trace names the row.
        ASSERT_EQ(lines.size(), 1u);
        for (const std::string& fragment : c.fragments) EXPECT_THAT(lines[0], HasSubstr(fragment));
    }

    // An impression writes two lines: its summary, then all of its data.
    for (auto* event : {&s.Impression.Succeeded, &s.Impression.DataReady}) {
        engine::Log::ClearRecords();
        // Raised through a pointer, so that it is the SDK's own event, with the controller's
        // handler on it, and not a copy. Both events must lead to the same pair of lines.
        event->Raise(impression);
        EXPECT_THAT(AdLines(), ElementsAre(HasSubstr(impression.ToString()), HasSubstr(impression.AllData())));
    }
}

// Disabling the component must not detach it from the SDK. If the handlers followed the enabled
// state, the raise would leave no line at all.
TEST_F(MyAdsControllerTest, ItsHandlersStayWhileItIsDisabled) {
    MyAdsController& controller = StartedController();
    controller.SetEnabled(false);
    sdk->InitializationCompleted.Raise();
    EXPECT_THAT(AdLines(), ElementsAre(HasSubstr("initialization completed")));
}

// ---- Over the game's test ad network

class MyAdsControllerOnTheTestNetworkTest : public testing_support::GameContentTest {
protected:
    // This fixture installs no recorder and works with the SDK that the game's content sets up.
    // The cast is to a reference, so any other SDK throws std::bad_cast instead of giving a null
    // pointer.
    engine::ads::TestAdNetwork& Network() { return dynamic_cast<engine::ads::TestAdNetwork&>(MediationSdk::Current()); }
};

// Runs the same start-up against a network that really changes state. The recorder can only show
// that DisplayBanner came after HideBanner; here the result has to be a visible banner.
TEST_F(MyAdsControllerOnTheTestNetworkTest, TheBannerShowsAfterStartUpThoughTheLoadHidIt) {
    MyAdsController& controller = engine::SceneObject::Create("Ads").AddComponent<MyAdsController>();
    // Lets enough simulated time pass for the network to initialise and to report its loads, which
    // the log checks below depend on.
    StepSeconds(3.0);
    EXPECT_TRUE(Network().IsInitialized());
    EXPECT_TRUE(Network().IsBannerVisible());
    // Looks for the banner's text in what the UI draws, so a banner that is merely flagged as
    // visible does not pass.
    EXPECT_NE(engine::UiModule::Current()->DrawList().FindText("Test ad"), nullptr);
    EXPECT_TRUE(Logged("Ads: SDK initialization completed"));
    EXPECT_TRUE(Logged("Ads: banner loaded"));
    EXPECT_TRUE(Logged("Ads: interstitial ready"));
    EXPECT_TRUE(Logged("Ads: rewarded video availability changed: True"));
    EXPECT_EQ(ErrorCount(), 0u);

    // The restart's interstitial: ready now, so it shows.
    controller.ShowInterstitialAd();
    // The network must count as showing directly after the call, before any further frame. The
    // opened callback's line is looked for only after the next step.
    EXPECT_TRUE(Network().IsShowingFullScreenAd());
    Step();
    EXPECT_TRUE(Logged("Ads: interstitial opened"));
}

// Restart and the main menu reload the scene, and with it the controller starts the ads
// again: the network goes on as it was, and the banner stays on screen throughout.
TEST_F(MyAdsControllerOnTheTestNetworkTest, AReloadedSceneKeepsTheBannerUpAndStartsNothingTwice) {
    // The builder runs for each load of "Main", so the reload makes a fresh controller with a
    // start-up of its own, while the ad network carries on from the first load.
    auto scenes = std::make_shared<testing_support::TestScenes>();
    scenes->Add("Main", [](engine::Scene&) { engine::SceneObject::Create("Ads").AddComponent<MyAdsController>(); });
    engine::Scenes::SetSource(scenes);
    engine::Scenes::LoadNow("Main");
    // Brings the first banner up before the reload; the assertion after it makes sure there is a
    // banner to lose.
    StepSeconds(3.0);
    ASSERT_TRUE(Network().IsBannerVisible());
    // Emptied here so that the "banner loaded" line expected at the end can only come from the
    // second start-up.
    engine::Log::ClearRecords();
    engine::Scenes::Load("Main");
    // Checks after every frame, because a look at the end alone would miss a banner that vanishes
    // briefly while the scenes change over. The new controller's load also hides the banner before
    // showing it again, and that must not be visible between frames. The ASSERTs stop at the first
    // bad frame and print its number.
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        ASSERT_TRUE(Network().IsBannerVisible()) << "frame " << frame;
        ASSERT_NE(engine::UiModule::Current()->DrawList().FindText("Test ad"), nullptr) << "frame " << frame;
    }
    EXPECT_TRUE(Logged("Ads: banner loaded"));  // the new banner took the old one's place
    // Starting again on a network that is already running must not draw a warning either.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(ErrorCount(), 0u);
}

}  // namespace
