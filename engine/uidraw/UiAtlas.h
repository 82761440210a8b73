#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

enum class FontStyle;

// The one texture of the UI: DejaVu Sans regular and bold baked by Dear ImGui, plus every PNG
// sprite in use, loaded by resource path with stb_image and packed next to the glyphs.
// Adding a new sprite rebuilds the atlas (and bumps Generation()).
class UiAtlas {
public:
    UiAtlas();
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Font size the glyphs are baked at; texts are scaled from it.
    static constexpr float kBakedSize = 48.0f;

    // Makes sure the sprites at these resource paths are in the atlas; rebuilds when one is new.
    // A sprite that cannot be loaded is reported once and drawn as a plain rectangle.
    void Require(const std::set<std::string>& spritePaths);
    // Null when the font files are missing (texts are then not drawn; reported once).
    ImFont* Font(FontStyle style) const;
    ImFontAtlas& Fonts() { return *fonts_; }
    struct SpriteUv {
        Vec2 uvMin{0.0f};
        Vec2 uvMax{0.0f};
    };
    // Null for an unknown or failed sprite.
    const SpriteUv* Sprite(std::string_view path) const;
    Vec2 WhiteUv() const;

    const unsigned char* Pixels() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Generation() const { return generation_; }

private:
    void Rebuild();

    std::unique_ptr<ImFontAtlas> fonts_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    struct Loaded {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgba;
        int rectId = -1;
        SpriteUv uv;
    };
    std::map<std::string, Loaded, std::less<>> sprites_;
    std::set<std::string, std::less<>> failed_;
    unsigned char* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int generation_ = 0;
    bool fontsReported_ = false;
};

}  // namespace engine
