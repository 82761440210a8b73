/*
 * Turns a typed line into a call on the running game and a text answer. Execute splits the line
 * into words, finds the first word in the table, checks the argument count and calls the handler
 * through a member pointer. Handlers check their argument and the scene objects they need before
 * changing anything, so a refused command leaves the game as it was. The console running the line
 * is kept in a member, because some handlers close it or start a reload through it.
 */
#include "game/console/ConsoleCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/console/DevConsole.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerEvolutionControl.h"
#include "game/ui/CompletePanel.h"
#include "game/upgrades/PreStart.h"

namespace stackfort {

namespace {
// The limit for one command; it also keeps the sum in Coins far inside long long before that is
// cut to 32 bits.
constexpr long long kMostCoins = 1'000'000'000;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Takes a zero-based entry and asks for a price only below the top level.
std::string PriceText(const PreStart& screen, int entry) {
    return screen.AtMaxLevel(entry) ? "MAX!" : std::to_string(screen.UpgradePrice(entry));
}
}  // namespace

const std::vector<ConsoleCommands::Command>& ConsoleCommands::Table() {
    // Built on the first call and then shared by Execute and Help, so a new row is both runnable
    // and listed. The last two numbers are the fewest and most arguments after the command name:
    // break takes 0 or 1, its island being optional.
    static const std::vector<Command> table{
        {"help", "help", "this list", &ConsoleCommands::Help, 0, 0},
        {"victory", "victory", "ends the level as a victory", &ConsoleCommands::Victory, 0, 0},
        {"failure", "failure", "ends the level as a failure", &ConsoleCommands::Failure, 0, 0},
        {"evolve", "evolve AMOUNT", "moves the evolution meter, e.g. 0.25 or -0.1", &ConsoleCommands::Evolve,
         1, 1},
        {"coins", "coins AMOUNT", "adds pre-start coins", &ConsoleCommands::Coins, 1, 1},
        {"upgrade", "upgrade 1-3", "buys a pre-start coin upgrade", &ConsoleCommands::Upgrade, 1, 1},
        {"island", "island NUMBER", "opens the way there and starts there", &ConsoleCommands::Island, 1, 1},
        {"break", "break [ISLAND]", "breaks a base (the island reached last)", &ConsoleCommands::Break, 0, 1},
        {"close", "close", "closes the console, as Escape does", &ConsoleCommands::CloseConsole, 0, 0},
    };
    return table;
}

// Words are split at any whitespace, and only the name ignores case: "BREAK  2" runs break with
// the single argument "2". An empty or blank line gets a hint instead of an error.
std::string ConsoleCommands::Execute(const std::string& line, DevConsole& console) {
    console_ = &console;
    std::istringstream words(line);
    Arguments arguments;
    for (std::string word; words >> word;) {
        arguments.push_back(word);
    }
    if (arguments.empty()) {
        return "Type help for the list of commands.";
    }
    const std::string name = Lower(arguments.front());
    arguments.erase(arguments.begin());
    for (const Command& command : Table()) {
        if (name != command.name) {
            continue;
        }
        // Handlers that need an argument read arguments[0] without a size check and rely on this
        // test.
        if (arguments.size() < command.fewest || arguments.size() > command.most) {
            return std::string("Usage: ") + command.usage + " (" + command.purpose + ").";
        }
        return (this->*command.run)(arguments);
    }
    return "Unknown command \"" + name + "\": type help for the list of commands.";
}

std::string ConsoleCommands::Help(const Arguments& /*arguments*/) {
    std::string text = "Commands:";
    for (const Command& command : Table()) {
        text += std::string("\n  ") + command.usage + ": " + command.purpose;
    }
    return text;
}

// The whole text must be a number: "2.5" stops at the point and "12x" at the x, so both give
// nullopt. A value too large for long long is refused through the error code.
std::optional<long long> ConsoleCommands::WholeNumber(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// std::from_chars does not accept a leading plus, so one is skipped and "+0.25" gives 0.25. It
// does accept "inf" and "nan", which the finite test turns away.
std::optional<float> ConsoleCommands::Number(const std::string& text) {
    float value = 0.0f;
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Zero stands both for no controller and for an empty list, so callers that refuse 0 can use the
// instance without another null test.
int ConsoleCommands::IslandCount() {
    return EnvironmentController::instance != nullptr
               ? static_cast<int>(EnvironmentController::instance->_areas.size())
               : 0;
}

// The level is read before the panel is activated, so the answer names the level that was just
// ended. The console closes first, which gives the keyboard back before the panel comes up.
std::string ConsoleCommands::OpenResult(bool victory) {
    CompletePanel* panel = CompletePanel::instance;
    if (panel == nullptr) {
        return "There is no result panel in this scene.";
    }
    const std::int32_t level = GameManager::Level();
    console_->Close();
    panel->Activator(victory);
    return std::string(victory ? "Victory" : "Failure") + ": level " + std::to_string(level) +
           (victory ? " completed" : " failed") + "; the result panel opens in 1 s.";
}

std::string ConsoleCommands::Victory(const Arguments& /*arguments*/) {
    return OpenResult(true);
}

std::string ConsoleCommands::Failure(const Arguments& /*arguments*/) {
    return OpenResult(false);
}

// Accepts -1 to 1 inclusive. The meter and label are read after the change, so the answer shows
// the resulting state and not the amount typed.
std::string ConsoleCommands::Evolve(const Arguments& arguments) {
    const auto amount = Number(arguments[0]);
    if (!amount || std::fabs(*amount) > 1.0f) {
        return "evolve needs an amount from -1 to 1, such as 0.25 or -0.1; \"" + arguments[0] +
               "\" is not one.";
    }
    PlayerEvolutionControl* evolution = PlayerEvolutionControl::instance;
    if (evolution == nullptr) {
        return "There is no evolution control on the character in this scene.";
    }
    // The label stays hidden until evolution is first used.
    if (PlayerCanvas::instance != nullptr) {
        if (auto* canvas = PlayerCanvas::instance->GetComponent<engine::Canvas>()) {
            canvas->SetEnabled(true);
        }
    }
    evolution->CheckForEvolution(*amount);
    std::ostringstream answer;
    answer << "Evolution " << evolution->evolutionProcess << " of 1";
    if (PlayerCanvas::instance != nullptr && PlayerCanvas::instance->NameText() != nullptr) {
        answer << ": " << PlayerCanvas::instance->NameText()->GetText();
    }
    answer << ".";
    return answer.str();
}

std::string ConsoleCommands::Coins(const Arguments& arguments) {
    const auto amount = WholeNumber(arguments[0]);
    if (!amount || *amount < 1 || *amount > kMostCoins) {
        return "coins needs a whole number of coins from 1 to " + std::to_string(kMostCoins) + "; \"" +
               arguments[0] + "\" is not one.";
    }
    // Added in 64 bits and then capped, since the stored count is 32 bits wide: 2,147,483,000 plus
    // 1,000 gives 2,147,483,647 instead of overflowing. The answer reports the capped total.
    const long long total = std::min<long long>(static_cast<long long>(GameManager::Coin()) + *amount,
                                                std::numeric_limits<std::int32_t>::max());
    GameManager::SetCoin(static_cast<std::int32_t>(total));
    return "Coins: " + std::to_string(total) + ".";
}

std::string ConsoleCommands::Upgrade(const Arguments& arguments) {
    const auto number = WholeNumber(arguments[0]);
    if (!number || *number < 1 || *number > 3) {
        return "upgrade needs the number of a pre-start upgrade, 1, 2 or 3; \"" + arguments[0] +
               "\" is not one.";
    }
    PreStart* screen = PreStart::instance;
    if (screen == nullptr) {
        return "There is no pre-start screen in this scene.";
    }
    // The level and price queries count entries from 0 while UpdateUpgradeLevel below takes the
    // typed number: "upgrade 2" asks about entry 1 and buys with 2.
    const int entry = static_cast<int>(*number) - 1;
    const std::string name = "Upgrade " + std::to_string(*number);
    if (screen->AtMaxLevel(entry)) {
        return name + " is at its highest level, " + std::to_string(PreStart::StoredUpgradeLevel(entry)) +
               ".";
    }
    // Kept from before the purchase, because afterwards the same query gives the price of the next
    // level.
    const int price = screen->UpgradePrice(entry);
    if (GameManager::Coin() < price) {
        return name + " costs " + std::to_string(price) + " coins and there are " +
               std::to_string(GameManager::Coin()) + "; coins AMOUNT adds some.";
    }
    screen->UpdateUpgradeLevel(static_cast<int>(*number));
    return name + " bought for " + std::to_string(price) + " coins: level " +
           std::to_string(PreStart::StoredUpgradeLevel(entry)) + ", next " + PriceText(*screen, entry) +
           "; coins left " + std::to_string(GameManager::Coin()) + ".";
}

// For "island 3" the target index is 2: the bridges of indices 1 and 2 are unlocked, spawners 0 to
// 2 are switched on, and index 2 is saved as the last island.
std::string ConsoleCommands::Island(const Arguments& arguments) {
    const int count = IslandCount();
    if (count == 0) {
        return "There are no islands in this scene.";
    }
    const auto number = WholeNumber(arguments[0]);
    if (!number || *number < 1 || *number > count) {
        return "island needs an island number from 1 to " + std::to_string(count) + "; \"" + arguments[0] +
               "\" is not one.";
    }
    const int target = static_cast<int>(*number) - 1;
    const std::vector<AreaController*>& areas = EnvironmentController::instance->_areas;
    SaveGameData& record = DataController::gameData;
    for (int island = 0; island <= target; ++island) {
        // Each island reached runs its enemies and its generator, as after crossing its bridge.
        AreaController* area = areas[static_cast<std::size_t>(island)];
        // The first island has no bridge to unlock here, and empty slots in the list are passed
        // over.
        if (area != nullptr && island > 0) {
            area->UnlockBridge();
        }
        // The spawner list may be absent or shorter than the island list; islands beyond its end
        // are left out.
        if (record.spawnersEnabled && static_cast<std::size_t>(island) < record.spawnersEnabled->size()) {
            (*record.spawnersEnabled)[static_cast<std::size_t>(island)] = true;
        }
    }
    // Written and saved before the reload starts, so that the new start island is already in the
    // record.
    record.lastIslandIndex = target;
    DataController::Save();
    console_->Close();
    console_->ReloadScene();
    return "Island " + std::to_string(*number) +
           ": the bridges up to it are open; the game starts there in 1 s.";
}

// Without an argument the island comes from the save record, while a typed number is checked and
// made zero-based.
std::string ConsoleCommands::Break(const Arguments& arguments) {
    const int count = IslandCount();
    if (count == 0) {
        return "There are no islands in this scene.";
    }
    int island = DataController::gameData.lastIslandIndex;
    if (!arguments.empty()) {
        const auto number = WholeNumber(arguments[0]);
        if (!number || *number < 1 || *number > count) {
            return "break needs an island number from 1 to " + std::to_string(count) + "; \"" + arguments[0] +
                   "\" is not one.";
        }
        island = static_cast<int>(*number) - 1;
    }
    // The saved index may not fit this scene: with 5 islands, a stored 7 becomes 4 and the answer
    // says island 5.
    island = std::clamp(island, 0, count - 1);
    const std::string name = "island " + std::to_string(island + 1);
    AreaController* area = EnvironmentController::instance->_areas[static_cast<std::size_t>(island)];
    // The cast gives null for a missing spawner and for one of another type, so both end in the
    // "no base" answer.
    auto* base = area != nullptr ? dynamic_cast<MoneySpawner*>(area->moneySpawner) : nullptr;
    if (base == nullptr) {
        return "The " + name + " has no base.";
    }
    // The hit count is bounded at one more than the base's hit points, so the loop ends even if
    // the base never reports itself broken.
    if (!base->IsBroken()) {
        // The damage enemies do, one hit point at a time, until the base breaks.
        for (int hit = 0; hit <= MoneySpawner::kBaseHp && !base->IsBroken(); ++hit) {
            base->GetDamage();
        }
        return "The base of " + name + " is broken: pay $" + std::to_string(base->RepairCounter()) +
               " at it to repair it.";
    }
    return "The base of " + name + " is already broken: pay $" + std::to_string(base->RepairCounter()) +
           " at it to repair it.";
}

// The answer still goes into the console's log and can be read when it is next opened.
std::string ConsoleCommands::CloseConsole(const Arguments& /*arguments*/) {
    console_->Close();
    return "Closed.";
}

}  // namespace stackfort
