#pragma once
// Reading the words of a console line as values. Each reader throws CommandError naming what it
// wanted and what it got, so a bad value ends the run with the line's FILE:LINE.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/message_text.h"

namespace bv {

// A line that cannot be run: unknown command, target not found, bad value. The reason quotes the
// line's words, so control characters in them are escaped to keep it one line.
class CommandError : public std::runtime_error {
  public:
    explicit CommandError(const std::string& reason) : std::runtime_error(oneLine(reason)) {}
};

// A whole number within [min, max]; `what` names it in the message ("frame count").
long long parseWhole(std::string_view word, std::string_view what, long long min, long long max);
// A finite number.
double parseNumber(std::string_view word, std::string_view what);
// yes / no.
bool parseYesNo(std::string_view word, std::string_view what);
// on / off.
bool parseOnOff(std::string_view word, std::string_view what);
// Numbers within 1e-4 of each other, as expectations compare them.
bool nearlyEqual(double a, double b, double tolerance = 1e-4);
// A number as a person reads it: no trailing zeros, at most 6 significant decimals.
std::string numberText(double value);
// The word in double quotes, for messages.
std::string inQuotes(std::string_view word);

}  // namespace bv
