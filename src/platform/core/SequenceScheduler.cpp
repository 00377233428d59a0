/*
 * Owns the coroutine handles of started sequences and resumes them as their waits end. Start runs
 * a sequence to its first wait; after that ResumeDue and ResumeEndOfFrame pick entries by the wait
 * stored in the promise and hand them to Resume. A finished or stopped entry only loses its
 * handle, and Sweep drops it from the list later, so StopAll can run during a pass without
 * shifting the indexes.
 */
#include "platform/core/SequenceScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace mz {

SequenceScheduler::~SequenceScheduler() { Clear(); }

void SequenceScheduler::Start(Component* owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return;
    // The raw ownerKey is what StopAll compares, while the Ref reads as null once the owner is
    // gone.
    auto entry = std::make_shared<Entry>(Entry{Ref<Component>(owner), owner, h});
    entries.push_back(entry);
    Resume(*entry); // runs up to its first wait, as a sequence does when started
}

void SequenceScheduler::Resume(Entry& e) {
    if (!e.handle) return;
    if (!e.owner) {
        e.handle.destroy();
        e.handle = {};
        return;
    }
    // A sequence may start another, so Resume nests; the outer values are put back afterwards.
    Entry* outer = running;
    bool outerKill = killRunning;
    running = &e;
    killRunning = false;
    Sequence::Handle h = e.handle;
    h.promise().wait = WaitKind::None;
    h.resume();
    if (killRunning || h.done()) {
        h.destroy();
        e.handle = {};
    }
    running = outer;
    killRunning = outerKill;
}

void SequenceScheduler::ResumeDue() {
    // Sequences started while resuming had their first run already and wait for a later turn.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& look = *entries[i];
        if (!look.handle) continue;
        auto& p = look.handle.promise();
        // A gone owner counts as due, so that Resume destroys the sequence. Waiting 4 seconds from
        // time 10 gives resumeAt 14, due in the first pass with time at 14 or more.
        bool due = !look.owner || (p.wait == WaitKind::Seconds && Time::time >= p.resumeAt) ||
                   (p.wait == WaitKind::NextFrame && Time::frameCount >= p.readyFrame);
        if (!due) continue;
        // Held while it runs: a sequence may start others, which can move the list.
        std::shared_ptr<Entry> e = entries[i];
        Resume(*e);
    }
    Sweep();
}

void SequenceScheduler::ResumeEndOfFrame() {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& look = *entries[i];
        if (!look.handle || look.handle.promise().wait != WaitKind::EndOfFrame) continue;
        std::shared_ptr<Entry> e = entries[i];
        Resume(*e);
    }
    Sweep();
}

void SequenceScheduler::StopAll(const Component* owner) {
    for (auto& e : entries) {
        if (e->ownerKey != owner || !e->handle) continue;
        if (e.get() == running) {
            killRunning = true; // destroyed once it suspends
            continue;
        }
        e->handle.destroy();
        e->handle = {};
    }
}

void SequenceScheduler::Sweep() {
    std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->handle; });
}

void SequenceScheduler::Clear() {
    // The running sequence is left alone, since a coroutine may only be destroyed while suspended.
    for (auto& e : entries)
        if (e->handle && e.get() != running) {
            e->handle.destroy();
            e->handle = {};
        }
    Sweep();
}

std::size_t SequenceScheduler::Count() const {
    std::size_t n = 0;
    for (const auto& e : entries)
        if (e->handle) ++n;
    return n;
}

} // namespace mz
