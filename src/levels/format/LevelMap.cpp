/*
 * Reads a level file in Tiled's JSON form into a LevelMap and answers lookups on it. Load fetches
 * the bytes, Parse makes JSON of them and FromJson checks the map's frame before ReadObject
 * converts each object from pixels to world units. A broken rule throws LevelFileError with the
 * path in its text, so a caller gets either a whole map or none. The lookups work on the finished
 * map, and some throw the same error when what they seek is missing.
 */
#include "levels/format/LevelMap.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace mz {
namespace {

using nlohmann::json;

// An owner without a list has no properties, which is no error. Values stay raw JSON, so a value
// of the wrong kind passes here and is refused by getters such as Int. When a name comes twice,
// the later value replaces the earlier.
LevelProperties ReadProperties(const json& owner, const std::string& where) {
    LevelProperties out;
    if (!owner.contains("properties")) return out;
    const json& props = owner["properties"];
    if (!props.is_array()) throw LevelFileError(where + ": \"properties\" is not a list");
    for (const json& p : props) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            throw LevelFileError(where + ": a property without a name or value");
        LevelProperty property;
        property.type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "string";
        property.value = p["value"];
        out[p["name"].get<std::string>()] = std::move(property);
    }
    return out;
}

// A pixel coordinate or size of the file: a finite number within the map's reach.
class PixelReader {
public:
    PixelReader(float limitX, float limitY) : limitX(limitX), limitY(limitY) {}

    // "across" picks the limit, the map's reach in x or in y. The test is made on the double,
    // before narrowing, so a huge number is refused and never becomes an infinite float.
    float Read(const json& owner, const char* key, const std::string& where, bool across) const {
        if (!owner.contains(key) || !owner[key].is_number()) throw LevelFileError(where + ": missing number \"" + key + "\"");
        const double value = owner[key].get<double>();
        const double limit = across ? limitX : limitY;
        if (!std::isfinite(value) || std::fabs(value) > limit)
            throw LevelFileError(where + ": \"" + key + "\" lies far outside the map");
        return static_cast<float>(value);
    }
    float Optional(const json& owner, const char* key, const std::string& where, bool across) const {
        return owner.contains(key) ? Read(owner, key, where, across) : 0.0f;
    }

private:
    float limitX;
    float limitY;
};

