// A memory-only store; the SQLite-backed one replaces this file.
#include "platform/storage/StoredSettings.h"

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace engine {
namespace {

using Stored = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Stored, std::less<>> values;
    int batchDepth = 0;
    // Values before the outermost batch touched them (nullopt: the key was absent).
    std::vector<std::pair<std::string, std::optional<Stored>>> undo;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Remember(std::string_view key) {
    Store& store = TheStore();
    if (store.batchDepth == 0) return;
    auto found = store.values.find(key);
    store.undo.emplace_back(std::string(key), found == store.values.end() ? std::nullopt : std::optional<Stored>(found->second));
}

template <class T>
T Get(std::string_view key, T fallback) {
    Store& store = TheStore();
    auto found = store.values.find(key);
    if (found == store.values.end()) return fallback;
    if (auto* value = std::get_if<T>(&found->second)) return *value;
    return fallback;
}

void Put(std::string_view key, Stored value) {
    Remember(key);
    TheStore().values.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

void StoredSettings::Open(const std::filesystem::path&) {}
void StoredSettings::Close() {}
bool StoredSettings::IsPersistent() { return false; }
std::filesystem::path StoredSettings::FilePath() { return {}; }

int StoredSettings::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float StoredSettings::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void StoredSettings::SetInt(std::string_view key, int value) { Put(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Put(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
bool StoredSettings::HasKey(std::string_view key) { return TheStore().values.contains(key); }
void StoredSettings::DeleteKey(std::string_view key) {
    Remember(key);
    auto& values = TheStore().values;
    if (auto found = values.find(key); found != values.end()) values.erase(found);
}
void StoredSettings::DeleteAll() {
    for (const auto& [key, value] : TheStore().values) Remember(key);
    TheStore().values.clear();
}

StoredSettings::Batch::Batch() { ++TheStore().batchDepth; }

StoredSettings::Batch::~Batch() {
    Store& store = TheStore();
    if (!_done && store.batchDepth == 1) {
        for (auto it = store.undo.rbegin(); it != store.undo.rend(); ++it) {
            if (it->second) store.values.insert_or_assign(it->first, *it->second);
            else store.values.erase(it->first);
        }
    }
    if (--store.batchDepth == 0) store.undo.clear();
}

void StoredSettings::Batch::Commit() { _done = true; }

}  // namespace engine
