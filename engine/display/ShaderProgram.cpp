/*
 * Owns one GL program object from compilation to deletion. Build compiles both stages, links them
 * and keeps just the program; the Set overloads then look a uniform up by name and write it. A
 * failed Build leaves program_ at 0, the same state as before the first Build or after Release.
 */
#include "engine/display/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {

namespace {
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. With no log the one zeroed char still makes
    // a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which GL never gives to a real shader, after copying the log out and
// deleting the shader.
GLuint Compile(GLenum stage, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error =
            std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Release() {
    if (program_ != 0) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

bool ShaderProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                          std::string* error) {
    // Building again replaces the earlier program, which is gone even if the new sources fail.
    Release();
    std::string problem;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, &problem);
    // The fragment stage is tried only after the vertex stage compiled, so problem holds the log
    // of the one stage that failed.
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, &problem) : 0;
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) {
            glDeleteShader(vertex);
        }
        *error = "the " + std::string(name) + " program's " + problem;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = "the " + std::string(name) + " program does not link: " + ProgramLog(program_);
        // The log has to be read before this, since Release deletes the program and zeroes
        // program_.
        Release();
        return false;
    }
    return true;
}

// glUniform calls write to the program in use, so call Use first. An unknown or optimized-out name
// gives location -1, which GL silently ignores.
void ShaderProgram::Set(const char* name, const Mat4& value) const {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, Vec3 value) const {
    glUniform3f(Uniform(name), value.x, value.y, value.z);
}
void ShaderProgram::Set(const char* name, Vec2 value) const {
    glUniform2f(Uniform(name), value.x, value.y);
}
void ShaderProgram::Set(const char* name, float value) const {
    glUniform1f(Uniform(name), value);
}
void ShaderProgram::Set(const char* name, int value) const {
    glUniform1i(Uniform(name), value);
}

}  // namespace engine
