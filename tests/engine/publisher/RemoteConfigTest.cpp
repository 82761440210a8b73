/*
 * Exercises RemoteConfig from file to typed lookup. Refresh reads a JSON object of text values,
 * the getters convert a text on demand, and a lookup falls back to the caller's default when the
 * name is absent or the text doesn't fit the asked type. The tests share a fixture with a
 * temporary file path and a log capture, because what is logged, at which level and how often, is
 * as much checked as the values. Nothing in the file takes effect until Refresh is called.
 */
#include "engine/publisher/RemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/DataDirectory.h"
#include "engine/services/LogCapture.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Member order matters: file is built from dir and config from file, so they must stay in this
// sequence. The log capture comes first and is therefore in place before config exists and until
// after it is gone.
class RemoteConfigTest : public ::testing::Test {
protected:
    void Write(std::string_view text) { TextFile::Write(file, text); }
    // Counts over the whole life of the capture, not since the last Refresh, so later expectations
    // in a test include earlier lines.
    std::size_t LinesAt(LogLevel level) const {
        std::size_t count = 0;
        for (const LogLine& line : log.Lines()) {
            count += line.level == level ? 1 : 0;
        }
        return count;
    }

    LogCapture log;
    TempDirectory dir;
    fs::path file = dir.Path() / "remote-config.json";
    RemoteConfig config{file};
};

TEST_F(RemoteConfigTest, WithoutAFileEveryLookupGivesItsFallbackAndOneInfoLine) {
    config.Refresh();
    config.Refresh();  // a reloaded scene asks again

    EXPECT_EQ(config.GetString("islandUnlockType", "timebased"), "timebased");
    EXPECT_TRUE(config.GetBool("levelSystemActive", true));
    EXPECT_FLOAT_EQ(config.GetFloat("bridgeUnlockValue", 2.0f), 2.0f);
    EXPECT_EQ(config.GetInt("unlockPolicy", 3), 3);
    // One line after two refreshes and four lookups: the repeated Refresh adds none, and neither
    // does asking for an absent name.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;
}

TEST_F(RemoteConfigTest, ByDefaultTheFileInTheDataDirectoryIsRead) {
    DataDirectory::SetOverride(dir.Path());
    RemoteConfig fromDataDir;
    EXPECT_EQ(fromDataDir.File(), file);
    Write(R"({"levelSystemActive": "false"})");

    fromDataDir.Refresh();
    // The override is process-wide, so it has to be cleared before the next test. The lookup below
    // still gives the file's "false", because values come from what Refresh loaded and not from
    // the disk.
    DataDirectory::ClearOverride();

    EXPECT_FALSE(fromDataDir.GetBool("levelSystemActive", true));
    fromDataDir.Configure("elsewhere.json");
    // A relative path is resolved against the working directory.
    EXPECT_EQ(fromDataDir.File(), fs::current_path() / "elsewhere.json");
}

// What one remote text gives for each kind; nullopt means the lookup's fallback.
struct KindCase {
    const char* text;
    // The alternative held picks the getter to test, and an empty optional inside it means the
    // text must be refused.
    std::variant<std::optional<bool>, std::optional<float>, std::optional<int>> expected;
};

