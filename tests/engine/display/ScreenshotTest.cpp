/*
 * Writes small pictures as PNG files in a temporary directory and checks both the files and the
 * reported failures. A generated gradient is saved, decoded by stb_image and compared byte for
 * byte. The other tests pass a path that cannot become a folder and a picture without pixels, then
 * read the error text that comes back.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "engine/display/Screenshot.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// Red follows the column and green the row, so swapped axes or flipped rows change the bytes. Keep
// the sizes small: at 5 by 3 red peaks at 160, but x = 7 would give 280 and wrap.
Picture Gradient(int width, int height) {
    Picture image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                               static_cast<std::uint8_t>(200 - x - y), 255});
        }
    }
    return image;
}

TEST(ScreenshotTest, PngReadsBackPixelForPixelWithTheTopRowFirst) {
    TempDirectory temp;
    const Picture image = Gradient(5, 3);
    const auto file = temp.Path() / "shots" / "frame.png";  // the folder does not exist yet
    ASSERT_TRUE(Screenshot::WritePng(image, file));

    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for four channels keeps the decoded bytes comparable with rgba whatever layout the
    // file uses.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    const std::vector<std::uint8_t> read(pixels, pixels + static_cast<std::size_t>(width * height * 4));
    stbi_image_free(pixels);
    EXPECT_EQ(read, image.rgba);
    // Two rows of 20 bytes plus one is byte 41, the green of that row's first pixel: 2 * 60 = 120.
    EXPECT_EQ(read[4 * 5 * 2 + 1], 120);  // row 2 (the bottom one) is y = 2
}

TEST(ScreenshotTest, AFileThatCannotBeWrittenIsReportedByName) {
    TempDirectory temp;
    const auto blocker = temp.Path() / "not-a-folder";
    std::filesystem::create_directories(blocker.parent_path());
    // The unnamed stream closes at the end of this statement, so the plain file is on disk before
    // the write is tried.
    std::ofstream(blocker) << "a file where a folder should be";
    const auto file = blocker / "frame.png";
    const Status written = Screenshot::WritePng(Gradient(2, 2), file);
    ASSERT_FALSE(written);
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with this text.
    EXPECT_EQ(written.GetError().rfind("Cannot write the screenshot " + file.string(), 0), 0u)
        << written.GetError();
}

TEST(ScreenshotTest, AnEmptyPictureIsRefused) {
    TempDirectory temp;
    const Status written = Screenshot::WritePng(Picture{}, temp.Path() / "empty.png");
    ASSERT_FALSE(written);
    EXPECT_NE(written.GetError().find("empty.png"), std::string::npos) << written.GetError();
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "empty.png"));
}

}  // namespace
}  // namespace engine
