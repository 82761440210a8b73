/*
 * Finds the directory of the sample assets and adds it to the engine's resource roots. The path
 * compiled in as SAMPLES_ASSETS_DIR wins while that directory exists.
 */
#include "samples/SampleAssets.h"

#include <system_error>

#include "engine/resources/Resources.h"

namespace samples {

std::filesystem::path SampleAssets::Root() {
    std::error_code error;
    const std::filesystem::path source(SAMPLES_ASSETS_DIR);
    if (std::filesystem::is_directory(source, error)) {
        return source;
    }
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the directory is looked for under the working directory. The
    // result is not checked for existence.
    return (error ? std::filesystem::path(".") : executable.parent_path()) / "samples-assets";
}

void SampleAssets::Install() {
    engine::Resources::AddRoot(Root());
}

}  // namespace samples
