/*
 * Forwards the overlay calls to a UiRenderer and remembers whether this frame's geometry has
 * already been built.
 */
#include "engine/windowed/UiOverlay.h"

#include "engine/display/UiRenderer.h"

namespace engine {

UiOverlay::UiOverlay() : renderer_(std::make_unique<UiRenderer>()) {}

UiOverlay::~UiOverlay() = default;

bool UiOverlay::Initialize() {
    return renderer_->Initialize();
}

void UiOverlay::Prepare(World& world, Vec2 viewport) {
    renderer_->Build(world, viewport);
    prepared_ = true;
}

int UiOverlay::Draw(World& world, Vec2 viewport) {
    // Clearing the flag makes each Prepare good for one Draw; without a Prepare, Render does both
    // steps.
    if (prepared_) {
        prepared_ = false;
        renderer_->DrawBuilt(viewport);
    } else {
        renderer_->Render(world, viewport);
    }
    return renderer_->LastDrawCalls();
}

void UiOverlay::Shutdown() {
    renderer_->Shutdown();
}

}  // namespace engine
