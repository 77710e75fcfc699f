#pragma once
// Messages about bad input quote names and words taken from that input, which may hold line
// breaks and other control characters; a message stays one line with them escaped.
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bv {

// `text` with \n, \r and the other control characters written as escapes ("\n", "\x01").
inline std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

}  // namespace bv
