#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "app/GameIdentity.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/save/SaveGameCodec.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

struct RemoteRule {
    const char* name;
    const char* remote;  // the file given with --remote-config
    const char* price;   // the label of island 1's bridge, or its alternatives separated by "|"
    const char* info;
    bool countdown;  // the save record holds a countdown
};

std::ostream& operator<<(std::ostream& out, const RemoteRule& rule) {
    return out << rule.name;
}

const RemoteRule kRules[] = {
    {"kill rule", R"({"islandUnlockType": "killbased", "islandUnlockDependencyActive": "true"})", "0/2",
     "Kill Enemy", false},
    {"tower rule with its own target",
     R"({"islandUnlockType": "TowerBased", "islandUnlockDependencyActive": "true", "bridgeUnlockValue": "3"})",
     "0/3", "Upgrade Towers", false},
    // The game scene is up after the loading screen: by 5 s a few seconds of the two minutes have gone.
    {"countdown", R"({"islandUnlockType": "timebased", "islandUnlockDependencyActive": "true"})",
     "1:55|1:56|1:57|1:58|1:59", "Cooldown", true},
    {"switch off", R"({"islandUnlockType": "killbased", "islandUnlockDependencyActive": "false"})", "60$",
     "Unlock", false},
};

// `stackfort --headless --remote-config FILE` on a fresh install: the rule of the file holds the
// first bridge back, or, switched off, leaves it payable.
class UnlockRuleRunTest : public ::testing::TestWithParam<RemoteRule> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
    }
    engine::TempDirectory temp;
};

bool OneOf(const std::string& text, const std::string& alternatives) {
    return ("|" + alternatives + "|").find("|" + text + "|") != std::string::npos;
}

std::string TextAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] != path) {
            continue;
        }
        for (const nlohmann::json& component : object["components"]) {
            if (component["type"] == "Text") {
                return component["fields"]["text"];
            }
        }
    }
    return "(no text at " + path + ")";
}

TEST_P(UnlockRuleRunTest, TheRemoteFileChoosesHowTheFirstBridgeIsHeldBack) {
    const RemoteRule& rule = GetParam();
    // Outside the data folder, so that only the option finds it.
    engine::TextFile::Write(temp.Path() / "rule.json", rule.remote);
    engine::RunOptions options;
    options.headless = true;
    options.seconds = 5.0;
    options.seed = 3;
    options.dataDir = (temp.Path() / "data").string();
    options.remoteConfig = (temp.Path() / "rule.json").string();
    options.dumpScene = (temp.Path() / "dump.json").string();
    ASSERT_EQ(engine::HeadlessRunner(options, GameIdentity()).Run(), 0);
    engine::Log::CloseFile();

    const nlohmann::json dump = nlohmann::json::parse(engine::TextFile::Read(temp.Path() / "dump.json"));
    const std::string label = "Islands/Island 1/Bridge/Label/Canvas/";
    EXPECT_TRUE(OneOf(TextAt(dump, label + "Price"), rule.price)) << TextAt(dump, label + "Price");
    EXPECT_EQ(TextAt(dump, label + "Info"), rule.info);

    const auto bytes = engine::AtomicFile::ReadAll(temp.Path() / "data" / "savedGame.bin");
    ASSERT_TRUE(bytes) << bytes.GetError();
    const auto record = SaveGameCodec::Decode(std::span(*bytes));
    ASSERT_TRUE(record) << record.GetError().message;
    EXPECT_FALSE(record->bridgeAffordable);
    if (rule.countdown) {
        EXPECT_TRUE(record->timerStarted);
        EXPECT_GT(record->mainCounter, 115.0f);
        EXPECT_LT(record->mainCounter, 120.0f);
        // The last frame's second is on the label and in the file.
        const int left = static_cast<int>(record->mainCounter);
        EXPECT_EQ(TextAt(dump, label + "Price"), std::to_string(left / 60) + ":" + std::to_string(left % 60));
    } else {
        EXPECT_FLOAT_EQ(record->mainCounter, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, UnlockRuleRunTest, ::testing::ValuesIn(kRules));

}  // namespace
}  // namespace stackfort
