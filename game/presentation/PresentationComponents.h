#pragma once

namespace stackfort {

// Registers the presentation components (camera rig, sound owner, analytics) and enumerations
// for scene loading. Safe to call more than once.
class PresentationComponents {
public:
    static void Register();
};

}  // namespace stackfort
