#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/display/Picture.h"

namespace stackfort::test {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// The real executable drawing into a 1080x1920 virtual display and writing a PNG.
class ScreenshotRun {
public:
    // `arguments` go to `executable` (stackfort or the samples' one) after the assets (the
    // shipped ones unless `assets` is given), the seed and a data folder under `folder`; the
    // picture, or nothing with the reason recorded as a test failure.
    static std::optional<engine::Picture> Render(const std::string& executable,
                                                 const std::filesystem::path& folder,
                                                 const std::string& arguments,
                                                 const std::filesystem::path& assets = {});

    // The mean colour of a square around a screen point (origin bottom left).
    static Rgb Patch(const engine::Picture& image, engine::Vec2 screen, int radius = 4);
    // How many pixels of a screen rectangle are at least this bright.
    static int BrightPixels(const engine::Picture& image, engine::Vec2 min, engine::Vec2 max,
                            float luminance);
    // The spread of brightness over the whole picture (0 for a blank one).
    static float LuminanceRange(const engine::Picture& image);

    static std::string AssetsDir();
};

}  // namespace stackfort::test
