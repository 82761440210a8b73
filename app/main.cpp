// stackfort: the game's executable. Headless runs and the save-file tools work everywhere; the
// windowed game, its screenshots and the render benchmark need a display (xvfb-run serves).
#include "app/GameMain.h"

int main(int argc, char** argv) {
    return stackfort::GameMain::Run(argc, argv);
}
