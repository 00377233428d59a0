/*
 * Copies each trace event, as one line of JSON, to a file or standard output from Open until
 * Close.
 */
#include "platform/automation/TraceWriter.h"

#include "platform/core/Trace.h"

namespace mz {

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::string& path) {
    Close();
    if (path == "-") {
        file = stdout;
        ownsFile = false;
    } else {
        file = std::fopen(path.c_str(), "w");
        ownsFile = true;
        if (!file) return false;
    }
    sinkId = Trace::AddSink([this](const nlohmann::json& event) {
        std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
        std::fflush(file);
    });
    return true;
}

void TraceWriter::Close() {
    // The sink goes first, since its callback writes through file and must not run once that is
    // closed or null.
    if (sinkId) Trace::RemoveSink(sinkId);
    sinkId = 0;
    if (file && ownsFile) std::fclose(file);
    file = nullptr;
}

} // namespace mz
