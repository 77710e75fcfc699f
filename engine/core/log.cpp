#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <algorithm>
#include <utility>

namespace bv {
namespace {
// Lines may come from the Android UI thread too: one lock keeps them whole and in order. It is
// recursive so that an observer may log.
struct LogState {
    std::recursive_mutex mutex;
    // The recent lines, for dumps; a game that prints a line every frame would otherwise grow it
    // without end. Every distinct line stays known to printed().
    static constexpr size_t kKeep = 20000;
    std::vector<std::string> lines;
    std::vector<std::string> seen;  // sorted; a vector keeps its capacity across clears
    std::set<std::pair<std::uint64_t, std::string>> faults;  // reporter serial, field
    std::function<void(std::string_view)> observer;
    bool echo = true;
    int faultCount = 0;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::debug(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= LogState::kKeep)
        s.lines.erase(s.lines.begin(), s.lines.begin() + LogState::kKeep / 2);
    s.lines.emplace_back(line);
    auto at = std::lower_bound(s.seen.begin(), s.seen.end(), line);
    if (at == s.seen.end() || *at != line) s.seen.insert(at, std::string(line));
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (s.observer) s.observer(line);
}

void Log::error(std::string_view line) {
    std::lock_guard lock(state().mutex);
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::setupFault(std::uint64_t reporterSerial, std::string_view className,
                     std::string_view field, std::string_view objectPath, std::string_view what) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.faults.emplace(reporterSerial, std::string(field)).second) return;
    ++s.faultCount;
    std::string line = "set-up fault: ";
    line.append(className).append(".").append(field).append(" on ").append(objectPath);
    if (!what.empty()) line.append(": ").append(what);
    error(line);
}

// Unlocked: read it while no other thread logs (tests wait for the UI thread first).
const std::vector<std::string>& Log::lines() { return state().lines; }

bool Log::printed(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return std::binary_search(s.seen.begin(), s.seen.end(), line);
}

void Log::clear() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
    state().seen.clear();
}
void Log::setEcho(bool echo) {
    std::lock_guard lock(state().mutex);
    state().echo = echo;
}
int Log::setupFaultCount() {
    std::lock_guard lock(state().mutex);
    return state().faultCount;
}
void Log::setObserver(std::function<void(std::string_view)> observer) {
    std::lock_guard lock(state().mutex);
    state().observer = std::move(observer);
}

}  // namespace bv
