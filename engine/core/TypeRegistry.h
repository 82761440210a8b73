/*
 * Describes component classes as data, so that their fields, static values and methods can be
 * reached by name without knowing the class. Register makes or resets the class's entry and hands
 * a TypeBuilder to its Describe. The builder wraps member pointers in functions that take a plain
 * Component, cast it back to the class and pass the value through FieldCodec. Later users find the
 * TypeInfo in the registry and call those functions.
 */
#pragma once
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/OperationArgument.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// One authored field of a component class, read and written by name.
struct FieldInfo {
    std::string name;
    std::function<Json(const Component&)> save;
    std::function<void(Component&, const Json&, FieldLoadContext&)> load;
    // Present only for fields that hold references.
    std::function<void(Component&, const PointerRemap&)> remap;
};

// A static value of a class, shown in scene dumps ("LevelManager.gameState").
struct StaticInfo {
    std::string name;
    std::function<Json()> save;
};

// A method of a component class that data can call by name ("AttackHandle").
struct OperationInfo {
    std::string name;
    std::function<void(Component&, const OperationArgument&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<OperationInfo> operations;
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
};

// Component classes by name: creates them and reads and writes their fields. Each class
// registers its data model once, usually in a static Describe(TypeBuilder<T>&):
//
//   static void Describe(TypeBuilder<MoneySpawner>& t) {
//       t.Field("moneySpawnRate", &MoneySpawner::moneySpawnRate);
//   }
//   TypeRegistry::Instance().Register<MoneySpawner>();
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register();
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Entry(std::string_view name);
    // std::less<> allows lookups by string_view without building a string.
    std::map<std::string, TypeInfo, std::less<>> types_;
};

// Fills one TypeInfo through chained calls. It holds only a reference to the registry's entry, so
// what it adds is visible there at once.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        // The cast is unchecked: these functions must be given a component whose class is T, or
        // derives from it.
        f.save = [member](const Component& c) {
            return FieldCodec<V>::Save(static_cast<const T&>(c).*member);
        };
        f.load = [member](Component& c, const Json& j, FieldLoadContext& context) {
            FieldCodec<V>::Load(static_cast<T&>(c).*member, j, context);
        };
        // Left empty for other field types, so a caller tests remap before calling it.
        if constexpr (RemappableField<V>) {
            f.remap = [member](Component& c, const PointerRemap& r) {
                FieldCodec<V>::Remap(static_cast<T&>(c).*member, r);
            };
        }
        Replace(std::move(f));
        return *this;
    }

    // A run-time value that is shown in dumps but never authored.
    template <class V>
    TypeBuilder& ReadOnly(std::string name, std::function<V(const T&)> get) {
        // Neither load nor remap is set, so a caller must test load before writing a field by
        // name.
        FieldInfo f;
        f.name = std::move(name);
        f.save = [get](const Component& c) { return FieldCodec<V>::Save(get(static_cast<const T&>(c))); };
        Replace(std::move(f));
        return *this;
    }

    template <class V>
    TypeBuilder& Static(std::string name, V* variable) {
        // Keeps the variable's address and reads it at each save, so the variable must outlive the
        // registry entry. Unlike fields, statics are appended without looking for the same name.
        info_.statics.push_back(
            StaticInfo{std::move(name), [variable] { return FieldCodec<V>::Save(*variable); }});
        return *this;
    }

    // Methods callable by name; the argument overloads take the text or the number passed.
    TypeBuilder& Operation(std::string name, void (T::*method)()) {
        return AddOperation(std::move(name), [method](Component& c, const OperationArgument&) {
            (static_cast<T&>(c).*method)();
        });
    }
    TypeBuilder& Operation(std::string name, void (T::*method)(const std::string&)) {
        return AddOperation(std::move(name), [method](Component& c, const OperationArgument& a) {
            (static_cast<T&>(c).*method)(a.text);
        });
    }
    TypeBuilder& Operation(std::string name, void (T::*method)(float)) {
        return AddOperation(std::move(name), [method](Component& c, const OperationArgument& a) {
            (static_cast<T&>(c).*method)(a.number);
        });
    }
    TypeBuilder& Operation(std::string name, void (T::*method)(int)) {
        // Rounds to the nearest whole number, halves away from zero: 2.5 calls the method with 3
        // and -2.5 with -3.
        return AddOperation(std::move(name), [method](Component& c, const OperationArgument& a) {
            (static_cast<T&>(c).*method)(static_cast<int>(std::lround(a.number)));
        });
    }

private:
    // A name already present gets the new function in its old place, so each operation name occurs
    // once and the order stays.
    TypeBuilder& AddOperation(std::string name,
                              std::function<void(Component&, const OperationArgument&)> invoke) {
        for (auto& existing : info_.operations) {
            if (existing.name == name) {
                existing.invoke = std::move(invoke);
                return *this;
            }
        }
        info_.operations.push_back(OperationInfo{std::move(name), std::move(invoke)});
        return *this;
    }
    // Same rule as for operations: describing a field again, for instance after a base class did,
    // replaces it where it stands instead of adding a second one.
    void Replace(FieldInfo f) {
        for (auto& existing : info_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register() {
    // T must have a kTypeName; two classes with the same one would share this entry, and the later
    // registration would win.
    TypeInfo& info = Entry(T::kTypeName);
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    // Starting from empty lists makes registering a class again give the same result as the first
    // time, with no doubled statics.
    info.fields.clear();
    info.statics.clear();
    info.operations.clear();
    TypeBuilder<T> builder(info);
    // Describe is optional; a class without it can still be created by name.
    if constexpr (requires { T::Describe(builder); }) {
        T::Describe(builder);
    }
    // Lets the caller add further fields or operations after Describe.
    return builder;
}

}  // namespace engine
