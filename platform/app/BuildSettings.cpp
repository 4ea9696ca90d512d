// settings.json, the settings of the build: one JSON object whose members are all texts.
//
//   packageIdentifier   reverse-domain package name ("org.example.game"): letters, digits
//                       and '_' in two or more dot-separated parts, each starting with a letter
//   iosAppStorePrefix   http(s) address that the iOS app id is appended to
//   privacyPolicyUrl    http(s) address of the privacy policy page
//   updatePageUrl       http(s) address of the game's Android store page (the update prompt)
//   adApplicationKey    the ad network's application key: 9 lower-case hexadecimal characters
//   remoteConfigUrl     where the remote configuration is fetched: an http or https URL,
//                       or a path with no scheme ("remote-config.json") inside the content
//                       folder, which becomes a file URL
//
// Every key must be present. A missing file, invalid JSON, a missing key, a value that
// is not a text or not of its form is a ContentError naming the file and the key.

#include "platform/app/BuildSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/app/Url.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/JsonValue.h"

namespace engine {
namespace {

bool IsPackageIdentifier(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = std::min(text.find('.', start), text.size());
        std::string_view part = text.substr(start, end - start);
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part[0]))) return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++parts;
        if (end == text.size()) return parts >= 2;
        start = end + 1;
    }
}

bool IsAdKey(std::string_view text) {
    return text.size() == 9 && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class SettingsReader {
public:
    SettingsReader(const std::filesystem::path& file, const JsonValue& root) : _file(file.string()), _root(root) {
        if (!root.IsObject()) Fail(fmt::format("the settings must be a JSON object, found {0}", root.KindName()));
    }

    const std::string& Text(std::string_view key) {
        _known.emplace_back(key);
        const JsonValue* value = _root.Find(key);
        if (!value) Fail(fmt::format("missing key \"{0}\"", key));
        if (!value->IsString()) Fail(fmt::format("key \"{0}\" must be a text, found {1}", key, value->KindName()));
        return value->AsString();
    }
    template <class Check>
    const std::string& Text(std::string_view key, Check&& check, std::string_view form) {
        const std::string& text = Text(key);
        if (!check(text)) Fail(fmt::format("key \"{0}\" must be {1}, found \"{2}\"", key, form, text));
        return text;
    }

    void WarnAboutUnknownKeys() const {
        for (const auto& [key, value] : _root.AsObject())
            if (std::find(_known.begin(), _known.end(), key) == _known.end())
                Log::Warning("{0}: the key \"{1}\" is not a build setting and is ignored", _file, key);
    }

    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(fmt::format("{0}: {1}", _file, what)); }

private:
    std::string _file;
    const JsonValue& _root;
    std::vector<std::string> _known;
};

// The remote configuration comes from a web service, or (the offline default) from a file
// inside the content folder; no other file can be named, so that a settings file cannot
// make the game read what is not its own.
std::string ResolveRemoteConfigUrl(SettingsReader& reader, const std::filesystem::path& contentFolder) {
    const std::string& text = reader.Text("remoteConfigUrl");
    std::string scheme = url::SchemeOf(text);
    if (scheme == "http" || scheme == "https") return text;
    std::filesystem::path relative = std::filesystem::path(text).lexically_normal();
    if (!scheme.empty() || text.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        reader.Fail(fmt::format("key \"remoteConfigUrl\" must be an http or https URL or a path inside the content folder, found \"{0}\"", text));
    return url::FileUrl(std::filesystem::absolute(contentFolder / relative).lexically_normal());
}

struct CurrentSettings {
    std::optional<BuildSettings> chosen;
    std::optional<BuildSettings> fromContent;
    std::filesystem::path fromContentFile;
};

CurrentSettings& State() {
    static CurrentSettings state;
    return state;
}

}  // namespace

BuildSettings BuildSettings::Read(const std::filesystem::path& file) {
    JsonValue root = ReadJsonFile(file.string());
    SettingsReader reader(file, root);
    BuildSettings settings;
    settings.packageIdentifier = reader.Text("packageIdentifier", IsPackageIdentifier, "a reverse-domain package name");
    settings.iosAppStorePrefix = reader.Text("iosAppStorePrefix", url::IsWebAddress, "an http or https address");
    settings.privacyPolicyUrl = reader.Text("privacyPolicyUrl", url::IsWebAddress, "an http or https address");
    settings.updatePageUrl = reader.Text("updatePageUrl", url::IsWebAddress, "an http or https address");
    settings.adApplicationKey = reader.Text("adApplicationKey", IsAdKey, "9 lower-case hexadecimal characters");
    settings.remoteConfigUrl = ResolveRemoteConfigUrl(reader, file.parent_path());
    reader.WarnAboutUnknownKeys();
    return settings;
}

const BuildSettings& BuildSettings::Current() {
    CurrentSettings& state = State();
    if (state.chosen) return *state.chosen;
    std::filesystem::path file = FileIn(Resources::ContentFolder());
    if (!state.fromContent || state.fromContentFile != file) {
        state.fromContent = Read(file);
        state.fromContentFile = file;
    }
    return *state.fromContent;
}

void BuildSettings::SetCurrent(BuildSettings settings) { State().chosen = std::move(settings); }

std::filesystem::path BuildSettings::FileIn(const std::filesystem::path& contentFolder) { return contentFolder / "settings.json"; }

}  // namespace engine
