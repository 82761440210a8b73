/*
 * Checks that resource paths cannot lead out of the asset root, first as a rule and then in the
 * loaders. A table feeds paths to ResourcePath::Problem, which returns nothing for a valid path
 * and otherwise a text describing the fault. The fixture test then gives escaping paths to the
 * loaders, which refuse in three ways: an exception, an error result, or null with a logged error.
 */
#include <gtest/gtest.h>

#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "tests/engine/resources/ResourceTest.h"

using engine::ResourcePath;
using engine::Resources;

namespace {

struct PathCase {
    const char* path;
    // A fragment to look for in the message, not its full text.
    const char* problem;  // nullptr: valid
};

TEST(ResourcePath, AcceptsOnlyPathsThatStayInsideTheRoot) {
    const PathCase cases[] = {
        {"Prefabs/Money", nullptr},
        {"Ammo Prefabs/CannonBall", nullptr},
        {"Scriptables/DataBases", nullptr},
        {"Other/On_Sprite", nullptr},
        {"v1.2/file", nullptr},
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"../secret", "'..'"},
        {"Prefabs/../../secret", "'..'"},
        {"Prefabs/..", "'..'"},
        {"./Prefabs/Money", "'.'"},
        {"Prefabs\\Money", "backslash"},
        {"Prefabs//Money", "empty folder name"},
        {"Prefabs/", "empty folder name"},
        {"Pre\nfabs", "control character"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto problem = ResourcePath::Problem(c.path);
        if (c.problem == nullptr) {
            // The streamed value is read only when the check fails, which is exactly when there is
            // one.
            EXPECT_FALSE(problem.has_value()) << *problem;
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

class ResourcePathUse : public ResourceTest {};

TEST_F(ResourcePathUse, EveryLoaderRefusesAPathOutOfTheRoot) {
    // A file that exists just outside the root must stay out of reach.
    const std::string escape = "../data/Prefabs/Gun";
    // The root is the data folder, so this path steps out and back in to a file that exists. The
    // refusal must come from the '..' and not from a failed search.
    EXPECT_THROW(Resources::FileFor(escape, ".json"), engine::ResourceError);
    EXPECT_THROW(Resources::ReadJson(escape), engine::ResourceError);

    const auto found = Resources::FindFile("../data/Sounds/beep", {".ogg"});
    ASSERT_FALSE(found);
    EXPECT_NE(found.GetError().find("'..'"), std::string::npos) << found.GetError();

    engine::LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate(escape), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'..'"));
}

}  // namespace
