#pragma once
// Addresses: their scheme, the web and store addresses that may leave the game, and the
// file addresses of local paths.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::url {

// The scheme of an address ("https" of "https://..."), lower case; empty when it has none.
std::string SchemeOf(std::string_view address);
// An http or https address with something after "://".
bool IsWebAddress(std::string_view address);

// The form of `address` that may be handed to another program: an http, https or market
// address whose characters are those of RFC 3986 that mean nothing to a shell (letters,
// digits, "-._~:/?#[]@&=+,%"); every other character is percent-encoded, as is a '%'
// that starts no "%XX". Nothing when it is of another scheme, has no host (web) or no
// text after the scheme, or holds a control character or a space.
std::optional<std::string> Openable(std::string_view address);

// A file address for an absolute path; everything but unreserved characters and '/' is
// percent-encoded, so that it names the path exactly.
std::string FileUrl(const std::filesystem::path& path);
// The path a file address names (percent-decoded), or nothing when it is not a file
// address of an absolute local path.
std::optional<std::filesystem::path> PathOfFileUrl(std::string_view address);

}  // namespace engine::url
