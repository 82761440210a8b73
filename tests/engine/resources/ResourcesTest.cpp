/*
 * Exercises resource loading on real files: which root is used, in which order roots and
 * extensions are tried, what is cached, and how faults are reported. The Specs asset lists its
 * JSON fields once in Describe, and both the successful load and the table of faulty documents are
 * read through that list. Roots and caches are reached through static calls and outlive a single
 * test, so the fixtures set the roots up before each test and put them back in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/resources/AssetReader.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "engine/services/LogCapture.h"
#include "tests/engine/resources/ResourceTest.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

using engine::Json;
using engine::ResourceError;
using engine::Resources;

namespace {

// A design-data asset with defaults, lists, a template list and a custom-read field.
struct Specs {
    // These initial values are what remains when the file leaves a field out.
    bool isOneSided = false;
    std::vector<std::string> names{"KID", "TEEN"};
    std::vector<float> limits{0.25f, 0.5f};
    std::vector<engine::Color> colors;
    std::vector<engine::TemplateRef> enemies;
    Mode mode = Mode::Idle;
    int version = 0;

    // Ties each JSON name to a member. The same names appear in error messages and in the pointer
    // that locates a fault, so renaming one changes both the file format and the expected errors
    // below.
    static void Describe(engine::AssetFields<Specs>& f) {
        f.Field("isOneSided", &Specs::isOneSided)
            .Field("names", &Specs::names)
            .Field("limits", &Specs::limits)
            .Field("colors", &Specs::colors)
            .Field("enemies", &Specs::enemies)
            .Field("mode", &Specs::mode);
        // Authored as "v<number>".
        f.Custom("version", [](Specs& s, const Json& j, engine::FieldLoadContext&) {
             // The order matters: get<std::string>() throws on another JSON type, and the length
             // is checked before the first character is looked at. The error holds no location;
             // the reader adds the pointer "/version".
             if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != 'v') {
                 throw engine::FieldError("expected \"v<number>\", found " + j.dump());
             }
             // "v3" loses its first letter and becomes 3.
             s.version = std::stoi(j.get<std::string>().substr(1));
         }).Required();
    }
};

class ResourcesTest : public ResourceTest {};

TEST_F(ResourcesTest, DefaultRootFollowsTheNamedVariableThenTheSourceTree) {
    const std::filesystem::path sourceTree = std::filesystem::path(STACKFORT_SOURCE_DIR) / "assets";
    // The variable is set before its name is registered, so the next check shows that it has no
    // effect on its own.
    engine::ScopedEnvironmentVariable variable("ISLANDS_ASSETS", "/tmp/somewhere/assets");
    EXPECT_EQ(Resources::DefaultRoot(), sourceTree) << "no variable named yet";

    Resources::SetRootVariable("ISLANDS_ASSETS");
    EXPECT_EQ(Resources::DefaultRoot(), std::filesystem::path("/tmp/somewhere/assets"));
    {
        // Removes the variable for this block only. The result changes at once, so DefaultRoot
        // looks at the environment on each call and keeps no earlier answer.
        engine::ScopedEnvironmentVariable unset("ISLANDS_ASSETS", std::nullopt);
        EXPECT_EQ(Resources::DefaultRoot(), sourceTree);
    }
    Resources::SetRootVariable("");
}

// Two roots holding "Scenes/Shared" and one file each of their own.
class ExtraRootTest : public ResourceTest {
protected:
    void SetUp() override {
        // Runs first because it sets the root to the data folder; the SetRoot below then replaces
        // that.
        ResourceTest::SetUp();
        std::filesystem::create_directories(main.Path() / "Scenes");
        std::filesystem::create_directories(extra.Path() / "Scenes");
        // Each file records the root it lies in, so a test can tell which copy was read.
        engine::TextFile::Write(main.Path() / "Scenes/Shared.json", R"({"from": "main"})");
        engine::TextFile::Write(main.Path() / "Scenes/MainOnly.json", R"({"from": "main"})");
        engine::TextFile::Write(extra.Path() / "Scenes/Shared.json", R"({"from": "extra"})");
        engine::TextFile::Write(extra.Path() / "Scenes/ExtraOnly.json", R"({"from": "extra"})");
        Resources::SetRoot(main.Path());
        Resources::AddRoot(extra.Path());
    }
    void TearDown() override {
        // SetRoot keeps extra roots, so without this call they would stay in the search for later
        // tests.
        Resources::RemoveExtraRoots();
        ResourceTest::TearDown();
    }

    // Both directories are members, so they outlive TearDown and no root points at a destroyed one
    // while a test runs.
    engine::TempDirectory main;
    engine::TempDirectory extra;
};

TEST_F(ExtraRootTest, TheMainRootWinsAndTheExtraRootFillsIn) {
    EXPECT_EQ(Resources::ReadJson("Scenes/Shared")["from"], "main");
    EXPECT_EQ(Resources::ReadJson("Scenes/MainOnly")["from"], "main");
    EXPECT_EQ(Resources::ReadJson("Scenes/ExtraOnly")["from"], "extra");
    const auto found = Resources::FindFile("Scenes/ExtraOnly", {".json"});
    ASSERT_TRUE(found);
    // The result is the full path inside the root that held the file.
    EXPECT_EQ(*found, extra.Path() / "Scenes/ExtraOnly.json");
    // A new main root keeps the extra one.
    engine::TempDirectory other;
    // The new root is empty, so the shared name, answered by the main root until now, falls
    // through to the extra one.
    Resources::SetRoot(other.Path());
    EXPECT_EQ(Resources::ReadJson("Scenes/Shared")["from"], "extra");
}

TEST_F(ExtraRootTest, AMissingFileNamesEveryPlaceLookedAt) {
    const auto missing = Resources::FindFile("Scenes/Nowhere", {".json"});
    ASSERT_FALSE(missing);
    const std::string& error = missing.GetError();
    EXPECT_NE(error.find((main.Path() / "Scenes/Nowhere.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find((extra.Path() / "Scenes/Nowhere.json").string()), std::string::npos) << error;
    // FindFile returns its error while ReadJson throws, so both ways of failing are checked for
    // the path they name.
    try {
        Resources::ReadJson("Scenes/Nowhere");
        // Without this, a call that returned normally would pass unnoticed.
        ADD_FAILURE() << "no error for a missing scene";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find((main.Path() / "Scenes/Nowhere.json").string()),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ResourcesTest, FindFileTakesTheCallersExtensionOrder) {
    // Both files exist, so only the order of the list decides between them.
    const auto ogg = Resources::FindFile("Sounds/beep", {".ogg", ".wav"});
    ASSERT_TRUE(ogg);
    EXPECT_EQ(*ogg, DataDir() / "Sounds/beep.ogg");
    // Extensions may also be given without their dot.
    const auto wav = Resources::FindFile("Sounds/beep", {"wav", "ogg"});
    ASSERT_TRUE(wav);
    EXPECT_EQ(*wav, DataDir() / "Sounds/beep.wav");

    const auto missing = Resources::FindFile("Sounds/missing", {".wav", ".ogg"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.GetError().find("Sounds/missing.wav"), std::string::npos) << missing.GetError();
    EXPECT_NE(missing.GetError().find("Sounds/missing.ogg"), std::string::npos) << missing.GetError();
}

TEST_F(ResourcesTest, SyntaxErrorNamesFileLineAndColumn) {
    const auto scene = engine::SceneLoader::Load("Broken/Syntax");
    ASSERT_FALSE(scene);
    // rfind with position 0 can match only at the very start, so this tests that the message
    // begins with the file's path.
    EXPECT_EQ(scene.GetError().rfind((DataDir() / "Broken/Syntax.json").string() + ": ", 0), 0u)
        << scene.GetError();
    EXPECT_NE(scene.GetError().find("line 4, column 18"), std::string::npos) << scene.GetError();
    try {
        Resources::ReadJson("Scenes/Nowhere");
        FAIL() << "expected a ResourceError";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("no resource 'Scenes/Nowhere'"), std::string::npos) << e.what();
    }
}

TEST_F(ResourcesTest, TemplatesAreCachedAndOldPrototypesOutliveAClear) {
    const engine::SceneObject* first = Resources::LoadTemplate("Prefabs/Gun");
    ASSERT_NE(first, nullptr);
    // Compares addresses: the second load must return the same prototype, not an equal one.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Gun"), first);

    // A TemplateRef held by a live component may still point at the old prototype.
    Resources::ClearCache();
    const engine::SceneObject* second = Resources::LoadTemplate("Prefabs/Gun");
    ASSERT_NE(second, nullptr);
    // Reads through the old pointer after the clear, which works only if ClearCache keeps earlier
    // prototypes alive.
    EXPECT_EQ(first->Name(), "Gun");
    EXPECT_EQ(first->ChildCount(), 1u);
}

TEST_F(ResourcesTest, AssetReadsTypedFieldsKeepsDefaultsAndIsShared) {
    const auto specs = Resources::LoadAsset<Specs>("Scriptables/Specs");
    ASSERT_NE(specs, nullptr);
    EXPECT_TRUE(specs->isOneSided);
    EXPECT_EQ(specs->names, (std::vector<std::string>{"KID", "TEEN", "ADULT"}));
    EXPECT_EQ(specs->limits, (std::vector<float>{0.25f, 0.5f}));  // not in the file: default kept
    ASSERT_EQ(specs->colors.size(), 2u);
    EXPECT_EQ(specs->colors[0], (engine::Color{0.95f, 0.7f, 0.4f, 1.0f}));
    // An alpha of 128 out of 255, about 0.502.
    EXPECT_FLOAT_EQ(specs->colors[1].a, 128.0f / 255.0f);
    ASSERT_EQ(specs->enemies.size(), 3u);
    // Equal addresses show that the asset's references and direct loads share one cached
    // prototype.
    EXPECT_EQ(specs->enemies[0].prototype, &Resources::RequireTemplate("Prefabs/Gun"));
    // An empty reference keeps its place in the list, so the tower stays at index 2.
    EXPECT_FALSE(specs->enemies[1]);
    EXPECT_EQ(specs->enemies[2].prototype, &Resources::RequireTemplate("Prefabs/Tower"));
    EXPECT_EQ(specs->mode, Mode::Guard);
    EXPECT_EQ(specs->version, 3);

    // Pointers are compared, so a second load must return the very same object.
    EXPECT_EQ(Resources::LoadAsset<Specs>("Scriptables/Specs"), specs);
}

TEST_F(ResourcesTest, AssetProblemsNameTheFieldsPointer) {
    struct Case {
        // The pointer is a JSON pointer to the faulty value: "/limits/1" is the second entry of
        // limits, and "" is the whole document. The problem is a fragment of the expected message.
        const char* document;
        const char* pointer;
        const char* problem;
    };
    // Rows that test another field carry a valid "version", so that the missing required field is
    // not the fault found.
    const Case cases[] = {
        {R"([1, 2])", "", "expected an asset"},
        {R"({"version": "v1", "isOneSidd": true})", "/isOneSidd",
         "unknown field \"isOneSidd\" (fields: isOneSided"},
        {R"({"version": "v1", "isOneSided": 1})", "/isOneSided", "expected true or false"},
        {R"({"version": "v1", "limits": [0.1, "high"]})", "/limits/1", "expected a number"},
        {R"({"version": "v1", "colors": [[1, 1, 1, 1], "#12"]})", "/colors/1", "colour"},
        {R"({"version": "v1", "mode": "Sleep"})", "/mode",
         "unknown value \"Sleep\" (one of: Idle, Patrol, Guard)"},
        {R"({"version": "v1", "enemies": ["Prefabs/Nope"]})", "/enemies/0", "no resource 'Prefabs/Nope'"},
        {R"({"version": "v1", "enemies": ["../Prefabs/Gun"]})", "/enemies/0", "'..'"},
        {R"({"version": 3})", "/version", "expected \"v<number>\""},
        {R"({"isOneSided": true})", "", "missing required field \"version\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        try {
            // The document is already parsed, and the file name serves only as a label for the
            // error.
            engine::AssetReader::Read<Specs>(Json::parse(c.document), "Specs.json");
            ADD_FAILURE() << "expected a ResourceError";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), "Specs.json");
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResourcesTest, BrokenAssetIsLoggedWithItsFileAndReadsAsNull) {
    engine::LogCapture log;
    // This file is a valid template but not a Specs, so it parses and then fails on its fields.
    EXPECT_EQ(Resources::LoadAsset<Specs>("Prefabs/Gun"), nullptr);
    // The logged text joins three parts: the file, the pointer and the problem.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Prefabs/Gun.json: /children: unknown field \"children\""));
    // A missing file ends the same way as a faulty one, with null and a logged error, where
    // ReadJson would throw.
    EXPECT_EQ(Resources::LoadAsset<Specs>("Scriptables/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no resource 'Scriptables/Missing'"));
}

}  // namespace
