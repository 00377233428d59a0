#pragma once
// The run's event trace: one JSON object a line for every event the automation interface reports
// (scene loads, sounds, log entries, settings writes, saves, time scale, share, quit).
#include <functional>
#include <nlohmann/json.hpp>

namespace mz {

class Trace {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    // Adds "frame" and "time" (unscaled seconds) and hands the event to every sink.
    static void Emit(nlohmann::json event);
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void ClearSinks();
};

} // namespace mz
