/*
 * Checks that engine state shared by the whole process returns to its start-up values after a
 * reset. Each Leftover pairs a function that leaves something behind with a predicate that tells
 * whether it is gone, and ExpectResetClears is handed one case at a time. New process-wide state
 * is covered by adding a case to the list.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/resources/Resources.h"
#include "tests/support/Leftover.h"

namespace engine {
namespace {

class ProcessStateReset : public ::testing::TestWithParam<Leftover> {};

TEST_P(ProcessStateReset, PutsTheStateBackAsAtStartUp) {
    ExpectResetClears(GetParam());
}

// The last argument turns a case's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Engine, ProcessStateReset,
    ::testing::Values(
        Leftover{"InputHeldKeyAndScreen",
                 [](const std::filesystem::path&) {
                     Input::KeyDown(Key::Space);
                     // 640 by 480 differs from the start-up size of 1080 by 1920, so a size that
                     // was not put back is noticed.
                     Input::SetScreenSize(Vec2(640.0f, 480.0f));
                 },
                 [] { return !Input::GetKey(Key::Space) && Input::ScreenSize() == Vec2(1080.0f, 1920.0f); }},
        Leftover{"ResourcesRoot", [](const std::filesystem::path& folder) { Resources::SetRoot(folder); },
                 [] { return Resources::Root() == Resources::DefaultRoot(); }},
        Leftover{"SoundBackend", [](const std::filesystem::path&) { AudioSystem::Start(AudioMode::Silent); },
                 [] { return !AudioSystem::IsSilent(); }},
        Leftover{"HapticsRecord",
                 [](const std::filesystem::path&) {
                     Haptics::SetDeviceEnabled(false);
                     // One played pattern is enough to make the record non-empty, which is what
                     // the check looks at.
                     Haptics::Play(HapticPattern::Success);
                 },
                 [] { return Haptics::Recorded().empty(); }}),
    [](const ::testing::TestParamInfo<Leftover>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
