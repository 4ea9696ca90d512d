/*
 * Turns a downloaded body into the texts it holds, and reports a bad body through the returned
 * answer instead of an exception.
 */
#include "platform/remote_config/RemoteAnswer.h"

#include <fmt/format.h>

#include <exception>

#include "platform/core/Errors.h"
#include "platform/storage/JsonValue.h"

namespace engine {

RemoteAnswer ReadRemoteAnswer(std::string_view body, std::string_view source) {
    RemoteAnswer answer;
    try {
        JsonValue json = ParseJson(body, source);
        if (!json.IsObject()) {
            answer.error = fmt::format("{0}: the configuration is not a JSON object but {1}", source, json.KindName());
            return answer;
        }
        for (auto& [key, value] : json.AsObject()) {
            // {"a": "1", "b": 2} keeps a, adds one warning for b and still succeeds.
            if (value.IsString()) answer.values[key] = value.AsString();
            else answer.warnings.push_back(fmt::format("{0}: the key \"{1}\" holds {2}, not a text, and is left out", source, key, value.KindName()));
        }
        answer.ok = true;
    } catch (const std::exception& error) {
        // Drops the values and warnings gathered before the throw, so a failed answer carries only
        // its error.
        answer = RemoteAnswer{};
        answer.error = error.what();
    }
    return answer;
}

}  // namespace engine
