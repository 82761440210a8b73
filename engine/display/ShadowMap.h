#pragma once
#include <epoxy/gl.h>

namespace engine {

// A square depth texture with its framebuffer, sampled with hardware depth compares (so a
// linear filter gives 2 x 2 PCF per lookup). Outside the map everything is lit. Needs a
// current GL context.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // False when the driver cannot make the framebuffer.
    bool Create(int size);
    void Release();
    // Binds the framebuffer and its viewport and clears the depth.
    void BeginPass() const;
    void BindTexture(GLenum unit) const;
    int Size() const { return size_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
};

}  // namespace engine
