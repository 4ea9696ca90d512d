// The fuzzed codecs run without a content folder: no asset is ever found, and no object
// has an asset path. (The real Resources needs the whole scene layer, which these
// targets neither test nor build.)

#include "platform/resources/Resources.h"

namespace engine {

Object* Resources::Load(std::string_view, const std::type_info&) { return nullptr; }
std::optional<std::string> Resources::PathOf(const Object&) { return std::nullopt; }

}  // namespace engine
