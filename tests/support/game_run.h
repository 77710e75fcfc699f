#pragma once
// Runs the game (or any command) through the shell as a person would, keeping what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace bv::test {

struct GameRun {
    int status = -1;  // the exit status; -1 when it did not exit (killed by a signal)
    std::string out;  // stdout and stderr together
};

// Runs `COMMAND 2>&1` through the shell and waits for it.
inline GameRun runShell(const std::string& command) {
    GameRun r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace bv::test