TEST_F(RemoteConfigTest, EachKindTakesOnlyTextsThatReadAsIt) {
    using B = std::optional<bool>;
    using F = std::optional<float>;
    using I = std::optional<int>;
    const std::vector<KindCase> cases = {
        {"true", B(true)},   {"false", B(false)}, {"True", B(true)},
        {"FALSE", B(false)}, {"yes", B()},        {"1", B()},
        {" true", B()},      {"true ", B()},      {"", B()},
        {"truex", B()},      {"0.05", F(0.05f)},  {"2", F(2.0f)},
        {"-1.5", F(-1.5f)},  {"+3.5", F(3.5f)},   {"1e-3", F(0.001f)},
        {".5", F(0.5f)},     {"1,5", F()},        {"abc", F()},
        {"1.5x", F()},       {"nan", F()},        {"inf", F()},
        {"-infinity", F()},  {"1e60", F()},       {" 2", F()},
        {"", F()},           {"0x10", F()},       {"1.2.3", F()},
        {"+-1", F()},        {"2", I(2)},         {"-7", I(-7)},
        {"+3", I(3)},        {"2.0", I()},        {"99999999999", I()},
        {"1,000", I()},      {"", I()},           {"2e3", I()},
    };
    // All cases go into one document under the names k0, k1 and so on, because a text such as "2"
    // occurs both as a float and as an int case. Texts are pasted in unescaped, so a new case with
    // a quote or backslash would break the whole document.
    std::string document = "{";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        document += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": \"" + cases[i].text + "\"";
    }
    Write(document + "}");
    config.Refresh();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string key = "k" + std::to_string(i);
        SCOPED_TRACE("\"" + std::string(cases[i].text) + "\"");
        if (const auto* b = std::get_if<B>(&cases[i].expected)) {
            // Asking with both fallbacks separates a read value from a default: "yes" must give
            // true and then false, while "true" gives true both times.
            EXPECT_EQ(config.GetBool(key, true), b->value_or(true));
            EXPECT_EQ(config.GetBool(key, false), b->value_or(false));
        } else if (const auto* f = std::get_if<F>(&cases[i].expected)) {
            // None of the texts reads as 42, so getting 42 can only mean the fallback was used.
            EXPECT_FLOAT_EQ(config.GetFloat(key, 42.0f), f->value_or(42.0f));
        } else {
            EXPECT_EQ(config.GetInt(key, 42), std::get<I>(cases[i].expected).value_or(42));
        }
        // The raw text stays available as a string even when it was refused as a bool or number.
        EXPECT_EQ(config.GetString(key, "fallback"), cases[i].text);
    }
    EXPECT_EQ(config.GetString("absent", "timebased"), "timebased");
    EXPECT_TRUE(config.GetBool("absent", true));
    EXPECT_FLOAT_EQ(config.GetFloat("absent", 0.4f), 0.4f);
    EXPECT_EQ(config.GetInt("absent", -1), -1);
    EXPECT_FALSE(config.Has("absent"));
    // A text that doesn't fit its type is at most a warning; errors are kept for the file itself
    // and for values that aren't texts.
    EXPECT_EQ(LinesAt(LogLevel::Error), 0u);
}

TEST_F(RemoteConfigTest, ATextThatDoesNotReadIsWarnedOnceNamingTheSettingAndTheFile) {
    Write(R"({"bridgeUnlockValue": "two", "levelSystemActive": "on"})");
    config.Refresh();

    EXPECT_FLOAT_EQ(config.GetFloat("bridgeUnlockValue", 2.5f), 2.5f);
    // The same failing lookup again, which must not add a second warning: three lookups give two
    // lines, one for each setting.
    EXPECT_FLOAT_EQ(config.GetFloat("bridgeUnlockValue", 2.5f), 2.5f);
    EXPECT_TRUE(config.GetBool("levelSystemActive", true));

    ASSERT_EQ(LinesAt(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"bridgeUnlockValue\" in " + file.string() + " is \"two\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the default 2.5"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"levelSystemActive\""));
}