// A quarter turn takes (10, 0), right of the origin, to about (0, 10), which is below it on
// screen.
Vec2 TurnClockwise(Vec2 v, float degrees) {
    // Clockwise on screen is counter-clockwise in the file's y-down pixels.
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

LevelObject ReadObject(const json& o, const std::string& layer, const LevelMap& map, const PixelReader& pixels) {
    if (!o.is_object()) throw LevelFileError(map.path + ": an object that is not a JSON object");
    LevelObject obj;
    obj.id = o.contains("id") && o["id"].is_number_integer() ? o["id"].get<int>() : 0;
    obj.name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
    obj.layer = layer;
    // Only id, name and layer are set by now, so the text for error messages can draw on nothing
    // else of the object.
    const std::string where = map.Where(obj);
    // Tiled 1.9 and later call the type "class".
    if (o.contains("type") && o["type"].is_string()) obj.type = o["type"].get<std::string>();
    if (obj.type.empty() && o.contains("class") && o["class"].is_string()) obj.type = o["class"].get<std::string>();
    if (obj.type.empty()) throw LevelFileError(where + " has no type");

    obj.pixelOrigin = {pixels.Read(o, "x", where, true), pixels.Read(o, "y", where, false)};
    obj.pixelRotation = 0.0f;
    if (o.contains("rotation")) {
        if (!o["rotation"].is_number() || !std::isfinite(o["rotation"].get<double>()))
            throw LevelFileError(where + ": \"rotation\" is not a number");
        // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
        obj.pixelRotation = static_cast<float>(std::fmod(o["rotation"].get<double>(), 360.0));
    }
    const auto IsTrue = [&](const char* key) { return o.contains(key) && o[key].is_boolean() && o[key].get<bool>(); };
    const char* pointsKey = o.contains("polygon") ? "polygon" : o.contains("polyline") ? "polyline" : nullptr;
    // A true "point" wins over a list of points, and a list wins over "ellipse". Whatever is left
    // is a rectangle, so an object with no shape key must have a width and a height.
    if (IsTrue("point"))
        obj.shape = LevelShape::Point;
    else if (pointsKey)
        obj.shape = std::string(pointsKey) == "polygon" ? LevelShape::Polygon : LevelShape::Polyline;
    else
        obj.shape = IsTrue("ellipse") ? LevelShape::Ellipse : LevelShape::Rectangle;

    if (obj.shape == LevelShape::Rectangle || obj.shape == LevelShape::Ellipse) {
        obj.pixelSize = {pixels.Read(o, "width", where, true), pixels.Read(o, "height", where, false)};
        if (obj.pixelSize.x < 0.0f || obj.pixelSize.y < 0.0f) throw LevelFileError(where + " has a negative size");
    }
    // The file's clockwise turn changes sign: 30 becomes -30.
    obj.rotation = -obj.pixelRotation;

    // The file gives the corner the object turns about, so half the size is turned and then added.
    // With origin (100, 200), size 64 x 32 and rotation 90, the half (32, 16) turns to (-16, 32)
    // and the centre lies at pixel (84, 232).
    const Vec2 half = obj.pixelSize * 0.5f;
    obj.centre = map.units.ToWorld(obj.pixelOrigin + TurnClockwise(half, obj.pixelRotation));
    obj.size = {LevelUnits::Length(obj.pixelSize.x), LevelUnits::Length(obj.pixelSize.y)};

    if (pointsKey) {
        const json& list = o[pointsKey];
        if (!list.is_array() || list.size() < 2) throw LevelFileError(where + ": \"" + pointsKey + "\" needs at least two points");
        // The box starts inside out, so the first point sets both corners.
        Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vec2 high{-low.x, -low.y};
        for (const json& p : list) {
            if (!p.is_object()) throw LevelFileError(where + ": a point that is not an object");
            const Vec2 local{pixels.Read(p, "x", where, true), pixels.Read(p, "y", where, false)};
            const Vec2 world = map.units.ToWorld(obj.pixelOrigin + TurnClockwise(local, obj.pixelRotation));
            obj.points.push_back(world);
            low = {std::min(low.x, world.x), std::min(low.y, world.y)};
            high = {std::max(high.x, world.x), std::max(high.y, world.y)};
        }
        // This is the upright box around the points after turning, so it changes with the
        // rotation. The centre set above is not worked out again from it.
        obj.size = high - low;
    }
    obj.properties = ReadProperties(o, where);
    return obj;
}

} // namespace

LevelMap LevelMap::Load(const std::string& path) {
    // Only a regular file, and never more of it than a level can be: a device or a huge file
    // must not hang the game or fill its memory.
    std::error_code ec;
    // The error_code form reports a failure through ec, so a bad path ends in a LevelFileError and
    // not in a filesystem exception.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) throw LevelFileError(path + ": cannot be read (no such file)");
    if (!std::filesystem::is_regular_file(status)) throw LevelFileError(path + ": is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelFileError(path + ": cannot be read");
    // One byte more than allowed is asked for: a file of exactly maxFileBytes passes, while a
    // larger one fills the extra byte and is refused.
    std::string text(static_cast<std::size_t>(maxFileBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // only bad() counts as an error.
    if (in.bad()) throw LevelFileError(path + ": cannot be read");
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > static_cast<std::size_t>(maxFileBytes))
        throw LevelFileError(path + ": is larger than " + std::to_string(maxFileBytes) + " bytes, too large for a level file");
    text.resize(got);
    return Parse(text, path);
}

LevelMap LevelMap::Parse(const std::string& text, const std::string& path) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into a LevelFileError.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw LevelFileError(path + ": not a JSON map");
    return FromJson(doc, path);
}

// The order matters: path and units must be set before the layers are read, because ReadObject
// uses both for its messages and positions.
LevelMap LevelMap::FromJson(const json& doc, const std::string& path) {
    if (!doc.is_object()) throw LevelFileError(path + ": not a JSON map");
    LevelMap map;
    map.path = path;
    // A missing key, or a number written with a fraction such as 64.0, reads as 0, which then
    // fails the cell or size test below.
    const auto Whole = [&](const char* key) {
        return doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<long long>() : 0ll;
    };
    if (!doc.contains("orientation") || doc["orientation"] != "orthogonal") throw LevelFileError(path + ": the map is not orthogonal");
    if (Whole("tilewidth") != cellPixels || Whole("tileheight") != cellPixels) throw LevelFileError(path + ": cells must be 64 x 64 px");
    const long long width = Whole("width"), height = Whole("height");
    if (width <= 0 || height <= 0) throw LevelFileError(path + ": the map has no size");
    // Compared as long long before the cast; 4294967297 cast straight to a 32-bit int would
    // commonly come out as a width of 1.
    if (width > maxCells || height > maxCells)
        throw LevelFileError(path + ": the map is larger than " + std::to_string(maxCells) + " cells on a side");
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);
    map.units = {map.width, map.height};
    map.properties = ReadProperties(doc, path);

    // PixelReader compares absolute values, so the same reach holds on the negative side of the
    // origin.
    const float reachX = static_cast<float>(map.width * cellPixels) * (1.0f + reachBeyondMap);
    const float reachY = static_cast<float>(map.height * cellPixels) * (1.0f + reachBeyondMap);
    const PixelReader pixels(reachX, reachY);

    bool hasPieces = false;
    if (doc.contains("layers") && doc["layers"].is_array()) {
        for (const json& layer : doc["layers"]) {
            if (!layer.is_object() || !layer.contains("type") || layer["type"] != "objectgroup") continue;
            const std::string name = layer.contains("name") && layer["name"].is_string() ? layer["name"].get<std::string>() : "";
            if (!layer.contains("objects") || !layer["objects"].is_array())
                throw LevelFileError(path + ": the object layer \"" + name + "\" has no object list");
            // The "pieces" layer has to exist but may be empty. Objects of every object layer go
            // into one list in file order, each keeping its layer's name.
            hasPieces = hasPieces || name == "pieces";
            for (const json& o : layer["objects"]) map.objects.push_back(ReadObject(o, name, map, pixels));
        }
    }
    if (!hasPieces) throw LevelFileError(path + ": no object layer \"pieces\"");
    return map;
}

