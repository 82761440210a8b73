#pragma once
#include <locale>
#include <optional>
#include <string>

#include "tests/support/ScopedEnvironmentVariable.h"

namespace engine {

// Puts the process into a locale whose decimal point is a comma for as long as it lives, and
// back after. The C++ global locale always gets a comma facet. The C locale (what strtod, stof
// and printf follow) becomes an installed German or French one, or, when none is installed, one
// built with localedef into a temporary folder; CLocaleSet() says whether that worked.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool CLocaleSet() const { return !cName.empty(); }
    const std::string& CName() const { return cName; }

private:
    std::string previousC;
    std::locale previousCpp;
    std::string cName;
    std::optional<ScopedEnvironmentVariable> localePath;
};

}  // namespace engine
