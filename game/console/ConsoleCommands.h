#pragma once
#include <optional>
#include <string>
#include <vector>

namespace stackfort {

class DevConsole;

// The developer console's commands. Each calls the game's own operations and answers in one
// line (help in a few); a line that is not a command, or a command with a bad argument, gets one
// line saying what is wrong and how it is written.
class ConsoleCommands {
public:
    // `console` is the one that runs the line: some commands close it or reload through it.
    std::string Execute(const std::string& line, DevConsole& console);

private:
    using Arguments = std::vector<std::string>;
    struct Command {
        const char* name;
        const char* usage;
        const char* purpose;
        std::string (ConsoleCommands::*run)(const Arguments& arguments);
        // Argument counts accepted.
        std::size_t fewest;
        std::size_t most;
    };
    static const std::vector<Command>& Table();

    std::string Help(const Arguments& arguments);
    std::string Victory(const Arguments& arguments);
    std::string Failure(const Arguments& arguments);
    std::string Evolve(const Arguments& arguments);
    std::string Coins(const Arguments& arguments);
    std::string Upgrade(const Arguments& arguments);
    std::string Island(const Arguments& arguments);
    std::string Break(const Arguments& arguments);
    std::string CloseConsole(const Arguments& arguments);

    std::string OpenResult(bool victory);
    static std::optional<long long> WholeNumber(const std::string& text);
    static std::optional<float> Number(const std::string& text);
    // The number of islands in the scene, 0 without an island list.
    static int IslandCount();

    // Set for the line being run.
    DevConsole* console_ = nullptr;
};

}  // namespace stackfort
