#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The components of class T (which derives from InstanceList<T>) that have entered a world and
// still exist, in no set order: a lookup of a rare component (cameras, canvases) visits its few
// instances instead of walking the whole world. T enlists itself from its OnEnterWorld, which
// runs on the main thread, so objects a loading thread builds are never listed while it builds
// them. Main thread only.
template <class T>
class InstanceList {
public:
    // Each entry is a whole T.
    template <class Visit>
    static void ForEach(Visit&& visit) {
        for (InstanceList* entry : Entries()) {
            visit(static_cast<T&>(*entry));
        }
    }

protected:
    InstanceList() = default;
    // A copy is listed once it enters a world of its own.
    InstanceList(const InstanceList&) {}
    InstanceList& operator=(const InstanceList&) { return *this; }
    ~InstanceList() {
        if (!listed_) {
            return;
        }
        // Searched from the newest: short-lived instances (an enemy's bar) go first.
        auto& entries = Entries();
        const auto it = std::find(entries.rbegin(), entries.rend(), this);
        if (it != entries.rend()) {
            entries.erase(std::next(it).base());
        }
    }

    void Enlist() {
        if (!listed_) {
            listed_ = true;
            Entries().push_back(this);
        }
    }

private:
    static std::vector<InstanceList*>& Entries() {
        static std::vector<InstanceList*> entries;
        return entries;
    }
    bool listed_ = false;
};

}  // namespace engine
