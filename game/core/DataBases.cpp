#include "game/core/DataBases.h"

#include "game/save/SaveGameJson.h"

namespace stackfort {

void DataBases::Describe(engine::AssetFields<DataBases>& f) {
    f.Custom("baseDatas", [](DataBases& asset, const engine::Json& value, engine::FieldLoadContext&) {
         std::string error;
         if (!SaveGameJson::FromJson(value, asset.baseDatas, &error)) {
             throw engine::FieldError(error);
         }
     }).Required();
}

}  // namespace stackfort
