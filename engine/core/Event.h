#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A multicast notification: handlers keyed by their owner, called in the order they were
// added. A raise works on the handler list as it was when the raise began, so handlers added
// or removed meanwhile (also by a handler) do not disturb it. Removing an owner that is not
// subscribed does nothing; adding an owner again replaces its handler in place.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler handler) {
        auto next = std::make_shared<List>(*handlers_);
        for (auto& entry : *next) {
            if (entry.owner == owner) {
                entry.handler = std::move(handler);
                handlers_ = std::move(next);
                return;
            }
        }
        next->push_back(Entry{owner, std::move(handler)});
        handlers_ = std::move(next);
    }

    void Remove(const void* owner) {
        auto next = std::make_shared<List>(*handlers_);
        std::erase_if(*next, [owner](const Entry& e) { return e.owner == owner; });
        handlers_ = std::move(next);
    }

    bool HasSubscribers() const { return !handlers_->empty(); }
    std::size_t SubscriberCount() const { return handlers_->size(); }

    void Raise(Args... args) const {
        // Holding the snapshot keeps it alive even if a handler changes the subscriptions.
        const std::shared_ptr<const List> snapshot = handlers_;
        for (const Entry& entry : *snapshot) {
            entry.handler(args...);
        }
    }

    void Clear() { handlers_ = std::make_shared<List>(); }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<List> handlers_ = std::make_shared<List>();
};

}  // namespace engine
