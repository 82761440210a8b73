/*
 * Declares the engine's run options on a CLI11 app and turns the outcome of parsing into an exit
 * code or a go-ahead. Small validators check the raw text of a value before CLI11 converts it, so
 * mistakes are reported in terms of what the user typed. Accepted values are written straight into
 * the caller's RunOptions, which therefore has to outlive the parse. Parse catches what CLI11
 * throws: help and version go to standard output with code 0, errors to standard error with code
 * 2.
 */
#include "engine/runner/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <system_error>

namespace engine {

namespace {
// The limit of five characters keeps the value well inside an int and still covers the 16384 that
// ScreenSize allows. Comparing the end pointer with the end of the text rejects "10a", of which
// from_chars would read just the 10. A minus sign does parse, so the caller has to check the
// range. `out` may have been written even when the result is false.
bool ParseNumber(std::string_view digits, int& out) {
    if (digits.empty() || digits.size() > 5) {
        return false;
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc{} && end == digits.data() + digits.size();
}

// "1080x1920" splits at the first x into "1080" and "1920". A second x stays in the height part
// and fails there, and a missing side fails as empty text. The range is left to ScreenSize.
bool ParseScreen(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height);
}

// "1080x1920" into width and height, both 1 to 16384.
class ScreenSize : public CLI::Validator {
public:
    ScreenSize() {
        name_ = "WxH";
        // CLI11 takes an empty return value as acceptance and any other text as the error message.
        func_ = [](const std::string& text) -> std::string {
            int w = 0;
            int h = 0;
            if (!ParseScreen(text, w, h)) {
                return "expected WIDTHxHEIGHT in pixels, such as 1080x1920, got '" + text + "'";
            }
            if (w < 1 || h < 1 || w > 16384 || h > 16384) {
                return "width and height must be between 1 and 16384, got '" + text + "'";
            }
            return {};
        };
    }
};
// A whole number from `min` to `max`, written in plain digits: no sign, no fraction, nothing
// clamped (a seed beyond 2^64 - 1 would otherwise replay another seed's run).
class WholeNumber : public CLI::Validator {
public:
    WholeNumber(std::uint64_t min, std::uint64_t max) {
        name_ = "N";
        func_ = [min, max](const std::string& text) -> std::string {
            std::uint64_t value = 0;
            // For an unsigned type from_chars takes no sign, and it reports a value that does not
            // fit as an error instead of wrapping: 18446744073709551616, which is 2^64, is refused
            // and does not turn into 0.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < min ||
                value > max) {
                return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                       ", got '" + text + "'";
            }
            return {};
        };
    }
};

std::string Decimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A number of seconds from `min` to `max` (a decimal such as 0.5 or 1e-3; never nan or inf).
class Seconds : public CLI::Validator {
public:
    Seconds(double min, double max) {
        name_ = "S";
        func_ = [min, max](const std::string& text) -> std::string {
            double value = 0.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars also accepts the words "nan" and "inf". NaN compares false with both
            // limits, so the range tests alone would let it through; isfinite stops it.
            if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
                !std::isfinite(value) || value < min || value > max) {
                return "expected a number of seconds from " + Decimal(min) + " to " + Decimal(max) +
                       ", got '" + text + "'";
            }
            return {};
        };
    }
};

class ExistingPath : public CLI::Validator {
public:
    explicit ExistingPath(bool folder) {
        name_ = folder ? "DIR" : "FILE";
        func_ = [folder](const std::string& text) -> std::string {
            // With an error_code, status reports a failed query through its result instead of
            // throwing, so the user gets a message in place of an exception.
            std::error_code ec;
            const auto status = std::filesystem::status(text, ec);
            if (!std::filesystem::exists(status)) {
                return std::string(folder ? "no such folder: " : "no such file: ") + text;
            }
            // Whatever exists and is not a directory counts as a file here, so a pipe or a device
            // passes too.
            if (folder != std::filesystem::is_directory(status)) {
                return text + (folder ? " is not a folder" : " is a folder, not a file");
            }
            return {};
        };
    }
};

// The parsed subcommand deepest down the chain that still needs one of its own, such as
// `save` given alone.
const CLI::App* SubcommandMissingItsOwn(const CLI::App& app) {
    // Without arguments get_subcommands() lists the subcommands that were parsed, and back()
    // follows the latest one. For `save` alone the walk ends at save, which is returned because it
    // requires a subcommand. The top-level app itself is never returned, so an error at that level
    // gets the ordinary one-line message.
    const CLI::App* deepest = &app;
    while (!deepest->get_subcommands().empty()) {
        deepest = deepest->get_subcommands().back();
    }
    return deepest != &app && deepest->get_require_subcommand_min() > 0 ? deepest : nullptr;
}

// CLI11's own texts, in the game's words.
std::string Reworded(const CLI::ParseError& error) {
    const std::string what = error.what();
    // The prefix is removed when the text begins with it, and any other wording is kept whole. A
    // leftover "--foo" then reads "unknown option --foo", and a leftover "foo" reads "unexpected
    // argument foo".
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::string prefix = "The following argument was not expected: ";
        const std::string rest = what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
        return (rest.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + rest +
               " (--help lists the options)";
    }
    return what;
}
}  // namespace

