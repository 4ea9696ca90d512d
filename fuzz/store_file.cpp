// Reading a store file: whatever bytes lie in settings.sqlite3 (a damaged disk, a file cut
// short, another program's database, an edited store), opening it never crashes or
// throws: the store is used, or moved aside for a fresh one, or kept in memory; and what
// is set afterwards reads back.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"

namespace {

void WriteStore(const std::filesystem::path& file, std::string_view bytes) {
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleOutput(false), true);
    (void)quiet;
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 0;
    const std::filesystem::path folder = pattern;
    WriteStore(folder / "settings.sqlite3", std::string_view(reinterpret_cast<const char*>(data), size));

    engine::StoredSettings::Open(folder);
    for (const char* key : {"COINS", "BEST_SCORE", "SelectedSkinPlayer", "volume"}) {
        engine::StoredSettings::GetInt(key);
        engine::StoredSettings::GetFloat(key);
        engine::StoredSettings::GetString(key);
    }
    engine::StoredSettings::SetInt("COINS", 31);
    fuzz::Check(engine::StoredSettings::GetInt("COINS") == 31, "a value set reads back");
    const bool persistent = engine::StoredSettings::IsPersistent();
    engine::StoredSettings::Close();
    if (persistent) {
        engine::StoredSettings::DeleteAll();
        engine::StoredSettings::Open(folder);
        fuzz::Check(engine::StoredSettings::GetInt("COINS") == 31, "a value stored survives a reopen");
        engine::StoredSettings::Close();
    }
    engine::StoredSettings::DeleteAll();
    engine::Log::ClearRecords();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
