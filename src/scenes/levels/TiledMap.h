#pragma once
// A level file as the game reads it: a Tiled JSON map (.tmj) with typed map properties and one
// object layer "pieces" whose objects are placed in world units (1 unit = 1 cell = 64 px, origin
// at the map centre, y up). A broken file is reported with the file and the object it concerns.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace mz {

class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MapObject {
    int id = 0;
    std::string name;
    std::string type;
    Vec2 centre{}; // world units
    Vec2 size{};   // world units
    std::map<std::string, nlohmann::json> properties;

    // A property's string value, or the fallback.
    std::string StringProperty(const std::string& key, const std::string& fallback = "") const;
};

class TiledMap {
public:
    static constexpr int cellPixels = 64;

    std::string path;
    int width = 0;  // cells
    int height = 0; // cells
    std::map<std::string, nlohmann::json> properties;
    std::vector<MapObject> objects;

    // Reads and checks a map file; throws LevelFileError naming the file (and the object).
    static TiledMap Load(const std::string& path);
    static TiledMap Parse(const std::string& text, const std::string& path);

    // Required map properties; a missing or mistyped one throws LevelFileError.
    int IntProperty(const std::string& key) const;
    std::string StringProperty(const std::string& key) const;

    std::vector<const MapObject*> OfType(const std::string& type) const;
    // Exactly one object of this type, else LevelFileError.
    const MapObject& One(const std::string& type) const;
    const MapObject* First(const std::string& type) const;
};

} // namespace mz
