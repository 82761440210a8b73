/*
 * Tests cutting text to a length and filling placeholders from a component's described members.
 * The Inventory component gives the formatter one member of each kind, and its Describe supplies
 * the names that placeholders are matched against.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/StringExtensionMethods.h"

namespace stackfort::test {
namespace {

using S = StringExtensionMethods;

// A component with one member of each kind the formatting prints.
class Inventory : public engine::ComponentOf<Inventory> {
public:
    static constexpr const char* kTypeName = "FormattingInventory";
    static void Describe(engine::TypeBuilder<Inventory>& t) {
        // The described name differs from the member's in its capital, so {Count} is filled while
        // {count} stays as written.
        t.Field("Count", &Inventory::count);
        t.Field("ratio", &Inventory::ratio);
        t.Field("label", &Inventory::label);
        t.Field("open", &Inventory::open);
        t.Field("where", &Inventory::where);
        t.Field("owner", &Inventory::owner);
        // A computed value without a field behind it: with count 7 it is 7234567, long enough to
        // show two group separators.
        t.ReadOnly<int>("Total", [](const Inventory& i) { return i.count * 1000000 + 234567; });
    }
    int count = 7;
    float ratio = 0.25f;
    std::string label = "crates";
    bool open = true;
    engine::Vec3 where{1.0f, 2.5f, -3.0f};
    engine::SceneObject* owner = nullptr;
};

TEST(StringExtensionMethodsTest, TruncateKeepsTheFirstCharacters) {
    struct Cut {
        std::string value;
        int maxLength;
        std::string expected;
    };
    // Length counts characters, not bytes: the accented letter takes two bytes, so cutting to 2
    // keeps three bytes and does not split it.
    const std::vector<Cut> cases = {
        {"Stackf", 3, "Sta"}, {"St", 3, "St"}, {"Sta", 3, "Sta"},
        {"", 3, ""},          {"abc", 0, ""},  {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
    };
    for (const Cut& c : cases) {
        EXPECT_EQ(S::Truncate(c.value, c.maxLength), c.expected) << c.value << " to " << c.maxLength;
    }
}

TEST(StringExtensionMethodsTest, PlaceholdersTakeTheDescribedMembersByName) {
    // The members are looked up through the registry. Each test that formats registers the type
    // itself, so it also passes when run alone.
    engine::TypeRegistry::Instance().Register<Inventory>();
    Inventory inventory;
    struct Format {
        std::string format;
        std::string expected;
    };
    // Unknown names and unmatched or empty braces come back unchanged, and a null object prints as
    // nothing. F sets the decimals, P multiplies by 100, D pads with zeros and N groups the
    // thousands; a vector applies its format to each component.
    const std::vector<Format> cases = {
        {"Items: {Count}, left {Missing}", "Items: 7, left {Missing}"},
        {"{ratio}", "0.25"},
        {"{ratio:F3}", "0.250"},
        {"{ratio:P0}", "25 %"},
        {"{Count:D3}", "007"},
        {"{Total:N0} in all", "7,234,567 in all"},
        {"{label} {open}", "crates True"},
        {"at {where:F1}", "at (1.0, 2.5, -3.0)"},
        {"[{owner}]", "[]"},
        {"{count}", "{count}"},
        {"an open { brace", "an open { brace"},
        {"{} {{Count}", "{} {{Count}"},
        {"no placeholders", "no placeholders"},
        {"{Count}{Count}", "77"},
    };
    for (const Format& c : cases) {
        EXPECT_EQ(S::ToString(inventory, c.format), c.expected) << c.format;
    }
}

TEST(StringExtensionMethodsTest, TheProviderSetsTheSeparatorsAndABadFormatThrows) {
    engine::TypeRegistry::Instance().Register<Inventory>();
    Inventory inventory;
    // The first character is the decimal separator and the second groups the thousands.
    const S::FormatProvider comma{',', '.'};
    EXPECT_EQ(S::ToString(inventory, "{ratio:F2} / {Total:N1}", comma), "0,25 / 7.234.567,0");
    EXPECT_THROW(S::ToString(inventory, "{Count:X}"), std::invalid_argument);
    // D is accepted for the whole number above but not for a float.
    EXPECT_THROW(S::ToString(inventory, "{ratio:D2}"), std::invalid_argument);
}

}  // namespace
}  // namespace stackfort::test
