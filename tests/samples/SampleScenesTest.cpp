#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

struct SampleRun {
    std::string scene;
    std::string component;  // a demo component the scene holds
};

void PrintTo(const SampleRun& run, std::ostream* out) {
    *out << run.scene;
}

// Every sample scene opens in the samples' executable, demo components and all, and in none
// other: the game's executable knows neither the scenes nor the demos.
class SampleScenesTest : public ::testing::TestWithParam<SampleRun> {
protected:
    engine::CommandRunner::Output Run(const std::string& executable) const {
        return engine::CommandRunner::Run(executable + " --headless --frames 3 --seed 1 --data-dir " +
                                          (temp.Path() / "data").string() + " --scene " + GetParam().scene +
                                          " --dump-scene " + Dump() + " 2>&1");
    }
    std::string Dump() const { return (temp.Path() / "dump.json").string(); }

    engine::TempDirectory temp;
};

TEST_P(SampleScenesTest, OpensInTheSamplesExecutableWithItsDemoComponents) {
    const auto run = Run(SAMPLES_EXECUTABLE);
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.text;
    const std::string dump = engine::TextFile::Read(Dump());
    EXPECT_NE(dump.find("\"" + GetParam().component + "\""), std::string::npos);
}

TEST_P(SampleScenesTest, TheGamesExecutableCannotOpenIt) {
    const auto run = Run(STACKFORT_EXECUTABLE);
    // A scene it does not have is a bad --scene value.
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.text;
    EXPECT_NE(run.text.find("stackfort: --scene: no resource '" + GetParam().scene + "'"), std::string::npos)
        << run.text;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleScenesTest,
                         ::testing::Values(SampleRun{"Scenes/Sample", "DemoBlinker"},
                                           SampleRun{"Scenes/PlatformSample", "DemoChime"},
                                           SampleRun{"Scenes/RenderStress", "DemoStressField"},
                                           SampleRun{"Scenes/TowerGallery", "DemoPatrol"},
                                           SampleRun{"Scenes/EnemyGallery", "Enemy"}),
                         [](const auto& testCase) {
                             return testCase.param.scene.substr(testCase.param.scene.find('/') + 1);
                         });

}  // namespace
}  // namespace stackfort
