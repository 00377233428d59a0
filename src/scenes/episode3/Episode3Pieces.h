#pragma once
// Builds the pieces of an episode-3 level in the game's look and with the physics the ropes need:
// hooks, ropes of links drawn as one cord, weights, the face shield, saws on beams, spring pads,
// fans, the floor, ledges, the player character and the sneezing character. The level scene, the
// tests and the level tools all build their pieces through it, so they play the same game.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class ElectricFan;
class FaceShield;
class PushCollider;
class Rigidbody2D;
class Rope;
class SneezeMoveEP3;
class Weight;

class Episode3Pieces {
public:
    // Collision layers: pieces, rope links (which meet only saw edges), saw edges.
    static constexpr unsigned pieceLayer = 0x0001u;
    static constexpr unsigned linkLayer = 0x0002u;
    static constexpr unsigned sawEdgeLayer = 0x0004u;

    // Hinge to hinge along a link (world units), its collider's width, and its mass.
    static constexpr float linkLength = 0.25f;
    static constexpr float linkWidth = 0.14f;
    static constexpr float linkMass = 0.08f;
    // Solver iterations of an episode-3 world: long chains under a heavy end stretch less.
    static constexpr int velocityIterations = 40;
    static constexpr int positionIterations = 20;

    // Drawing order of the world pieces.
    enum Order : int {
        kLedge = -50,
        kBeam = 2,
        kFan = 3,
        kPad = 3,
        kCord = 5,
        kHook = 6,
        kWeight = 7,
        kShield = 8,
        kSaw = 9,
        kCharacters = 10,
        kLinks = 20,
        kEffects = 30,
    };

    // The episode's physics settings for the running world.
    static void SetUpWorld();

    // A static hook plate; the rope hangs from its body's origin.
    static Rigidbody2D* Hook(const std::string& name, Vec2 at);
    // One rope link's template.
    static Prefab LinkPrefab();
    // A rope from `hook` to `weight` (its end is held at the weight's origin); the number of links
    // comes from the distance. Built when the scene starts.
    static Rope* BuildRope(const std::string& name, Rigidbody2D* hook, Weight* weight);
    // The number of links a rope of this length gets.
    static int LinksFor(float length);
    // A dynamic weight of this side (world units) and mass.
    static Weight* BuildWeight(const std::string& name, Vec2 at, float side, float mass);
    // The face shield with its controller, tagged "Red Tile"; `levelID` and the budget are set.
    static FaceShield* BuildShield(Vec2 at, int levelID, float budgetSeconds);
    // A static block (wall or ledge) drawn as lab floor.
    static GameObject* BuildBlock(const std::string& name, Vec2 centre, Vec2 size, float rotation = 0.0f);
    // The toxic floor strip tagged "Liquid Destroyer".
    static GameObject* BuildFloor(const std::string& name, Vec2 centre, Vec2 size);
    // A beam and a saw that patrols on it (`below`: hangs under it).
    static GameObject* BuildSaw(const std::string& name, Vec2 beamCentre, float beamLength, float sawStartX, bool below, float speed);
    // A spring pad kicking towards +x (`force` > 0) or -x.
    static PushCollider* BuildSpringPad(const std::string& name, Vec2 centre, float force);
    // A fan whose air stream covers `area` (centre and size), blowing towards the sign of `force`.
    static ElectricFan* BuildFan(const std::string& name, Vec2 housing, Vec2 areaCentre, Vec2 areaSize, float force);
    // The lab worker standing with his feet at `feet`; tagged "Player".
    static GameObject* BuildPlayer(Vec2 feet);
    // The sneezing character at `feet`, facing left towards the worker.
    static SneezeMoveEP3* BuildSneezer(Vec2 feet, GameObject* player);
    // A short effect that grows, fades and removes itself.
    static Prefab Effect(const std::string& name, const std::string& sprite, float size);
};

} // namespace mz
