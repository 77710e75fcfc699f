#pragma once
// The error policy in one place.
//  - Log::debug: the game's plain debug lines; stdout, one line each, exactly the text given. Kept in
//    memory so the console can ask what was printed.
//  - Log::error: one clear line on stderr (bad input, a file that could not be read, ...).
//  - Log::setupFault: a scene set-up fault (empty reference, missing clip object, colour number out
//    of range): one line on stderr naming class, field or object, and object path; reported once
//    per reporter and field, and the game goes on. The reporter is known by its object serial
//    number, which a component of a reloaded scene never shares with the one it replaces.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class Log {
public:
    static void debug(std::string_view line);
    static void error(std::string_view line);
    static void setupFault(std::uint64_t reporterSerial, std::string_view className,
                           std::string_view field, std::string_view objectPath,
                           std::string_view what);

    // The debug lines printed since the start or the last clear() (the most recent 10,000 to
    // 20,000 of them; printed() knows every one).
    static const std::vector<std::string>& lines();
    static bool printed(std::string_view line);
    static void clear();
    // Whether debug lines go to stdout (benchmarks turn it off); they are recorded either way.
    static void setEcho(bool echo);
    // Set-up faults reported so far (for tests).
    static int setupFaultCount();
    // Optional observer of every debug line (the trace of the console uses it).
    static void setObserver(std::function<void(std::string_view)> observer);
};

}  // namespace bv
