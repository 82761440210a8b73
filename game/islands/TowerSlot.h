#pragma once

namespace engine {
class SceneObject;
}

namespace stackfort {

class AreaController;

// What an island needs of one of its tower slots (implemented by Turret): the island numbers its
// slots by their order among their siblings and sets each up from the save record.
class TowerSlot {
public:
    // The slot's remaining price, level, position in its island's slot list and island, from
    // the save record; SetStart then shows them.
    virtual void SetSlot(int cost, int level, int myIndex, AreaController* area) = 0;
    virtual void SetStart() = 0;
    // The object that carries the slot; its first child is the slot's label and trigger.
    virtual engine::SceneObject& SlotObject() const = 0;

protected:
    ~TowerSlot() = default;
};

}  // namespace stackfort
