/*
 * Builds a complete save record document in memory without reading a file, for comparison with the
 * one Mono writes. RecordBuilder takes one call per member: it puts the list, array or struct
 * objects into the document at once and collects the member's description and value in two
 * parallel vectors. Finish then turns these vectors into the class and values of the root object,
 * so it has to be the last call. The order of the calls becomes the order of the members, and the
 * interop test compares the bytes, so moving a call changes the outcome.
 */
#include "SaveRecordSample.h"

#include "engine/nrbf/ListBuilder.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine::nrbf::test {

namespace {

// Holds a reference to the document it fills, so the document has to outlive the builder. One
// builder makes one record.
class RecordBuilder {
public:
    explicit RecordBuilder(Document& document) : document_(document), lists_(document) {
        const MemberType single = MemberType::Primitive(PrimitiveType::Single);
        auto vector = std::make_shared<ClassInfo>();
        vector->libraryName = SaveRecordSample::kLibrary;
        vector->name = "SerializableVector3";
        vector->members = {{"x", single}, {"y", single}, {"z", single}};
        vector_ = vector;
        // The quaternion description starts as a copy of the vector's, which gives it the library
        // name and x, y and z; adding w last makes the order x, y, z, w. The copy is a separate
        // object, so the vector keeps its three members.
        auto quaternion = std::make_shared<ClassInfo>(*vector);
        quaternion->name = "SerializableQuaternion";
        quaternion->members.push_back({"w", single});
        quaternion_ = quaternion;
    }

    // The member itself stores only a reference: the list is an object of its own in the document.
    // The declared type has to name the same element type as the list that is built.
    void Ints(const std::string& name, const std::vector<std::int32_t>& items) {
        Add(name, ListBuilder::ListType(PrimitiveType::Int32), Value(lists_.Int32List(items)));
    }
    void Bools(const std::string& name, const std::vector<bool>& items) {
        Add(name, ListBuilder::ListType(PrimitiveType::Boolean), Value(lists_.BooleanList(items)));
    }
    // Makes a plain array and not a list, so the member is declared as a primitive array and the
    // object has no list around it. Each float becomes a Value of its own first, since arrays
    // store Values.
    void Floats(const std::string& name, const std::vector<float>& items) {
        std::vector<Value> values(items.begin(), items.end());
        Add(name, MemberType::PrimitiveArray(PrimitiveType::Single),
            Value(document_.Add(
                ArrayObject::Single(MemberType::Primitive(PrimitiveType::Single), std::move(values)))));
    }
    void IntArray(const std::string& name, const std::vector<std::int32_t>& items) {
        std::vector<Value> values(items.begin(), items.end());
        Add(name, MemberType::PrimitiveArray(PrimitiveType::Int32),
            Value(document_.Add(
                ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), std::move(values)))));
    }
    // The member's type comes from the value, so the C++ type of the literal decides it:
    // Value(0.0F) declares a single, Value(0) an integer and Value(false) a boolean. The value
    // must hold a primitive, as the result of Primitive() is dereferenced unchecked.
    void Primitive(const std::string& name, Value value) {
        Add(name, MemberType::Primitive(*value.Primitive()), std::move(value));
    }
    void Vectors(const std::string& name, const std::vector<std::array<float, 3>>& items) {
        // Each struct is added to the document as its own object first, and the list then receives
        // the references in item order.
        std::vector<ObjectRef> refs;
        for (const auto& item : items) {
            refs.push_back(Struct(vector_, {item[0], item[1], item[2]}));
        }
        Add(name, ListBuilder::ListType(*vector_), Value(lists_.ClassList(vector_, refs)));
    }
    void Quaternions(const std::string& name, const std::vector<std::array<float, 4>>& items) {
        std::vector<ObjectRef> refs;
        for (const auto& item : items) {
            refs.push_back(Struct(quaternion_, {item[0], item[1], item[2], item[3]}));
        }
        Add(name, ListBuilder::ListType(*quaternion_), Value(lists_.ClassList(quaternion_, refs)));
    }

    // Moves the collected members and values into the root, which leaves the builder with nothing
    // to give a second call.
    void Finish() {
        auto info = std::make_shared<ClassInfo>();
        info->libraryName = SaveRecordSample::kLibrary;
        info->name = "SaveGameData";
        info->members = std::move(members_);
        ClassObject root;
        root.info = std::move(info);
        root.values = std::move(values_);
        document_.SetRoot(document_.Add(std::move(root)));
    }

