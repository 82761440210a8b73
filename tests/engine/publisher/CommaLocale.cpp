/*
 * Switches the process to number formatting with a decimal comma for the lifetime of an object,
 * then puts the old locales back. The C++ side uses its own facet and needs nothing installed. The
 * C side tries the installed locales first and then one compiled with localedef; if both fail,
 * cName is not set here.
 */
#include "tests/engine/publisher/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"

namespace engine {

namespace {

// Groups of three digits are counted from the right, so 1234567 prints as 1.234.567.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

bool TrySet(const char* name) {
    if (std::setlocale(LC_ALL, name) == nullptr) {
        return false;
    }
    if (std::localeconv()->decimal_point[0] == ',') {
        return true;
    }
    // The locale exists but has no decimal comma, so it must not stay in force.
    std::setlocale(LC_ALL, "C");
    return false;
}

// A German locale compiled once per test run; the folder for LOCPATH, or empty if it failed.
std::filesystem::path BuiltGermanLocale() {
    static std::unique_ptr<TempDirectory> folder;
    static bool built = false;
    static std::once_flag once;
    std::call_once(once, [] {
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
            return;
        }
        folder = std::make_unique<TempDirectory>();
        const std::string target = (folder->Path() / "de_DE.UTF-8").string();
        const auto result =
            CommandRunner::Run("localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1");
        built = result.status == 0 && std::filesystem::exists(target);
    });
    return built ? folder->Path() : std::filesystem::path();
}

}  // namespace

CommaLocale::CommaLocale()
    : previousC(std::setlocale(LC_ALL, nullptr)),
      previousCpp(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
        if (TrySet(name)) {
            cName = name;
            return;
        }
    }
    const std::filesystem::path built = BuiltGermanLocale();
    if (built.empty()) {
        return;
    }
    // Has to be set before the next setlocale call, which looks for the compiled locale there.
    localePath.emplace("LOCPATH", built.string());
    if (TrySet("de_DE.UTF-8")) {
        cName = "de_DE.UTF-8 (built with localedef)";
    }
}

CommaLocale::~CommaLocale() {
    std::locale::global(previousCpp);
    // Comes second because making a named C++ locale global also sets the C locale.
    std::setlocale(LC_ALL, previousC.c_str());
}

}  // namespace engine
