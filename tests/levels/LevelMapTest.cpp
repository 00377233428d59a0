// The level reader: Tiled's shapes, rotation, layers and typed properties turned into world units
// in one place; and the files it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/format/LevelSchema.h"

namespace mz::test {
namespace {

using nlohmann::json;

// The object layer "pieces" is added after the given layers, so without extra layers it is
// layers[0], which the renaming to "stuff" further down relies on. The 9 x 16 cells of 64 pixels
// fix the expected numbers: world x = px / 64 - 4.5 and world y = 8 - py / 64, with the origin in
// the middle of the map and y pointing up.
json Map(json objects, json layers = json::array()) {
    json doc = {{"type", "map"}, {"orientation", "orthogonal"}, {"width", 9}, {"height", 16}, {"tilewidth", 64}, {"tileheight", 64},
                {"properties", json::array({{{"name", "levelID"}, {"type", "int"}, {"value", 3}}})}};
    layers.push_back({{"type", "objectgroup"}, {"name", "pieces"}, {"objects", objects}});
    doc["layers"] = layers;
    return doc;
}

::testing::AssertionResult Near(Vec2 a, Vec2 b) {
    // A NaN fails these comparisons, so it is reported as a mismatch and does not slip through.
    if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

TEST(LevelMapTest, ShapesRotationLayersAndPropertiesBecomeWorldUnits) {
    json objects = json::array({
        {{"id", 1}, {"name", "Crate"}, {"type", "Box"}, {"x", 0}, {"y", 0}, {"width", 64}, {"height", 128}},
        // Turned 90° clockwise about its top-left corner: it now reaches left of it.
        {{"id", 2}, {"name", "Beam"}, {"type", "Beam"}, {"x", 288}, {"y", 512}, {"width", 128}, {"height", 64}, {"rotation", 90}},
        {{"id", 3}, {"name", "Hook"}, {"class", "Hook"}, {"x", 288}, {"y", 64}, {"point", true}},
        {{"id", 4}, {"name", "Ramp"}, {"type", "Edge"}, {"x", 64}, {"y", 960}, {"polyline", json::array({{{"x", 0}, {"y", 0}}, {{"x", 128}, {"y", -64}}})}},
        {{"id", 5}, {"name", "Fan"}, {"type", "Fan"}, {"x", 0}, {"y", 0}, {"width", 64}, {"height", 64}, {"ellipse", true},
         {"properties", json::array({{{"name", "force"}, {"type", "float"}, {"value", 2.5}},
                                     {{"name", "on"}, {"type", "bool"}, {"value", true}},
                                     {{"name", "links"}, {"type", "int"}, {"value", 7}}})}},
    });
    // The tile layer holds no objects and must be passed over without an error.
    json scenery = json::array({{{"type", "objectgroup"}, {"name", "scenery"}, {"objects", json::array({{{"id", 6}, {"name", "Lamp"}, {"type", "Lamp"}, {"x", 0}, {"y", 0}, {"width", 64}, {"height", 64}}})}},
                                {{"type", "tilelayer"}, {"name", "art"}, {"data", json::array()}}});
    const LevelMap map = LevelMap::FromJson(Map(objects, scenery), "test.tmj");

    // Five pieces plus the lamp: objects from both object layers land in one list, and each
    // remembers its layer's name.
    ASSERT_EQ(map.objects.size(), 6u);
    const LevelObject& lamp = *map.Named("Lamp");
    EXPECT_EQ(lamp.layer, "scenery");
    const LevelObject& crate = *map.Named("Crate");
    // Centre pixel (32, 64) becomes (32 / 64 - 4.5, 8 - 64 / 64) = (-4, 7).
    EXPECT_TRUE(Near(crate.centre, {-4.0f, 7.0f}));
    EXPECT_TRUE(Near(crate.size, {1.0f, 2.0f}));
    const LevelObject& beam = *map.Named("Beam");
    // Unrotated, the centre lies (64, 32) pixels from the corner. A clockwise quarter turn with y
    // down makes that (-32, 64), so the centre is at pixel (256, 576), world (-0.5, -1).
    EXPECT_TRUE(Near(beam.centre, {-0.5f, 0.0f - 1.0f}));
    // Tiled turns clockwise and the world's y axis points up, so the sign flips.
    EXPECT_FLOAT_EQ(beam.rotation, -90.0f);
    // The size stays that of the unturned shape; swapping it as well would apply the rotation
    // twice.
    EXPECT_TRUE(Near(beam.size, {2.0f, 1.0f}));
    const LevelObject& hook = *map.Named("Hook");
    EXPECT_EQ(hook.shape, LevelShape::Point);
    EXPECT_EQ(hook.type, "Hook") << "Tiled 1.9's \"class\"";
    EXPECT_TRUE(Near(hook.centre, {0.0f, 7.0f}));
    const LevelObject& ramp = *map.Named("Ramp");
    EXPECT_EQ(ramp.shape, LevelShape::Polyline);
    ASSERT_EQ(ramp.points.size(), 2u);
    // Polyline points are offsets from the object's own x and y: the second is pixel (64 + 128,
    // 960 - 64) = (192, 896), world (-1.5, -6).
    EXPECT_TRUE(Near(ramp.points[0], {-3.5f, -7.0f}));
    EXPECT_TRUE(Near(ramp.points[1], {-1.5f, -6.0f}));
    const LevelObject& fan = *map.Named("Fan");
    EXPECT_EQ(fan.shape, LevelShape::Ellipse);
    EXPECT_FLOAT_EQ(fan.Float("force"), 2.5f);
    EXPECT_TRUE(fan.Bool("on"));
    EXPECT_EQ(fan.Int("links"), 7);
    // A property of another kind gives the caller's fallback, just as a missing one does, and is
    // neither rounded nor thrown on.
    EXPECT_EQ(fan.Int("force", -1), -1) << "a float is not a whole number";
    EXPECT_EQ(fan.String("missing", "none"), "none");
    EXPECT_TRUE(Near(map.units.ToPixels(crate.centre), {32.0f, 64.0f}));
}

TEST(LevelMapTest, RefusesWhatCannotBeALevelAndNamesTheObject) {
    // All the objects are named Far because the check below looks for that name in the error. The
    // 64000 pixel box is 1000 cells wide on a map of 9.
    const std::pair<const char*, json> cases[] = {
        {"coordinate beyond float range", {{"id", 1}, {"name", "Far"}, {"type", "Box"}, {"x", 1e300}, {"y", 0}, {"width", 64}, {"height", 64}}},
        {"far outside the map", {{"id", 1}, {"name", "Far"}, {"type", "Box"}, {"x", 0}, {"y", 0}, {"width", 64000}, {"height", 64000}}},
        {"negative size", {{"id", 1}, {"name", "Far"}, {"type", "Box"}, {"x", 0}, {"y", 0}, {"width", -64}, {"height", 64}}},
        {"no type", {{"id", 1}, {"name", "Far"}, {"x", 0}, {"y", 0}, {"width", 64}, {"height", 64}}},
        {"a line of one point", {{"id", 1}, {"name", "Far"}, {"type", "Edge"}, {"x", 0}, {"y", 0}, {"polyline", json::array({{{"x", 0}, {"y", 0}}})}}},
    };
    for (const auto& [what, object] : cases) {
        // EXPECT_THROW would hide the message, so the exception is caught by hand. Another
        // exception type leaves the loop and fails the test.
        try {
            LevelMap::FromJson(Map(json::array({object})), "bad.tmj");
            ADD_FAILURE() << what << " was read";
        } catch (const LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.tmj: object 'Far'"), std::string::npos) << what << ": " << e.what();
        }
    }
    // With its only object layer renamed, the map has no "pieces" layer left. This is an error of
    // the whole map, so no object name is expected.
    json noPieces = Map(json::array());
    noPieces["layers"][0]["name"] = "stuff";
    EXPECT_THROW(LevelMap::FromJson(noPieces, "bad.tmj"), LevelFileError);
    // Text cut off in the middle must surface as LevelFileError too, not as the JSON library's own
    // exception.
    EXPECT_THROW(LevelMap::Parse("{\"orientation\": ", "bad.tmj"), LevelFileError);
}

TEST(LevelMapTest, SchemaCountsTypesChecksPropertiesAndLeavesOutUnknownOnes) {
    LevelSchema schema;
    schema.mapProperties = {{"levelID", PropertyKind::Int}};
    // The numbers are the least and the greatest count of a type: one or two boxes, and a hook
    // that may be absent, as it is in the maps below.
    schema.pieces = {{"Box", 1, 2, true, {{"mass", PropertyKind::Number}}}, {"Hook", 0, 1, false}};
    const json box = {{"id", 1}, {"name", "Crate"}, {"type", "Box"}, {"x", 0}, {"y", 0}, {"width", 64}, {"height", 64},
                      {"properties", json::array({{{"name", "mass"}, {"type", "float"}, {"value", 1.5}}})}};
    json lamp = box;
    lamp["name"] = "Lamp";
    lamp["type"] = "Lamp";

    LevelMap map = LevelMap::FromJson(Map(json::array({box, lamp})), "ok.tmj");
    schema.Apply(map);
    // Apply edits the map it is given: the lamp is gone from the objects, and one warning takes
    // its place.
    ASSERT_EQ(map.objects.size(), 1u);
    ASSERT_EQ(map.warnings.size(), 1u);
    EXPECT_EQ(map.warnings[0], "ok.tmj: object 'Lamp' has the unknown type 'Lamp' and is left out");

    json massless = box;
    massless.erase("properties");
    const std::pair<const char*, json> refused[] = {
        {"no box", json::array()},
        {"three boxes", json::array({box, box, box})},
        {"a box without mass", json::array({massless})},
    };
    for (const auto& [what, objects] : refused) {
        // Reading happens outside EXPECT_THROW on purpose: these maps are well formed, and it is
        // the schema that must refuse them.
        LevelMap bad = LevelMap::FromJson(Map(objects), "bad.tmj");
        EXPECT_THROW(schema.Apply(bad), LevelFileError) << what;
    }
    // The property still declares the type int while its value is a string, so the kind has to be
    // judged by the value.
    json textId = Map(json::array({box}));
    textId["properties"][0]["value"] = "3";
    LevelMap bad = LevelMap::FromJson(textId, "bad.tmj");
    EXPECT_THROW(schema.Apply(bad), LevelFileError) << "levelID as text";
}

} // namespace
} // namespace mz::test
