#pragma once
// BuildSettings: the addresses and keys of this build, from settings.json in the content
// folder. See BuildSettings.cpp for the keys of that file.

#include <filesystem>
#include <string>

namespace engine {

class BuildSettings {
public:
    std::string packageIdentifier;   // reverse-domain name; the Android store link is built from it
    std::string iosAppStorePrefix;   // the iOS app id is appended to it
    std::string privacyPolicyUrl;
    std::string updatePageUrl;       // the game's page in the Android store
    std::string adApplicationKey;    // 9 lower-case hexadecimal characters
    // Where the remote configuration comes from: an http or https URL, or a file URL of a
    // file in the content folder (settings.json names it by a path relative to the folder).
    std::string remoteConfigUrl;

    // Reads a settings file. Throws ContentError naming the file and the key at fault.
    static BuildSettings Read(const std::filesystem::path& file);
    // The settings in use: those given to SetCurrent, else the content folder's
    // settings.json, read on first use (Resources::ContentFolder). The reference stays
    // valid until the next SetCurrent or a change of the content folder.
    static const BuildSettings& Current();
    static void SetCurrent(BuildSettings settings);
    // The settings file of a content folder.
    static std::filesystem::path FileIn(const std::filesystem::path& contentFolder);
};

}  // namespace engine
