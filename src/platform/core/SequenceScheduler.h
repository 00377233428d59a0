#pragma once
// Runs the timed sequences of every component in the order they were started, from one clock read
// per frame. A sequence whose owner is gone is destroyed without being resumed.
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace mz {

class Component;

class SequenceScheduler {
public:
    ~SequenceScheduler();
    void Start(Component* owner, Sequence sequence);
    // Resumes every sequence waiting on seconds or the next frame whose wait is over.
    void ResumeDue();
    void ResumeEndOfFrame();
    void StopAll(const Component* owner);
    void Clear();
    std::size_t Count() const;

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        Sequence::Handle handle;
    };
    void Resume(Entry& e);
    void Sweep();
    std::vector<std::shared_ptr<Entry>> entries;
    Entry* running = nullptr;
    bool killRunning = false;
};

} // namespace mz
