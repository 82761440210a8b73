#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uidraw/UiAtlas.h"
#include "engine/uidraw/UiTextLayout.h"
#include "game/defence/Turret.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/EnvironmentController.h"
#include "game/player/Player.h"
#include "tests/app/GamePictureTest.h"
#include "tests/app/ScreenshotRun.h"

namespace stackfort {
namespace {

using engine::Vec2;
using engine::Vec3;
using test::Rgb;
using test::ScreenshotRun;

// A text as the picture should show it: its screen rectangle and the width its glyphs take there.
struct TextOnScreen {
    std::string text;
    engine::Rect rect;
    float width = 0.0f;
};

// What the picture shows of one label: its main text, its info line and its progress bar.
struct LabelOnScreen {
    TextOnScreen price;
    TextOnScreen info;
    engine::Rect bar;
    bool barShown = false;
};

// Where the lit white fill of a text lies inside a rectangle: how many pixels and how wide.
struct TextInk {
    int pixels = 0;
    float width = 0.0f;
};

// Island 0 as the real executable draws it at the game camera once the run has started: what a
// new player sees, the carried column on the character's back, and towers built from a save.
// Texts are told apart by the width their glyphs cover, measured with the game's own font.
class IslandPictureTest : public GamePictureTest {
protected:
    static TextOnScreen Measure(const engine::Text* text) {
        TextOnScreen seen;
        EXPECT_NE(text, nullptr);
        if (text == nullptr) {
            return seen;
        }
        static engine::UiAtlas atlas;
        const engine::RectTransform* rect = text->Object().GetComponent<engine::RectTransform>();
        const ImFont* font = atlas.Font(text->fontStyle);
        EXPECT_TRUE(rect != nullptr && font != nullptr);
        if (rect == nullptr || font == nullptr) {
            return seen;
        }
        seen.text = text->GetText();
        seen.rect = rect->ScreenRect();
        float canvasWidth = 0.0f;
        for (const engine::UiTextLine& line :
             engine::UiTextLayout::Lines(*font, text->fontSize, seen.text, rect->Size().x)) {
            canvasWidth = std::max(canvasWidth, line.width);
        }
        seen.width = canvasWidth * seen.rect.size.x / rect->Size().x;
        return seen;
    }
    static LabelOnScreen Measure(const CanvasControl* label) {
        LabelOnScreen seen;
        EXPECT_NE(label, nullptr);
        if (label == nullptr) {
            return seen;
        }
        seen.price = Measure(label->MainText());
        seen.info = Measure(label->InfoText());
        if (const engine::SceneObject* bar = label->ProgressBar()) {
            seen.barShown = bar->ActiveInHierarchy();
            seen.bar = bar->GetComponent<engine::RectTransform>()->ScreenRect();
        }
        return seen;
    }
    static AreaController& Island(std::size_t index) {
        return *EnvironmentController::instance->_areas.at(index);
    }
    static const Turret* Slot(std::size_t index) {
        const auto* slot = dynamic_cast<const Turret*>(Island(0).turrets.at(index));
        EXPECT_NE(slot, nullptr) << "slot " << index;
        return slot;
    }

