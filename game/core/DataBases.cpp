/*
 * Fills the default save record by handing the asset's "baseDatas" value to SaveGameJson, whose
 * error message is passed on as a field error when parsing fails.
 */
#include "game/core/DataBases.h"

#include "engine/resources/AssetFields.h"
#include "game/save/SaveGameJson.h"

namespace stackfort {

void DataBases::Describe(engine::AssetFields<DataBases>& f) {
    f.Custom("baseDatas", [](DataBases& asset, const engine::Json& value, engine::FieldLoadContext&) {
         auto record = SaveGameJson::FromJson(value);
         if (!record) {
             throw engine::FieldError(record.GetError());
         }
         asset.baseDatas = std::move(*record);
     }).Required();
}

}  // namespace stackfort
