#pragma once
// LiveList: the components of one kind that are active and enabled, in the order they
// were enabled, for an engine module's passes. A component enters in OnEnable and
// leaves in OnDisable; leaving while a pass walks the list leaves a hole that the pass
// skips and that is closed afterwards, so hooks may enable and disable freely.

#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T>
class LiveList {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    void Remove(T* item) {
        auto found = std::find(_items.begin(), _items.end(), item);
        if (found == _items.end()) return;
        if (_walking > 0) {
            *found = nullptr;
            _holes = true;
        } else {
            _items.erase(found);
        }
    }
    // Visits the items present when the walk starts (null for those that left meanwhile).
    template <class F>
    void ForEach(F&& visit) {
        ++_walking;
        std::size_t count = _items.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = _items[i]) visit(*item);
        if (--_walking == 0 && _holes) {
            std::erase(_items, nullptr);
            _holes = false;
        }
    }
    // May hold nulls while a walk is in progress.
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
    int _walking = 0;
    bool _holes = false;
};

}  // namespace engine::detail
