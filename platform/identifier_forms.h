#pragma once
// The forms of the build's configured names: the hosts and ids that go into the main menu's web
// addresses, and the ad networks' identifiers. Plain ASCII checks, independent of the locale.
#include <cstddef>
#include <string_view>

namespace bv {

// Prefix of every ad-unit identifier of the simulated banner network (11 characters).
inline constexpr std::string_view kAdUnitPrefix = "sim-ad-pub-";

// A host name: dot-separated labels of letters, digits and hyphens, no label empty or starting or
// ending with a hyphen. Call before putting a host into an address.
bool isHostName(std::string_view text);
// A package identifier: letters, digits, dots and underscores, not empty.
bool isPackageId(std::string_view text);
// A publisher's store name: letters, digits and spaces, with at least one letter or digit.
bool isPublisherName(std::string_view text);
// An ad-unit identifier: kAdUnitPrefix, 16 decimal digits, '/', 10 decimal digits (38 characters).
bool isAdUnitId(std::string_view text);
// Exactly `count` decimal digits (the video network's game identifiers: 6 or 7).
bool isDecimalDigits(std::string_view text, std::size_t count);
// Exactly `count` lowercase hexadecimal digits (the publisher identifier: 32).
bool isLowerHex(std::string_view text, std::size_t count);
// An SDK key: 86 characters of letters, digits, '_' and '-'.
bool isSdkKey(std::string_view text);

}  // namespace bv
