#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/devices/OpenAlBackend.h"
#include "tests/support/ScopedEnvironmentVariable.h"

namespace engine {
namespace {

// OpenAL Soft's null driver mixes in real time without a sound card, so voices stay "playing"
// for the clip's length: long enough here to count them.
class OpenAlOnNullDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend_ = OpenAlBackend::Open(&error);
        if (backend_ == nullptr) {
            GTEST_SKIP() << "OpenAL null device unavailable: " << error;
        }
    }

    ScopedEnvironmentVariable nullDriver_{"ALSOFT_DRIVERS", std::string("null")};
    std::unique_ptr<OpenAlBackend> backend_;
    // Ten seconds of 8-bit mono silence at 8 kHz.
    AudioClip longClip_{"long", 1, 8000, 8, std::vector<std::uint8_t>(80000, 128)};
};

TEST_F(OpenAlOnNullDevice, OneShotsOverlapUpToThePoolAndStop) {
    const AudioClip stereo("stereo", 2, 44100, 16, std::vector<std::uint8_t>(44100 * 4 * 10, 0));
    backend_->PlayOneShot(longClip_, 1.0f, 1.0f, 0.0);
    backend_->PlayOneShot(stereo, 0.5f, 2.0f, 0.0);
    backend_->PlayOneShot(longClip_, 0.25f, 0.5f, 0.0);
    EXPECT_EQ(backend_->PlayingCount(), 3);
    // Past the pool the oldest voices are cut off, never more than the pool plays at once.
    for (int i = 0; i < OpenAlBackend::kPoolSize + 5; ++i) {
        backend_->PlayOneShot(longClip_, 1.0f, 1.0f, 0.0);
    }
    EXPECT_EQ(backend_->PlayingCount(), OpenAlBackend::kPoolSize);
    backend_->StopAll();
    EXPECT_EQ(backend_->PlayingCount(), 0);
}

TEST_F(OpenAlOnNullDevice, EmptyClipPlaysNothing) {
    const AudioClip empty("empty", 1, 8000, 16, {});
    backend_->PlayOneShot(empty, 1.0f, 1.0f, 0.0);
    EXPECT_EQ(backend_->PlayingCount(), 0);
}

}  // namespace
}  // namespace engine
