#pragma once
// Writes the trace as JSON Lines to a file or to standard output ("-").
#include <cstdio>
#include <string>

namespace mz {

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    // False when the file cannot be opened.
    bool Open(const std::string& path);
    void Close();

private:
    std::FILE* file = nullptr;
    bool ownsFile = false;
    int sinkId = 0;
};

} // namespace mz
