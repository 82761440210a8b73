/*
 * Runs the built executable on the sample scene under a virtual display and tests the PNG it
 * writes by sampling small patches of pixels. The sample points are not fixed coordinates: the
 * test steps the same scene in its own process, then projects world positions through that
 * session's camera. Both runs must therefore share scene, assets, seed and frame count, or the
 * patches land on the wrong things. Colours are compared by margins, not exact values. A second
 * test starts the executable with no display and checks its exit code and message.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <sys/wait.h>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Picture.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/core/GameComponents.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"

namespace stackfort {
namespace {

// The xvfb screen string in Render spells out the same size, so the two have to change together.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// Used both as the executable's --at-frame and as the number of in-process steps: 30 steps of 1/60
// s put the probe at 0.5 s.
constexpr int kFrame = 30;
constexpr std::uint64_t kSeed = 5;

// Channels run from 0 to 1. The luminance weights add up to 1, so white gives 1 and pure green
// 0.587.
struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// The sample scene drawn by the real executable under a virtual display, checked against where
// the engine's own camera maths puts things: the same scene stepped the same frames in-process.
class WindowedSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
        engine::Application::ClearQuit();
    }
    // The log file and the directory override are static state that would outlast the test. The
    // temp member is destroyed after TearDown, so the log is closed before its directory goes.
    void TearDown() override {
        engine::Log::CloseFile();
        engine::DataDirectory::ClearOverride();
    }

    // Runs the game to a PNG; the picture, or nothing with the reason recorded as a failure.
    std::optional<engine::Picture> Render() {
        // Looked up first so that a machine without xvfb gets an install hint instead of a shell
        // error.
        const auto found = engine::CommandRunner::Run("command -v xvfb-run");
        if (found.status != 0) {
            ADD_FAILURE() << "xvfb-run is missing: run tools/install-deps.sh to install xvfb (CI has it)";
            return std::nullopt;
        }
        const auto png = temp.Path() / "sample.png";
        // Mesa's software renderer may look leaky to a sanitizer it was not built with.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1080x1920x24\" " +
                                    std::string(STACKFORT_EXECUTABLE) +
                                    " --scene Scenes/PlatformSample --assets " + AssetsDir() + " --seed " +
                                    std::to_string(kSeed) + " --data-dir " + (temp.Path() / "run").string() +
                                    " --screenshot " + png.string() + " --at-frame " + std::to_string(kFrame) +
                                    " 2>&1";
        // The time is printed for information; no check depends on it.
        const auto started = std::chrono::steady_clock::now();
        const auto run = engine::CommandRunner::Run(command);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "windowed sample run: " << seconds << " s\n";
        // This is the raw wait status, so a crash by signal counts as a failure as well as a
        // non-zero exit.
        if (run.status != 0) {
            ADD_FAILURE() << "stackfort failed (" << run.status << "):\n" << run.text;
            return std::nullopt;
        }
        int w = 0;
        int h = 0;
        int channels = 0;
        // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's
        // own count. The w * h * 4 size below relies on this: 8,294,400 bytes for 1080 x 1920.
        stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
        if (pixels == nullptr) {
            ADD_FAILURE() << "cannot read " << png << ": " << stbi_failure_reason() << "\n" << run.text;
            return std::nullopt;
        }
        // The vector takes its own copy, so stb's buffer can be freed straight after.
        engine::Picture image{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w * h * 4))};
        stbi_image_free(pixels);
        return image;
    }

    static std::string AssetsDir() { return engine::Resources::DefaultRoot().string(); }

    // The mean colour of a small square around a screen point (origin bottom left).
    static Rgb Patch(const engine::Picture& image, engine::Vec2 screen, int radius = 4) {
        Rgb sum;
        int count = 0;
        const int cx = static_cast<int>(screen.x);
        // Screen points count y upwards but picture rows count downwards: in a picture 1920 high,
        // y = 480 is row 1439.
        const int cy = image.height - 1 - static_cast<int>(screen.y);
        for (int y = cy - radius; y <= cy + radius; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                // Pixels beyond the border are left out of the mean, so a patch at the edge
                // averages just what lies inside.
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                    continue;
                }
                const std::uint8_t* p = image.Pixel(x, y);
                sum.r += p[0] / 255.0f;
                sum.g += p[1] / 255.0f;
                sum.b += p[2] / 255.0f;
                ++count;
            }
        }
        EXPECT_GT(count, 0) << "patch off the picture at " << screen.x << ", " << screen.y;
        // With the patch wholly outside, the failure above is recorded and black is returned,
        // without dividing by zero.
        const float n = static_cast<float>(count > 0 ? count : 1);
        return Rgb{sum.r / n, sum.g / n, sum.b / n};
    }

    engine::TempDirectory temp;
};

TEST_F(WindowedSampleTest, PictureShowsTheLitGroundModelsAndShadowsWhereTheCameraPutsThem) {
    const auto picture = Render();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);

    // The same scene, the same frames, headless: where things are and where the camera looks.
    engine::RunOptions options;
    options.scene = "Scenes/PlatformSample";
    options.assetsDir = AssetsDir();
    options.seed = kSeed;
    // Kept apart from the executable's "run" directory so that neither run sees data the other
    // saved.
    options.dataDir = (temp.Path() / "probe").string();
    engine::RunSession session(options);
    ASSERT_FALSE(session.Start(engine::AudioMode::Silent, false));
    for (int frame = 0; frame < kFrame; ++frame) {
        session.BeginFrame();
        session.Step(1.0 / 60.0);
    }
    engine::World& world = session.GetWorld();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Drops the depth and keeps the bottom-left origin that Patch expects.
    auto screenOf = [&](engine::Vec3 point) {
        const engine::Vec3 s = camera->WorldToScreenPoint(point);
        return engine::Vec2(s.x, s.y);
    };
    engine::SceneObject* sun = world.Find("Sun");
    engine::SceneObject* box = world.Find("LitBox");
    engine::SceneObject* pillar = world.Find("Pillar");
    engine::SceneObject* probe = world.Find("GroundProbe");
    ASSERT_TRUE(sun && box && pillar && probe);
    // The direction the light travels, from the sun towards the scene; the checks below negate it
    // to point back at the sun.
    const engine::Vec3 light = sun->GetComponent<engine::DirectionalLight>()->Direction();

    // Not blank: the picture holds many different colours.
    {
        // Starting at opposite ends lets the first sample set both. The coarse grid takes 38 x 52
        // single pixels, and a picture of one flat colour would give a range of 0.
        float low = 1.0f;
        float high = 0.0f;
        for (int y = 0; y < kHeight; y += 37) {
            for (int x = 0; x < kWidth; x += 29) {
                const float l = Patch(*picture, engine::Vec2(static_cast<float>(x), static_cast<float>(y)), 0).Luminance();
                low = std::min(low, l);
                high = std::max(high, l);
            }
        }
        EXPECT_GT(high - low, 0.4f);
    }

    // The ground in the lower middle: green, and lit.
    const engine::Vec2 groundAt = screenOf(probe->GetTransform().Position());
    // Checks the framing before the colour: x between 324 and 756, y under 672 from the bottom.
    EXPECT_GT(groundAt.x, kWidth * 0.3f);
    EXPECT_LT(groundAt.x, kWidth * 0.7f);
    EXPECT_LT(groundAt.y, kHeight * 0.35f);
    const Rgb ground = Patch(*picture, groundAt);
    EXPECT_GT(ground.g, ground.r + 0.1f);
    EXPECT_GT(ground.g, ground.b + 0.15f);
    EXPECT_GT(ground.Luminance(), 0.4f);

    // The box: of its sides that face the camera, the one turned to the sun is brighter than the
    // one turned away.
    {
        const engine::Transform& t = box->GetTransform();
        const engine::Vec3 eye = camera->GetTransform().Position();
        // Both start outside the -1 to 1 range of a dot product of unit vectors, so the first
        // visible side replaces them.
        float bestSun = -2.0f;
        float worstSun = 2.0f;
        engine::Vec3 litFace{0.0f};
        engine::Vec3 darkFace{0.0f};
        for (const engine::Vec3 local : {engine::kRight, -engine::kRight, engine::kForward, -engine::kForward}) {
            // Rotation alone keeps the normal at unit length; the centre needs the full transform,
            // since the box's scale and position move it. Half a unit along the axis is the middle
            // of a side of a unit cube.
            const engine::Vec3 normal = t.Rotation() * local;
            const engine::Vec3 centre = t.TransformPoint(local * 0.5f);
            if (glm::dot(normal, eye - centre) <= 0.0f) {
                continue;  // faces away from the camera
            }
            const float facing = glm::dot(normal, -light);
            if (facing > bestSun) {
                bestSun = facing;
                litFace = centre;
            }
            if (facing < worstSun) {
                worstSun = facing;
                darkFace = centre;
            }
        }
        // Guards the comparison: no visible side leaves bestSun at -2, and a single one would have
        // to be above 0.2 and below 0 at once. Passing both means two different sides are sampled.
        ASSERT_GT(bestSun, 0.2f);
        ASSERT_LT(worstSun, 0.0f);
        const Rgb lit = Patch(*picture, screenOf(litFace));
        const Rgb dark = Patch(*picture, screenOf(darkFace));
        EXPECT_GT(lit.Luminance(), dark.Luminance() + 0.2f)
            << "lit " << lit.Luminance() << ", turned away " << dark.Luminance();
    }

    // The pillar's shadow on the ground is darker than the lit ground beside it.
    {
        const engine::Vec3 onAxis = pillar->GetTransform().Position() + engine::Vec3(0.0f, 0.2f, 0.0f);
        // Follows the light from a point on the pillar's axis down to y = 0, where the ground is
        // taken to be. At height 1.2 with light.y = -0.8 the factor is 1.5, and 1.5 x -0.8 lowers
        // the point by exactly 1.2.
        const engine::Vec3 shadow = onAxis + light * (onAxis.y / -light.y);
        // Horizontal and at right angles to the light, so a step of 1.2 units leaves the shadow
        // sideways while staying on the ground, instead of sliding along its length.
        const engine::Vec3 across = glm::normalize(glm::cross(light, engine::kUp));
        const Rgb shaded = Patch(*picture, screenOf(shadow));
        const Rgb beside = Patch(*picture, screenOf(shadow - across * 1.2f));
        EXPECT_LT(shaded.Luminance(), beside.Luminance() * 0.75f)
            << "shadow " << shaded.Luminance() << ", beside " << beside.Luminance();
        EXPECT_GT(beside.g, beside.r + 0.1f);  // beside it is the ground, lit
        EXPECT_GT(beside.Luminance(), 0.4f);
    }
}

// Both variables are removed because either one could lead to a display. Stderr is merged into the
// text, so the single newline proves that nothing else was printed on either stream. The message
// must also offer the two ways out: --headless and the xvfb-run command.
TEST_F(WindowedSampleTest, WithoutADisplayTheGameSaysSoInOneLine) {
    const auto run = engine::CommandRunner::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(STACKFORT_EXECUTABLE) +
                                                " --data-dir " + (temp.Path() / "run").string() + " 2>&1");
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(std::count(run.text.begin(), run.text.end(), '\n'), 1) << run.text;
    EXPECT_NE(run.text.find("--headless"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("xvfb-run -a -s \"-screen 0 1080x1920x24\" stackfort"), std::string::npos) << run.text;
}

}  // namespace
}  // namespace stackfort
