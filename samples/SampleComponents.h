#pragma once

namespace samples {

// Registers the demo components of the sample scenes (blinker, chime, patrol, stress field,
// trigger counter, lifecycle probe) with the TypeRegistry. Safe to call more than once.
class SampleComponents {
public:
    static void Register();
};

}  // namespace samples
