#pragma once
#include <set>
#include <string>

#include "engine/runner/AppIdentity.h"

namespace stackfort {

// Stackfort as the engine knows it: its names, its data folder and log, the collision matrix
// of its layers, and the publisher's client (remote settings and analytics) as its own
// services. The samples run under the same identity.
engine::AppIdentity GameIdentity();
// The remote settings the game reads; a remote settings file that names another gets a warning.
std::set<std::string, std::less<>> RemoteSettingNames();

}  // namespace stackfort
