/*
 * Measures instantiating a template, building a scene file and replacing a loaded scene. The input
 * is JSON put together here as strings: the first BenchAssets made registers BenchPart and writes
 * both files to a temporary folder, and later ones reuse them. Each benchmark starts with a
 * BenchAssets, which points the asset root at that folder until the function returns, so loads by
 * name have to come after it.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "engine/resources/SceneManager.h"

namespace {

namespace fs = std::filesystem;

// A typical authored component: a few tuning values and a reference inside its template.
struct BenchPart : engine::ComponentOf<BenchPart> {
    // The generated JSON names the component by this string, in "type" and in the scene's
    // "component" overrides, so the two must change together.
    static constexpr const char* kTypeName = "BenchPart";
    float speed = 1.0f;
    engine::Vec3 offset{0.0f};
    std::vector<float> steps;
    engine::SceneObject* target = nullptr;
    // These names are the keys under "fields" in the generated JSON; renaming one here means
    // renaming it in the strings below.
    static void Describe(engine::TypeBuilder<BenchPart>& t) {
        t.Field("speed", &BenchPart::speed)
            .Field("offset", &BenchPart::offset)
            .Field("steps", &BenchPart::steps)
            .Field("target", &BenchPart::target);
    }
};

// "Bench/Unit": 20 objects (a root, 4 arms of 4 parts, 3 loose parts), one BenchPart each.
std::string UnitTemplate() {
    // Leaves the object's closing brace off, so the caller can either add "}" for a leaf or append
    // a "children" list first.
    auto part = [](const std::string& name, const std::string& target) {
        return R"({"name": ")" + name +
               R"(", "position": [1, 0, 2], "components": [{"type": "BenchPart", "fields": )" +
               R"({"speed": 2.5, "offset": [0, 1, 0], "steps": [1, 2, 3], "target": ")" + target + R"("}}])";
    };
    std::string arms;
    for (int a = 0; a < 4; ++a) {
        const std::string arm = "Arm" + std::to_string(a);
        std::string parts;
        for (int p = 0; p < 3; ++p) {
            parts += (p > 0 ? ", " : "") + part("Part" + std::to_string(p), "Unit/" + arm) + "}";
        }
        // The trailing comma is valid only because the loose parts follow; the last of those adds
        // none. The count is 1 root + 4 x (1 arm + 3 parts) + 3 loose = 20.
        arms += part(arm, "Unit") + R"(, "children": [)" + parts + "]}, ";
    }
    for (int p = 0; p < 3; ++p) {
        arms += part("Loose" + std::to_string(p), "Unit/Arm0/Part1") + "}" + (p < 2 ? ", " : "");
    }
    return part("Unit", "Unit/Arm3/Part2") + R"(, "children": [)" + arms + "]}";
}

// "Bench/Field": 10 placed units with overrides and 100 plain objects: 300 objects in all.
std::string FieldScene() {
    std::string objects;
    for (int u = 0; u < 10; ++u) {
        // The override path starts below the template's root ("Arm1/Part2"), while targets inside
        // the template start with "Unit". Unit 3, for example, is placed at x = 3, and its
        // Arm1/Part2 gets speed 7 in place of 2.5.
        objects += R"({"template": "Bench/Unit", "name": "Unit)" + std::to_string(u) + R"(", "position": [)" +
                   std::to_string(u) +
                   R"(, 0, 0], "overrides": [{"path": "Arm1/Part2", "component": "BenchPart", )" +
                   R"("fields": {"speed": 7, "target": "Ground"}}]}, )";
    }
    for (int o = 0; o < 100; ++o) {
        objects +=
            R"({"name": "Prop)" + std::to_string(o) +
            R"(", "position": [0, 0, 1], "components": [{"type": "BenchPart", "fields": {"speed": 1, "target": "Ground"}}]}, )";
    }
    // Every entry before this ends in a comma, so Ground closes the list; the overrides and props
    // name it as their target.
    return R"({"name": "Field", "objects": [)" + objects + R"({"name": "Ground"}]})";
}

// Points the asset root at the benchmark's own files for one benchmark, then restores it.
class BenchAssets {
public:
    BenchAssets() : previous_(engine::Resources::Root()) {
        // A static initializer, so it runs once per process. Each stream is a temporary that
        // closes at the end of its statement, which leaves both files complete before the root is
        // set.
        static const fs::path root = [] {
            engine::TypeRegistry::Instance().Register<BenchPart>();
            const fs::path dir = fs::temp_directory_path() / "stackfort-resources-bench";
            fs::create_directories(dir / "Bench");
            std::ofstream(dir / "Bench/Unit.json") << UnitTemplate();
            std::ofstream(dir / "Bench/Field.json") << FieldScene();
            return dir;
        }();
        engine::Resources::SetRoot(root);
    }
    ~BenchAssets() { engine::Resources::SetRoot(previous_); }
    // A copy would restore the previous root a second time, possibly while another instance still
    // needs its own.
    BenchAssets(const BenchAssets&) = delete;
    BenchAssets& operator=(const BenchAssets&) = delete;

private:
    fs::path previous_;
};

void BM_InstantiateTemplateOf20Objects(benchmark::State& state) {
    const BenchAssets assets;
    // Fetched before the loop, so that reading the template is not timed.
    const engine::SceneObject& unit = engine::Resources::RequireTemplate("Bench/Unit");
    engine::World world;
    const int batch = static_cast<int>(state.range(0));  // instances per untimed clean-up
    int live = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&world.Instantiate(unit));
        // With a batch of 64, at most 64 x 20 = 1,280 instantiated objects are alive, and the cost
        // of pausing the timer is spread over 64 iterations.
        if (++live == batch) {
            // Untimed: a frame starts the new instances, then they go.
            state.PauseTiming();
            world.Step(1.0 / 60.0);
            world.UnloadScene();
            live = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiateTemplateOf20Objects)->Arg(64)->Unit(benchmark::kMicrosecond);

// Reading and building the 300-object scene file into detached trees.
void BM_SceneParseAndBuild(benchmark::State& state) {
    const BenchAssets assets;
    engine::Resources::RequireTemplate("Bench/Unit");
    for (auto _ : state) {
        auto scene = engine::SceneLoader::Load("Bench/Field");
        if (!scene) {
            // The loop has to be left after SkipWithError, and the failed result must not be
            // dereferenced below.
            state.SkipWithError(scene.GetError().c_str());
            break;
        }
        benchmark::DoNotOptimize(scene->roots.data());
    }
}
BENCHMARK(BM_SceneParseAndBuild)->Unit(benchmark::kMicrosecond);

// A whole scene change: read and build, unload the old 300 objects, adopt and create the new.
void BM_SceneLoad(benchmark::State& state) {
    const BenchAssets assets;
    engine::World world;
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    scenes.SetBuildOrder({"Bench/Field"});
    // Loaded once untimed, so that the first timed load already has a scene to replace.
    scenes.LoadScene(0);
    for (auto _ : state) {
        scenes.LoadScene(0);
    }
    state.counters["objects"] = static_cast<double>(world.AllObjects().size());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
