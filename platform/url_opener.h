#pragma once
// Opens a web address in the system's browser, for the main menu's links.
//
// Only https:// addresses are accepted. Every accepted address is recorded; it is launched only
// when launching is on (the desktop front end turns it on; headless runs and tests leave it off).
// The opener program (xdg-open) gets the address as its one argument, through an argument vector
// and never a shell, and nobody waits for it. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class UrlOpener {
  public:
    // Opens `url`; false (and one line on stderr) when it is not an https:// address or the
    // opener could not be started.
    static bool open(std::string_view url);

    // Whether accepted addresses are launched (off by default).
    static void setLaunch(bool launch);
    static bool launching();
    // The opener program, looked up on PATH unless it holds a '/' (default "xdg-open").
    static void setOpenerProgram(std::string program);
    static const std::string& openerProgram();

    // The accepted addresses, oldest first (launched or not).
    static const std::vector<std::string>& opened();
    // Forgets the recorded addresses (tests).
    static void clearOpened();
    // Waits until every opener started so far has ended (tests, and exit if one wants no zombies).
    static void waitForOpeners();
};

}  // namespace bv
