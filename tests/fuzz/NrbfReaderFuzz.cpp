// libFuzzer target for the save-stream reader (built by tools/fuzz-nrbf.sh, not by CMake).
// Any input must be read or refused without a crash; whatever is read must write, and the
// written stream must read back and write again to the same bytes.
#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/ListBuilder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/RecordView.h"
#include "engine/nrbf/Writer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine::nrbf;

namespace {

// The save record's class descriptions, so that streams written without member types
// (ClassWithMembers) get past their root too.
ReadOptions SaveRecordOptions() {
    const char* library = "SaveRecordInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    const MemberType single = MemberType::Primitive(PrimitiveType::Single);
    auto vector = std::make_shared<ClassInfo>();
    vector->libraryName = library;
    vector->name = "SerializableVector3";
    vector->members = {{"x", single}, {"y", single}, {"z", single}};
    // Copying the vector's description brings along the library name and x, y, z, so only the name
    // is replaced and w is appended, which gives the order x, y, z, w.
    auto quaternion = std::make_shared<ClassInfo>(*vector);
    quaternion->name = "SerializableQuaternion";
    quaternion->members.push_back({"w", single});
    auto record = std::make_shared<ClassInfo>();
    record->libraryName = library;
    record->name = "SaveGameData";
    const MemberType ints = ListBuilder::ListType(PrimitiveType::Int32);
    const MemberType bools = ListBuilder::ListType(PrimitiveType::Boolean);
    // Each call appends, so the order of the calls below is the member order of the record's
    // description.
    const auto add = [&](const std::string& name, const MemberType& type) {
        record->members.push_back({name, type});
    };
    // One call adds three integer lists: turrets(3) adds turretCosts3, turretLevels3 and
    // turretIncreases3.
    const auto turrets = [&](int island) {
        for (const char* prefix : {"turretCosts", "turretLevels", "turretIncreases"}) {
            add(prefix + std::to_string(island), ints);
        }
    };
    add("playerUpgradeLevels", ints);
    add("areaUnlocked", bools);
    add("areaCosts", ints);
    for (int island = 0; island < 5; ++island) {
        turrets(island);
    }
    add("bridgeCosts", ints);
    add("bridgeUnlocked", bools);
    add("moneySpawnRate", MemberType::PrimitiveArray(PrimitiveType::Single));
    add("maxMoneyStack", MemberType::PrimitiveArray(PrimitiveType::Int32));
    add("spawnersEnabled", bools);
    add("mainCounter", single);
    add("bridgeAffordable", MemberType::Primitive(PrimitiveType::Boolean));
    add("timerStarted", MemberType::Primitive(PrimitiveType::Boolean));
    add("baseBroken", bools);
    add("baseRepairCosts", ints);
    add("baseRepairCounter", ints);
    // Islands 5 to 9 come after the base members instead of extending the first loop. 29 members
    // stand before this loop, 44 after it and 48 at the end, so moving a call shifts the position
    // of all that follow.
    for (int island = 5; island < 10; ++island) {
        turrets(island);
    }
    add("brokenPartPositions", ListBuilder::ListType(*vector));
    add("brokenPartRotations", ListBuilder::ListType(*quaternion));
    add("lastIslandIndex", MemberType::Primitive(PrimitiveType::Int32));
    add("exp", single);
    ReadOptions options;
    // The two element classes are listed beside the record because its brokenPart lists are typed
    // by them.
    options.knownClasses = {record, vector, quaternion};
    return options;
}

// Walks the root's members the way a record mapper would.
void Inspect(const Document& document) {
    // A document without a root record view is skipped here, but the caller still puts it through
    // the write and read checks.
    auto root = RecordView::Root(document);
    if (!root) {
        return;
    }
    // Each typed getter is tried on every member whatever its declared type, so mismatched
    // requests are exercised as well as matching ones. The results are dropped, since only getting
    // through without a crash counts.
    for (const MemberInfo& member : root->Object().info->members) {
        (void)root->PrimitiveList<std::int32_t>(member.name);
        (void)root->PrimitiveList<bool>(member.name);
        (void)root->PrimitiveArray<float>(member.name);
        (void)root->Primitive<float>(member.name);
        // Two levels are tested before the loop dereferences twice: the lookup itself may give
        // nothing, and a lookup that succeeds may still hold no list.
        if (auto items = root->ClassList(member.name); items && *items) {
            for (const RecordView& item : **items) {
                (void)item.Primitive<float>("x");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and shared by all later inputs, so the descriptions are not rebuilt
    // for each one.
    static const ReadOptions options = SaveRecordOptions();
    const auto document = Reader::Read(std::span(data, size), options);
    // Refusing an input is a valid outcome, so it ends the run normally. After this point each
    // failure aborts, which is how libFuzzer learns that the input broke a rule.
    if (!document) {
        return 0;
    }
    Inspect(*document);
    const auto written = Writer::Write(*document);
    if (!written) {
        std::abort();
    }
    const auto again = Reader::Read(*written, options);
    if (!again) {
        std::abort();
    }
    // The comparison is between the writer's two outputs, not with the input, whose bytes may
    // differ from what the writer produces for the same content.
    const auto rewritten = Writer::Write(*again);
    if (!rewritten || *rewritten != *written) {
        std::abort();
    }
    return 0;
}
