/*
 * Packs the UI's two fonts and its sprites into one ImGui font atlas, so that texts and images can
 * share a texture. Require loads sprites not seen before, shrinks them and, if there were any,
 * calls Rebuild, which packs everything anew, copies the sprite pixels in and stores their texture
 * coordinates. Every rebuild replaces the fonts, the pixels and the coordinates, so whatever was
 * fetched before a Require must be fetched again after it.
 */
#include "engine/uidraw/UiAtlas.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/resources/Resources.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Larger sprites are halved until they fit, so that one atlas stays small.
constexpr int kMaxSpriteSide = 512;

// Halves an RGBA image by averaging 2x2 blocks (odd edges repeat their last row or column).
void Halve(int& width, int& height, std::vector<unsigned char>& rgba) {
    // Sides round down, so 5 becomes 2, but never below 1: a 1024x1 image becomes 512x1.
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters for a side of 1, where both samples then read the same
                        // column or row.
                        const int sx = std::min(x * 2 + dx, width - 1);
                        const int sy = std::min(y * 2 + dy, height - 1);
                        sum += rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(sx)) *
                                        4 +
                                    static_cast<std::size_t>(c)];
                    }
                }
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    static_cast<std::size_t>(c)] = static_cast<unsigned char>(sum / 4);
            }
        }
    }
    // The size and the pixels change only after the loops, which still read the old image by its
    // old width.
    width = w;
    height = h;
    rgba = std::move(out);
}
}  // namespace

// Builds at once without sprites, so that the fonts and the white pixel exist before the first
// Require.
UiAtlas::UiAtlas() : fonts_(std::make_unique<ImFontAtlas>()) {
    Rebuild();
}

// Defined here because deleting the atlas through its unique_ptr needs the complete type from
// imgui.h.
UiAtlas::~UiAtlas() = default;

ImFont* UiAtlas::Font(FontStyle style) const {
    return style == FontStyle::Bold ? bold_ : regular_;
}

// Null for a path that was never required or failed to load. The result points into the stored
// entry, whose coordinates the next Rebuild overwrites.
const UiAtlas::SpriteUv* UiAtlas::Sprite(std::string_view path) const {
    const auto it = sprites_.find(path);
    return it != sprites_.end() ? &it->second.uv : nullptr;
}

// ImGui keeps a white pixel in its atlas; sampling it leaves the vertex colour unchanged, so plain
// shapes can be drawn with the same texture.
Vec2 UiAtlas::WhiteUv() const {
    return Vec2(fonts_->TexUvWhitePixel.x, fonts_->TexUvWhitePixel.y);
}

