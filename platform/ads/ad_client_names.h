#pragma once
// The names of the five ad clients, as calls are recorded, the console names them and the
// settings report them.
#include <string_view>

namespace bv::adclient {

inline constexpr std::string_view kBanner = "BannerAdNetwork";
inline constexpr std::string_view kVideo = "VideoAdNetwork";
inline constexpr std::string_view kPublisher = "PublisherAdNetwork";
inline constexpr std::string_view kSplash = "SplashAdNetwork";
inline constexpr std::string_view kSdkKey = "SdkKeyAdNetwork";

}  // namespace bv::adclient
