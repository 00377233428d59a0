/*
 * Keeps the builders in a list rather than a sorted map, because the order of Add decides the
 * order of building.
 */
#include "scenes/levels/PieceRegistry.h"

#include <stdexcept>

namespace mz {

PieceRegistry& PieceRegistry::Add(std::string type, PieceBuilder builder) {
    if (Find(type)) throw std::logic_error("the piece type '" + type + "' is registered twice");
    entries.emplace_back(std::move(type), std::move(builder));
    return *this;
}

// The pointer holds until the next Add, which may move the entries.
const PieceBuilder* PieceRegistry::Find(const std::string& type) const {
    for (const auto& [name, builder] : entries)
        if (name == type) return &builder;
    return nullptr;
}

} // namespace mz
