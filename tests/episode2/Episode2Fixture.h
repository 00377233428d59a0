#pragma once
// Headless engines for episode 2. Episode2Fixture assembles small worlds in code: the camera over
// the 9 x 16 stage at 540 x 960 (60 px per world unit), a floor, a ball with its launcher and
// preview, a throw button, and helpers to feed the finger in screen pixels. Episode2SceneFixture
// opens the real level scenes from the game's scene list and drives them through the automation
// script runner, as a player's script would.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "ep2/Search.h"
#include "levels/episode2/Ball.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/GameManager.h"
#include "levels/episode2/Trajectory.h"
#include "levels/format/LevelMap.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/level/PauseMenu.h"

namespace mz::test {

class Episode2Fixture : public GameFixture {
protected:
    // The two single instances and the main camera over the whole stage.
    void Camera8() {
        E().CreateObject("DataManager")->AddComponent<DataManager>();
        E().CreateObject("AudioManager")->AddComponent<AudioManager>();
        GameObject* cam = E().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 8.0f;
        camAnim = cam->AddComponent<Animator>();
    }
    // A static box collider with a tag.
    GameObject* Block(const std::string& name, const std::string& tag, Vec2 centre, Vec2 size) {
        GameObject* o = E().CreateObject(name);
        o->tag = tag;
        o->transform.SetPosition(centre);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    // The ball at `start` with the launcher, the preview and the throw button, as the level
    // scenes build them (mass 1, full gravity, no drag).
    void AddLauncher(Vec2 start, int dots = 20, float spacing = 0.04f) {
        GameObject* b = E().CreateObject("ball");
        b->tag = "Ball";
        b->transform.SetPosition(start);
        b->AddComponent<SpriteRenderer>("ball", Vec2{0.5f, 0.5f});
        auto* body = b->AddComponent<Rigidbody2D>();
        body->SetBodyType(BodyType::Kinematic);
        body->SetBullet(true);
        auto* circle = b->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.22f);
        circle->SetEnabled(false);
        ball = b->AddComponent<Ball>();
        GameObject* m = E().CreateObject("gameManager");
        GameObject* parent = E().CreateObject("dotsParent", m);
        trajectory = m->AddComponent<Trajectory>();
        trajectory->dotsNumber = dots;
        trajectory->dotSpacing = spacing;
        trajectory->dotsParent = parent;
        trajectory->dotPrefab = [this](Vec2 at, GameObject* p) {
            GameObject* d = E().CreateObject("dot", p);
            d->transform.SetPosition(at);
            return d;
        };
        launcher = m->AddComponent<GameManager>();
        launcher->ball = ball;
        launcher->trajectory = trajectory;
        launcher->SetEnabled(false);
        ball->gameManager = m;
        throwButton = E().CreateObject("throwButton");
        throwButton->SetActive(false);
        ball->throwButton = throwButton;
    }

    // Arms a throw as the throw button does, in a frame of its own.
    void Arm() {
        ball->BallDragEnable();
        Frames(1);
    }
    // Arms and throws with a drag from `from` to `to` (world units).
    void Throw(Vec2 from, Vec2 to) {
        Arm();
        Press(from);
        MoveTo(to);
        Release();
    }
    int SoundCount(const std::string& op, const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            if (e.value("event", "") == "sound" && e.value("op", "") == op && e.value("name", "") == name) ++n;
        return n;
    }

    // Whether an entry of this level holds the text.
    static bool LoggedPart(LogLevel level, const std::string& part) {
        for (const LogEntry& e : Log::Captured())
            if (e.level == level && e.text.find(part) != std::string::npos) return true;
        return false;
    }

    Animator* camAnim = nullptr;
    Ball* ball = nullptr;
    GameManager* launcher = nullptr;
    Trajectory* trajectory = nullptr;
    GameObject* throwButton = nullptr;
};

class Episode2SceneFixture : public Episode2Fixture {
protected:
    void SetUp() override {
        Episode2Fixture::SetUp();
        UseGameScenes();
    }
    static std::string LevelPath(int level) {
        char name[40];
        std::snprintf(name, sizeof name, "/levels/ep2/level%02d.tmj", level);
        return std::string(MIZZARA_ASSET_DIR) + name;
    }
    static std::vector<std::string> Solution(int level) { return LevelMap::Load(LevelPath(level)).SolutionLines(); }
    static int Budget(int level) { return LevelMap::Load(LevelPath(level)).Int("timeBudget"); }
    bool Load(int level) { return E().LoadSceneNow("EP2Level" + std::to_string(level)); }
    FaceMaskBox* Controller() const { return Find<FaceMaskBox>(); }
};

} // namespace mz::test
