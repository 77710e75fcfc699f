// Fuzz target: the settings reader on arbitrary bytes. Every fault is a message; the SDK key of
// the input is never among them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bv::Settings::parse(text, "fuzz-settings.json");
    return 0;
}
