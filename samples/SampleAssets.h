#pragma once
#include <filesystem>

namespace samples {

// The samples' own assets (their scenes, the crate template, the hero's bob). They are an extra
// asset root searched after the game's, so a sample can use the game's sounds and templates
// but never hides one of them.
class SampleAssets {
public:
    // samples/assets of the source tree when it exists, else samples-assets next to the
    // executable.
    static std::filesystem::path Root();
    // Adds Root() to the resource roots.
    static void Install();
};

}  // namespace samples
