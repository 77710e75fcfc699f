#pragma once
// Internal to the console: the state its commands act on, and the command families, each in its
// own file. Commands throw CommandError (console_values.h) for a line that cannot be run.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/autopilot.h"
#include "frontends/common/console_values.h"

namespace bv {

class Collider;
class Engine;
class FrontEnd;
class GameObject;
class PrefsStore;
class Scene;

using Args = std::span<const std::string>;

class ConsoleSession {
  public:
    ConsoleSession(Engine& engine, FrontEnd& frontEnd, int fps, std::function<bool()> stop);
    ~ConsoleSession();

    Engine& engine() const { return engine_; }
    FrontEnd& frontEnd() const { return frontEnd_; }
    // The loaded scene; a line that needs one fails when there is none.
    Scene& scene() const;
    // The progress store the engine commits; a line that needs one fails when there is none.
    PrefsStore& prefs() const;
    int fps() const { return fps_; }

    // Runs whole frames of 1/fps s; stops early when the game quits. Keys tapped by `key` go down
    // in the first of them and are let go after it.
    void runFrames(long long count);
    // Whether the game quit (or the process was asked to stop) during a frame.
    bool stopped() const { return stopped_; }
    void tapKey(std::string_view key);
    // The autopilot that plays before every frame while it is on (`autopilot on|off`), or null.
    Autopilot* autopilot() const { return autopilot_.get(); }
    void setAutopilot(std::unique_ptr<Autopilot> pilot) { autopilot_ = std::move(pilot); }

    // A collider not in any scene standing for "a collider tagged TAG", kept for the run so that
    // enter and leave see the same one; placed where `at` is, as a collider touching it would be.
    Collider& scratchCollider(const std::string& tag, const GameObject& at);

    // --- reporting ---
    void setWhere(std::string where) { where_ = std::move(where); }
    const std::string& where() const { return where_; }
    // Counts an expectation; a failed one prints "WHERE: expected E, got G" on stdout.
    void check(bool ok, std::string_view expected, std::string_view got);
    int passed() const { return passed_; }
    int failed() const { return failed_; }
    // Where dumps and failures go: stdout, or the in-window console's page.
    std::FILE* out() const { return out_; }
    void setOut(std::FILE* out) { out_ = out; }

  private:
    Engine& engine_;
    FrontEnd& frontEnd_;
    int fps_;
    std::function<bool()> stop_;
    bool stopped_ = false;
    std::vector<std::string> tapped_;
    std::unique_ptr<Autopilot> autopilot_;
    std::map<std::string, std::unique_ptr<GameObject>> scratch_;
    std::string where_;
    int passed_ = 0;
    int failed_ = 0;
    std::FILE* out_ = stdout;
};

// Fails the line unless it has from `min` to `max` arguments; `usage` shows the right form.
void requireArgs(Args args, size_t min, size_t max, std::string_view usage);

// Runs one line's command (words[0]) with its arguments.
void runCommand(ConsoleSession& session, const std::vector<std::string>& words);

// The families, each in its own file.
void expectCommand(ConsoleSession& session, Args args);  // console_expect.cpp
void dumpCommand(ConsoleSession& session, Args args);    // console_dump.cpp
void readyCommand(ConsoleSession& session, Args args);   // console_ads.cpp
void autopilotCommand(ConsoleSession& session, Args args);  // console_autopilot.cpp
void windowCommand(ConsoleSession& session, Args args);     // console_canvas.cpp
void touchCommand(ConsoleSession& session, Args args);      // console_canvas.cpp
void tapCommand(ConsoleSession& session, Args args);        // console_canvas.cpp
void focusCommand(ConsoleSession& session, Args args);      // console_canvas.cpp
void expectAds(ConsoleSession& session, Args args);
void clearAds();
void dumpAds(ConsoleSession& session);

}  // namespace bv