TEST_F(RemoteConfigTest, AMalformedFileGivesEveryDefaultAndOneErrorNamingTheFile) {
    // The broken texts include an unclosed object, a trailing comma and a byte that is not valid
    // UTF-8. The last two are valid JSON but not an object, and there the message must name the
    // kind found.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON"},
        {R"({"expTowerUpgrade": "0.3")", "not valid JSON"},
        {R"({"expTowerUpgrade": "0.3",})", "not valid JSON"},
        {"{\"expTowerUpgrade\": \"0.\xff\"}", "not valid JSON"},
        {R"(["expTowerUpgrade", "0.3"])", "array"},
        {R"("expTowerUpgrade")", "string"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        // A new capture and a new RemoteConfig for each case keep the count at one line; with the
        // fixture's log the lines of earlier cases would add up.
        LogCapture lines;
        Write(text);
        RemoteConfig fresh(file);
        fresh.Refresh();
        EXPECT_FLOAT_EQ(fresh.GetFloat("expTowerUpgrade", 0.2f), 0.2f);
        ASSERT_EQ(lines.Lines().size(), 1u);
        EXPECT_EQ(lines.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(lines.Lines()[0].text.find(file.string()), std::string::npos) << lines.Lines()[0].text;
        EXPECT_NE(lines.Lines()[0].text.find(problem), std::string::npos) << lines.Lines()[0].text;
    }
}

TEST_F(RemoteConfigTest, ValuesThatAreNotTextsKeepTheirDefaultsAndTheOthersApply) {
    // Only quoted values count: the bare 0.6 and false are refused although they would suit the
    // type asked for, and "3" beside them still applies.
    Write(R"({"expBridgeUnlock": 0.6, "levelSystemActive": false, "islandUnlockType": null,
             "bridgeUnlockMul": {"v": "3"}, "bridgeUnlockValue": "3"})");
    config.Refresh();

    EXPECT_FLOAT_EQ(config.GetFloat("bridgeUnlockValue", 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("expBridgeUnlock", 0.4f), 0.4f);
    EXPECT_TRUE(config.GetBool("levelSystemActive", true));
    EXPECT_EQ(config.GetString("islandUnlockType", "timebased"), "timebased");
    EXPECT_FLOAT_EQ(config.GetFloat("bridgeUnlockMul", 2.0f), 2.0f);
    // The four refused values share a single error line, so each name is looked for in it.
    ASSERT_EQ(LinesAt(LogLevel::Error), 1u);
    for (const char* name : {"expBridgeUnlock", "levelSystemActive", "islandUnlockType", "bridgeUnlockMul"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + std::string(name) + "\"")) << name;
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, "\"bridgeUnlockValue\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
}

TEST_F(RemoteConfigTest, AFileThatCannotBeReadGivesEveryDefault) {
    // The path exists but can't be read as a file, which must be an error and not the info line
    // for a missing file.
    fs::create_directories(file);  // a folder where the file should be
    config.Refresh();
    EXPECT_EQ(config.GetInt("unlockPolicy", 1), 1);
    EXPECT_EQ(LinesAt(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
}

TEST_F(RemoteConfigTest, RefreshTakesAnEditedFileAndIsQuietWhileNothingChanged) {
    Write(R"({"unlockPolicy": "1"})");
    config.Refresh();
    EXPECT_EQ(config.GetInt("unlockPolicy", 0), 1);
    // Baseline for the next Refresh, which finds the same contents and must log nothing.
    const std::size_t linesAfterFirstRead = log.Lines().size();

    config.Refresh();
    EXPECT_EQ(log.Lines().size(), linesAfterFirstRead);

    Write(R"({"unlockPolicy": "2"})");  // same size, at once: only the contents tell
    config.Refresh();
    EXPECT_EQ(config.GetInt("unlockPolicy", 0), 2);

    Write(R"({"unlockPolicy": "2")");
    config.Refresh();
    // A file that no longer parses drops the values read before: the answer is the fallback 0, not
    // the earlier 2.
    EXPECT_EQ(config.GetInt("unlockPolicy", 0), 0);
    EXPECT_EQ(LinesAt(LogLevel::Error), 1u);

    fs::remove(file);
    config.Refresh();
    EXPECT_EQ(config.GetInt("unlockPolicy", 0), 0);
    // A removed file is reported as information, so the error count above stays at the one
    // malformed read.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "no remote settings file " + file.string()));
}

TEST_F(RemoteConfigTest, ConfigureMovesTheNextRefreshToAnotherFile) {
    Write(R"({"islandUnlockType": "towerbased"})");
    const fs::path other = dir.Path() / "ab-test.json";
    TextFile::Write(other, R"({"islandUnlockType": "killbased"})");
    config.Refresh();

    config.Configure(other);
    // Configure only changes the path; the values of the old file stay in force until the next
    // Refresh.
    EXPECT_EQ(config.GetString("islandUnlockType", "timebased"), "towerbased");
    config.Refresh();
    EXPECT_EQ(config.GetString("islandUnlockType", "timebased"), "killbased");
}

// A misspelt name would otherwise leave its setting at the default without a word.
TEST_F(RemoteConfigTest, UnknownNamesAreWarnedAboutOnceNamingTheFileAndTheNames) {
    // Set ahead of Refresh, since that is when the names in the file are compared with the known
    // ones. The second Refresh sees unchanged contents and must not repeat the warning.
    config.SetKnownNames({"levelSystemActive", "bridgeUnlockValue"});
    Write(R"({"levelSystemActiv": "false", "bridgeUnlockValue": "3", "zoom": "2"})");
    config.Refresh();
    config.Refresh();

    ASSERT_EQ(LinesAt(LogLevel::Warning), 1u);
    const std::string& warning = log.Lines().back().text;
    // The last part, levelSystemActive with its final e, is not contained in the misspelt name, so
    // finding it shows that the warning also offers the known names.
    for (const std::string& part : {file.string(), std::string("\"levelSystemActiv\""),
                                    std::string("\"zoom\""), std::string("levelSystemActive")}) {
        EXPECT_NE(warning.find(part), std::string::npos) << part << " in: " << warning;
    }
    EXPECT_EQ(warning.find("\"bridgeUnlockValue\","), std::string::npos)
        << "a known name is not listed as unknown";
    // The known one is still read; the unknown ones change nothing.
    EXPECT_FLOAT_EQ(config.GetFloat("bridgeUnlockValue", 2.0f), 3.0f);

    Write(R"({"bridgeUnlockValue": "4"})");
    config.Refresh();
    EXPECT_EQ(LinesAt(LogLevel::Warning), 1u) << "a file of known names only gets no warning";
}

}  // namespace
}  // namespace engine
