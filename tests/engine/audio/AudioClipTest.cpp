/*
 * Checks loading WAV clips by resource path, the cache behind it and the errors for files that
 * cannot be used. Each test writes its own files under a temporary asset root, then calls
 * AudioClip::Load, which caches and logs, or AudioClip::Read, which hands the error back. Root and
 * cache are shared by the process, so the fixture saves the one and clears the other around each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// An asset root of its own, restored afterwards so other tests see the real one.
class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Resources::Root();
        std::filesystem::create_directories(assets_.Path() / "Sounds");
        Resources::SetRoot(assets_.Path());
        // Another test may have cached a clip under the same resource path, and Load would return
        // that instead of the file written here.
        AudioClip::ClearCache();
    }
    void TearDown() override {
        AudioClip::ClearCache();
        Resources::SetRoot(previousRoot_);
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        test::WriteBytes((assets_.Path() / "Sounds" / (name + ".wav")).string(), bytes);
    }

    TempDirectory assets_;
    std::filesystem::path previousRoot_;
};

TEST_F(AudioClipFiles, LoadsByResourcePathOncePerFile) {
    Write("bonus", test::WavBytes{}.Build());
    const auto first = AudioClip::Load("Sounds/bonus");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Sounds/bonus");
    EXPECT_EQ(first->FrameCount(), 2u);
    // Rewriting the file does not change the cached clip until the cache is cleared.
    test::WavBytes longer;
    // Eight samples make four frames, two samples to a frame, so the count tells this file from
    // the default one with two frames.
    longer.samples.assign(8, 0);
    Write("bonus", longer.Build());
    EXPECT_EQ(AudioClip::Load("Sounds/bonus"), first);
    AudioClip::ClearCache();
    const auto reloaded = AudioClip::Load("Sounds/bonus");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->FrameCount(), 4u);
    // The old clip is still held by first, so both exist at once and must be told apart by id.
    EXPECT_NE(reloaded->Id(), first->Id());
}

TEST_F(AudioClipFiles, ProblemsAreLoggedWithTheFileAndNotCached) {
    auto bad = test::WavBytes{}.Build();
    // Spoils the first letter of the RIFF tag, so the file exists but fails the header check.
    bad[0] = 'J';
    Write("broken", bad);
    struct Case {
        const char* path;
        const char* mentions[2];
    };
    const Case cases[] = {
        {"Sounds/missing", {"Sounds/missing", "missing"}},
        {"Sounds/broken", {"broken.wav", "not a RIFF/WAVE"}},
        {"../outside", {"../outside", "outside"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr);
        for (const char* text : c.mentions) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, text));
        }
        // Read reports the same problem in its result, so a caller can show it without going
        // through the log.
        const auto read = AudioClip::Read(c.path);
        ASSERT_FALSE(read);
        for (const char* text : c.mentions) {
            EXPECT_NE(read.GetError().find(text), std::string::npos) << read.GetError();
        }
    }
    // Once fixed, the file loads: a failure is not remembered.
    Write("broken", test::WavBytes{}.Build());
    EXPECT_NE(AudioClip::Load("Sounds/broken"), nullptr);
}

}  // namespace
}  // namespace engine
