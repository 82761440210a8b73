#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// A linked GL program from vertex and fragment source. Needs a current GL context.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the stage and the driver's log in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void Release();
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

    void Set(const char* name, const Mat4& value) const;
    void Set(const char* name, Vec3 value) const;
    void Set(const char* name, Vec2 value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;

private:
    GLuint program_ = 0;
};

}  // namespace engine
