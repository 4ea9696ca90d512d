#pragma once
// TestAdSettings: how the local test ad network behaves, from ads.json in the content
// folder. Every member may be left out of the file; it then keeps the value below.
//
//   {
//     "fillRate": { "banner": 1.0, "interstitial": 1.0, "rewardedVideo": 0.8 },
//     "initializationDelay": 0.5,
//     "loadDelay": 1.0,
//     "retryDelay": 10.0,
//     "interstitialMinimumShownTime": 3.0,
//     "rewardedVideoLength": 5.0,
//     "rewardedVideoSkippable": false,
//     "pauseGameWhileShowing": true,
//     "reward": { "placementName": "DefaultRewardedVideo", "name": "Continue", "amount": 1 }
//   }
//
// Times are seconds of real frame time: ads do not follow the game's time scale.

#include <filesystem>
#include <string>

namespace engine {

template <class T>
class FieldList;

namespace ads {

// The chance, from 0 to 1, that a load of each format gets an ad.
struct TestAdFillRates {
    float banner = 1.0f;
    float interstitial = 1.0f;
    float rewardedVideo = 1.0f;
    static void DescribeFields(FieldList<TestAdFillRates>& f);
};

// The placement of every rewarded video and what it rewards.
struct TestAdReward {
    std::string placementName = "DefaultRewardedVideo";
    std::string name = "Continue";
    int amount = 1;
    static void DescribeFields(FieldList<TestAdReward>& f);
};

struct TestAdSettings {
    TestAdFillRates fillRate;
    float initializationDelay = 0.5f;           // from Initialize to InitializationCompleted
    float loadDelay = 1.0f;                     // from a load request (or the start) to its result
    float retryDelay = 10.0f;                   // from a failed banner or video load to the next attempt
    float interstitialMinimumShownTime = 3.0f;  // before its close button appears
    float rewardedVideoLength = 5.0f;
    bool rewardedVideoSkippable = false;        // a close button from the start, closing without a reward
    // A full-screen ad stands in front of the game as a phone's ad screen does: game time
    // stands still (time scale 0) while it is open and goes on when it closes.
    bool pauseGameWhileShowing = true;
    TestAdReward reward;

    static void DescribeFields(FieldList<TestAdSettings>& f);

    // Reads a settings file. A file that does not parse, an unknown key, a value of the
    // wrong kind, a fill rate outside [0, 1] or a negative time is a ContentError naming
    // the file and the key.
    static TestAdSettings Read(const std::filesystem::path& file);
    // The settings of a content folder: its ads.json, or (with a warning) the defaults
    // above when it has none.
    static TestAdSettings ForContentFolder(const std::filesystem::path& contentFolder);
    static std::filesystem::path FileIn(const std::filesystem::path& contentFolder);
};

}  // namespace ads
}  // namespace engine
