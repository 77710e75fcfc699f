#pragma once
// The in-window console: the grave key opens it over the game. It runs the same commands as a
// console script (--exec), one line at a time, between frames; each line and what it printed go
// on its page, failures in red. Up and down walk the lines run before.
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct ImGuiInputTextCallbackData;

namespace bv {

class ConsoleSession;
class DesktopFrontEnd;
class Engine;

class ConsolePanel {
  public:
    explicit ConsolePanel(DesktopFrontEnd& frontEnd);
    ~ConsolePanel();

    bool open() const { return open_; }
    void toggle() { open_ = !open_, focus_ = open_; }
    // Runs the lines entered since the last frame (frames of theirs run through the window).
    void runPending(Engine& engine);
    // Inside an ImGui frame.
    void draw();
    // A line as the page shows it, for tests: the command, then its output.
    const std::deque<std::string>& page() const { return page_; }
    // Enters a line as if typed and Enter pressed.
    void enter(std::string line);

    static constexpr size_t kPageLines = 1000;
    static constexpr size_t kHistory = 100;

  private:
    static int historyCallback(ImGuiInputTextCallbackData* data);
    void run(ConsoleSession& session, const std::string& line);
    void say(std::string line);

    DesktopFrontEnd& frontEnd_;
    std::unique_ptr<ConsoleSession> session_;
    std::vector<std::string> pending_;
    std::deque<std::string> page_;
    std::vector<std::string> history_;
    int historyAt_ = -1;  // -1: the line being typed
    char input_[512] = {};
    bool open_ = false, focus_ = false, running_ = false, scrollDown_ = false;
};

}  // namespace bv
