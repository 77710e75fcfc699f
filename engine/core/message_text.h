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

// Words from input can be huge (a 70 KB field name): a message shows a prefix of them.
inline constexpr std::size_t kShownChars = 40;

// `text` in double quotes on one line, cut to its first kShownChars characters and "...".
inline std::string quotedPrefix(std::string_view text) {
    if (text.size() <= kShownChars) return "\"" + oneLine(text) + "\"";
    return "\"" + oneLine(text.substr(0, kShownChars)) + "...\"";
}

// `message` on one line with every double-quoted part longer than kShownChars cut to a prefix,
// and the whole cut at 400 characters: the file and the place come first and stay.
inline std::string shortMessage(std::string_view message) {
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        const std::size_t open = message.find('"', i);
        const std::size_t close = open == std::string_view::npos ? open : message.find('"', open + 1);
        if (close == std::string_view::npos) {
            out += message.substr(i);
            break;
        }
        out += message.substr(i, open - i);
        const std::string_view quoted = message.substr(open + 1, close - open - 1);
        out += quoted.size() > kShownChars + 20 ? "\"" + std::string(quoted.substr(0, kShownChars)) + "...\""
                                                : "\"" + std::string(quoted) + "\"";
        i = close + 1;
    }
    out = oneLine(out);
    if (out.size() > 400) out = out.substr(0, 397) + "...";
    return out;
}

}  // namespace bv
