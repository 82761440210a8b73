#pragma once

namespace stackfort {

// Registers the presentation components (sound owner) and enumerations for scene loading.
// Safe to call more than once.
class PresentationComponents {
public:
    static void Register();
};

}  // namespace stackfort
