/*
 * Builds a HUD object tree in code for the panel tests and hands back the panel attached to its
 * root. Children go in first, in a fixed order, and the panel component goes on last.
 */
#include "tests/game/ui/HudRig.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace stackfort::test {

UpperPanel& BuildHud(engine::World& world) {
    engine::SceneObject& hud = world.CreateObject("HUD");
    auto child = [&world](engine::SceneObject& parent, const char* name) -> engine::SceneObject& {
        return world.CreateObject(name, &parent.GetTransform());
    };
    // Creation order matters, because the panel finds its parts by child position: InRun is 0,
    // Coins 2, LevelBar 4, Tutorial 5.
    child(hud, "InRun");
    child(hud, "PreStart");
    engine::SceneObject& coins = child(hud, "Coins");
    child(coins, "Icon");
    child(coins, "CoinText").AddComponent<engine::Text>().SetText("0/35");
    child(hud, "LevelText").AddComponent<engine::Text>().SetText("LEVEL");
    engine::SceneObject& bar = child(hud, "LevelBar");
    child(bar, "Back");
    child(bar, "Fill").AddComponent<engine::Image>().SetFillAmount(1.0f);
    child(child(bar, "Current"), "Text").AddComponent<engine::Text>();
    child(child(bar, "Next"), "Text").AddComponent<engine::Text>();
    engine::SceneObject& tutorial = child(hud, "Tutorial");
    child(tutorial, "Message").AddComponent<engine::Text>();
    tutorial.SetActive(false);
    // The panel looks up its children while it is being added, so the whole tree must already
    // stand.
    return hud.AddComponent<UpperPanel>();
}

}  // namespace stackfort::test
