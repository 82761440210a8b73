/*
 * Overrides an environment variable for an object's lifetime; constructor and destructor both go
 * through Apply.
 */
#include "tests/support/ScopedEnvironmentVariable.h"

#include <stdlib.h>

#include <utility>

namespace engine {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string variable,
                                                     const std::optional<std::string>& value)
    : name(std::move(variable)) {
    // Copied before Apply runs, since setenv may invalidate getenv's pointer. If the variable was
    // unset, previous stays empty and the destructor unsets it again.
    if (const char* old = getenv(name.c_str())) {
        previous = old;
    }
    Apply(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    Apply(name, previous);
}

void ScopedEnvironmentVariable::Apply(const std::string& variable, const std::optional<std::string>& value) {
    if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
    } else {
        unsetenv(variable.c_str());
    }
}

}  // namespace engine