void CommandLine::AddRunOptions(CLI::App& app, RunOptions& options) {
    CLI::Option* headless =
        app.add_flag("--headless", options.headless,
                     "Run without a window, on a fixed frame time, as fast as the machine allows");
    static const WholeNumber frameCount(1, 1ULL << 40);
    static const Seconds runTime(1e-6, 1e7);
    // The lower limit must stay above zero, because HeadlessRunner divides --seconds by the frame
    // time to get its number of frames. At the extremes, 1e7 seconds in steps of 1e-4 make 1e11
    // frames, which fits a 64-bit count.
    static const Seconds frameLength(1e-4, 1.0);
    // Unlike a run time, a screenshot time of 0 makes sense: the first frame already reaches it.
    static const Seconds gameTime(0.0, 1e7);
    static const WholeNumber seed(0, std::numeric_limits<std::uint64_t>::max());
    static const ExistingPath existingFile(false);
    static const ExistingPath existingFolder(true);
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(frameCount);
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of run time")->check(runTime);
    // A callback instead of a plain binding, because the run must know that a value was given and
    // not just what it is. FramePlan steps a window by a fixed time once the flag is set, even if
    // the value equals the default.
    app.add_option_function<double>(
           "--frame-time",
           [&options](double seconds) {
               options.frameTime = seconds;
               options.frameTimeGiven = true;
           },
           "Seconds per frame (default 1/60): always in a headless run; in a window when given, or with "
           "--screenshot or --bench-render, instead of the measured frame time")
        ->check(frameLength);
    static const ScreenSize screenSize;
    app.add_option_function<std::string>(
           "--screen",
           [&options](const std::string& text) {
               // The result can be ignored: CLI11 runs the ScreenSize check before this callback,
               // so the text is known to parse and to be in range.
               ParseScreen(text, options.screenWidth, options.screenHeight);
               options.screenSizeGiven = true;
           },
           "Screen size in pixels, WIDTHxHEIGHT: simulated in a headless run (default 1080x1920), the "
           "window's size otherwise (default: 9:16 as tall as the display)")
        ->check(screenSize);
    app.add_option("--seed", options.seed, "Seed of the random source; the same seed and input replay a run")
        ->check(seed);
    app.add_option("--input-script", options.inputScript, "Timed input to play, as JSON Lines")
        ->check(existingFile);
    app.add_option("--dump-scene", options.dumpScene,
                   "Write the state of the world as JSON here when the run ends");
    app.add_option("--data-dir", options.dataDir,
                   "Keep settings, the save file and logs here instead of the user's data directory");
    app.add_option("--assets", options.assetsDir, "Load assets from this folder")->check(existingFolder);
    app.add_option("--scene", options.scene,
                   "Open this scene (a resource path such as Scenes/Sample) instead of the first one");
    app.add_option(
           "--remote-config", options.remoteConfig,
           "Read remote settings from this JSON file instead of remote-config.json in the data directory")
        ->check(existingFile);
    app.add_option("--analytics", options.analytics,
                   "Append analytics events to this file instead of analytics.jsonl in the data directory");

    // The option pointers are kept because later options refer to them. An exclusion in CLI11
    // works both ways, so --headless and --screenshot clash in either order on the command line.
    CLI::Option* screenshot =
        app.add_option("--screenshot", options.screenshot,
                       "Write a PNG of one frame here (windowed), then end the run unless --frames or "
                       "--seconds go on")
            ->excludes(headless);
    CLI::Option* atSeconds =
        app.add_option("--at-seconds", options.atSeconds,
                       "Take the screenshot at the first frame that reaches this game time in seconds")
            ->check(gameTime)
            ->needs(screenshot);
    // The two ways of choosing the moment exclude each other, since FramePlan looks at the frame
    // first and would silently ignore the time.
    app.add_option("--at-frame", options.atFrame,
                   "Take the screenshot after this frame (1 is the first; default: the last frame)")
        ->check(frameCount)
        ->needs(screenshot)
        ->excludes(atSeconds);
    app.add_flag("--bench-render", options.benchRender,
                 "Draw --frames frames (default 600) as fast as possible and print frame-time "
                 "percentiles and draw calls per frame")
        ->excludes(headless);
}

std::optional<int> CommandLine::Parse(CLI::App& app, int argc, const char* const* argv) {
    // CLI11 reports help and version requests as exceptions that derive from ParseError. Their
    // handlers must stay ahead of the general one, or --help would end as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        // `stackfort save` alone: its own usage, which lists what may follow.
        if (const CLI::App* sub = SubcommandMissingItsOwn(app)) {
            std::cerr << app.get_name() << " " << sub->get_name() << " needs one of the subcommands below.\n"
                      << sub->help();
            return 2;
        }
        std::cerr << app.get_name() << ": " << Reworded(e) << "\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace engine
