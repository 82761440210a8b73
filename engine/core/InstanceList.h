#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// Every existing object of class T, which derives from InstanceList<T>, in no set order: a
// lookup of a rare component (cameras, canvases) visits its few instances instead of walking
// the whole world. Instances in templates and on objects of any world are all listed; the
// lookup filters. Main thread only, like the objects themselves.
template <class T>
class InstanceList {
public:
    // Each entry is a whole T once its constructor has run.
    template <class Visit>
    static void ForEach(Visit&& visit) {
        for (InstanceList* entry : Entries()) {
            visit(static_cast<T&>(*entry));
        }
    }

protected:
    InstanceList() { Entries().push_back(this); }
    InstanceList(const InstanceList&) : InstanceList() {}
    InstanceList& operator=(const InstanceList&) { return *this; }
    ~InstanceList() {
        // Searched from the newest: short-lived instances (an enemy's bar) go first.
        auto& entries = Entries();
        const auto it = std::find(entries.rbegin(), entries.rend(), this);
        if (it != entries.rend()) {
            entries.erase(std::next(it).base());
        }
    }

private:
    static std::vector<InstanceList*>& Entries() {
        static std::vector<InstanceList*> entries;
        return entries;
    }
};

}  // namespace engine
