#pragma once
#include <functional>
#include <string>

#include "engine/runner/RunOptions.h"
#include "engine/services/DataDirectory.h"

namespace engine {

// What the engine knows of the product it runs: the app fills one and hands it to the runners,
// so that no product name lives in the engine. The defaults suit tests and tools.
struct AppIdentity {
    // In the log's first line ("<name> <version>, random seed N").
    std::string name = "Game";
    // The executable as typed, which starts the runners' messages ("<command>: no display ...").
    std::string command = "game";
    // The data folder under $XDG_DATA_HOME or ~/.local/share (see DataDirectory).
    std::string dataFolderName = DataDirectory::kDefaultFolderName;
    // In the data folder.
    std::string logFileName = "game.log";
    std::string windowTitle = "Game";
    // The collision matrix by resource path; none (every layer meets every layer) when empty
    // or missing.
    std::string collisionMatrixPath;
    // The environment variable that may name the asset root (see Resources); none when empty.
    std::string assetsVariable;
    // Where an installed copy keeps its assets, relative to the executable's folder; searched
    // before the source tree (see Resources). None when empty.
    std::string installedAssets;
    // The app's own services, such as the publisher's client: started once the data folder,
    // the log, the settings and the assets are set up, stopped when the run's world is gone.
    std::function<void(const RunOptions& options)> startServices;
    std::function<void()> stopServices;

    // The process-wide parts (data folder name, assets variable), for the runners and for
    // commands that need no run, such as the app's save tools.
    void Apply() const;
};

}  // namespace engine
