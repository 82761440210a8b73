#pragma once
#include "engine/runner/AppIdentity.h"

namespace stackfort {

// Stackfort as the engine knows it: its names, its data folder and log, the collision matrix
// of its layers, and the publisher's client (remote settings and analytics) as its own
// services. The samples run under the same identity.
engine::AppIdentity GameIdentity();

}  // namespace stackfort
