#pragma once
#include <string>

namespace engine {

class World;

// Checks that a world's bookkeeping agrees with its objects: every live-list entry is a created
// component still on an object of the world, once, under its execution order, and counted;
// every created component is in the live list; pending starts and destroys name components and
// objects that still exist, once each; every object points back at its world and its parent.
class WorldValidator {
public:
    // The first broken invariant, in words; empty when every one holds.
    static std::string Check(const World& world);
};

}  // namespace engine
