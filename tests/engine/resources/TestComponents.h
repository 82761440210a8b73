#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

// Small components whose fields cover every kind of authored value the loaders handle.

enum class Mode { Idle, Patrol, Guard };

class Mover : public engine::ComponentOf<Mover> {
public:
    static constexpr const char* kTypeName = "Mover";
    float speed = 1.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    Mode mode = Mode::Idle;
    engine::Vec3 direction{0.0f};
    engine::Quat turn = engine::IdentityQuat();
    engine::Color tint;
    std::vector<float> weights;
    engine::SceneObject* target = nullptr;
    engine::Transform* anchor = nullptr;
    Mover* partner = nullptr;
    std::vector<engine::SceneObject*> waypoints;
    engine::TemplateRef spawn;

    static void Describe(engine::TypeBuilder<Mover>& t);
};

// Writes "<object>:Create" and "<object>:Destroy" into Log(), so tests see which objects a
// scene change created and destroyed, and in which frame.
class Tracker : public engine::ComponentOf<Tracker> {
public:
    static constexpr const char* kTypeName = "Tracker";
    static std::vector<std::string>& Log();
    std::uint64_t createdInFrame = 0;
    void OnCreate() override;
    void OnDestroy() override;
};

// Keeps its object across scene loads, as the boot object does.
class Survivor : public engine::ComponentOf<Survivor> {
public:
    static constexpr const char* kTypeName = "Survivor";
    void OnCreate() override { Object().GetWorld()->KeepAcrossLoads(Object()); }
};

// A class with process-wide state, for the dump's statics.
class Scoreboard : public engine::ComponentOf<Scoreboard> {
public:
    static constexpr const char* kTypeName = "Scoreboard";
    static inline int highScore = 0;
    static inline Mode lastMode = Mode::Idle;
    int score = 0;
    static void Describe(engine::TypeBuilder<Scoreboard>& t);
};

// Registers the classes above; safe to call more than once.
void RegisterTestComponents();
