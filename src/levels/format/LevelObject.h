#pragma once
// One object of a level file as the game and the tools see it: its Tiled identity (id, name,
// type, layer), its shape in world units (1 unit = one 64 px cell, origin at the map centre, y up)
// and its typed properties.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace mz {

enum class LevelShape { Rectangle, Ellipse, Point, Polyline, Polygon };

// A property as Tiled writes it: its declared type ("int", "float", "bool", "string", "color",
// "file", "object", "class") and its value.
struct LevelProperty {
    std::string type;
    nlohmann::json value;
};

using LevelProperties = std::map<std::string, LevelProperty>;

struct LevelObject {
    int id = 0;
    std::string name;
    std::string type;
    // The object layer it came from.
    std::string layer;
    LevelShape shape = LevelShape::Rectangle;

    // As stored in the file: pixels from the map's top-left corner, y down; rotation in degrees
    // clockwise about the object's own origin (its top-left corner, or its first point).
    Vec2 pixelOrigin{};
    Vec2 pixelSize{};
    float pixelRotation = 0.0f;

    // In the world: the centre of the rectangle or ellipse (a point object's own position, the
    // origin of a polyline or polygon), its width and height in world units, its turn in degrees
    // counter-clockwise, and the corners of a polyline or polygon in world units, absolute.
    Vec2 centre{};
    Vec2 size{};
    float rotation = 0.0f;
    std::vector<Vec2> points;

    LevelProperties properties;

    // How messages name the object: "object 'Tile1'" (or "object #7" when it has no name).
    std::string Label() const;
    bool HasArea() const { return size.x > 0.0f && size.y > 0.0f; }

    bool Has(const std::string& key) const { return properties.count(key) != 0; }
    // A property's value, or the fallback when it is missing or of another kind.
    std::string String(const std::string& key, const std::string& fallback = "") const;
    float Float(const std::string& key, float fallback = 0.0f) const;
    int Int(const std::string& key, int fallback = 0) const;
    bool Bool(const std::string& key, bool fallback = false) const;
};

} // namespace mz
