/*
 * Collects typed lines, runs them later against a console session and shows what they print on a
 * scrolling page. Drawing only queues a line through enter(); runPending() executes the queue
 * outside the input widget's callback, and run() captures each command's output and passes it to
 * say(). The prefixes "> " and "! " that run() puts on lines are what draw() colours by, so the
 * two have to agree.
 */
#include "frontends/desktop/overlay/console_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <imgui.h>

#include "frontends/common/console_script.h"
#include "frontends/common/console_session.h"
#include "frontends/desktop/desktop_front_end.h"
#include "frontends/desktop/overlay/overlay_style.h"

namespace bv {

ConsolePanel::ConsolePanel(DesktopFrontEnd& frontEnd) : frontEnd_(frontEnd) {}
// Defined here, where ConsoleSession is fully declared, as session_ needs the complete type to
// delete it.
ConsolePanel::~ConsolePanel() = default;

void ConsolePanel::say(std::string line) {
    // Mirrored on stdout, for a terminal beside the window and for tests.
    std::printf("console: %s\n", line.c_str());
    std::fflush(stdout);
    page_.push_back(std::move(line));
    while (page_.size() > kPageLines) page_.pop_front();
    scrollDown_ = true;
}

void ConsolePanel::enter(std::string line) {
    if (line.empty()) return;
    // A line equal to the one just before it is not stored again, so Up does not step through
    // repeats.
    if (history_.empty() || history_.back() != line) history_.push_back(line);
    if (history_.size() > kHistory) history_.erase(history_.begin());
    historyAt_ = -1;
    pending_.push_back(std::move(line));
}

void ConsolePanel::runPending(Engine& engine) {
    // A line's own frames come back through here: they wait for the next frame of the window.
    if (running_ || pending_.empty()) return;
    // Created at the first line and then kept, so all later lines share one session and its pass
    // and fail counts.
    if (!session_)
        session_ = std::make_unique<ConsoleSession>(engine, frontEnd_, 60,
                                                    [this] { return frontEnd_.closed(); });
    running_ = true;
    std::vector<std::string> lines;
    // The queue is emptied before anything runs, so lines entered while a command is running land
    // in pending_ for a later call and do not disturb this loop.
    lines.swap(pending_);
    for (const std::string& line : lines) run(*session_, line);
    running_ = false;
}

void ConsolePanel::run(ConsoleSession& session, const std::string& line) {
    say("> " + line);
    std::vector<std::string> words;
    std::string error;
    if (!splitWords(line, words, error)) {
        say("! " + error);
        return;
    }
    if (words.empty()) return;
    // What the command prints goes on the page.
    char* text = nullptr;
    size_t size = 0;
    std::FILE* page = open_memstream(&text, &size);
    if (page) session.setOut(page);
    session.setWhere("console");
    // The counts run over the whole session, so only their change tells how this line went.
    const int failedBefore = session.failed(), passedBefore = session.passed();
    try {
        runCommand(session, words);
    } catch (const CommandError& e) {
        error = e.what();
    }
    // The order matters: the session must let go of the stream before it closes, and text and size
    // are only final after fclose. The buffer belongs to the caller, hence the free once it is
    // copied.
    session.setOut(stdout);
    if (page) std::fclose(page);
    std::string printed = text ? std::string(text, size) : std::string();
    std::free(text);
    // Splits at newlines, keeping blank lines inside but adding none for the final newline:
    // "a\n\nb\n" gives "a", "" and "b".
    for (size_t start = 0; start < printed.size();) {
        size_t end = printed.find('\n', start);
        if (end == std::string::npos) end = printed.size();
        const std::string out = printed.substr(start, end - start);
        // Only lines containing "expected" are marked, and only if this command raised the failure
        // count; its other output stays plain.
        say(session.failed() > failedBefore && out.find("expected") != std::string::npos
                ? "! " + out
                : out);
        start = end + 1;
    }
    if (!error.empty())
        say("! " + error);
    else if (session.passed() > passedBefore)
        say("ok");
}

int ConsolePanel::historyCallback(ImGuiInputTextCallbackData* data) {
    auto* panel = static_cast<ConsolePanel*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory || panel->history_.empty()) return 0;
    const int last = static_cast<int>(panel->history_.size()) - 1;
    int& at = panel->historyAt_;
    // Here -1 means no history entry is chosen. With 3 entries, Up twice gives 2 then 1, and stops
    // at 0; Down from 1 gives 2, then -1, which leaves the line empty.
    if (data->EventKey == ImGuiKey_UpArrow) at = at < 0 ? last : (at > 0 ? at - 1 : 0);
    if (data->EventKey == ImGuiKey_DownArrow) at = at < 0 ? -1 : (at < last ? at + 1 : -1);
    data->DeleteChars(0, data->BufTextLen);
    if (at >= 0) data->InsertChars(0, panel->history_[static_cast<size_t>(at)].c_str());
    return 0;
}

void ConsolePanel::draw() {
    if (!open_) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(display.x, display.y * 0.45f));
    ImGui::SetNextWindowBgAlpha(0.88f);
    ImGui::Begin("Console", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    const float inputHeight = ImGui::GetFrameHeightWithSpacing();
    // A negative height makes the page fill the window except for that much at the bottom, which
    // the input line takes.
    ImGui::BeginChild("page", ImVec2(0, -inputHeight), false);
    for (const std::string& line : page_) {
        const bool failure = line.starts_with("! ");
        const bool command = line.starts_with("> ");
        if (failure) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 100, 255));
        if (command) ImGui::PushStyleColor(ImGuiCol_Text, overlay::kAccent);
        ImGui::TextUnformatted(line.c_str());
        // One pop is enough, since a line cannot start with both prefixes and so at most one
        // colour was pushed.
        if (failure || command) ImGui::PopStyleColor();
    }
    // Scrolls only after say() added something, so a reader who has scrolled back is left alone
    // otherwise.
    if (scrollDown_) ImGui::SetScrollHereY(1.0f);
    scrollDown_ = false;
    ImGui::EndChild();
    ImGui::SetNextItemWidth(-1);
    if (focus_) ImGui::SetKeyboardFocusHere();
    focus_ = false;
    if (ImGui::InputText("##line", input_, sizeof input_,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
                         &ConsolePanel::historyCallback, this)) {
        enter(input_);
        input_[0] = '\0';
        // Enter ends editing in the field, so the next draw gives it the keyboard again and
        // several lines can be typed in a row.
        focus_ = true;
    }
    ImGui::End();
}

}  // namespace bv
