#include "levels/format/LevelSchema.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace mz {
namespace {

bool KindMatches(const LevelProperty& p, PropertyKind kind) {
    switch (kind) {
    case PropertyKind::Int: return p.value.is_number_integer();
    case PropertyKind::Number: return p.value.is_number() && std::isfinite(p.value.get<double>());
    case PropertyKind::Bool: return p.value.is_boolean();
    case PropertyKind::String: return p.value.is_string();
    }
    return false;
}

const char* KindName(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::Int: return "whole-number";
    case PropertyKind::Number: return "number";
    case PropertyKind::Bool: return "true/false";
    case PropertyKind::String: return "string";
    }
    return "?";
}

void CheckProperties(const LevelProperties& props, const std::vector<PropertyRule>& rules, const std::string& where) {
    for (const PropertyRule& rule : rules) {
        auto it = props.find(rule.name);
        if (it == props.end()) {
            if (rule.required) throw LevelFileError(where + " has no " + KindName(rule.kind) + " property '" + rule.name + "'");
            continue;
        }
        // Reached for optional properties as well: one may be absent, but if present it must be of
        // the right kind.
        if (!KindMatches(it->second, rule.kind))
            throw LevelFileError(where + ": the property '" + rule.name + "' is not a " + KindName(rule.kind) + " value");
    }
}

} // namespace

const PieceRule* LevelSchema::Rule(const std::string& type) const {
    for (const PieceRule& rule : pieces)
        if (rule.type == type) return &rule;
    return nullptr;
}

void LevelSchema::Apply(LevelMap& map) const {
    for (const PropertyRule& rule : mapProperties) {
        auto it = map.properties.find(rule.name);
        if (it == map.properties.end()) {
            if (rule.required) throw LevelFileError(map.path + ": missing " + KindName(rule.kind) + " map property \"" + rule.name + "\"");
        } else if (!KindMatches(it->second, rule.kind)) {
            throw LevelFileError(map.path + ": the map property \"" + rule.name + "\" is not a " + KindName(rule.kind) + " value");
        }
    }

    // Known objects are moved out in file order; map.objects holds moved-from leftovers until
    // known replaces it below.
    std::vector<LevelObject> known;
    for (LevelObject& o : map.objects) {
        if (!Rule(o.type)) {
            map.warnings.push_back(map.Where(o) + " has the unknown type '" + o.type + "' and is left out");
            continue;
        }
        known.push_back(std::move(o));
    }
    map.objects = std::move(known);

    std::map<std::string, int> seen;
    for (const LevelObject& o : map.objects) ++seen[o.type];
    int nextId = 1;
    for (const LevelObject& o : map.objects) nextId = std::max(nextId, o.id + 1);
    for (const PieceRule& rule : pieces) {
        if (seen[rule.type] == 0 && rule.standIn) {
            LevelObject stand;
            stand.id = nextId++;
            stand.name = rule.type;
            stand.type = rule.type;
            stand.layer = "pieces";
            stand.pixelOrigin = {rule.standIn->x, rule.standIn->y};
            stand.pixelSize = {rule.standIn->width, rule.standIn->height};
            stand.centre = map.units.ToWorld(stand.pixelOrigin + stand.pixelSize * 0.5f);
            stand.size = {LevelUnits::Length(stand.pixelSize.x), LevelUnits::Length(stand.pixelSize.y)};
            map.objects.push_back(stand);
            seen[rule.type] = 1;
        }
        const int count = seen[rule.type];
        if (count < rule.minCount || count > rule.maxCount) {
            std::string wanted = rule.minCount == rule.maxCount ? "exactly " + std::to_string(rule.minCount)
                                 : rule.maxCount == INT_MAX  ? "at least " + std::to_string(rule.minCount)
                                                             : std::to_string(rule.minCount) + " to " + std::to_string(rule.maxCount);
            throw LevelFileError(map.path + ": needs " + wanted + " object" + (rule.maxCount == 1 ? "" : "s") + " of type '" + rule.type +
                                 "', has " + std::to_string(count));
        }
    }
    for (const LevelObject& o : map.objects) {
        const PieceRule& rule = *Rule(o.type);
        if (rule.needsArea && (!o.HasArea() || (o.shape != LevelShape::Rectangle && o.shape != LevelShape::Ellipse)))
            throw LevelFileError(map.Where(o) + " has no area");
        CheckProperties(o.properties, rule.properties, map.Where(o));
    }
    // Run last, so that a check can count on the required pieces and properties being there.
    for (const auto& check : checks) check(map);
}

LevelMap LevelSchema::Load(const std::string& path) const {
    LevelMap map = LevelMap::Load(path);
    Apply(map);
    return map;
}

LevelMap LevelSchema::Parse(const std::string& text, const std::string& path) const {
    LevelMap map = LevelMap::Parse(text, path);
    Apply(map);
    return map;
}

std::vector<PropertyRule> CommonMapProperties() {
    // The required flag is left at its default of true, so a file must hold all three.
    return {{"levelID", PropertyKind::Int}, {"timeBudget", PropertyKind::Int}, {"solution", PropertyKind::String}};
}

void CheckCommonMapProperties(const LevelMap& map) {
    const int level = map.Int("levelID");
    if (level < 1 || level > 18) throw LevelFileError(map.path + ": levelID " + std::to_string(level) + " is not 1 to 18");
    if (map.Int("timeBudget") <= 0) throw LevelFileError(map.path + ": timeBudget must be a positive number of seconds");
}

const LevelSchema* EpisodeSchema(int episode) {
    switch (episode) {
    case 1: return &Episode1Schema();
    case 2: return &Episode2Schema();
    case 3: return &Episode3Schema();
    default: return nullptr;
    }
}

// The folder wins over the property: "ep2/a.tmj" is 2 even if the map says 3. Only the direct
// parent folder counts, so "tutorials/ep1.tmj" falls through to the property. A property naming an
// episode without a schema, such as 7, gives 0.
int EpisodeOfLevelFile(const std::string& path, const LevelMap* map) {
    const std::string folder = std::filesystem::path(path).parent_path().filename().string();
    if (folder == "ep1") return 1;
    if (folder == "ep2") return 2;
    if (folder == "ep3") return 3;
    if (map) {
        auto it = map->properties.find("episode");
        if (it != map->properties.end() && it->second.value.is_number_integer()) {
            const int episode = it->second.value.get<int>();
            if (EpisodeSchema(episode)) return episode;
        }
    }
    return 0;
}

} // namespace mz
