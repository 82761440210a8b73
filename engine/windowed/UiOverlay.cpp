#include "engine/windowed/UiOverlay.h"

#include "engine/display/UiRenderer.h"

namespace engine {

UiOverlay::UiOverlay() : renderer_(std::make_unique<UiRenderer>()) {}

UiOverlay::~UiOverlay() = default;

bool UiOverlay::Initialize() {
    return renderer_->Initialize();
}

int UiOverlay::Draw(World& world, Vec2 viewport) {
    renderer_->Render(world, viewport);
    return renderer_->LastDrawCalls();
}

void UiOverlay::Shutdown() {
    renderer_->Shutdown();
}

}  // namespace engine
