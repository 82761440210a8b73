/*
 * Copies the data folder name, assets variable and installed assets path into process-wide
 * settings.
 */
#include "engine/runner/AppIdentity.h"

#include "engine/resources/Resources.h"

namespace engine {

void AppIdentity::Apply() const {
    DataDirectory::SetFolderName(dataFolderName);
    Resources::SetRootVariable(assetsVariable);
    Resources::SetInstalledRoot(installedAssets);
}

}  // namespace engine
