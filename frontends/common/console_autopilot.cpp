// `autopilot on|off`: the autopilot plays the gameplay scene before every frame the console runs,
// printing what it does with the game clock, as `--autoplay` does.
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "frontends/common/console_session.h"

namespace bv {

void autopilotCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "autopilot on|off");
    const bool on = parseOnOff(args[0], "the autopilot");
    if (!on) {
        if (Autopilot* pilot = s.autopilot()) pilot->release();
        s.setAutopilot(nullptr);
        return;
    }
    if (s.autopilot()) return;
    Engine& engine = s.engine();
    std::FILE* out = s.out();
    s.setAutopilot(std::make_unique<Autopilot>([&engine, out](const std::string& event) {
        fmt::print(out, "[{:9.2f}] {}\n", engine.time().time, event);
    }));
}

}  // namespace bv
