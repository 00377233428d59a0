/*
 * Reads a Tiled JSON map into objects placed in cells round the map's centre. Load fetches the
 * text, and Parse checks it from the outside in: document, grid, map size, "pieces" layer, then
 * each object. A failed check throws LevelFileError, so no half-filled map is returned. The
 * lookups by type give pointers or references into `objects`, which hold only while that list is
 * neither changed nor destroyed.
 */
#include "scenes/levels/TiledMap.h"

#include <fstream>
#include <sstream>

namespace mz {
namespace {

// Without "properties" the result is empty, and of two entries with the same name the later one
// wins. `where` serves only the error text.
std::map<std::string, nlohmann::json> ReadProperties(const nlohmann::json& owner, const std::string& where) {
    std::map<std::string, nlohmann::json> out;
    if (!owner.contains("properties")) return out;
    const auto& props = owner["properties"];
    if (!props.is_array()) throw LevelFileError(where + ": \"properties\" is not a list");
    for (const auto& p : props) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            throw LevelFileError(where + ": a property without a name or value");
        out[p["name"].get<std::string>()] = p["value"];
    }
    return out;
}

float Number(const nlohmann::json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key) || !obj[key].is_number()) throw LevelFileError(where + ": missing number \"" + key + "\"");
    return obj[key].get<float>();
}

} // namespace

// A value that is not text counts as missing and yields the fallback.
std::string MapObject::StringProperty(const std::string& key, const std::string& fallback) const {
    auto it = properties.find(key);
    return it != properties.end() && it->second.is_string() ? it->second.get<std::string>() : fallback;
}

TiledMap TiledMap::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelFileError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

TiledMap TiledMap::Parse(const std::string& text, const std::string& path) {
    // The last argument turns parse exceptions off: bad text comes back as a discarded value,
    // which is then reported with the path.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw LevelFileError(path + ": not a JSON map");
    TiledMap map;
    map.path = path;
    if (doc.value("orientation", "") != "orthogonal") throw LevelFileError(path + ": the map is not orthogonal");
    if (doc.value("tilewidth", 0) != cellPixels || doc.value("tileheight", 0) != cellPixels)
        throw LevelFileError(path + ": cells must be 64 x 64 px");
    map.width = doc.value("width", 0);
    map.height = doc.value("height", 0);
    if (map.width <= 0 || map.height <= 0) throw LevelFileError(path + ": the map has no size");
    map.properties = ReadProperties(doc, path);

    // If several layers match, the last one is used. The pointer leads into `doc`, which must stay
    // unchanged while the objects are read.
    const nlohmann::json* pieces = nullptr;
    if (doc.contains("layers") && doc["layers"].is_array())
        for (const auto& layer : doc["layers"])
            if (layer.is_object() && layer.value("type", "") == "objectgroup" && layer.value("name", "") == "pieces")
                pieces = &layer;
    if (!pieces || !pieces->contains("objects") || !(*pieces)["objects"].is_array())
        throw LevelFileError(path + ": no object layer \"pieces\"");

    for (const auto& o : (*pieces)["objects"]) {
        if (!o.is_object()) throw LevelFileError(path + ": an object that is not a JSON object");
        MapObject obj;
        obj.id = o.value("id", 0);
        obj.name = o.value("name", "");
        std::string where = path + ": object '" + (obj.name.empty() ? "#" + std::to_string(obj.id) : obj.name) + "'";
        // "class" is read only when "type" is absent or not text; an empty "type" goes straight to
        // the error below.
        obj.type = o.contains("type") && o["type"].is_string() ? o["type"].get<std::string>() : o.value("class", "");
        if (obj.type.empty()) throw LevelFileError(where + " has no type");
        float x = Number(o, "x", where), y = Number(o, "y", where);
        // A Tiled point has no extent, so width and height are not asked for.
        float w = o.value("point", false) ? 0.0f : Number(o, "width", where);
        float h = o.value("point", false) ? 0.0f : Number(o, "height", where);
        if (w < 0.0f || h < 0.0f) throw LevelFileError(where + " has a negative size");
        // Tiled counts pixels from the top left with y down, so the object's middle is found
        // first, then shifted and flipped. On a map of 10 x 8 cells, x 128, y 64, width 64 and
        // height 128 give cx 2.5 and cy 2, hence centre (-2.5, 2) and size (1, 2).
        float cx = (x + w * 0.5f) / cellPixels, cy = (y + h * 0.5f) / cellPixels;
        obj.centre = {cx - map.width * 0.5f, map.height * 0.5f - cy};
        obj.size = {w / cellPixels, h / cellPixels};
        obj.properties = ReadProperties(o, where);
        map.objects.push_back(std::move(obj));
    }
    return map;
}

// A value written as 3.0 is a float to the JSON library and is refused.
int TiledMap::IntProperty(const std::string& key) const {
    auto it = properties.find(key);
    if (it == properties.end() || !it->second.is_number_integer())
        throw LevelFileError(path + ": missing whole-number map property \"" + key + "\"");
    return it->second.get<int>();
}

std::string TiledMap::StringProperty(const std::string& key) const {
    auto it = properties.find(key);
    if (it == properties.end() || !it->second.is_string())
        throw LevelFileError(path + ": missing text map property \"" + key + "\"");
    return it->second.get<std::string>();
}

std::vector<const MapObject*> TiledMap::OfType(const std::string& type) const {
    std::vector<const MapObject*> out;
    for (const auto& o : objects)
        if (o.type == type) out.push_back(&o);
    return out;
}

const MapObject& TiledMap::One(const std::string& type) const {
    auto found = OfType(type);
    if (found.size() != 1)
        throw LevelFileError(path + ": needs exactly one object of type '" + type + "', has " + std::to_string(found.size()));
    return *found.front();
}

// Unlike One, this accepts any count: null for none, the first in file order for several.
const MapObject* TiledMap::First(const std::string& type) const {
    auto found = OfType(type);
    return found.empty() ? nullptr : found.front();
}

} // namespace mz
