#pragma once
#include <optional>
#include <string>

namespace engine {

// Sets or unsets an environment variable and puts the old value back when destroyed.
class ScopedEnvironmentVariable {
public:
    // std::nullopt unsets the variable.
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value);

    std::string name;
    std::optional<std::string> previous;
};

}  // namespace engine
