/*
 * Drives one enemy from release to removal, mostly through tweens and their callbacks. Move starts
 * a path tween whose waypoints call WpChange to turn the body and whose end calls
 * DamagePlayerBase. Damage lowers hp and at zero or below calls Die, which pays out, stops the
 * walk and starts a sink tween. Both endings meet in GoBackToPool, which hands the object to its
 * spawner. isDead keeps a second hit from paying out again, and startHp_, taken when the walk
 * begins, is the full length of the bar.
 */
#include "game/defence/Enemy.h"

#include <string>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/core/DataController.h"
#include "game/core/LevelManager.h"
#include "game/defence/EnemySpawner.h"
#include "game/economy/Money.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/islands/TestingManager.h"
#include "game/presentation/CameraSubject.h"
#include "game/ui/UpperPanel.h"
#include "game/util/ChildLookup.h"
#include "game/util/CustomExtensionMethods.h"

namespace stackfort {

namespace {
constexpr const char* kWalkState = "Walk";
constexpr const char* kDieState = "Die";
constexpr float kDefaultKillExperience = 0.05f;
constexpr int kHitEffects = 2;
}  // namespace

void Enemy::Describe(engine::TypeBuilder<Enemy>& t) {
    t.Field("hp", &Enemy::hp);
    t.Field("isBoss", &Enemy::isBoss);
    t.Field("isDead", &Enemy::isDead);
    t.Field("movementSpeed", &Enemy::movementSpeed);
    t.ReadOnly<int>("startHp", [](const Enemy& e) { return e.startHp_; });
    t.ReadOnly<bool>("walking", [](const Enemy& e) { return e.IsWalking(); });
}

void Enemy::OnCreate() {
    animator_ = GetComponent<engine::AnimationPlayer>();
    if (animator_ == nullptr) {
        engine::Log::Error("enemy '" + Object().Path() +
                           "' has no AnimationPlayer; it walks and dies unanimated");
    }
    // These lookups go by child position, so reordering the template's children breaks them. Later
    // uses check for null, so an enemy without a bar still walks and takes hits.
    hpBarParent_ = ChildLookup::At(Object(), {3}, "the enemy's hit-point bar");
    hpBarImage_ = ChildLookup::ComponentAt<engine::Image>(Object(), {3, 0, 1}, "the enemy's bar fill");
}

int Enemy::IslandIndex() const {
    return _spawner != nullptr ? _spawner->IslandIndex() : 0;
}

void Enemy::Move(const std::vector<engine::Vec3>& path) {
    // Taken before SetHpBar, which divides by it: with hp 4 the bar tweens from 4 to 4 and shows
    // 4/4, full.
    startHp_ = hp;
    SetHpBar(hp, 0);
    HpBarRotate();
    if (hpBarParent_ != nullptr) {
        hpBarParent_->SetActive(true);
    }
    arr_ = path;
    if (animator_ != nullptr) {
        animator_->Play(kWalkState);
    }
    // Stops any earlier walk first, so two path tweens cannot pull the body at once. An empty path
    // then starts none, and no base hit follows.
    KillTweens();
    if (arr_.empty()) {
        return;
    }
    const engine::PathOptions options{engine::PathMode::TopDown, kPathResolution};
    // With SetSpeedBased, movementSpeed counts as units per second, not as the tween's duration:
    // at 2.5, a 10-unit path takes 4 s.
    moveTweener_ = engine::TweenManager::For(*Object().GetWorld())
                       .MovePath(GetTransform(), arr_, movementSpeed, options)
                       .SetSpeedBased()
                       .SetEase(engine::Ease::Linear)
                       .OnWaypoint([this](int index) { WpChange(index); })
                       .OnComplete([this] { DamagePlayerBase(); });
}

void Enemy::WpChange(int index) {
    lookatTweener_.Kill();
    hpBarRotateTweener_.Kill();
    const auto next = static_cast<std::size_t>(index) + 1;
    // With 4 points, index 2 turns to point 3, while index 3 has no successor and ends the
    // turning. The sign test is needed because -1 would wrap to a next of 0 and pass the size
    // test.
    if (index < 0 || next >= arr_.size()) {
        return;
    }
    auto& tweens = engine::TweenManager::For(*Object().GetWorld());
    lookatTweener_ = tweens.LookAt(GetTransform(), arr_[next], kTurnSeconds, engine::kUp);
    // The tweened value goes unused; the tween only re-aims the bar for as long as the body turns,
    // since the bar is a child and turns with it.
    hpBarRotateTweener_ =
        tweens.FromTo<float>(0.0f, 1.0f, kTurnSeconds, [this](float) { HpBarRotate(); }).SetTarget(*this);
}

void Enemy::HpBarRotate() {
    if (hpBarParent_ == nullptr) {
        return;
    }
    engine::Transform& bar = hpBarParent_->GetTransform();
    const engine::Vec3 at = bar.Position();
    bar.LookAt(engine::Vec3(at.x, at.y, kBarAimZ), engine::kUp);
}

void Enemy::SetHpBar(int hpNow, int damage) {
    // A new hit replaces the running drain and starts from the hp passed in. For a full bar of 4
    // and 1 damage, the fill goes from 1.0 to 0.75 in one second.
    hpbarTweener_.Kill();
    engine::Image* fill = hpBarImage_;
    const int full = startHp_;
    hpbarTweener_ =
        engine::TweenManager::For(*Object().GetWorld())
            .FromTo<float>(static_cast<float>(hpNow), static_cast<float>(hpNow - damage), kBarSeconds,
                           [fill, full](float value) {
                               if (fill != nullptr) {
                                   fill->SetFillAmount(full > 0 ? value / static_cast<float>(full) : 0.0f);
                               }
                           })
            .SetTarget(*this);
}

int Enemy::SwordDamage() const {
    const SharedList<std::int32_t>& levels = DataController::gameData.playerUpgradeLevels;
    if (!levels || levels->empty()) {
        engine::Log::Error("the save record has no sword level in playerUpgradeLevels; a sword hit deals 1");
        return 1;
    }
    // Level 0 deals 1 and level 2 deals 3.
    return levels->front() + 1;
}

void Enemy::Damage(bool isSword) {
    if (isDead) {
        return;
    }
    ParticleHit();
    const int damage = isSword ? SwordDamage() : 1;
    // The bar needs the hp from before the hit, so this comes ahead of the subtraction. With hp 4
    // and damage 3 it drains towards 1, leaving hp 1; the next such hit gives -2 and death.
    SetHpBar(hp, damage);
    hp -= damage;
    if (hp <= 0) {
        Die(isSword);
    }
}

void Enemy::ParticleHit() {
    engine::SceneObject* effects = ChildLookup::At(Object(), {2}, "the enemy's hit effects");
    if (effects == nullptr || effects->ChildCount() < kHitEffects) {
        return;
    }
    const int pick = engine::Random::Range(0, kHitEffects);
    if (auto* effect =
            effects->Child(static_cast<std::size_t>(pick)).GetComponent<engine::ParticleSystem>()) {
        effect->Play();
    }
}

void Enemy::Die(bool isSword) {
    if (isDead) {
        return;
    }
    if (isSword && CameraSubject::current != nullptr) {
        GetTransform().LookAt(CameraSubject::current->SubjectPosition(), engine::kUp);
    }
    if (UpperPanel::instance != nullptr) {
        const RemoteConfigManager* remote = RemoteConfigManager::instance;
        UpperPanel::instance->AddExperience(remote != nullptr ? remote->expEnemyKill
                                                              : kDefaultKillExperience);
    }
    if (animator_ != nullptr) {
        animator_->Play(kDieState);
    }
    isDead = true;
    if (hpBarParent_ != nullptr) {
        hpBarParent_->SetActive(false);
    }
    if (TestingManager::instance != nullptr) {
        TestingManager::instance->BridgeOpenerDecisionMaker(TestingManager::kKillBased);
    }
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
    DropMoney();
    // The walk has to stop here, or its end would call DamagePlayerBase for a dead enemy.
    KillTweens();
    engine::Transform& body = GetTransform();
    // The body lies for 2 s, then sinks for 1 s, so the object goes back 3 s after death.
    sinkTweener_ = engine::TweenManager::For(*Object().GetWorld())
                       .MoveY(body, kSinkHeight, kSinkSeconds)
                       .SetDelay(kSinkDelay)
                       .OnComplete([this] { GoBackToPool(); });
}

void Enemy::DropMoney() {
    LevelManager* levels = LevelManager::instance;
    if (levels == nullptr) {
        engine::Log::Error("enemy '" + Object().Path() + "' died without a LevelManager; it drops no money");
        return;
    }
    // An ordinary enemy drops 1 on island 0 and 2 elsewhere; a boss drops 2 and 3.
    const int count = (IslandIndex() == 0 ? 1 : 2) + (isBoss ? 1 : 0);
    const engine::Vec3 at = GetTransform().Position() + engine::Vec3(0.0f, kDropHeight, 0.0f);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* bill = levels->ColliderMoneyGet();
        bill->GetTransform().SetPosition(at);
        bill->SetActive(true);
        // Appending keeps the list oldest first, which the timed clean-up in LevelManager relies
        // on.
        levels->active_collider_money.emplace_back(bill);
        const engine::Vec3 scatter =
            CustomExtensionMethods::GetRandomVector3(kDropScatter.x, kDropScatter.y, kDropScatter.z);
        if (auto* body = bill->GetComponent<engine::Rigidbody>()) {
            body->AddForce(kDropImpulse * scatter, engine::ForceMode::Impulse);
        }
        if (auto* money = bill->GetComponent<Money>()) {
            money->MakeKinematicInTime();
        }
    }
}

// This ending bypasses Die, so the enemy pays no experience and drops no bills.
void Enemy::DamagePlayerBase() {
    if (_spawner != nullptr && _spawner->moneySpawner != nullptr) {
        _spawner->moneySpawner->GetDamage();
    }
    GoBackToPool();
}

void Enemy::GoBackToPool() {
    KillTweens();
    if (_spawner != nullptr) {
        _spawner->EnemyTurnBack(Object());
        return;
    }
    Object().SetActive(false);
    Object().GetWorld()->Destroy(Object());
}

void Enemy::KillTweens() {
    moveTweener_.Kill();
    lookatTweener_.Kill();
}

}  // namespace stackfort
