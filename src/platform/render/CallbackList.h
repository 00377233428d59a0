#pragma once
// A list of callbacks that listeners join and leave by id (the window's focus-lost listeners).
#include <functional>
#include <utility>
#include <vector>

namespace mz {

class CallbackList {
public:
    // Returns the id for Remove.
    int Add(std::function<void()> callback) {
        entries.emplace_back(++lastId, std::move(callback));
        return lastId;
    }
    void Remove(int id) { std::erase_if(entries, [id](const auto& e) { return e.first == id; }); }
    void Clear() { entries.clear(); }
    std::size_t Size() const { return entries.size(); }
    // Calls a copy of the list, so a callback may join or leave.
    void Invoke() const {
        auto copy = entries;
        for (auto& e : copy)
            if (e.second) e.second();
    }

private:
    std::vector<std::pair<int, std::function<void()>>> entries;
    int lastId = 0;
};

} // namespace mz
