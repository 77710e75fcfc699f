#pragma once
// The 3D view drawn offscreen at the window's size or a fraction of it: a colour and depth
// target, stretched over the window with a linear filter (at the window's own size copied texel
// for pixel) before the UI is drawn on top at full size. The target is made once and remade only
// when the size asked for changes.
#include <epoxy/gl.h>

#include "frontends/desktop/render/gl_program.h"

namespace bv {

class ScaledView {
  public:
    // Builds the stretch's program and has the driver make its code now, not in the first
    // frame drawn smaller. A failure is reported once; the view is then drawn at full size.
    ScaledView();
    ~ScaledView();
    ScaledView(const ScaledView&) = delete;
    ScaledView& operator=(const ScaledView&) = delete;

    bool ready() const { return ready_; }
    // Binds the target at `width` x `height`, its depth cleared (what is drawn clears the
    // colour), with its whole area as the viewport.
    void begin(int width, int height);
    // Stretches the target over the framebuffer that was bound at begin, `width` x `height`, and
    // binds that one again with its whole area as the viewport.
    void end(int width, int height);

  private:
    void resize(int width, int height);

    bool ready_ = false;
    GlProgram stretch_;
    GLuint vao_ = 0, framebuffer_ = 0, colour_ = 0, depth_ = 0;
    GLint window_ = 0;  // the framebuffer bound at begin
    int width_ = 0, height_ = 0;
    GLint filter_ = GL_LINEAR;  // the picture's sampling
};

}  // namespace bv
