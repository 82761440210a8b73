/*
 * Turns a world into JSON whose text can be compared between runs. ToJson gathers the clock, the
 * objects with their components and the static fields of registered types; ToText formats that
 * tree and WriteFile stores the text. ordered_json keeps keys in insertion order, so reordering
 * the assignments changes the output.
 */
#include "engine/resources/SceneDump.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/TypeRegistry.h"
#include "engine/services/AtomicFile.h"

namespace engine {

namespace {
using OrderedJson = nlohmann::ordered_json;

// Field codecs store floats as the double of equal value, which prints with up to 17 digits;
// the shortest text of the float itself reads back to the same float and is easier to read.
void ShortenFloats(OrderedJson& value) {
    // For example, 0.1f is stored as 0.10000000149011612. Its shortest float text is "0.1", and
    // the double read from that prints as 0.1.
    if (value.is_number_float()) {
        const double stored = value.get<double>();
        const float single = static_cast<float>(stored);
        // A double that no float equals carries real extra precision and stays as it is. NaN
        // differs from itself, so it stays too.
        if (static_cast<double>(single) != stored) {
            return;
        }
        char text[32];
        // to_chars writes no terminator, and strtod needs one.
        const auto result = std::to_chars(text, text + sizeof text, single);
        *result.ptr = '\0';
        const double shortest = std::strtod(text, nullptr);
        // Guards against strtod reading the text differently, as under a locale with a decimal
        // comma; the stored value is then kept.
        if (static_cast<float>(shortest) == single) {
            value = shortest;
        }
    } else if (value.is_structured()) {
        for (auto& item : value) {
            ShortenFloats(item);
        }
    }
}

OrderedJson DumpObject(const SceneObject& object, const TypeRegistry& registry) {
    const Transform& transform = object.GetTransform();
    OrderedJson out;
    out["path"] = object.Path();
    out["sibling"] = transform.SiblingIndex();
    out["active"] = object.ActiveSelf();
    out["activeInHierarchy"] = object.ActiveInHierarchy();
    out["position"] = FieldCodec<Vec3>::Save(transform.Position());
    out["rotation"] = FieldCodec<Quat>::Save(transform.Rotation());
    out["scale"] = FieldCodec<Vec3>::Save(transform.LossyScale());
    // Starts as an array so that an object without components gives [] and not null.
    OrderedJson components = OrderedJson::array();
    for (const auto& component : object.Components()) {
        OrderedJson entry;
        entry["type"] = std::string(component->TypeName());
        entry["enabled"] = component->Enabled();
        OrderedJson fields = OrderedJson::object();
        // A component of an unregistered class is still listed, with empty fields.
        if (const TypeInfo* type = registry.Find(component->TypeName())) {
            for (const FieldInfo& field : type->fields) {
                fields[field.name] = OrderedJson(field.save(*component));
            }
        }
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    return out;
}
}  // namespace

OrderedJson SceneDump::ToJson(const World& world) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    OrderedJson dump;
    dump["frame"] = world.GetClock().FrameCount();
    dump["time"] = world.GetClock().TimeSinceStart();
    OrderedJson objects = OrderedJson::array();
    for (const SceneObject* object : world.AllObjects(true)) {
        objects.push_back(DumpObject(*object, registry));
    }
    OrderedJson statics = OrderedJson::object();
    for (const TypeInfo* type : registry.All()) {
        if (type->statics.empty()) {
            continue;
        }
        OrderedJson values = OrderedJson::object();
        for (const StaticInfo& value : type->statics) {
            values[value.name] = OrderedJson(value.save());
        }
        statics[type->name] = std::move(values);
    }
    // Only these two trees are shortened; "time" keeps the value the clock gave.
    ShortenFloats(objects);
    ShortenFloats(statics);
    dump["objects"] = std::move(objects);
    dump["statics"] = std::move(statics);
    return dump;
}

std::string SceneDump::ToText(const World& world) {
    // Invalid UTF-8 is written as the replacement character; the default handler would throw and
    // lose the whole dump.
    return ToJson(world).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

Status SceneDump::WriteFile(const World& world, const std::filesystem::path& file) {
    return AtomicFile::Write(file, ToText(world));
}

}  // namespace engine
