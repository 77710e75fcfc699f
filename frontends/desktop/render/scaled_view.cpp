#include "frontends/desktop/render/scaled_view.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "frontends/desktop/render/shaders.h"

namespace bv {

ScaledView::ScaledView() {
    std::string error;
    if (!stretch_.build(shaders::kStretchVertex, shaders::kStretchFragment, error)) {
        Log::error(fmt::format("binrovia: the 3D view is drawn at full size: {}", error));
        return;
    }
    glGenVertexArrays(1, &vao_);
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    setClampedSampling(GL_LINEAR);
    glGenRenderbuffers(1, &depth_);
    glUseProgram(stretch_.id());
    glUniform1i(stretch_.uniform("uPicture"), 0);
    glUseProgram(0);
    ready_ = true;
    // A software renderer makes a program's code at its first draw: copied and stretched, from
    // a target whose sides are not powers of two, as a window's seldom are.
    begin(3, 3);
    end(3, 3);
    end(1, 1);
}

ScaledView::~ScaledView() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void ScaledView::resize(int width, int height) {
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Blue first, as a window's pixels are: an unsized format takes the order of the data, and
    // a software renderer stretches such a picture over the window by its quick path for
    // textured rectangles (about half the time of its general one at 1280x720).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("binrovia: the 3D view's offscreen target is incomplete");
}

void ScaledView::begin(int width, int height) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window_);
    if (width != width_ || height != height_) resize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
    // The renderer clears the colour itself, to the haze.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ScaledView::end(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window_));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(stretch_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Texel for pixel the nearest texel is the exact one, and a software renderer reads one
    // texel in place of four.
    if (const GLint filter = width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR; filter != filter_) {
        setClampedSampling(filter);
        filter_ = filter;
    }
    glBindVertexArray(vao_);
    // Two separate triangles: a software renderer finds a rectangle in those, not in a strip.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace bv
