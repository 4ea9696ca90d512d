#pragma once
// What a remote-configuration service answers: a JSON object whose values are texts,
// {"playStore_version": "1.3"}. The answer comes from the network, so nothing in it is
// trusted: text that is not such an object is a failed fetch, and a member whose value is
// not a text is left out with a warning while the other members are kept.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RemoteAnswer {
    bool ok = false;
    std::string error;                         // why the answer as a whole was refused
    std::map<std::string, std::string> values;  // the members whose value is a text
    std::vector<std::string> warnings;         // one per member left out
};

// Reads an answer; `source` names it in messages. Never throws.
RemoteAnswer ReadRemoteAnswer(std::string_view body, std::string_view source);

}  // namespace engine
