// The settings of the build: the real file reads, and every fault in one names the file
// and the key.

#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "platform/app/BuildSettings.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/JsonValue.h"
#include "tests/support/TempFolder.h"

using engine::BuildSettings;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Checks how the build's settings file is read: good values come through, and a faulty file ends
// in a ContentError that names the file and what is wrong. Most tests start from this one valid
// text, change a single member by parsing, editing and printing it again, and write the result as
// settings.json into a temporary folder. BuildSettings::Read then takes that file, and the test
// looks at the returned values, the error message or the log. Two tests also read the game's real
// content folder, so they depend on the files there.
const char* const ValidSettings = R"({
  "packageIdentifier": "org.example.runner",
  "iosAppStorePrefix": "https://apps.apple.com/app/id",
  "privacyPolicyUrl": "https://example.org/privacy",
  "updatePageUrl": "https://play.google.com/store/apps/details?id=org.example.runner",
  "adApplicationKey": "0a1b2c3d4",
  "remoteConfigUrl": "config/remote config.json"
})";

// GoogleTest builds a new fixture object for each test, so every test gets its own folder and no
// settings.json is left over from another.
class BuildSettingsTest : public testing::Test {
protected:
    // The log records are shared by the whole process. Without clearing them, a warning from an
    // earlier test would spoil the count of zero or satisfy the search for an unknown key.
    void SetUp() override {
        engine::Log::SetConsoleOutput(false);
        engine::Log::ClearRecords();
    }
    fs::path Write(const std::string& text) {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is returned. Opening it also discards what
        // an earlier call wrote.
        std::ofstream(folder / "settings.json") << text;
        return folder / "settings.json";
    }
    // The valid settings with one member replaced or left out.
    static std::string With(const std::string& key, engine::JsonValue value) {
        engine::JsonValue settings = engine::ParseJson(ValidSettings, "settings");
        settings.Set(key, std::move(value));
        return engine::PrintJson(settings, 2);
    }
    static std::string Without(const std::string& key) {
        engine::JsonValue settings = engine::ParseJson(ValidSettings, "settings");
        // A reference, so that erasing below changes the settings that are printed; a copy would
        // leave the key in.
        auto& members = settings.AsObject();
        std::erase_if(members, [&](const engine::JsonValue::Member& member) { return member.first == key; });
        return engine::PrintJson(settings, 2);
    }
    // Only a ContentError is turned into text; another exception type escapes and fails the test.
    // When the read succeeds the result is "no error", which contains none of the expected
    // fragments, so an accepted fault fails too.
    std::string ErrorOf(const std::string& text) {
        fs::path file = Write(text);
        try {
            BuildSettings::Read(file);
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "no error";
    }

    testing_support::TempFolder folder;
};

TEST_F(BuildSettingsTest, TheGamesOwnSettingsRead) {
    BuildSettings settings = BuildSettings::Read(BuildSettings::FileIn(TEST_CONTENT_DIR));
    EXPECT_FALSE(settings.packageIdentifier.empty());
    EXPECT_EQ(settings.iosAppStorePrefix, "https://apps.apple.com/app/id");
    EXPECT_EQ(settings.adApplicationKey.size(), 9u);
    // The default remote configuration is a file of the content folder, so that the game works offline.
    ASSERT_THAT(settings.remoteConfigUrl, testing::StartsWith("file://"));
    EXPECT_TRUE(fs::is_regular_file(settings.remoteConfigUrl.substr(7)));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u);
}

TEST_F(BuildSettingsTest, EveryValueIsReadAndAPathBecomesAFileUrlInTheContentFolder) {
    BuildSettings settings = BuildSettings::Read(Write(ValidSettings));
    EXPECT_EQ(settings.packageIdentifier, "org.example.runner");
    EXPECT_EQ(settings.privacyPolicyUrl, "https://example.org/privacy");
    EXPECT_EQ(settings.updatePageUrl, "https://play.google.com/store/apps/details?id=org.example.runner");
    EXPECT_EQ(settings.adApplicationKey, "0a1b2c3d4");
    // The relative path is resolved against the folder that holds the settings file, and the space
    // in "remote config.json" is percent-encoded as %20.
    EXPECT_EQ(settings.remoteConfigUrl, "file://" + folder.Path().string() + "/config/remote%20config.json");

    // A web address, in contrast, is returned unchanged.
    EXPECT_EQ(BuildSettings::Read(Write(With("remoteConfigUrl", "https://config.example.org/runner.json"))).remoteConfigUrl,
              "https://config.example.org/runner.json");
}

