/*
 * Checks an address, records it and, when launching is on, starts the opener program on it as a
 * child process. The switch, the program's name, the record and the child ids share one static
 * state that has no lock. A launch doesn't wait for its child: the next open collects those that
 * have ended, and waitForOpeners blocks for the rest.
 */
#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

extern char** environ;

namespace bv {
namespace {

struct OpenerState {
    bool launch = false;
    std::string program = "xdg-open";
    std::vector<std::string> opened;
    std::vector<pid_t> children;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

// An address we hand to another program: https, something after the scheme, and no spaces or
// control characters that could split or disguise it.
bool acceptable(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    return url.starts_with(kScheme) && url.size() > kScheme.size() &&
           std::none_of(url.begin(), url.end(), [](char c) {
               // Without the cast, bytes from 0x80 up would be negative where char is signed and
               // be refused as control characters.
               const auto u = static_cast<unsigned char>(c);
               return u <= 0x20 || u == 0x7f;
           });
}

// The address as a message may show it: cut short, control characters as '?'.
std::string printable(std::string_view url) {
    std::string text(url.substr(0, 80));
    std::replace_if(
        text.begin(), text.end(),
        [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        },
        '?');
    return text;
}

// Collects the openers that have ended, so none stays a zombie.
void reapEnded(std::vector<pid_t>& children) {
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // Zero means the child still runs and stays listed; its pid means it was reaped just now,
        // and -1 that it can't be waited for, so both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool launch(const std::string& program, const std::string& url) {
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::error("url opener: cannot start \"" + program + "\": " + std::strerror(rc));
        return false;
    }
    state().children.push_back(pid);
    return true;
}

}  // namespace

bool UrlOpener::open(std::string_view url) {
    auto& s = state();
    reapEnded(s.children);
    if (!acceptable(url)) {
        Log::error("url opener: refused \"" + printable(url) +
                   "\": only https:// addresses without spaces or control characters are opened");
        return false;
    }
    // Recorded before the launch, so an address stays in the list even when its opener fails to
    // start and open returns false.
    s.opened.emplace_back(url);
    return !s.launch || launch(s.program, s.opened.back());
}

void UrlOpener::setLaunch(bool launch) {
    state().launch = launch;
}
bool UrlOpener::launching() {
    return state().launch;
}
void UrlOpener::setOpenerProgram(std::string program) {
    state().program = std::move(program);
}
const std::string& UrlOpener::openerProgram() {
    return state().program;
}
const std::vector<std::string>& UrlOpener::opened() {
    return state().opened;
}
void UrlOpener::clearOpened() {
    state().opened.clear();
}

void UrlOpener::waitForOpeners() {
    for (pid_t pid : state().children) {
        int status = 0;
        // A signal can interrupt the wait with the child still running, so only EINTR repeats it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    state().children.clear();
}

}  // namespace bv
