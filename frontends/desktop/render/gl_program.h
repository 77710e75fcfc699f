#pragma once
// A linked GL shader program from vertex and fragment source; uniforms looked up by name.
#include <string>

#include <epoxy/gl.h>

namespace bv {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    // Compiles and links; false with `error` holding the driver's log.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace bv
