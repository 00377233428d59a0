#include <nlohmann/json.hpp>

#include "platform/storage/Settings.h"

// The settings file's text on its own, apart from the store and its files, so that the reader can
// be tried on any input by itself.
namespace mz {

bool Settings::Parse(const std::string& text, std::map<std::string, std::string>& out) {
    // The JSON reader stops at a NUL as at the end of the text; what follows it would go unseen.
    if (text.find('\0') != std::string::npos) return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    std::map<std::string, std::string> values;
    for (const auto& [k, v] : doc.items()) {
        if (!v.is_string()) return false;
        values[k] = v.get<std::string>();
    }
    out = std::move(values);
    return true;
}

} // namespace mz
