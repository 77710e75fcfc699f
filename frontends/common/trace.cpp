/*
 * Registers observers on the engine, its scheduler and the preferences store that each format one
 * event and print it through traceLine().
 */
#include "frontends/common/trace.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {
void traceLine(const Engine& engine, std::string_view what) {
    const Time& t = engine.time();
    fmt::print(stdout, "trace: frame {}, {:.3f} s: {}\n", t.frameCount, t.time, what);
    // Flushed per line so that the trace does not sit in a buffer while other output appears.
    std::fflush(stdout);
}
}  // namespace

void installTrace(Engine& engine, PrefsStore* prefs) {
    // The observers keep this pointer by value, so the engine must outlive any call to them.
    Engine* e = &engine;
    engine.setSceneObserver([e](const Scene& scene) {
        traceLine(*e, fmt::format("scene \"{}\" (position {})", scene.name(), scene.buildIndex()));
    });
    engine.scheduler().setObserver([e](const Scheduler::Call& call) {
        // The target may no longer exist when the call is reported, hence the fallback text.
        const Component* target = call.target.get();
        traceLine(*e, fmt::format("call {}.{}", target ? target->describe() : "(gone)",
                                  call.op ? call.op->name : "?"));
    });
    if (prefs)
        prefs->setObserver([e](std::string_view key, std::int32_t value) {
            traceLine(*e, fmt::format("key \"{}\" = {}", key, value));
        });
}

}  // namespace bv
