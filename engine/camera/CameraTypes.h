#pragma once

namespace engine {

// Registers the camera components with the TypeRegistry (safe to call more than once).
class CameraTypes {
public:
    static void Register();
};

}  // namespace engine
