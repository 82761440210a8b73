/*
 * Checks WavReader::Parse from both sides: accepted layouts must give a clip with the right
 * properties and data, and malformed bytes must raise a ResourceError that names the file and the
 * problem. The tests start from a default WavBytes, which is valid, then change a few fields or
 * damage the built bytes. A failure therefore points at that one change, and the trace label tells
 * which table row it came from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/WavReader.h"
#include "engine/resources/ResourceError.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

using test::WavBytes;

// The edit is applied to a default WavBytes; the numbers after it are what the parsed clip must
// report.
struct GoodCase {
    const char* label;
    std::function<void(WavBytes&)> edit;
    int channels;
    int rate;
    int bits;
    std::size_t frames;
};

TEST(WavReader, ReadsEveryAcceptedLayout) {
    // Frames are data bytes divided by channels * bits / 8. The default four bytes thus make 2
    // frames in mono 16, 1 in stereo 16, 4 in mono 8 and 2 in stereo 8.
    const GoodCase cases[] = {
        {"mono 16", [](WavBytes&) {}, 1, 22050, 16, 2},
        {"stereo 16",
         [](WavBytes& w) {
             w.channels = 2;
             w.sampleRate = 48000;
         },
         2, 48000, 16, 1},
        {"mono 8",
         [](WavBytes& w) {
             w.bitsPerSample = 8;
             w.sampleRate = 8000;
         },
         1, 8000, 8, 4},
        {"stereo 8 odd rate",
         [](WavBytes& w) {
             w.channels = 2;
             w.bitsPerSample = 8;
             w.sampleRate = 11025;
         },
         2, 11025, 8, 2},
        {"extensible PCM", [](WavBytes& w) { w.formatTag = 0xFFFE; }, 1, 22050, 16, 2},
        {"padded chunk before fmt", [](WavBytes& w) { w.extraChunkFirst = true; }, 1, 22050, 16, 2},
        {"odd 8-bit data gets padded",
         [](WavBytes& w) {
             w.bitsPerSample = 8;
             // Three one-byte frames make Build add a pad byte; a count of 4 would mean the reader
             // took the padding for sound.
             w.samples = {9, 8, 7};
         },
         1, 22050, 8, 3},
        {"empty data", [](WavBytes& w) { w.samples.clear(); }, 1, 22050, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WavBytes wav;
        c.edit(wav);
        const AudioClip clip = WavReader::Parse(wav.Build(), "x.wav", "Sounds/x");
        EXPECT_EQ(clip.Name(), "Sounds/x");
        EXPECT_EQ(clip.Channels(), c.channels);
        EXPECT_EQ(clip.SampleRate(), c.rate);
        EXPECT_EQ(clip.BitsPerSample(), c.bits);
        EXPECT_EQ(clip.FrameCount(), c.frames);
        EXPECT_EQ(clip.Data(), wav.samples);
    }
}

TEST(WavReader, DurationFollowsRateAndFrameSize) {
    WavBytes wav;
    wav.channels = 2;
    wav.sampleRate = 1000;
    wav.samples.assign(2000, 0);  // 500 frames of 4 bytes
    const AudioClip clip = WavReader::Parse(wav.Build(), "x.wav", "x");
    EXPECT_DOUBLE_EQ(clip.DurationSeconds(), 0.5);
}

// The whole input comes from a function, so a row can damage finished bytes as well as fields. The
// problem is a fragment to be found in the error's message.
struct BadCase {
    const char* label;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* problem;
};

std::vector<std::uint8_t> Edited(const std::function<void(WavBytes&)>& edit) {
    WavBytes wav;
    edit(wav);
    return wav.Build();
}

TEST(WavReader, RejectsMalformedFilesNamingFileAndProblem) {
    const BadCase cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, "too short"},
        {"header cut",
         [] {
             auto b = WavBytes{}.Build();
             // Ten bytes end in the middle of the "WAVE" name, which fills offsets 8 to 11.
             b.resize(10);
             return b;
         },
         "too short"},
        {"wrong magic",
         [] {
             auto b = WavBytes{}.Build();
             b[0] = 'X';
             return b;
         },
         "not a RIFF/WAVE"},
        {"not WAVE form",
         [] {
             auto b = WavBytes{}.Build();
             b[8] = 'A';
             return b;
         },
         "not a RIFF/WAVE"},
        {"truncated data",
         [] {
             auto b = WavBytes{}.Build();
             // The data chunk still declares four bytes, but only three are left.
             b.pop_back();
             return b;
         },
         "runs past the end"},
        {"truncated fmt",
         [] {
             auto b = WavBytes{}.Build();
             // The format chunk's content starts at offset 20 and declares 16 bytes, so it should
             // reach 36; the cut leaves 10 of them.
             b.resize(30);
             return b;
         },
         "runs past the end"},
        {"compressed", [] { return Edited([](WavBytes& w) { w.formatTag = 2; }); },
         "unsupported sample format 2"},
        {"float",
         [] {
             return Edited([](WavBytes& w) {
                 w.formatTag = 3;
                 w.bitsPerSample = 32;
             });
         },
         "format 3"},
        {"zero channels", [] { return Edited([](WavBytes& w) { w.channels = 0; }); }, "zero channels"},
        {"six channels",
         [] {
             return Edited([](WavBytes& w) {
                 w.channels = 6;
                 // Twelve bytes are one whole frame of six 16-bit channels, so only the channel
                 // count is left to object to.
                 w.samples.assign(12, 0);
             });
         },
         "6 channels"},
        {"zero rate", [] { return Edited([](WavBytes& w) { w.sampleRate = 0; }); }, "sample rate 0"},
        {"24 bit",
         [] {
             return Edited([](WavBytes& w) {
                 w.bitsPerSample = 24;
                 w.samples.assign(3, 0);
             });
         },
         "24 bits"},
        {"bad block align", [] { return Edited([](WavBytes& w) { w.blockAlign = 3; }); }, "block align 3"},
        {"no fmt", [] { return Edited([](WavBytes& w) { w.withFormat = false; }); }, "no 'fmt ' chunk"},
        {"no data", [] { return Edited([](WavBytes& w) { w.withData = false; }); }, "no 'data' chunk"},
        {"partial frame", [] { return Edited([](WavBytes& w) {
                                   // A mono 16-bit frame takes 2 bytes, so 3 bytes are a frame and
                                   // a half. Build pads the chunk properly, which leaves the frame
                                   // check as the one to fail.
                                   w.samples = {1, 2, 3};
                               }); }, "whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Caught by hand because both the file and the message are examined. ADD_FAILURE does not
        // leave the test, so the remaining rows still run.
        try {
            WavReader::Parse(c.bytes(), "Sounds/bad.wav", "bad");
            ADD_FAILURE() << "accepted";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.File(), "Sounds/bad.wav");
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(WavReader, GarbageChunkIdsStayPrintable) {
    auto bytes = WavBytes{}.Build();
    // Keeps the 12-byte RIFF header and the 8-byte header of the first chunk, with no content
    // behind it.
    bytes.resize(20);
    bytes[12] = 0x01;  // the fmt chunk's id, now binary
    bytes[16] = 0xFF;  // and its size runs far past the end
    try {
        WavReader::Parse(bytes, "g.wav", "g");
        FAIL() << "accepted";
    } catch (const ResourceError& e) {
        // The binary byte must appear as '?' while the readable rest of the id is kept.
        EXPECT_NE(std::string(e.what()).find("'?mt '"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
