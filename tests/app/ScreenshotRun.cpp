/*
 * Starts an executable on a virtual display, loads the PNG it writes and measures colours in it.
 * Render gives the picture or records a test failure; Patch, BrightPixels and LuminanceRange then
 * work on that picture without running anything. Screen points count y from the bottom while
 * picture rows count from the top, so the measuring code flips y, and it scales bytes from 0..255
 * to 0..1.
 */
#include "tests/app/ScreenshotRun.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "engine/resources/Resources.h"
#include "tests/support/CommandRunner.h"

namespace stackfort::test {

std::string ScreenshotRun::AssetsDir() {
    return engine::Resources::DefaultRoot().string();
}

std::optional<engine::Picture> ScreenshotRun::Render(const std::string& executable,
                                                     const std::filesystem::path& folder,
                                                     const std::string& arguments,
                                                     const std::filesystem::path& assets) {
    // Checked first so that a machine without the tool gets a message saying what to install, not
    // a bare shell error.
    const auto found = engine::CommandRunner::Run("command -v xvfb-run");
    if (found.status != 0) {
        ADD_FAILURE() << "xvfb-run is missing: run tools/install-deps.sh to install xvfb (CI has it)";
        return std::nullopt;
    }
    const auto png = folder / "shot.png";
    // Mesa's software renderer may look leaky to a sanitizer it was not built with.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1080x1920x24\" " +
                                executable + " --assets " + (assets.empty() ? AssetsDir() : assets.string()) +
                                " --seed 5 --data-dir " + (folder / "run").string() + " --screenshot " +
                                png.string() + " " + arguments + " 2>&1";
    const auto started = std::chrono::steady_clock::now();
    const auto run = engine::CommandRunner::Run(command);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "windowed run: " << seconds << " s\n";
    // The command ends in `2>&1`, so the text shown here includes what the program wrote to its
    // error stream.
    if (run.status != 0) {
        ADD_FAILURE() << executable << " failed (" << run.status << "):\n" << run.text;
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file has, so the buffer is w * h * 4
    // bytes; `channels` only reports the file's own count.
    stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        ADD_FAILURE() << "cannot read " << png << ": " << stbi_failure_reason() << "\n" << run.text;
        return std::nullopt;
    }
    // The pixels are copied into the picture before stb's buffer is freed below.
    engine::Picture image{w, h,
                          std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w * h * 4))};
    stbi_image_free(pixels);
    return image;
}

// The square has 2 * radius + 1 pixels a side: 81 pixels for radius 4, one for radius 0. In a
// picture 1920 high, screen y 0 is row 1919.
Rgb ScreenshotRun::Patch(const engine::Picture& image, engine::Vec2 screen, int radius) {
    Rgb sum;
    int count = 0;
    const int cx = static_cast<int>(screen.x);
    const int cy = image.height - 1 - static_cast<int>(screen.y);
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            // Pixels beyond the edge are left out of both sum and count, so a patch at the border
            // is the mean of its visible part.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                continue;
            }
            const std::uint8_t* p = image.Pixel(x, y);
            sum.r += p[0] / 255.0f;
            sum.g += p[1] / 255.0f;
            sum.b += p[2] / 255.0f;
            ++count;
        }
    }
    EXPECT_GT(count, 0) << "patch off the picture at " << screen.x << ", " << screen.y;
    // A patch wholly off the picture has already failed the test; dividing by 1 makes it black
    // instead of dividing by zero.
    const float n = static_cast<float>(count > 0 ? count : 1);
    return Rgb{sum.r / n, sum.g / n, sum.b / n};
}

// The rectangle includes `min` and excludes `max`, so 0 to 10 covers ten pixels. Parts outside the
// picture are skipped.
int ScreenshotRun::BrightPixels(const engine::Picture& image, engine::Vec2 min, engine::Vec2 max,
                                float luminance) {
    int bright = 0;
    for (int sy = static_cast<int>(min.y); sy < static_cast<int>(max.y); ++sy) {
        for (int sx = static_cast<int>(min.x); sx < static_cast<int>(max.x); ++sx) {
            const int y = image.height - 1 - sy;
            if (sx < 0 || y < 0 || sx >= image.width || y >= image.height) {
                continue;
            }
            const std::uint8_t* p = image.Pixel(sx, y);
            const Rgb c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
            bright += c.Luminance() >= luminance ? 1 : 0;
        }
    }
    return bright;
}

// Samples single pixels on a grid, for 1080x1920 38 columns by 52 rows, or 1976 points. A detail
// lying between grid points does not show in the result.
float ScreenshotRun::LuminanceRange(const engine::Picture& image) {
    float low = 1.0f;
    float high = 0.0f;
    for (int y = 0; y < image.height; y += 37) {
        for (int x = 0; x < image.width; x += 29) {
            const float l =
                Patch(image, engine::Vec2(static_cast<float>(x), static_cast<float>(y)), 0).Luminance();
            low = std::min(low, l);
            high = std::max(high, l);
        }
    }
    return high - low;
}

}  // namespace stackfort::test
