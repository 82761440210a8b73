#pragma once
#include <btBulletDynamicsCommon.h>

#include <deque>
#include <vector>

namespace engine {

// Bullet's dynamics world, saving one piece of work: before each step Bullet works out the
// velocity of every awake kinematic body from its pose now and at the last step (an axis and
// angle of the turn between them), also for the many that have not moved. That velocity is a
// function of the two poses and the step alone, so a body whose two poses are the very ones
// (bit for bit) a body had at an earlier step, and which still holds that step's result, is
// left as it is: Bullet would write the same values again.
//
// A kinematic body asleep is also taken out of the list of bodies Bullet walks several times a
// step (gravity, forces, motion, activation), in which it does nothing: a thousand dropped bills
// lying still cost those walks nothing. It goes back into the list at the first step it is awake
// again. None of those walks depends on the order of the list.
//
// Bullet never wakes a kinematic body itself, so a parked body only wakes when its owner wakes
// it, moves it or changes it, and the owner says so with Woken: the step then walks the list,
// the woken and the few bodies Bullet keeps out of the list (flagged static as well), instead
// of every object in the world.
class KinematicDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // The owner woke or changed `body`, which may be parked: the next step looks at it.
    void Woken(btRigidBody& body) { woken_.push_back(&body); }

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void NoteAdded(btRigidBody& body);
    // Whether the body, asleep, was taken out of Bullet's list, by its user index (its slot);
    // null for a body without one, which stays in the list.
    bool* TakenOut(const btRigidBody& body);
    void SaveKinematicState(btRigidBody& body, btScalar timeStep);

    // What Bullet gave for a body resting at `pose`, by the body's user index (its slot).
    struct Rest {
        bool known = false;
        btScalar step = 0;
        btTransform pose;
        btVector3 linear;
        btVector3 angular;
    };
    std::vector<Rest> rests_;
    std::deque<bool> takenOut_;
    // Bodies in the world but out of Bullet's list since they were added.
    std::vector<btRigidBody*> unlisted_;
    std::vector<btRigidBody*> woken_;
};

}  // namespace engine
