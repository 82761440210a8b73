#pragma once
#include "game/save/SaveGameData.h"

namespace engine {
// Describe fills these in the source; the header only declares it.
template <class T>
class AssetFields;
}  // namespace engine

namespace stackfort {

// Design data "Scriptables/DataBases": the default save record, the state of a new game and
// the base prices of the towers. Its JSON is the record in the same form `stackfort save dump`
// prints, under "baseDatas".
struct DataBases {
    SaveGameData baseDatas;
    static void Describe(engine::AssetFields<DataBases>& f);
};

}  // namespace stackfort
