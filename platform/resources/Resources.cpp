/*
 * Finds assets by path under the resources folder, loads each once and owns it until UnloadAll.
 * Load checks the path, picks a file loader by type or falls back to JSON data assets, and
 * searches the loaded list before it touches the disk. That list is in load order, and disabling
 * and unloading walk it backwards. The pointers handed out are not owned by the caller and end
 * with UnloadAll.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <typeindex>

#include "platform/core/ConfinedPath.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/resources/DataAsset.h"
#include "platform/scene/Fields.h"

namespace engine {

// DataAsset names this struct as its friend, so the loader can set the path and call the protected
// hooks while other code cannot.
struct DataAssetAccess {
    static void SetPath(DataAsset& asset, std::string path) { asset._assetPath = std::move(path); }
    static void Enable(DataAsset& asset) { asset.OnEnable(); }
    static void Disable(DataAsset& asset) { asset.OnDisable(); }
};

namespace {

struct FileLoaderEntry {
    std::type_index type;
    std::vector<std::string> extensions;
    Resources::FileLoader load;
};

struct Loaded {
    std::string path;
    std::type_index kind;  // the loader's type, or DataAsset for JSON assets
    std::unique_ptr<Object> asset;
    bool disabled = false;  // its OnDisable has run (DisableAll)
};

struct ResourcesState {
    std::filesystem::path contentFolder = TUBE_RUNNER_CONTENT_DIR;
    std::vector<FileLoaderEntry> loaders;
    std::vector<Loaded> loaded;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

const FileLoaderEntry* LoaderFor(const std::type_info& type) {
    for (const auto& entry : State().loaders)
        if (entry.type == std::type_index(type)) return &entry;
    return nullptr;
}

// Resource paths are relative, with '/' between folders and no way out of resources/.
bool ValidPath(std::string_view path) { return paths::IsConfined(path); }

// Path and kind together make the key, so one PNG can be listed both as a Texture and as a Sprite.
Object* FindLoaded(std::string_view path, std::type_index kind) {
    for (const auto& entry : State().loaded)
        if (entry.kind == kind && entry.path == path) return entry.asset.get();
    return nullptr;
}

class AssetFileReader final : public FieldReader {
public:
    using FieldReader::FieldReader;
};

Object* LoadDataAsset(const std::string& path) {
    std::filesystem::path file = Resources::ResourcesFolder() / (path + ".json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    JsonValue json = ReadJsonFile(file.string());
    AssetFileReader reader(file.string());
    if (!json.IsObject()) reader.Fail("a data asset is a JSON object");
    const JsonValue* typeName = json.Find("type");
    // The code below relies on Fail not returning: typeName is dereferenced right after this
    // check.
    if (!typeName || !typeName->IsString()) reader.Fail("a data asset needs a \"type\" naming its kind");
    const AssetType* type = AssetTypes::Find(typeName->AsString());
    if (!type) {
        FieldReader::Scope scope(reader, "type");
        reader.Fail("unknown asset type '" + typeName->AsString() + "'");
    }
    std::unique_ptr<DataAsset> created = type->create();
    // The reference stays valid when created is moved into the list, since only the pointer moves
    // and not the asset.
    DataAsset& asset = *created;
    DataAssetAccess::SetPath(asset, path);
    asset.SetName(std::string(std::filesystem::path(path).filename().string()));
    // Listed before its fields are read, so that assets may refer to each other.
    State().loaded.push_back({path, std::type_index(typeid(DataAsset)), std::move(created)});
    try {
        type->read(json, asset, reader);
    } catch (...) {
        // Removed by address and not from the end, because reading the fields may have loaded
        // other assets that now stand after this one.
        std::erase_if(State().loaded, [&](const Loaded& l) { return l.asset.get() == &asset; });
        throw;
    }
    // Runs once the asset's own fields are read. If reading A loads B and B refers back to A, B
    // gets A from the list while it is still half read, and B is enabled before A.
    DataAssetAccess::Enable(asset);
    return &asset;
}

Object* LoadFile(const std::string& path, const FileLoaderEntry& loader) {
    // The order of the extensions is the order of preference: the first one with a file wins.
    for (const std::string& extension : loader.extensions) {
        std::filesystem::path file = Resources::ResourcesFolder() / (path + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        std::unique_ptr<Object> asset = loader.load(file, path);
        Object* result = asset.get();
        State().loaded.push_back({path, loader.type, std::move(asset)});
        return result;
    }
    return nullptr;
}

}  // namespace

Object* Resources::Load(std::string_view path, const std::type_info& type) {
    std::string key(path);
    if (!ValidPath(key)) {
        Log::Warning("Resources: '{0}' is not a valid resource path", key);
        return nullptr;
    }
    const FileLoaderEntry* loader = LoaderFor(type);
    // A type without a loader of its own is looked up as a data asset, whose real class comes from
    // the "type" in its JSON.
    std::type_index kind = loader ? loader->type : std::type_index(typeid(DataAsset));
    if (Object* cached = FindLoaded(key, kind)) return cached;
    Object* asset = loader ? LoadFile(key, *loader) : LoadDataAsset(key);
    // A miss is not remembered, so asking again looks at the disk and warns again.
    if (!asset) Log::Warning("Resources: there is no asset at '{0}'", key);
    return asset;
}

void Resources::LoadDataAssets() {
    const std::filesystem::path folder = ResourcesFolder();
    std::error_code error;
    std::vector<std::string> paths;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() != ".json" || !entry->is_regular_file(error)) continue;
        std::filesystem::path relative = entry->path().lexically_relative(folder);
        // Turns the file ValueGroups/Values.json into the path ValueGroups/Values, with '/' on
        // each platform, as Load expects it.
        paths.push_back((relative.parent_path() / relative.stem()).generic_string());
    }
    std::sort(paths.begin(), paths.end());  // the same order on every start
    for (const std::string& path : paths) {
        if (!ValidPath(path)) continue;
        JsonValue json = ReadJsonFile((folder / (path + ".json")).string());
        const JsonValue* type = json.IsObject() ? json.Find("type") : nullptr;
        // JSON files that are no object or name no registered type are passed over without a
        // warning, where Load would fail on them. Assets already loaded through a reference come
        // from the list.
        if (type && type->IsString() && AssetTypes::Find(type->AsString())) Load(path, typeid(DataAsset));
    }
}

// Looks for a file only: true does not mean that the asset is loaded, or that a loader is
// registered for its extension.
bool Resources::Exists(std::string_view path) {
    std::string key(path);
    if (!ValidPath(key)) return false;
    std::error_code error;
    for (const char* extension : {".json", ".png", ".wav", ".ogg"})
        if (std::filesystem::is_regular_file(ResourcesFolder() / (key + extension), error)) return true;
    return false;
}

void Resources::SetContentFolder(std::filesystem::path folder) { State().contentFolder = std::move(folder); }
const std::filesystem::path& Resources::ContentFolder() { return State().contentFolder; }
std::filesystem::path Resources::ResourcesFolder() { return State().contentFolder / "resources"; }

std::optional<std::string> Resources::PathOf(const Object& asset) {
    for (const auto& entry : State().loaded)
        if (entry.asset.get() == &asset) return entry.path;
    return std::nullopt;
}

void Resources::DisableAll() {
    auto& loaded = State().loaded;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        if (it->disabled) continue;
        // Marked before the hook runs, so a second DisableAll, such as the one in UnloadAll, does
        // not call OnDisable twice.
        it->disabled = true;
        if (auto* asset = dynamic_cast<DataAsset*>(it->asset.get())) DataAssetAccess::Disable(*asset);
    }
}

void Resources::UnloadAll() {
    // All hooks run before the first asset is freed, so an OnDisable can still use the other
    // assets.
    DisableAll();
    // Release in reverse order: later assets may hold references to earlier ones.
    auto& loaded = State().loaded;
    while (!loaded.empty()) loaded.pop_back();
}

void Resources::RegisterLoader(const std::type_info& type, std::vector<std::string> extensions, FileLoader loader) {
    auto& loaders = State().loaders;
    // A new loader for a type replaces the old one. LoaderFor returns the first match, so an old
    // entry left in the list would hide the new one.
    std::erase_if(loaders, [&](const FileLoaderEntry& e) { return e.type == std::type_index(type); });
    loaders.push_back({std::type_index(type), std::move(extensions), std::move(loader)});
}

}  // namespace engine
