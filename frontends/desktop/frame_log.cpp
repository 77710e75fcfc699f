/*
 * Writes a space-separated table, one row per add call, to a file that the log owns from
 * fromEnvironment until its destructor closes it.
 */
#include "frontends/desktop/frame_log.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/render_snapshot.h"

namespace bv {

std::unique_ptr<FrameLog> FrameLog::fromEnvironment() {
    const char* path = std::getenv("BINROVIA_FRAME_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        Log::error(fmt::format("BINROVIA_FRAME_LOG: cannot write {}", path));
        return nullptr;
    }
    // These columns must stay in step with the format in add.
    std::fputs("frame ms engine draw finish swap scale calls scene camera_x camera_y camera_z\n", file);
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::~FrameLog() { std::fclose(file_); }

void FrameLog::add(const FrameLogLine& l, const RenderCamera& camera) {
    const Vec3 at = camera.present ? camera.position : Vec3{0, 0, 0};
    // The scene is a string_view, which need not end in a null, so its length is passed along;
    // without a camera the position reads 0.0 three times.
    std::fprintf(file_, "%llu %.2f %.2f %.2f %.2f %.2f %.2f %d %.*s %.1f %.1f %.1f\n", l.frame, l.totalMs,
                 l.engineMs, l.drawMs, l.finishMs, l.swapMs, l.renderScale, l.drawCalls,
                 static_cast<int>(l.scene.size()), l.scene.data(), at.x, at.y, at.z);
}

}  // namespace bv
