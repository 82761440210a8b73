// stackfort_samples: the game's executable with the demo components and the sample scenes, for
// trying the engine's parts one at a time: --scene Scenes/Sample, Scenes/PlatformSample,
// Scenes/RenderStress, and Scenes/TowerGallery, every tower model in a row per kind. Everything else
// (options, save tools, headless and windowed runs) is as in stackfort.
#include "app/GameMain.h"
#include "samples/SampleAssets.h"
#include "samples/SampleComponents.h"

int main(int argc, char** argv) {
    return stackfort::GameMain::Run(argc, argv, [] {
        samples::SampleComponents::Register();
        samples::SampleAssets::Install();
    });
}