void UiAtlas::Require(const std::set<std::string>& spritePaths) {
    bool added = false;
    for (const std::string& path : spritePaths) {
        // Failed paths are remembered like loaded ones, so a missing file is searched for and
        // warned about once, not on every call.
        if (path.empty() || sprites_.count(path) != 0 || failed_.count(path) != 0) {
            continue;
        }
        const auto file = Resources::FindFile(path, {".png"});
        if (!file) {
            Log::Warning("UI sprite '" + path + "': " + file.GetError() + "; drawn as a plain rectangle");
            failed_.insert(path);
            continue;
        }
        int width = 0;
        int height = 0;
        int channels = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds; the size computed for
        // the copy below relies on it.
        unsigned char* pixels = stbi_load(file->string().c_str(), &width, &height, &channels, 4);
        if (pixels == nullptr || width <= 0 || height <= 0) {
            Log::Warning("UI sprite '" + path + "' (" + file->string() + "): not a readable PNG (" +
                         (stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unknown") +
                         "); drawn as a plain rectangle");
            stbi_image_free(pixels);
            failed_.insert(path);
            continue;
        }
        Loaded loaded;
        loaded.width = width;
        loaded.height = height;
        loaded.rgba.assign(pixels,
                           pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        stbi_image_free(pixels);
        // Both sides halve together, which roughly keeps the proportions: 2000x300 becomes
        // 1000x150, then 500x75.
        while (loaded.width > kMaxSpriteSide || loaded.height > kMaxSpriteSide) {
            Halve(loaded.width, loaded.height, loaded.rgba);
        }
        sprites_.emplace(path, std::move(loaded));
        added = true;
    }
    // One rebuild serves the whole batch, and none happens when nothing new was loaded.
    if (added) {
        Rebuild();
    }
}

void UiAtlas::Rebuild() {
    // Building the atlas again forgets its texture id, which the draw list checks every text
    // against: it is put back once the atlas is built.
    const ImTextureID texture = fonts_->TexID;
    // Clear destroys the fonts and drops the reserved rects, so both are made again below. The
    // sprites survive because sprites_ keeps its own copy of their pixels.
    fonts_->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    regular_ = nullptr;
    bold_ = nullptr;
    std::error_code ignored;
    // ImGui asserts when a font file cannot be opened, hence the check first. With the error_code
    // overload a failing check does not throw but counts as missing.
    if (std::filesystem::exists(kRegularFont, ignored)) {
        regular_ = fonts_->AddFontFromFileTTF(kRegularFont, kBakedSize, &config);
    }
    if (std::filesystem::exists(kBoldFont, ignored)) {
        bold_ = fonts_->AddFontFromFileTTF(kBoldFont, kBakedSize, &config);
    }
    if (regular_ == nullptr || bold_ == nullptr) {
        if (!fontsReported_) {
            Log::Warning(std::string("UI fonts: ") + kRegularFont + " or " + kBoldFont +
                         " is missing (install fonts-dejavu-core); texts use the built-in font");
            fontsReported_ = true;
        }
        // The built-in font replaces only the one that is missing. The warning above is limited to
        // once because each new batch of sprites comes through here again.
        ImFont* fallback = fonts_->AddFontDefault();
        regular_ = regular_ != nullptr ? regular_ : fallback;
        bold_ = bold_ != nullptr ? bold_ : fallback;
    }
    for (auto& [path, sprite] : sprites_) {
        // Space must be reserved before Build, which places glyphs and rects together. The ids
        // hold for this build only.
        sprite.rectId = fonts_->AddCustomRectRegular(sprite.width, sprite.height);
    }
    fonts_->Build();
    fonts_->SetTexID(texture);
    int bytesPerPixel = 0;
    // The pixels stay in the atlas's own memory, so pixels_ is valid only until the next Clear.
    fonts_->GetTexDataAsRGBA32(&pixels_, &width_, &height_, &bytesPerPixel);
    for (auto& [path, sprite] : sprites_) {
        const ImFontAtlasCustomRect* rect = fonts_->GetCustomRectByIndex(sprite.rectId);
        for (int row = 0; row < sprite.height; ++row) {
            // Copied row by row because atlas rows are longer than sprite rows. In an atlas 512
            // wide, a sprite at X 10, Y 20 starts at byte (20 * 512 + 10) * 4 = 41000.
            std::memcpy(
                pixels_ +
                    (static_cast<std::size_t>(rect->Y + row) * static_cast<std::size_t>(width_) + rect->X) *
                        4,
                sprite.rgba.data() +
                    static_cast<std::size_t>(row) * static_cast<std::size_t>(sprite.width) * 4,
                static_cast<std::size_t>(sprite.width) * 4);
        }
        ImVec2 uvMin;
        ImVec2 uvMax;
        fonts_->CalcCustomRectUV(rect, &uvMin, &uvMax);
        sprite.uv = SpriteUv{Vec2(uvMin.x, uvMin.y), Vec2(uvMax.x, uvMax.y)};
    }
    // Tells ImGui's renderer backends that the texture holds real colours and not just alpha.
    fonts_->TexPixelsUseColors = true;
    // Marks the new contents: a texture made at a lower count no longer matches the pixels.
    ++generation_;
}

}  // namespace engine
