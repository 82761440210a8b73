#pragma once
#include <memory>

#include "engine/windowed/Overlay.h"

namespace engine {

class UiRenderer;

// The UI of every canvas drawn over the 3D scene of a windowed run.
class UiOverlay : public Overlay {
public:
    UiOverlay();
    ~UiOverlay() override;

    bool Initialize() override;
    void Prepare(World& world, Vec2 viewport) override;
    int Draw(World& world, Vec2 viewport) override;
    void Shutdown() override;

private:
    std::unique_ptr<UiRenderer> renderer_;
    bool prepared_ = false;
};

}  // namespace engine