// A value stored as 3.0 is refused, since JSON keeps it as a floating-point number. The range is
// tested on the wide value, before the cast could change it.
int LevelMap::Int(const std::string& key) const {
    auto it = properties.find(key);
    if (it == properties.end() || !it->second.value.is_number_integer())
        throw LevelFileError(path + ": missing whole-number map property \"" + key + "\"");
    const long long value = it->second.value.get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw LevelFileError(path + ": the map property \"" + key + "\" is out of range");
    return static_cast<int>(value);
}

// Takes whole numbers too, so 3 and 3.0 both do.
float LevelMap::Float(const std::string& key) const {
    auto it = properties.find(key);
    if (it == properties.end() || !it->second.value.is_number() || !std::isfinite(it->second.value.get<double>()))
        throw LevelFileError(path + ": missing number map property \"" + key + "\"");
    return it->second.value.get<float>();
}

std::string LevelMap::String(const std::string& key) const {
    auto it = properties.find(key);
    if (it == properties.end() || !it->second.value.is_string())
        throw LevelFileError(path + ": missing text map property \"" + key + "\"");
    return it->second.value.get<std::string>();
}

// "a\r\nb\n" gives "a" and "b": a carriage return at a line's end is dropped and a final newline
// adds no empty line, while empty lines in between are kept.
std::vector<std::string> LevelMap::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Unlike String, a missing or non-text solution gives an empty list and no error.
std::vector<std::string> LevelMap::SolutionLines() const {
    auto it = properties.find("solution");
    if (it == properties.end() || !it->second.value.is_string()) return {};
    return SplitLines(it->second.value.get<std::string>());
}

// The pointers lead into this map's own list, so they hold only while the map lives and its
// objects are not added to or removed.
std::vector<const LevelObject*> LevelMap::OfType(const std::string& type) const {
    std::vector<const LevelObject*> out;
    for (const LevelObject& o : objects)
        if (o.type == type) out.push_back(&o);
    return out;
}

// None and two or more are both errors. The reference points into the map, with the same lifetime
// as the pointers from OfType.
const LevelObject& LevelMap::One(const std::string& type) const {
    auto found = OfType(type);
    if (found.size() != 1)
        throw LevelFileError(path + ": needs exactly one object of type '" + type + "', has " + std::to_string(found.size()));
    return *found.front();
}

// The first in file order, or null if there is none; further objects of the type are not reported.
const LevelObject* LevelMap::First(const std::string& type) const {
    for (const LevelObject& o : objects)
        if (o.type == type) return &o;
    return nullptr;
}

// Names are not checked for being unique; among equal ones the first in file order is returned,
// and null means no match.
const LevelObject* LevelMap::Named(const std::string& name) const {
    for (const LevelObject& o : objects)
        if (o.name == name) return &o;
    return nullptr;
}

} // namespace mz
