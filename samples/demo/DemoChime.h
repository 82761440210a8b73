#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace samples {

// Sample-scene sound and UI driver: `Chime` (an animation event, and the button) plays `clip`
// once on the AudioSource of its object and counts it into `counterText`; every frame `gauge`
// fills at `fillPerSecond` and starts again when full.
class DemoChime : public engine::ComponentOf<DemoChime> {
public:
    static constexpr const char* kTypeName = "DemoChime";
    static void Describe(engine::TypeBuilder<DemoChime>& t);

    std::string clip = "Sounds/bonus";
    float volumeScale = 1.0f;
    engine::Text* counterText = nullptr;
    engine::Image* gauge = nullptr;
    float fillPerSecond = 0.5f;

    void Chime();
    int Chimes() const { return chimes_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    std::shared_ptr<const engine::AudioClip> sound_;
    engine::AudioSource* source_ = nullptr;
    int chimes_ = 0;
};

}  // namespace samples
