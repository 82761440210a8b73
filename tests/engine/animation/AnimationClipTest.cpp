/*
 * Feeds JSON text to the asset reader and checks how animation clips are read and validated.
 * Errors come in two stages: a malformed value makes Read throw a ResourceError with file, pointer
 * and problem, while a clip that reads well but contradicts itself is reported by Check as a
 * string, empty when all is well. The two error tests are tables, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/ResourceError.h"

namespace {

using engine::AnimationClip;
using engine::AssetReader;
using engine::Json;

// Also covers what is left out: loop falls back to false, and a track with only rotation keys has
// an empty position list. The two events share the time 0.2, which still counts as time order, and
// they keep their order in the file. A string argument arrives in text, a numeric one in number.
TEST(AnimationClipTest, ReadsTracksEventsAndEnding) {
    const auto clip = AssetReader::Read<AnimationClip>(Json::parse(R"({
        "length": 0.5, "next": "Idle",
        "tracks": [{"path": "Arm/Hand", "rotation": [{"time": 0.1, "value": [0, 0, 0, 1]}]}],
        "events": [{"time": 0.2, "operation": "Swing", "argument": "left"},
                   {"time": 0.2, "operation": "Burst", "argument": 3}]})"),
                                                       "Animations/Swing.json");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_FALSE(clip->loop);
    EXPECT_EQ(clip->next, "Idle");
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].path, "Arm/Hand");
    EXPECT_TRUE(clip->tracks[0].position.empty());
    ASSERT_EQ(clip->tracks[0].rotation.size(), 1u);
    EXPECT_FLOAT_EQ(clip->tracks[0].rotation[0].time, 0.1f);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].operation, "Swing");
    EXPECT_EQ(clip->events[0].argument.text, "left");
    EXPECT_FLOAT_EQ(clip->events[1].argument.number, 3.0f);
    EXPECT_EQ(clip->Check(), "");
}

// The pointer stops at the track or event; the path inside it opens the problem text. A bad second
// track thus gives "/tracks/1" with "position[0].value: ...", and its valid first track shows that
// the index is really counted. Problems with the whole document have an empty pointer.
TEST(AnimationClipTest, MalformedClipsNameTheFileAndPointer) {
    const struct {
        const char* json;
        const char* pointer;
        const char* problem;
    } cases[] = {
        {R"({})", "", "missing required field \"length\""},
        {R"([1])", "", "expected an asset"},
        {R"({"length": 0})", "/length", "more than 0"},
        {R"({"length": "long"})", "/length", "expected a number"},
        {R"({"length": 1, "speed": 2})", "/speed", "unknown field"},
        {R"({"length": 1, "loop": "yes"})", "/loop", "true or false"},
        {R"({"length": 1, "tracks": {}})", "/tracks", "array of tracks"},
        {R"({"length": 1, "tracks": [{"path": "A"}]})", "/tracks/0", "needs \"position\""},
        {R"({"length": 1, "tracks": [{"bones": []}]})", "/tracks/0", "bones: unknown field"},
        {R"({"length": 1, "tracks": [{"path": 3, "scale": [{"time": 0, "value": [1, 1, 1]}]}]})", "/tracks/0",
         "path: expected a child path"},
        {R"({"length": 1, "tracks": [{"position": []}]})", "/tracks/0",
         "position: expected a non-empty array"},
        {R"({"length": 1, "tracks": [{"scale": [{"time": 0, "value": [1, 1, 1]}]},
                                     {"position": [{"time": 0, "value": [1, 2]}]}]})",
         "/tracks/1", "position[0].value: expected [x, y, z]"},
        {R"({"length": 1, "tracks": [{"rotation": [{"time": -1, "value": [0, 0, 0, 1]}]}]})", "/tracks/0",
         "rotation[0].time: expected a time of 0 seconds or more"},
        {R"({"length": 1, "tracks": [{"rotation": [{"time": 0}]}]})", "/tracks/0", "rotation[0]: expected {"},
        {R"({"length": 1, "tracks": [{"scale": [{"time": 0.5, "value": [1, 1, 1]},
                                                {"time": 0.2, "value": [1, 1, 1]}]}]})",
         "/tracks/0", "scale[1].time: keys must be in time order"},
        {R"({"length": 1, "events": [{"time": 0.2}]})", "/events/0", "operation: expected an operation name"},
        {R"({"length": 1, "events": [{"operation": "X"}]})", "/events/0", "time: missing"},
        {R"({"length": 1, "events": [{"time": 0.1, "operation": "X", "argument": [1]}]})", "/events/0",
         "argument: expected a string or a number"},
        {R"({"length": 1, "events": [{"time": 0.5, "operation": "X"}, {"time": 0.1, "operation": "Y"}]})",
         "/events/1", "time: events must be in time order"},
    };
    for (const auto& c : cases) {
        // All rows fail at the same source lines, so the trace tells which JSON was being read.
        SCOPED_TRACE(c.json);
        try {
            AssetReader::Read<AnimationClip>(Json::parse(c.json), "Animations/Bad.json");
            // Reached only when Read accepts the row. An exception of another type is not caught
            // here and ends the test, so each row has to be valid JSON.
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.File(), "Animations/Bad.json");
            // The pointer must match exactly, while the problem below need only contain the
            // expected words, which leaves the rest of the message free to change.
            EXPECT_EQ(e.Pointer(), c.pointer);
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.Problem();
        }
    }
}

// These rows must get through Read, as nothing here catches an error. They also fix the boundary:
// an event at exactly the clip's length is allowed, looping or not. In the second row the event at
// 1 passes and the one at 1.5 is reported, with its own index.
TEST(AnimationClipTest, CheckFindsProblemsBetweenFields) {
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"length": 1, "loop": true, "next": "Idle"})", "/next: a looping clip"},
        {R"({"length": 1, "events": [{"time": 1, "operation": "X"}, {"time": 1.5, "operation": "Y"}]})",
         "/events/1/time: 1.500000 is past"},
        {R"({"length": 2, "loop": true, "events": [{"time": 2, "operation": "X"}]})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto clip = AssetReader::Read<AnimationClip>(Json::parse(c.json), "Animations/Bad.json");
        const std::string problem = clip->Check();
        // The empty case needs its own branch: every string starts with an empty one, so the
        // prefix test would accept any problem at all.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        }
    }
}

}  // namespace
