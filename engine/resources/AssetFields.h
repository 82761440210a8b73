#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

// The authored fields of a design-data asset class, read by name from its JSON file. An asset
// class is a plain struct whose constructor sets the defaults, with
//
//   static void Describe(AssetFields<RunnerSpecs>& f) {
//       f.Field("isOneSided", &RunnerSpecs::isOneSided);
//       f.Field("oneSidedEvolveColors", &RunnerSpecs::oneSidedEvolveColors);
//   }
//
// Values use the field codecs (numbers, strings, enums, vectors, colours, lists, TemplateRef);
// Custom reads a value the codecs do not know (throw FieldError for a bad one). A field missing
// from the file keeps its default unless it is marked Required.
template <class T>
class AssetFields {
public:
    using Reader = std::function<void(T&, const Json&, FieldLoadContext&)>;
    struct Entry {
        std::string name;
        Reader read;
        bool required = false;
    };

    template <class V>
    AssetFields& Field(std::string name, V T::*member) {
        return Custom(std::move(name), [member](T& asset, const Json& value, FieldLoadContext& context) {
            FieldCodec<V>::Load(asset.*member, value, context);
        });
    }
    AssetFields& Custom(std::string name, Reader read) {
        entries_.push_back(Entry{std::move(name), std::move(read), false});
        return *this;
    }
    // The field added last must be in the file.
    AssetFields& Required() {
        if (!entries_.empty()) {
            entries_.back().required = true;
        }
        return *this;
    }

    const Entry* Find(std::string_view name) const {
        for (const Entry& e : entries_) {
            if (e.name == name) {
                return &e;
            }
        }
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
