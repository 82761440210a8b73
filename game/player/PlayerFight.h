#pragma once
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"

namespace engine {
class Collider;
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace engine

namespace stackfort {

// The character's automatic sword fight. It sits on a child of the character whose trigger
// sphere (the fight volume, on a layer that meets only enemies) reaches 0.6 + 0.2 per sword
// level; an enemy inside becomes the target, the character (the parent object) turns to it and
// swings once per `attackRate` seconds, the timer advancing once per enemy inside and step.
// `weaponHolder` holds one sword model per level, in level order; only the current one shows.
class PlayerFight : public engine::ComponentOf<PlayerFight> {
public:
    static constexpr const char* kTypeName = "PlayerFight";
    static void Describe(engine::TypeBuilder<PlayerFight>& t);

    static PlayerFight* instance;

    static constexpr float kBaseRadius = 0.6f;
    static constexpr float kRadiusPerLevel = 0.2f;
    // A target this near and alive is kept when another enemy comes in.
    static constexpr float kKeepTargetDistance = 2.0f;
    static constexpr float kInstantTurn = 2.0f;
    static constexpr float kSmoothTurn = 0.1f;

    engine::Transform* weaponHolder = nullptr;

    static float RadiusFor(int level) { return kBaseRadius + kRadiusPerLevel * static_cast<float>(level); }

    // One sword level up, shown and saved; nothing at the top level.
    void SetSword();
    // Takes the sword level from the save record again (after the upgrade levels were reset)
    // and shows that level's model and reach.
    void ReloadSword();
    void GetData();
    void SaveData();
    void Attack();
    // Turns the character along the ground towards `other`: at once, or a tenth of the way.
    void PlayerLookat(const engine::Transform& other, bool isInstant);

    int Level() const { return level_; }
    bool IsMax() const { return isMax_; }
    float AttackTimer() const { return attackTimer_; }
    float Radius() const;
    engine::SceneObject* Target() const { return target_.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    std::size_t ModelCount() const;
    void ShowModel(int level, bool shown);
    void ApplyRadius();
    // The saved level's model, reach and top-level flag.
    void TakeSavedLevel();
    // The current target is near enough and not dead, so a newcomer does not take its place.
    bool KeepsTarget() const;
    engine::Transform& Character() const;

    int level_ = 0;
    float attackRate_ = 1.0f;
    float attackTimer_ = 0.0f;
    bool isMax_ = false;
    // Finished enemies are destroyed by their spawner; a destroyed target reads as none.
    engine::WeakRef<engine::SceneObject> target_;
    engine::WeakRef<engine::SphereCollider> fightVolume_;
};

}  // namespace stackfort
