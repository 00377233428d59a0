#pragma once
// A level file: a Tiled JSON map (.tmj) of 64 px cells, its typed map properties and the objects
// of its object layers (the layer "pieces" is required; further object layers are read too). The
// map is read by one reader for the game, the level tools and `mizzara --check-level`, so a file
// is good everywhere or refused everywhere. A file that cannot be read throws LevelFileError
// naming the file and, where it concerns one, the object. Checking a map against its episode's
// rules is the job of LevelSchema.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/format/LevelObject.h"
#include "levels/format/LevelUnits.h"

namespace mz {

class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelMap {
public:
    static constexpr int cellPixels = 64;
    // The largest map side, cells: a few screens (a level is one 9 x 16 screen), so that nothing
    // built per cell can grow without bound.
    static constexpr int maxCells = 64;
    // How far beyond the map's edges an object may reach, in map sizes: enough for scenery off
    // screen, little enough that no coordinate can overflow the physics or the art.
    static constexpr float reachBeyondMap = 1.0f;
    // The longest level file that is read; the game's levels are a few kilobytes.
    static constexpr long long maxFileBytes = 1024 * 1024;

    std::string path;
    int width = 0;  // cells
    int height = 0; // cells
    LevelUnits units;
    LevelProperties properties;
    std::vector<LevelObject> objects;
    // Things worth telling a designer that do not stop the level (an object of an unknown type).
    std::vector<std::string> warnings;

    static LevelMap Load(const std::string& path);
    static LevelMap Parse(const std::string& text, const std::string& path);
    static LevelMap FromJson(const nlohmann::json& doc, const std::string& path);

    // Required map properties: a missing or mistyped one throws LevelFileError.
    int Int(const std::string& key) const;
    float Float(const std::string& key) const;
    std::string String(const std::string& key) const;
    bool Has(const std::string& key) const { return properties.count(key) != 0; }
    // The "solution" property split into its lines (empty when there is none).
    std::vector<std::string> SolutionLines() const;

    std::vector<const LevelObject*> OfType(const std::string& type) const;
    // Exactly one object of this type, else LevelFileError.
    const LevelObject& One(const std::string& type) const;
    const LevelObject* First(const std::string& type) const;
    const LevelObject* Named(const std::string& name) const;

    // "path: object 'Name'" for messages.
    std::string Where(const LevelObject& object) const { return path + ": " + object.Label(); }

    static std::vector<std::string> SplitLines(const std::string& text);
};

} // namespace mz
