#include "levels/format/TutorialSchema.h"

namespace mz {
namespace {

// The episode's own pieces and whole-map checks, the tutorial's map properties, and its extra
// piece types.
LevelSchema TutorialOf(const LevelSchema& episode, std::vector<PieceRule> extra) {
    LevelSchema s;
    s.episode = episode.episode;
    s.mapProperties = {{"episode", PropertyKind::Int}, {"solution", PropertyKind::String}};
    s.pieces = episode.pieces;
    for (PieceRule& rule : extra) s.pieces.push_back(std::move(rule));
    for (const auto& check : episode.checks)
        if (check.target<void (*)(const LevelMap&)>() == nullptr ||
            *check.target<void (*)(const LevelMap&)>() != &CheckCommonMapProperties)
            s.checks.push_back(check);
    s.checks.push_back([n = episode.episode](const LevelMap& map) {
        if (map.Int("episode") != n)
            throw LevelFileError(map.path + ": the map property \"episode\" is " + std::to_string(map.Int("episode")) + ", not " +
                                 std::to_string(n));
    });
    return s;
}

} // namespace

const LevelSchema* TutorialSchema(int episode) {
    // Episode 1: the trigger areas that end the moves, by the tag they carry.
    static const LevelSchema ep1 = [] {
        LevelSchema s = TutorialOf(Episode1Schema(), {{"MoveEnd", 3, 3, true, {{"tag", PropertyKind::String}}}});
        // One gray tile of each kind: the one that slides up and the one that slides sideways.
        for (PieceRule& rule : s.pieces)
            if (rule.type == "TileH" || rule.type == "TileV") rule.minCount = rule.maxCount = 1;
        s.checks.push_back([](const LevelMap& map) {
            for (const char* tag : {"TileH", "TileV", "VirusE"}) {
                int count = 0;
                for (const LevelObject& o : map.objects)
                    if (o.type == "MoveEnd" && o.String("tag") == tag) ++count;
                if (count != 1)
                    throw LevelFileError(map.path + ": " + std::to_string(count) + " MoveEnd areas carry the tag \"" + tag +
                                         "\"; every move needs exactly one");
            }
        });
        return s;
    }();
    if (episode == 1) return &ep1;
    // Episode 3: one rope holding the face shield over the worker, on ledges; no other machinery.
    static const LevelSchema ep3 = [] {
        LevelSchema s = TutorialOf(Episode3Schema(), {});
        for (PieceRule& rule : s.pieces) {
            if (rule.type == "Rope") rule.minCount = rule.maxCount = 1;
            if (rule.type == "Weight" || rule.type == "Saw" || rule.type == "SpringPad" || rule.type == "Fan") rule.maxCount = 0;
        }
        return s;
    }();
    if (episode == 3) return &ep3;
    // Episode 2: one platform between its two stops (the right one ends the platform step), one
    // fixed anchor with the box, a switch, the sneeze intro; no crates, saws or moving anchors.
    static const LevelSchema ep2 = [] {
        LevelSchema s = TutorialOf(Episode2Schema(), {{"PlatformStop", 2, 2, true, {{"side", PropertyKind::String}}}});
        for (PieceRule& rule : s.pieces) {
            if (rule.type == "Platform" || rule.type == "Anchor" || rule.type == "SneezeIntro") rule.minCount = rule.maxCount = 1;
            if (rule.type == "RedTile") rule.minCount = 1;
            if (rule.type == "DragStop" || rule.type == "Crate" || rule.type == "Saw" || rule.type == "MovingAnchor") rule.maxCount = 0;
        }
        s.checks.push_back([](const LevelMap& map) {
            for (const char* side : {"left", "right"}) {
                int count = 0;
                for (const LevelObject& o : map.objects)
                    if (o.type == "PlatformStop" && o.String("side") == side) ++count;
                if (count != 1) throw LevelFileError(map.path + ": the platform needs one PlatformStop on the " + side + " side");
            }
        });
        return s;
    }();
    if (episode == 2) return &ep2;
    return nullptr;
}

} // namespace mz
