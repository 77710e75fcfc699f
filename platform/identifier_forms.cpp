/*
 * Checks text against fixed forms with small ASCII predicates applied through allOf, to which the
 * public functions add length and layout rules. They keep no state.
 */
#include "platform/identifier_forms.h"

#include <algorithm>

namespace bv {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isLetterOrDigit(char c) {
    return isLetter(c) || isDigit(c);
}

// True for empty text, so a form that forbids it needs a test of its own.
template <class Pred>
bool allOf(std::string_view text, Pred pred) {
    return std::all_of(text.begin(), text.end(), pred);
}

bool isHostLabel(std::string_view label) {
    // Emptiness is tested first because front() and back() need a character. DNS limits a label to
    // 63 characters.
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
           allOf(label, [](char c) { return isLetterOrDigit(c) || c == '-'; });
}

}  // namespace

bool isHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    while (true) {
        const auto dot = text.find('.');
        // At the last label dot is npos and substr takes the rest. "a.b" checks "a" then "b"; "a."
        // leaves an empty label and fails.
        if (!isHostLabel(text.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        text.remove_prefix(dot + 1);
    }
}

bool isPackageId(std::string_view text) {
    return !text.empty() &&
           allOf(text, [](char c) { return isLetterOrDigit(c) || c == '.' || c == '_'; });
}

bool isPublisherName(std::string_view text) {
    // This second test refuses empty text and text of spaces alone.
    return allOf(text, [](char c) { return isLetterOrDigit(c) || c == ' '; }) &&
           std::any_of(text.begin(), text.end(), isLetterOrDigit);
}

bool isAdUnitId(std::string_view text) {
    // The length, 11 + 16 + 1 + 10 = 38, is settled first, so the fixed positions below stay in
    // range.
    if (text.size() != kAdUnitPrefix.size() + 16 + 1 + 10 || !text.starts_with(kAdUnitPrefix))
        return false;
    text.remove_prefix(kAdUnitPrefix.size());
    return isDecimalDigits(text.substr(0, 16), 16) && text[16] == '/' &&
           isDecimalDigits(text.substr(17), 10);
}

bool isDecimalDigits(std::string_view text, std::size_t count) {
    return text.size() == count && allOf(text, isDigit);
}

bool isLowerHex(std::string_view text, std::size_t count) {
    return text.size() == count &&
           allOf(text, [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool isSdkKey(std::string_view text) {
    return text.size() == 86 &&
           allOf(text, [](char c) { return isLetterOrDigit(c) || c == '_' || c == '-'; });
}

}  // namespace bv
