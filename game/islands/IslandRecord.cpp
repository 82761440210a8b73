/*
 * Lengthens short lists in the save record so that code indexing them by island or tower slot
 * finds an entry. Both public methods choose the lists and the needed length, and leave the
 * filling to Complete, which appends default entries first and zeros after them. Existing entries
 * keep their place and value.
 */
#include "game/islands/IslandRecord.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {

namespace {

// Lengthens `list` to `needed` entries from the default record; `needFor` says who needs them,
// for the log.
// `fromDefaults` picks the member out of the default record.
template <class T, class Pick>
void Complete(SharedList<T>& list, Pick fromDefaults, std::size_t needed, std::string_view member,
              const std::string& needFor) {
    // A list that is null counts as empty and is created below.
    const std::size_t held = list ? list->size() : 0;
    if (held >= needed) {
        return;
    }
    if (!list) {
        list = MakeList<T>();
    }
    // Asked for only after the length check, so a record that is long enough never touches the
    // defaults.
    const SaveGameData* defaults = DataController::DefaultRecord();
    const SharedList<T>* defaultList = defaults != nullptr ? fromDefaults(*defaults) : nullptr;
    const std::vector<T>* source = defaultList != nullptr && *defaultList ? defaultList->get() : nullptr;
    // Example: held 3, needed 7 and 5 default entries give min(5, 7) - 3 = 2 copied; entries 3 and
    // 4 come from the defaults, 5 and 6 are zero. The size test keeps the unsigned subtraction
    // from wrapping when the defaults are no longer than the list.
    const std::size_t copied =
        source != nullptr && source->size() > held ? std::min(source->size(), needed) - held : 0;
    for (std::size_t i = held; i < needed; ++i) {
        // Copies from the same index, not from the start of the defaults, so each island or slot
        // gets its own default value.
        list->push_back(i < held + copied ? (*source)[i] : T{});
    }
    std::string message = "save record: " + std::string(member) + " holds " + std::to_string(held) +
                          (held == 1 ? " entry" : " entries") + ", too few for " + needFor + "; ";
    if (copied == needed - held) {
        message += "the missing entries come from the default record";
    } else {
        message += std::to_string(copied) + " of the " + std::to_string(needed - held) +
                   " missing entries come from the default record, which holds no more; the rest are 0";
    }
    engine::Log::Error(message);
}

}  // namespace

void IslandRecord::CompleteIslandMembers(SaveGameData& record, int islandCount) {
    // Also keeps a negative count from becoming a huge length in the cast below.
    if (islandCount <= 0) {
        return;
    }
    const auto needed = static_cast<std::size_t>(islandCount);
    const std::string needFor = "island " + std::to_string(islandCount - 1);
    // Uses one member pointer for both records, so the live list and its defaults cannot be mixed
    // up. The parameter is generic because the lists differ in element type.
    auto complete = [&](auto member, std::string_view name) {
        Complete(
            record.*member, [member](const SaveGameData& defaults) { return &(defaults.*member); }, needed,
            name, needFor);
    };
    complete(&SaveGameData::areaUnlocked, "areaUnlocked");
    complete(&SaveGameData::areaCosts, "areaCosts");
    complete(&SaveGameData::bridgeCosts, "bridgeCosts");
    complete(&SaveGameData::bridgeUnlocked, "bridgeUnlocked");
    complete(&SaveGameData::moneySpawnRate, "moneySpawnRate");
    complete(&SaveGameData::maxMoneyStack, "maxMoneyStack");
    complete(&SaveGameData::spawnersEnabled, "spawnersEnabled");
    complete(&SaveGameData::baseBroken, "baseBroken");
    complete(&SaveGameData::baseRepairCosts, "baseRepairCosts");
    complete(&SaveGameData::baseRepairCounter, "baseRepairCounter");
}

bool IslandRecord::CompleteTowerLists(SaveGameData& record, int area, std::size_t slotCount) {
    const std::string needFor =
        "the " + std::to_string(slotCount) + " tower slots of island " + std::to_string(area);
    for (std::string_view prefix : {"turretCosts", "turretLevels", "turretIncreases"}) {
        SharedList<std::int32_t>* list = SaveGameMembers::AreaList(record, prefix, area);
        // Stops at the first prefix without a list for this island; the caller learns of it
        // through the result.
        if (list == nullptr) {
            return false;
        }
        // The lookup hands out a record's own lists; the default record's is only read here.
        auto fromDefaults = [prefix, area](const SaveGameData& defaults) -> const SharedList<std::int32_t>* {
            // May return null as well; Complete then fills with zeros.
            return SaveGameMembers::AreaList(const_cast<SaveGameData&>(defaults), prefix, area);
        };
        Complete(*list, fromDefaults, slotCount, std::string(prefix) + std::to_string(area), needFor);
    }
    return true;
}

}  // namespace stackfort
