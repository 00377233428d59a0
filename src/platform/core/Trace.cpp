/*
 * Stamps each event with the frame number and unscaled time, then passes it to the registered
 * sinks in the order they were added.
 */
#include "platform/core/Trace.h"

#include <utility>
#include <vector>

#include "platform/core/Time.h"

namespace mz {
namespace {
struct SinkEntry {
    int id = 0;
    Trace::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
// Counts up from 1 and is not reset by ClearSinks, so an old id cannot match a newer sink.
int nextSinkId = 1;
} // namespace

void Trace::Emit(nlohmann::json event) {
    if (Sinks().empty()) return;
    event["frame"] = Time::frameCount;
    event["time"] = Time::unscaledTime;
    for (auto& entry : Sinks()) entry.sink(event);
}

int Trace::AddSink(Sink sink) {
    Sinks().push_back({nextSinkId, std::move(sink)});
    return nextSinkId++;
}

void Trace::RemoveSink(int id) {
    std::erase_if(Sinks(), [id](const SinkEntry& e) { return e.id == id; });
}

void Trace::ClearSinks() { Sinks().clear(); }

} // namespace mz