    // Near-white pixels: the fill of an outlined text, whiter than anything lit in the world.
    static TextInk Ink(const engine::Picture& picture, const engine::Rect& rect) {
        TextInk ink;
        int left = picture.width;
        int right = -1;
        for (int sy = static_cast<int>(rect.Min().y); sy < static_cast<int>(rect.Max().y); ++sy) {
            for (int sx = static_cast<int>(rect.Min().x); sx < static_cast<int>(rect.Max().x); ++sx) {
                const int y = picture.height - 1 - sy;
                if (sx < 0 || y < 0 || sx >= picture.width || y >= picture.height) {
                    continue;
                }
                const std::uint8_t* p = picture.Pixel(sx, y);
                if (std::min({p[0], p[1], p[2]}) >= 235) {
                    ++ink.pixels;
                    left = std::min(left, sx);
                    right = std::max(right, sx);
                }
            }
        }
        ink.width = right >= left ? static_cast<float>(right - left + 1) : 0.0f;
        return ink;
    }
    // The text is drawn where its label puts it, as wide as its own glyphs: a missing, hidden,
    // covered or different text fails.
    static ::testing::AssertionResult Shows(const engine::Picture& picture, const TextOnScreen& text) {
        const TextInk ink = Ink(picture, text.rect);
        const float tolerance = 0.15f * text.width + 6.0f;
        if (ink.pixels > 0 && std::abs(ink.width - text.width) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "\"" << text.text << "\" should be " << text.width << " px wide at " << text.rect.Center().x
               << ", " << text.rect.Center().y << "; the picture has " << ink.pixels
               << " white pixels there, " << ink.width << " px wide";
    }
    static bool Inside(const engine::Picture& picture, const engine::Rect& rect) {
        return rect.Min().x >= 0.0f && rect.Min().y >= 0.0f && rect.Max().x <= picture.width &&
               rect.Max().y <= picture.height;
    }
    static Rgb Colour(const engine::Picture& picture, Vec2 at) {
        return ScreenshotRun::Patch(picture, at, 3);
    }

    static ::testing::AssertionResult Classed(bool in, const char* what, const Rgb& c) {
        return (in ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
               << what << "? colour " << c.r << ", " << c.g << ", " << c.b;
    }
    // The bills: a darker, cooler green than the grass (whose red is two thirds of its green).
    static ::testing::AssertionResult IsBill(const Rgb& c) {
        return Classed(c.g > c.b + 0.12f && c.r < 0.58f * c.g, "bill green", c);
    }
    static ::testing::AssertionResult IsCharacterBlue(const Rgb& c) {
        return Classed(c.b > c.r + 0.15f && c.b > c.g + 0.05f, "character blue", c);
    }
    static ::testing::AssertionResult IsWood(const Rgb& c) {
        return Classed(c.r > c.g + 0.08f && c.g > c.b + 0.08f, "wood", c);
    }
    static ::testing::AssertionResult IsStone(const Rgb& c) {
        return Classed(std::abs(c.r - c.g) < 0.08f && c.b > c.r - 0.02f && c.b < c.r + 0.15f, "stone grey",
                       c);
    }
    static ::testing::AssertionResult IsRoofPurple(const Rgb& c) {
        return Classed(c.b > c.g + 0.2f && c.r > c.g + 0.05f, "roof purple", c);
    }
    // The label's bar: dark blue over whatever is behind it.
    static ::testing::AssertionResult IsBarBlue(const Rgb& c) {
        return Classed(c.b > c.r + 0.12f && c.Luminance() < 0.45f, "bar blue", c);
    }
};

TEST_F(IslandPictureTest, ANewPlayerSeesThePileThePricesToBuildAndTheBridgeToUnlock) {
    std::vector<LabelOnScreen> slots;
    std::vector<Vec2> pads;
    LabelOnScreen bridge;
    TextOnScreen pile;
    Probe([&] {
        ASSERT_NE(EnvironmentController::instance, nullptr);
        for (std::size_t k = 0; k < Island(0).turrets.size(); ++k) {
            const Turret* slot = Slot(k);
            ASSERT_NE(slot, nullptr);
            slots.push_back(Measure(slot->Canvas()));
            EXPECT_EQ(slots.back().info.text, "Buy") << "slot " << k;
            const Vec3 at = slot->GetTransform().Position();
            pads.push_back(OnScreen(at));
        }
        ASSERT_NE(Island(1).bridge, nullptr);
        bridge = Measure(Island(1).bridge->Canvas());
        EXPECT_EQ(bridge.info.text, "Unlock");
        const auto* generator = dynamic_cast<const MoneySpawner*>(Island(0).moneySpawner);
        ASSERT_NE(generator, nullptr);
        pile = Measure(generator->Label()->InfoText());
    });
    ASSERT_EQ(slots.size(), 3u);
    const auto picture = Shoot();
    ASSERT_TRUE(picture);

    for (std::size_t k = 0; k < slots.size(); ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const LabelOnScreen& label = slots[k];
        EXPECT_TRUE(Inside(*picture, label.bar)) << "the whole label in view";
        EXPECT_TRUE(Shows(*picture, label.info));
        EXPECT_TRUE(Shows(*picture, label.price));
        EXPECT_TRUE(IsBarBlue(Colour(*picture, label.bar.Center())));
        // Each label reads as its own slot's: nearer its own pad than any other.
        for (std::size_t other = 0; other < pads.size(); ++other) {
            if (other != k) {
                EXPECT_LT(glm::distance(label.price.rect.Center(), pads[k]),
                          glm::distance(label.price.rect.Center(), pads[other]))
                    << "slot " << other << "'s pad";
            }
        }
    }
    EXPECT_TRUE(Shows(*picture, bridge.info));
    EXPECT_TRUE(Shows(*picture, bridge.price));
    EXPECT_TRUE(Shows(*picture, pile)) << "the pile's count";
}

TEST_F(IslandPictureTest, BuiltTowersStandOnTheirOwnPadsAndTheTopLevelSaysMax) {
    // Slot 0 an Arrow tower at level 1, slot 1 a CannonBall tower at level 2, slot 2 a Magic
    // tower at its top level; the tutorial is over.
    PrepareData(
        [](nlohmann::json& record) {
            record["turretLevels0"] = {1, 2, 3};
            record["turretCosts0"] = {40, 65, 0};
        },
        4);
    struct Look {
        const char* what;
        Vec3 above;  // a point of the tower over its pad, clear of the label
        ::testing::AssertionResult (*colour)(const Rgb&);
    };
    const std::vector<Look> looks{
        {"the Arrow tower's deck", {0.0f, 2.16f, 0.3f}, &IslandPictureTest::IsWood},
        {"the CannonBall tower's top", {0.0f, 2.27f, 0.3f}, &IslandPictureTest::IsStone},
        {"the Magic tower's roof", {0.0f, 3.9f, 0.0f}, &IslandPictureTest::IsRoofPurple},
    };
    std::vector<LabelOnScreen> labels;
    std::vector<Vec2> towers;
    Probe([&] {
        ASSERT_NE(EnvironmentController::instance, nullptr);
        for (std::size_t k = 0; k < looks.size(); ++k) {
            const Turret* slot = Slot(k);
            ASSERT_NE(slot, nullptr);
            labels.push_back(Measure(slot->Canvas()));
            towers.push_back(OnScreen(slot->GetTransform().Position() + looks[k].above));
        }
    });
    ASSERT_EQ(labels.size(), looks.size());
    EXPECT_EQ(labels[0].info.text, "Evulate");
    EXPECT_EQ(labels[2].info.text, "Max!");
    EXPECT_EQ(labels[2].price.text, "") << "no price on a tower at its top level";
    const auto picture = Shoot();
    ASSERT_TRUE(picture);
    for (std::size_t k = 0; k < looks.size(); ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_TRUE(looks[k].colour(Colour(*picture, towers[k]))) << looks[k].what;
        // Each tower's colour stands only over its own pad.
        for (std::size_t other = 0; other < looks.size(); ++other) {
            if (other != k) {
                EXPECT_FALSE(looks[other].colour(Colour(*picture, towers[k]))) << looks[other].what;
            }
        }
        EXPECT_TRUE(Shows(*picture, labels[k].info));
    }
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_TRUE(Shows(*picture, labels[k].price)) << "slot " << k;
        EXPECT_TRUE(IsBarBlue(Colour(*picture, labels[k].bar.Center()))) << "slot " << k;
    }
    EXPECT_FALSE(labels[2].barShown);
    EXPECT_FALSE(IsBarBlue(Colour(*picture, labels[2].bar.Center()))) << "the top level's bar is hidden";
}

TEST_F(IslandPictureTest, TheCarriedColumnStandsOnTheCharactersBack) {
    PrepareData([](nlohmann::json&) {}, 4);
    WriteScript(R"({"t": 2.0, "key": "space"})"
                "\n");
    std::vector<Vec2> bills;
    Vec2 shoulder(0.0f);
    TextOnScreen counter;
    Probe([&] {
        ASSERT_NE(Player::instance, nullptr);
        const engine::Transform* column = Player::instance->GetTransform().Find("StackPoint");
        ASSERT_NE(column, nullptr);
        ASSERT_GE(column->ChildCount(), 30u);
        // The bottom, middle and top bills of the column.
        for (const std::size_t k : {std::size_t{0}, column->ChildCount() / 2, column->ChildCount() - 1}) {
            bills.push_back(OnScreen(column->GetChild(k)->Position()));
        }
        shoulder = OnScreen(Player::instance->GetTransform().TransformPoint(Vec3(0.3f, 1.28f, 0.0f)));
        const engine::SceneObject* coins = engine::World::Current()->Find("Canvas/UpperPanel/Coins/CoinText");
        ASSERT_NE(coins, nullptr);
        counter = Measure(coins->GetComponent<engine::Text>());
    });
    EXPECT_EQ(counter.text, "35/35");
    const auto picture = Shoot();
    ASSERT_TRUE(picture);
    for (std::size_t k = 0; k < bills.size(); ++k) {
        EXPECT_TRUE(IsBill(Colour(*picture, bills[k]))) << "bill " << k << " of the three looked at";
    }
    EXPECT_TRUE(IsCharacterBlue(ScreenshotRun::Patch(*picture, shoulder, 2))) << "the body beside the column";
    EXPECT_TRUE(Shows(*picture, counter)) << "the carried count";
}

}  // namespace
}  // namespace stackfort