TEST_F(BuildSettingsTest, EachFaultNamesTheFileAndTheKey) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // Apart from the broken or hostile texts, each row holds one fault in otherwise valid
    // settings, so the message can only come from that key. The path "config/../../x.json" enters
    // config, returns to the content folder and then leaves it, so looking only at the start of a
    // path would not catch it.
    const Case cases[] = {
        {"invalid JSON", "{\"packageIdentifier\": ", "invalid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"a missing key", Without("adApplicationKey"), "missing key \"adApplicationKey\""},
        {"a number for a text", With("packageIdentifier", 12), "key \"packageIdentifier\" must be a text, found an integer"},
        {"null for a text", With("privacyPolicyUrl", nullptr), "key \"privacyPolicyUrl\" must be a text"},
        {"an ad key with upper case", With("adApplicationKey", "0A1B2C3D4"), "key \"adApplicationKey\" must be 9 lower-case hexadecimal"},
        {"an ad key too short", With("adApplicationKey", "0a1b2c3d"), "key \"adApplicationKey\""},
        {"a package name of one part", With("packageIdentifier", "runner"), "key \"packageIdentifier\" must be a reverse-domain"},
        {"a package part starting with a digit", With("packageIdentifier", "org.9lives"), "key \"packageIdentifier\""},
        {"a page that is not a web address", With("updatePageUrl", "market://details?id=x"), "key \"updatePageUrl\" must be an http"},
        {"a remote configuration of another scheme", With("remoteConfigUrl", "ftp://example.org/c.json"), "key \"remoteConfigUrl\""},
        {"an empty remote configuration", With("remoteConfigUrl", ""), "key \"remoteConfigUrl\""},
        // The remote configuration is a web address or a file of the content folder, nothing else.
        {"a remote configuration that is an absolute path", With("remoteConfigUrl", "/etc/passwd"), "inside the content folder"},
        {"a remote configuration above the content folder", With("remoteConfigUrl", "../secrets.json"), "inside the content folder"},
        {"a remote configuration that climbs out", With("remoteConfigUrl", "config/../../x.json"), "inside the content folder"},
        {"a remote configuration that is a file URL", With("remoteConfigUrl", "file:///etc/passwd"), "inside the content folder"},
        // Hostile JSON is a ContentError like any other mistake, never an abort.
        {"a number beyond a double", "{\"packageIdentifier\": 1e400}", "beyond the range of a double"},
        {"deep nesting", std::string(40000, '[') + std::string(40000, ']'), "nested deeper than"},
        {"text after a NUL byte", std::string(ValidSettings) + '\0' + "garbage", "NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = ErrorOf(c.text);
        EXPECT_THAT(message, HasSubstr((folder / "settings.json").string()));
        EXPECT_THAT(message, HasSubstr(c.expected));
    }
    fs::remove(folder / "settings.json");
    EXPECT_THAT(ErrorOf(""), HasSubstr("settings.json"));  // an empty file
    // Read is called directly here, since ErrorOf would first create the file.
    EXPECT_THROW(BuildSettings::Read(folder / "missing.json"), engine::ContentError);
}

TEST_F(BuildSettingsTest, AnUnknownKeyIsWarnedAbout) {
    std::string text = ValidSettings;
    // Position 1 is just after the opening brace, so the text stays valid JSON with all required
    // keys present. The extra key must therefore lead to a warning and not to an exception.
    text.insert(1, "\n  \"adApplicationKy\": \"0a1b2c3d4\",");
    BuildSettings::Read(Write(text));
    EXPECT_TRUE(engine::Log::Contains("\"adApplicationKy\"", engine::LogLevel::Warning));
}

TEST_F(BuildSettingsTest, TheCurrentSettingsComeFromTheContentFolderUnlessSetOtherwise) {
    fs::path before = engine::Resources::ContentFolder();
    Write(ValidSettings);
    engine::Resources::SetContentFolder(folder.Path());
    EXPECT_EQ(BuildSettings::Current().packageIdentifier, "org.example.runner");
    // The content folder is global, so it is put back for later tests. The check above is an
    // EXPECT, which lets this line run even if it fails. The last check then shows that Current
    // follows the folder back and does not keep the temporary settings.
    engine::Resources::SetContentFolder(before);
    EXPECT_EQ(BuildSettings::Current().packageIdentifier, BuildSettings::Read(BuildSettings::FileIn(before)).packageIdentifier);
}

}  // namespace
