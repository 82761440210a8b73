#pragma once
#include <filesystem>

#include "engine/display/Picture.h"
#include "engine/services/Expected.h"

namespace engine {

// Pictures of what was drawn, as PNG files.
class Screenshot {
public:
    // The back buffer of the current GL context (call it before the swap), turned the right way
    // up: GL's rows start at the bottom.
    static Picture ReadBackBuffer(int width, int height);
    // Writes the image as PNG (atomically, creating missing folders). On failure a message
    // naming the file.
    static Status WritePng(const Picture& image, const std::filesystem::path& file);
};

}  // namespace engine
