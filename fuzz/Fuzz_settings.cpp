// Any text as a settings file: reading never crashes, and a store that was read writes out and
// reads back to the same keys and values.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    if (!mz::Settings::Parse(text, values)) return 0;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values) doc[k] = v;
    std::map<std::string, std::string> again;
    // Invalid UTF-8 in a key or value cannot be written out as JSON; the store's writer meets the
    // same refusal, so only text that can be written is compared.
    std::string written;
    try {
        written = doc.dump(2);
    } catch (const nlohmann::json::type_error&) {
        return 0;
    }
    if (!mz::Settings::Parse(written, again) || again != values) std::abort();
    return 0;
}
