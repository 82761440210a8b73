#pragma once
#include <btBulletDynamicsCommon.h>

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
class KinematicDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void removeRigidBody(btRigidBody* body) override;

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    // Where an asleep kinematic body is, by its user index (its slot).
    enum class Parked : unsigned char { No, TakenOut, NeverIn };

    void Park(btRigidBody& body, Parked& parked);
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
    std::vector<Parked> parked_;
};

}  // namespace engine
