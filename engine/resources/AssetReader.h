#pragma once
#include <memory>
#include <string>

#include "engine/resources/AssetFields.h"
#include "engine/resources/AssetLoadContext.h"
#include "engine/resources/JsonShape.h"

namespace engine {

template <class T>
concept DescribedAsset = requires(AssetFields<T>& fields) {
    T::Describe(fields);
};

// Builds a design-data asset from its JSON object: every key must be a described field, every
// required field present; problems name the file and the field's JSON pointer.
class AssetReader {
public:
    template <DescribedAsset T>
    static std::shared_ptr<T> Read(const Json& document, const std::string& file) {
        AssetFields<T> fields;
        T::Describe(fields);
        const JsonShape shape(file);
        const Json::json_pointer root;
        shape.ExpectObject(document, root, "an asset");
        auto asset = std::make_shared<T>();
        AssetLoadContext context;
        for (const auto& [key, value] : document.items()) {
            const auto* entry = fields.Find(key);
            if (entry == nullptr) {
                shape.Fail(root / key, "unknown field \"" + key + "\" (fields: " + Names(fields) + ")");
            }
            try {
                entry->read(*asset, value, context);
            } catch (const FieldError& e) {
                shape.FailField(root / key, e);
            } catch (const std::exception& e) {
                // A custom reader that failed in its own way.
                shape.Fail(root / key, e.what());
            }
        }
        for (const auto& entry : fields.Entries()) {
            if (entry.required && !document.contains(entry.name)) {
                shape.Fail(root, "missing required field \"" + entry.name + "\"");
            }
        }
        return asset;
    }

private:
    template <class T>
    static std::string Names(const AssetFields<T>& fields) {
        std::string names;
        for (const auto& entry : fields.Entries()) {
            names += (names.empty() ? "" : ", ") + entry.name;
        }
        return names;
    }
};

}  // namespace engine
