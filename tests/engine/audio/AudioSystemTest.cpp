/*
 * Checks how AudioSystem chooses between an installed device and silence. Start asks the opener
 * for a backend in device mode; if there is no opener, or it returns null, the system falls back
 * to the silent backend and logs the reason. The opener is process-wide state, so the fixture
 * removes it after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/services/LogCapture.h"

namespace engine {
namespace {

// A device backend that plays nothing and says it is one.
class FakeDevice : public AudioBackend {
public:
    std::string_view Name() const override { return "fake device"; }
    void PlayOneShot(const AudioClip&, float, float, double) override {}
    void StopAll() override {}
};

class AudioSystemDevice : public ::testing::Test {
protected:
    void TearDown() override {
        AudioSystem::Shutdown();
        // The opener may hold a reference to a local of the test body, which is gone by now, so it
        // must not stay installed.
        AudioSystem::SetDeviceOpener({});
    }
};

TEST_F(AudioSystemDevice, DeviceModeOpensTheInstalledDeviceAndSilentModeNeverDoes) {
    int opened = 0;
    AudioSystem::SetDeviceOpener([&opened](std::string*) -> std::unique_ptr<AudioBackend> {
        ++opened;
        return std::make_unique<FakeDevice>();
    });
    AudioSystem::Start(AudioMode::Silent);
    EXPECT_TRUE(AudioSystem::IsSilent());
    EXPECT_EQ(opened, 0);
    // Starting again without a shutdown replaces the silent backend with the device.
    AudioSystem::Start(AudioMode::Device);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(AudioSystem::IsSilent());
    EXPECT_EQ(AudioSystem::Backend().Name(), "fake device");
}

TEST_F(AudioSystemDevice, WithoutADeviceOrWhenItFailsTheGamePlaysSilentlyAndSaysWhy) {
    struct Case {
        const char* name;
        AudioSystem::DeviceOpener opener;
        const char* logged;
    };
    const Case cases[] = {
        {"none installed", {}, "sound: no sound device in this program; playing silently"},
        {"fails to open",
         [](std::string* error) -> std::unique_ptr<AudioBackend> {
             *error = "no default device";
             // Null signals failure; the text put in *error becomes the middle of the logged line.
             return nullptr;
         },
         "sound: no default device; playing silently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSystem::SetDeviceOpener(c.opener);
        LogCapture log;
        AudioSystem::Start(AudioMode::Device);
        EXPECT_NE(AudioSystem::Silent(), nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
}  // namespace engine
