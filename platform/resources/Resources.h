#pragma once
// Resources: assets loaded by path from content/resources/, once, and kept until the
// engine shuts down.
//
//   auto* skins = Resources::Load<PlayerSkins>("PlayerSkins");     // PlayerSkins.json
//   auto* texture = Resources::Load<Texture>("background/3");      // background/3.png
//   auto* clip = Resources::Load<AudioClip>("sound/0");            // sound/0.wav or .ogg
//
// Data assets are JSON files (see DataAsset.h); textures and sprites PNG files; clips WAV
// or OGG files. A path with no such file returns null and logs a warning naming the path.
// A file that exists but cannot be read as its type throws ContentError.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Object.h"

namespace engine {

class Resources {
public:
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    // The asset at `path` loaded as `type` (or a type derived from it), or null.
    static Object* Load(std::string_view path, const std::type_info& type);
    // Loads every data asset of the content: each JSON file under resources/ whose "type"
    // is a kind of data asset. Done at the start, so that a broken one stops the game then,
    // naming it, rather than when a player first reaches what uses it. Throws ContentError.
    static void LoadDataAssets();
    // True when a file for `path` exists (whatever its type).
    static bool Exists(std::string_view path);

    // The folder that holds resources/, scenes/, build.json and settings.json.
    static void SetContentFolder(std::filesystem::path folder);
    static const std::filesystem::path& ContentFolder();
    static std::filesystem::path ResourcesFolder();

    // The path an asset was loaded from, if it came from Load.
    static std::optional<std::string> PathOf(const Object& asset);
    // Disables and releases every loaded asset (engine shutdown, tests).
    static void UnloadAll();
    // Only disables them (their OnDisable, newest first, once), as the game ends; their
    // memory stays until UnloadAll, or goes with the process.
    static void DisableAll();

    // How assets of a non-data type are made from a file: the file extensions it takes
    // (".png") and a function from the file to the asset (throws ContentError on a bad file).
    using FileLoader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, const std::string& path)>;
    static void RegisterLoader(const std::type_info& type, std::vector<std::string> extensions, FileLoader loader);
};

}  // namespace engine
