#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Names of an enumeration's values, for authoring and dumps. Register once with
// EnumNames<GameState>::Set({{"BeforeStart", GameState::BeforeStart}, ...}); an enumeration
// without names reads and writes as its integer value.
template <class E>
class EnumNames {
public:
    static void Set(std::vector<std::pair<std::string, E>> names) { Table() = std::move(names); }
    static const std::vector<std::pair<std::string, E>>& Get() { return Table(); }
    static const std::string* NameOf(E value) {
        for (const auto& [name, v] : Table()) {
            if (v == value) {
                return &name;
            }
        }
        return nullptr;
    }

private:
    static std::vector<std::pair<std::string, E>>& Table() {
        static std::vector<std::pair<std::string, E>> table;
        return table;
    }
};

}  // namespace engine
