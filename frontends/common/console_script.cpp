/*
 * Turns script text into numbered lists of words. readScript loads the file up to a size limit and
 * hands the text to parseScript, which trims each line, takes out the scenes directive, drops
 * comments and passes the rest to splitWords. Failures travel back as false plus a reason, and
 * each level adds the file name or line number it knows. The first bad line ends the parse.
 */
#include "frontends/common/console_script.h"

#include <sstream>

#include <fmt/format.h>

#include "engine/io/input_file.h"

namespace bv {
namespace {
constexpr std::string_view kScenesDirective = "#!scenes";

// The result points into the argument's storage, so that text must outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    // inWord is kept apart from word being empty so that "" still yields a word. Quotes may also
    // open inside a word: ab"c d"e becomes the single word abc de.
    bool inWord = false, quoted = false;
    for (char ch : line) {
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                word += ch;
        } else if (ch == '"') {
            quoted = true;
            inWord = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (quoted) {
        error = "a double quote is not closed";
        return false;
    }
    if (inWord) words.push_back(std::move(word));
    return true;
}

bool parseScript(std::string_view text, const std::filesystem::path& file, ConsoleScript& out,
                 std::string& error) {
    out = ConsoleScript{};
    out.file = file;
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string_view line = trimmed(raw);
        // Tested before the comment check below, which would otherwise drop this line for its
        // leading #.
        if (line.starts_with(kScenesDirective)) {
            std::string_view dir = trimmed(line.substr(kScenesDirective.size()));
            if (number != 1 || dir.empty()) {
                error = fmt::format("{}:{}: #!scenes DIR belongs on the first line, with a folder",
                                    file.string(), number);
                return false;
            }
            // For tests/run/a.txt, "../fixtures" becomes tests/fixtures. This works on the path's
            // text alone and does not check that the folder exists.
            out.scenesDir = (file.parent_path() / std::string(dir)).lexically_normal();
            out.scenesDirLine = number;
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        ScriptLine entry;
        entry.number = number;
        std::string why;
        if (!splitWords(line, entry.words, why)) {
            error = fmt::format("{}:{}: {}", file.string(), number, why);
            return false;
        }
        if (!entry.words.empty()) out.lines.push_back(std::move(entry));
    }
    return true;
}

bool readScript(const std::filesystem::path& file, ConsoleScript& out, std::string& error) {
    std::string text, why;
    if (!readInputFile(file, kMaxScriptFileBytes, text, why)) {
        error = fmt::format("{}: {}", file.string(), why);
        return false;
    }
    return parseScript(text, file, out, error);
}

}  // namespace bv
