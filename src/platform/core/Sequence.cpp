/*
 * Records on a suspending coroutine's promise what it waits for, which SequenceScheduler reads to
 * pick the sequences to resume.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Time.h"

namespace mz {

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().resumeAt = Time::time + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    // A wait begun in frame 10 is ready from frame 11.
    h.promise().readyFrame = Time::frameCount + 1;
}

void EndOfFrame::await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }

} // namespace mz
