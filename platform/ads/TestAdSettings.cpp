/*
 * Turns a content folder's ads.json into a TestAdSettings value and rejects numbers outside their
 * range. ForContentFolder chooses between the file and the defaults; Read parses the file, fills a
 * struct through the field lists that the DescribeFields methods declare, then runs the range
 * checks on the result. One FieldReader serves both the reading and the checks, so either kind of
 * failure is reported against the same file.
 */
#include "platform/ads/TestAdSettings.h"

#include <string_view>

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/storage/JsonValue.h"

namespace engine::ads {
namespace {

// The comparison is negated so that NaN fails as well: NaN >= 0 is false, while a plain value < 0
// would let it through.
void CheckAtLeastZero(FieldReader& reader, std::string_view key, float value) {
    FieldReader::Scope scope(reader, key);
    if (!(value >= 0.0f)) reader.Fail(fmt::format("must be 0 or more seconds, found {0}", value));
}

// The two scopes nest in the order of the JSON, so a banner rate of 1.5 is reported under
// fillRate, then banner. Both 0 and 1 pass.
void CheckFraction(FieldReader& reader, std::string_view key, float value) {
    FieldReader::Scope outer(reader, "fillRate");
    FieldReader::Scope scope(reader, key);
    if (!(value >= 0.0f && value <= 1.0f)) reader.Fail(fmt::format("must be a fraction from 0 to 1, found {0}", value));
}

void Check(const TestAdSettings& settings, FieldReader& reader) {
    CheckFraction(reader, "banner", settings.fillRate.banner);
    CheckFraction(reader, "interstitial", settings.fillRate.interstitial);
    CheckFraction(reader, "rewardedVideo", settings.fillRate.rewardedVideo);
    CheckAtLeastZero(reader, "initializationDelay", settings.initializationDelay);
    CheckAtLeastZero(reader, "loadDelay", settings.loadDelay);
    CheckAtLeastZero(reader, "retryDelay", settings.retryDelay);
    CheckAtLeastZero(reader, "interstitialMinimumShownTime", settings.interstitialMinimumShownTime);
    CheckAtLeastZero(reader, "rewardedVideoLength", settings.rewardedVideoLength);
}

}  // namespace

void TestAdFillRates::DescribeFields(FieldList<TestAdFillRates>& f) {
    f.Add("banner", &TestAdFillRates::banner);
    f.Add("interstitial", &TestAdFillRates::interstitial);
    f.Add("rewardedVideo", &TestAdFillRates::rewardedVideo);
}

void TestAdReward::DescribeFields(FieldList<TestAdReward>& f) {
    f.Add("placementName", &TestAdReward::placementName);
    f.Add("name", &TestAdReward::name);
    f.Add("amount", &TestAdReward::amount);
}

// These strings are the keys of the file, and Check repeats those it tests, so rename them in both
// places. A new time or rate also needs its own line in Check.
void TestAdSettings::DescribeFields(FieldList<TestAdSettings>& f) {
    f.Add("fillRate", &TestAdSettings::fillRate);
    f.Add("initializationDelay", &TestAdSettings::initializationDelay);
    f.Add("loadDelay", &TestAdSettings::loadDelay);
    f.Add("retryDelay", &TestAdSettings::retryDelay);
    f.Add("interstitialMinimumShownTime", &TestAdSettings::interstitialMinimumShownTime);
    f.Add("rewardedVideoLength", &TestAdSettings::rewardedVideoLength);
    f.Add("rewardedVideoSkippable", &TestAdSettings::rewardedVideoSkippable);
    f.Add("pauseGameWhileShowing", &TestAdSettings::pauseGameWhileShowing);
    f.Add("reward", &TestAdSettings::reward);
}

TestAdSettings TestAdSettings::Read(const std::filesystem::path& file) {
    JsonValue json = ReadJsonFile(file.string());
    FieldReader reader(file.string());
    if (!json.IsObject()) reader.Fail(fmt::format("the ad settings must be a JSON object, found {0}", json.KindName()));
    // Starts from the member initializers, which is how a key left out of the file keeps its
    // default.
    TestAdSettings settings;
    FieldsOf<TestAdSettings>().Read(json, settings, reader);
    Check(settings, reader);
    return settings;
}

TestAdSettings TestAdSettings::ForContentFolder(const std::filesystem::path& contentFolder) {
    std::filesystem::path file = FileIn(contentFolder);
    std::error_code error;
    // An empty folder is tested first because its path would be plain "ads.json", looked up in the
    // working directory. The error_code overload makes a failed lookup count as no file instead of
    // throwing.
    if (contentFolder.empty() || !std::filesystem::exists(file, error)) {
        Log::Warning("Test ad network: there is no {0}; the network runs on its default settings", file.string());
        return {};
    }
    return Read(file);
}

std::filesystem::path TestAdSettings::FileIn(const std::filesystem::path& contentFolder) { return contentFolder / "ads.json"; }

}  // namespace engine::ads
