#include "engine/io/json_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/message_text.h"

namespace bv::json_reader {
namespace {

// nlohmann's explanation without its "[json.exception...]" tag, its own "parse error at line
// L, column C:" and the "; last read: '...'" text of the file; one line, and short.
std::string explanation(std::string_view what) {
    if (const auto tag = what.find("] "); what.starts_with("[") && tag != std::string_view::npos)
        what.remove_prefix(tag + 2);
    if (what.starts_with("parse error"))
        if (const auto colon = what.find(": "); colon != std::string_view::npos)
            what.remove_prefix(colon + 2);
    if (const auto lastRead = what.find("; last read"); lastRead != std::string_view::npos)
        what = what.substr(0, lastRead);
    constexpr std::size_t kShown = 200;
    std::string out = oneLine(what.substr(0, kShown));
    if (what.size() > kShown) out += "...";
    return out;
}

}  // namespace

std::string syntaxFault(std::string_view text, std::string_view label, std::size_t byte,
                        std::string_view what) {
    // `byte` counts from 1 and points one past the offending character; past the end means the
    // end of the text.
    const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
    const std::string_view before = text.substr(0, at);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto newline = before.rfind('\n');
    const std::size_t column = newline == std::string_view::npos ? at + 1 : at - newline;
    return fmt::format("{}:{}:{}: {}", label, line, column, explanation(what));
}

std::string depthFault(std::string_view label) {
    return fmt::format("{}: arrays and objects nest deeper than {} levels", label, kMaxJsonDepth);
}

std::string valueFault(std::string_view label, std::string_view what) {
    return fmt::format("{}: {}", label, explanation(what));
}

}  // namespace bv::json_reader
