/*
 * Reads an object's properties by the kind of the JSON value itself, not by the type Tiled
 * declared beside it, so a missing or mismatched one yields the caller's fallback instead of an
 * error.
 */
#include "levels/format/LevelObject.h"

namespace mz {

std::string LevelObject::Label() const { return name.empty() ? "object #" + std::to_string(id) : "object '" + name + "'"; }

std::string LevelObject::String(const std::string& key, const std::string& fallback) const {
    auto it = properties.find(key);
    return it != properties.end() && it->second.value.is_string() ? it->second.value.get<std::string>() : fallback;
}

float LevelObject::Float(const std::string& key, float fallback) const {
    auto it = properties.find(key);
    return it != properties.end() && it->second.value.is_number() ? it->second.value.get<float>() : fallback;
}

// Stricter than Float: a value stored as 3.0 is a JSON float and gives the fallback, while Float
// takes 3 as well as 3.0.
int LevelObject::Int(const std::string& key, int fallback) const {
    auto it = properties.find(key);
    return it != properties.end() && it->second.value.is_number_integer() ? it->second.value.get<int>() : fallback;
}

bool LevelObject::Bool(const std::string& key, bool fallback) const {
    auto it = properties.find(key);
    return it != properties.end() && it->second.value.is_boolean() ? it->second.value.get<bool>() : fallback;
}

} // namespace mz
