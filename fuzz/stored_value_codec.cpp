// The stored-value codec: whatever text the store holds under a key (a damaged or edited
// file), reading it as a value either fails with a ContentError or gives a value that is
// stored and read back exactly; texts and numbers of the store's own slots are kept as
// they are.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"
#include "platform/storage/StoredSettings.h"
#include "values/PrefManager.h"

using Tavrin::ObjectEssentials::Scriptable::PrefManager;

namespace {

struct Progress {
    std::int64_t best = 0;
    std::vector<std::string> skins;
    engine::Vector3 last{0.0f};
    static void DescribeFields(engine::FieldList<Progress>& f) {
        f.Add("best", &Progress::best);
        f.Add("skins", &Progress::skins);
        f.Add("last", &Progress::last);
    }
};

template <class T>
void ReadStoredText(const std::string& text) {
    engine::StoredSettings::SetString("key", text);
    T value{};
    try {
        value = PrefManager::Get<T>("key", T{});
    } catch (const engine::ContentError&) {
        return;
    }
    PrefManager::Set<T>("key", value);
    const T back = PrefManager::Get<T>("key", T{});
    fuzz::Check(engine::Json::Write(back) == engine::Json::Write(value), "a stored value reads back exactly");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleOutput(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ReadStoredText<std::int64_t>(text);
    ReadStoredText<double>(text);
    ReadStoredText<engine::Vector2>(text);
    ReadStoredText<engine::Vector2Int>(text);
    ReadStoredText<engine::Vector3>(text);
    ReadStoredText<engine::Vector3Int>(text);
    ReadStoredText<engine::Color>(text);
    ReadStoredText<Progress>(text);

    // The store's own slots keep any text, and ints and floats bit for bit.
    PrefManager::Set<std::string>("text", text);
    fuzz::Check(PrefManager::Get<std::string>("text", "") == text, "a text is kept as it is");
    if (size >= 4) {
        int number = 0;
        float ratio = 0;
        std::memcpy(&number, data, 4);
        std::memcpy(&ratio, data, 4);
        PrefManager::Set<int>("int", number);
        PrefManager::Set<float>("float", ratio);
        PrefManager::Set<bool>("bool", number != 0);
        fuzz::Check(PrefManager::Get<int>("int", 0) == number, "an int is kept");
        const float stored = PrefManager::Get<float>("float", 0.0f);
        fuzz::Check(std::memcmp(&stored, &ratio, 4) == 0, "a float is kept bit for bit");
        fuzz::Check(PrefManager::Get<bool>("bool", false) == (number != 0), "a bool is kept");
    }
    engine::StoredSettings::DeleteAll();
    return 0;
}
