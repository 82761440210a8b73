/*
 * Turns the finished frame into a PNG on disk in two separate steps. ReadBackBuffer copies the
 * pixels out of GL into a Picture with its rows flipped to run from the top. WritePng encodes that
 * Picture into memory and hands the bytes to AtomicFile, so an encoding failure never reaches the
 * file.
 */
#include "engine/display/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "engine/services/AtomicFile.h"

namespace engine {

namespace {
// stb calls this with successive chunks of the PNG, and appending keeps them in order; context is
// the vector passed to stbi_write_png_to_func.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::byte>*>(context);
    const auto* bytes = static_cast<const std::byte*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Picture Screenshot::ReadBackBuffer(int width, int height) {
    Picture image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows must be packed tightly: under an alignment of 8 left by other code, a 3 pixel row of 12
    // bytes would be padded to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, row 0 of the picture comes from GL's row 2.
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    // The window's alpha means nothing in a picture of it.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

Status Screenshot::WritePng(const Picture& image, const std::filesystem::path& file) {
    const std::string where = "Cannot write the screenshot " + file.string() + ": ";
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return Unexpected(where + "the picture is empty");
    }
    std::vector<std::byte> png;
    const int ok = stbi_write_png_to_func(&AppendBytes, &png, image.width, image.height, 4, image.rgba.data(),
                                          image.width * 4);
    if (ok == 0 || png.empty()) {
        return Unexpected(where + "PNG encoding failed");
    }
    if (const Status written = AtomicFile::Write(file, std::span<const std::byte>(png)); !written) {
        return Unexpected(where + written.GetError());
    }
    return Done{};
}

}  // namespace engine
