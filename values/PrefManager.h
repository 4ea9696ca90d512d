#pragma once
// The value framework's codec: the one road by which observable values reach the
// stored settings. Four types are built in and go to the store's own slots; every other
// type is kept as JSON text in the text slot.
//
//   T             written as                read as (def when the key is absent)
//   int           integer slot              integer slot
//   float         float slot                float slot
//   std::string   text slot                 text slot
//   bool          integer slot, 1 or 0      integer slot; true when it is above 0
//   anything else JSON text in text slot    parsed from the text slot when present
//
// The test is exact type identity: a 64-bit int or a double is not built in and goes
// through JSON, which reads both back exactly.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/storage/Json.h"
#include "platform/storage/StoredSettings.h"

namespace Tavrin::ObjectEssentials::Scriptable {

class PrefManager {
public:
    // Throws ContentError when the stored text of a non-built-in type is not a T.
    template <class T>
    static T Get(std::string_view key, const T& def) {
        if constexpr (IsBuildInType<T>()) return GetBuildInValue<T>(key, def);
        else {
            if (!engine::StoredSettings::HasKey(key)) return def;
            return engine::Json::Read<T>(engine::StoredSettings::GetString(key), key);
        }
    }

    template <class T>
    static void Set(std::string_view key, const T& value) {
        if constexpr (IsBuildInType<T>()) SetBuildInValue<T>(key, value);
        else engine::StoredSettings::SetString(key, engine::Json::Write(value));
    }

    static void Delete(std::string_view key) { engine::StoredSettings::DeleteKey(key); }

private:
    template <class T>
    static constexpr bool IsBuildInType() {
        return std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string> ||
               std::is_same_v<T, bool>;
    }

    template <class T>
    static T GetBuildInValue(std::string_view key, const T& def) {
        if constexpr (std::is_same_v<T, int>) return engine::StoredSettings::GetInt(key, def);
        else if constexpr (std::is_same_v<T, float>) return engine::StoredSettings::GetFloat(key, def);
        else if constexpr (std::is_same_v<T, std::string>) return engine::StoredSettings::GetString(key, def);
        else return engine::StoredSettings::GetInt(key, def ? 1 : 0) > 0;
    }

    template <class T>
    static void SetBuildInValue(std::string_view key, const T& value) {
        if constexpr (std::is_same_v<T, int>) engine::StoredSettings::SetInt(key, value);
        else if constexpr (std::is_same_v<T, float>) engine::StoredSettings::SetFloat(key, value);
        else if constexpr (std::is_same_v<T, std::string>) engine::StoredSettings::SetString(key, value);
        else engine::StoredSettings::SetInt(key, value ? 1 : 0);
    }
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
