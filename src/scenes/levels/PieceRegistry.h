#pragma once
// Maps each piece type of a level file (the Tiled object `type`) to the builder that makes its
// scene objects and components from that object's own properties. An episode registers one
// builder per type; the level scene then builds the pieces type by type, in the order the builders
// were registered (and in file order within a type), so a builder may look up the pieces of the
// types registered before it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mz {

struct LevelObject;
class LevelBuild;

using PieceBuilder = std::function<void(const LevelObject&, LevelBuild&)>;

class PieceRegistry {
public:
    PieceRegistry& Add(std::string type, PieceBuilder builder);
    // The builder of a type, or null.
    const PieceBuilder* Find(const std::string& type) const;
    const std::vector<std::pair<std::string, PieceBuilder>>& Entries() const { return entries; }

private:
    std::vector<std::pair<std::string, PieceBuilder>> entries;
};

} // namespace mz
