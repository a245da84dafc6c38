#pragma once

// The two web pages the panel leads to. Both live under the reserved
// .example domain, so no real site is implied.
constexpr const char* HelpPageUrl = "https://oculaport.example/";
constexpr const char* BannerPageUrl = "https://zoredevi.example/";
