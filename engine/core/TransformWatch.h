#pragma once

namespace engine {

// Told of a watched transform whenever its world pose may have changed (its own local pose or
// parent changed, or an ancestor's did), and when its object changes something else a watcher
// keeps (Transform::TellWatch). Each watched transform carries the watcher's tag for it. Calls come
// in the middle of the change, so a watcher only notes the tag and reads the transform later.
class TransformWatch {
public:
    virtual void Changed(int tag) = 0;

protected:
    ~TransformWatch() = default;
};

}  // namespace engine