private:
    // Appends to both vectors together, which keeps the value at index i belonging to the member
    // at index i. Members should be added only through here.
    void Add(const std::string& name, MemberType type, Value value) {
        members_.push_back({name, std::move(type)});
        values_.push_back(std::move(value));
    }

    // The components are matched to the class's members by position alone, so their number has to
    // fit: three for vector_ and four for quaternion_. One description is shared by all structs of
    // a kind.
    ObjectRef Struct(const std::shared_ptr<const ClassInfo>& info, std::vector<float> components) {
        ClassObject object;
        object.info = info;
        // Marks the object as a struct, unlike the root object, for which Finish leaves this flag
        // alone.
        object.valueType = true;
        object.values.assign(components.begin(), components.end());
        return document_.Add(std::move(object));
    }

    Document& document_;
    ListBuilder lists_;
    std::shared_ptr<const ClassInfo> vector_;
    std::shared_ptr<const ClassInfo> quaternion_;
    std::vector<MemberInfo> members_;
    std::vector<Value> values_;
};

}  // namespace

Document SaveRecordSample::BuildDefault() {
    Document document;
    RecordBuilder record(document);
    record.Ints("playerUpgradeLevels", {0, 0, 0});
    record.Bools("areaUnlocked", {true, false, false, false, false, false});
    record.Ints("areaCosts", {0, 150, 600, 2000, 6000, 15000});
    record.Ints("turretCosts0", {10, 25, 60});
    record.Ints("turretLevels0", {0, 0, 0});
    record.Ints("turretIncreases0", {5, 10, 20});
    record.Ints("turretCosts1", {40, 80, 150, 250});
    record.Ints("turretLevels1", {0, 0, 0, 0});
    record.Ints("turretIncreases1", {20, 35, 60, 90});
    record.Ints("turretCosts2", {120, 220, 380, 600});
    record.Ints("turretLevels2", {0, 0, 0, 0});
    record.Ints("turretIncreases2", {60, 100, 160, 240});
    record.Ints("turretCosts3", {350, 600, 950, 1400});
    record.Ints("turretLevels3", {0, 0, 0, 0});
    record.Ints("turretIncreases3", {150, 250, 400, 600});
    record.Ints("turretCosts4", {900, 1500, 2300, 3300});
    record.Ints("turretLevels4", {0, 0, 0, 0});
    record.Ints("turretIncreases4", {400, 650, 1000, 1500});
    record.Ints("bridgeCosts", {50, 300, 1000, 3500, 9000, 0});
    record.Bools("bridgeUnlocked", {true, false, false, false, false, false});
    // These two members are plain arrays in the record, while the integer and boolean sequences
    // around them are lists. Swapping the call would change the declared type even with the same
    // numbers.
    record.Floats("moneySpawnRate", {1.5F, 1.25F, 1.0F, 0.8F, 0.65F, 0.5F});
    record.IntArray("maxMoneyStack", {20, 30, 40, 50, 60, 80});
    record.Bools("spawnersEnabled", {true, false, false, false, false, false});
    record.Primitive("mainCounter", Value(0.0F));
    record.Primitive("bridgeAffordable", Value(false));
    record.Primitive("timerStarted", Value(false));
    record.Bools("baseBroken", {false, true, true, true, true, true});
    record.Ints("baseRepairCosts", {0, 100, 400, 1200, 3000, 7000});
    record.Ints("baseRepairCounter", {0, 100, 400, 1200, 3000, 7000});
    record.Ints("turretCosts5", {2200, 3500, 5200, 7500});
    record.Ints("turretLevels5", {0, 0, 0, 0});
    record.Ints("turretIncreases5", {1000, 1600, 2400, 3500});
    // Islands 6 to 9 have members with empty lists, from "turretCosts6" to "turretIncreases9",
    // twelve in all. They are added rather than left out because the members belong to the class
    // whatever they hold.
    for (int island = 6; island <= 9; ++island) {
        record.Ints("turretCosts" + std::to_string(island), {});
        record.Ints("turretLevels" + std::to_string(island), {});
        record.Ints("turretIncreases" + std::to_string(island), {});
    }
    record.Vectors("brokenPartPositions", {{0.5F, 0.25F, 0.0F},
                                           {-0.5F, 0.25F, 0.3F},
                                           {0.0F, 0.75F, -0.4F},
                                           {0.35F, 1.1F, 0.2F},
                                           {-0.3F, 1.4F, -0.15F},
                                           {0.1F, 1.8F, 0.05F}});
    // Components are in the order x, y, z, w, so the first entry is the identity rotation.
    record.Quaternions("brokenPartRotations", {{0.0F, 0.0F, 0.0F, 1.0F},
                                               {0.1305262F, 0.0F, 0.0F, 0.9914449F},
                                               {0.0F, 0.258819F, 0.0F, 0.9659258F},
                                               {0.0F, 0.0F, -0.3826834F, 0.9238795F},
                                               {0.5F, 0.5F, 0.5F, 0.5F},
                                               {-0.7071068F, 0.0F, 0.0F, 0.7071068F}});
    // An integer literal is needed here, while "exp" below needs a float one, because Primitive
    // derives the declared type from it.
    record.Primitive("lastIslandIndex", Value(0));
    record.Primitive("exp", Value(0.0F));
    record.Finish();
    return document;
}

}  // namespace engine::nrbf::test
