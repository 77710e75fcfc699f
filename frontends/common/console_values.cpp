/*
 * Turns the words of a console line into numbers and flags, and numbers back into text. A reader
 * accepts a word only when all of it parses, and otherwise throws CommandError with the word
 * quoted by inQuotes.
 */
#include "frontends/common/console_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace bv {

long long parseWhole(std::string_view word, std::string_view what, long long min, long long max) {
    long long value = 0;
    // from_chars skips no blanks and takes no plus sign, so "+5" fails; overflow sets ec, and
    // "12x" leaves end short.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        throw CommandError(fmt::format("{} must be a whole number, got {}", what, inQuotes(word)));
    if (value < min || value > max)
        throw CommandError(fmt::format("{} must be from {} to {}, got {}", what, min, max, value));
    return value;
}

double parseNumber(std::string_view word, std::string_view what) {
    std::string text(word);
    char* end = nullptr;
    // strtod needs a terminated string, hence the copy; 1e999 comes back infinite and isfinite
    // refuses it.
    double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
        throw CommandError(fmt::format("{} must be a number, got {}", what, inQuotes(word)));
    return value;
}

bool parseYesNo(std::string_view word, std::string_view what) {
    if (word == "yes") return true;
    if (word == "no") return false;
    throw CommandError(fmt::format("{} must be yes or no, got {}", what, inQuotes(word)));
}

bool parseOnOff(std::string_view word, std::string_view what) {
    if (word == "on") return true;
    if (word == "off") return false;
    throw CommandError(fmt::format("{} must be on or off, got {}", what, inQuotes(word)));
}

bool nearlyEqual(double a, double b, double tolerance) {
    // A NaN on either side makes this false.
    return std::fabs(a - b) <= tolerance;
}

std::string numberText(double value) {
    if (value == 0) return "0";  // also -0
    // 2.500000 becomes 2.5 and 3.000000 becomes 3; -0.0000001 prints as -0.000000 and strips to
    // -0, which the last line turns into 0.
    std::string s = fmt::format("{:.6f}", value);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string inQuotes(std::string_view word) {
    return fmt::format("\"{}\"", word);
}

}  // namespace bv
