// Episode 3's level scenes: the piece types of its level files and the shared parts around them.
#include <any>
#include <cmath>
#include <map>

#include "core/display/BlurBehindPanel.h"
#include "levels/episode3/ElectricFan.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/PushCollider.h"
#include "levels/episode3/Rope.h"
#include "levels/episode3/RopeCutter.h"
#include "levels/episode3/SneezeMoveEP3.h"
#include "levels/episode3/Weight.h"
#include "levels/hints/ShieldHint.h"
#include "levels/format/LevelObject.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/episode3/Episode3Pieces.h"
#include "scenes/levels/EpisodeLevels.h"
#include "ui/level/GameOverMenu.h"
#include "ui/level/LevelCompleteMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz {
namespace {

// What the builders of one scene share while it is built.
struct Episode3State {
    FaceShield* shield = nullptr;
    GameObject* player = nullptr;
    std::map<std::string, Weight*> weights; // by object name, the shield included
};

Episode3State& State(LevelBuild& build) { return std::any_cast<Episode3State&>(build.episodeState); }

// The game-over panel's lower edge as a fraction of the screen height from the top: just above the
// heads of the characters on their ledge (feet at 6 units below the centre, 1.5 units tall).
constexpr float kGameOverPanelBottom = 0.74f;

Vec2 Feet(const LevelObject& o) { return {o.centre.x, o.centre.y - o.size.y * 0.5f}; }

void BuildBefore(LevelBuild& build) {
    build.episodeState = Episode3State{};
    build.stage = LevelSceneParts::BuildStage();
    Episode3Pieces::SetUpWorld();
}

void BuildShield(const LevelObject& o, LevelBuild& build) {
    FaceShield* shield = Episode3Pieces::BuildShield(o.centre, build.map.Int("levelID"), static_cast<float>(build.map.Int("timeBudget")));
    State(build).shield = shield;
    State(build).weights[o.name] = shield->GetComponent<Weight>();
    build.Publish("FaceShield", shield->gameObject);
}

void BuildWeight(const LevelObject& o, LevelBuild& build) {
    // The rectangle is the weight's picture; its ring, at the top middle, holds the rope.
    const float side = std::min(o.size.x, o.size.y);
    Weight* weight = Episode3Pieces::BuildWeight(o.name, {o.centre.x, o.centre.y + side * 0.5f - side * 20.0f / 256.0f}, side, o.Float("mass", 1.0f));
    State(build).weights[o.name] = weight;
    build.Publish(o.name, weight->gameObject);
}

void BuildRope(const LevelObject& o, LevelBuild& build) {
    const std::string holds = o.String("weight");
    auto found = State(build).weights.find(holds);
    if (found == State(build).weights.end())
        throw LevelFileError(build.map.Where(o) + ": its weight '" + holds + "' is not a Weight or the FaceShield of the file");
    Rigidbody2D* hook = Episode3Pieces::Hook(o.name + "Hook", o.centre);
    Rope* rope = Episode3Pieces::BuildRope(o.name, hook, found->second);
    build.Publish(o.name, rope->gameObject);
}

void BuildBlock(const LevelObject& o, LevelBuild& build) { build.Publish(o.name, Episode3Pieces::BuildBlock(o.name, o.centre, o.size, o.rotation)); }

void BuildFloor(const LevelObject& o, LevelBuild& build) { build.Publish(o.name, Episode3Pieces::BuildFloor(o.name, o.centre, o.size)); }

void BuildSaw(const LevelObject& o, LevelBuild& build) {
    GameObject* saw = Episode3Pieces::BuildSaw(o.name, o.centre, o.size.x, o.Float("sawX", o.centre.x), o.Bool("below", false), o.Float("speed", 1.0f));
    build.Publish(o.name, saw);
}

void BuildSpringPad(const LevelObject& o, LevelBuild& build) {
    build.Publish(o.name, Episode3Pieces::BuildSpringPad(o.name, o.centre, o.Float("force", 300.0f))->gameObject);
}

void BuildFan(const LevelObject& o, LevelBuild& build) {
    // The housing stands just outside the air stream, on the side it blows from.
    const float force = o.Float("force", 300.0f);
    const float side = force >= 0.0f ? -1.0f : 1.0f;
    const Vec2 housing{o.centre.x + side * (o.size.x * 0.5f + 0.45f), o.centre.y};
    build.Publish(o.name, Episode3Pieces::BuildFan(o.name, housing, o.centre, o.size, force)->gameObject);
}

void BuildPlayer(const LevelObject& o, LevelBuild& build) {
    GameObject* player = Episode3Pieces::BuildPlayer(Feet(o));
    State(build).player = player;
    build.Publish("player1", player);
    // The worker's plea during the start countdown.
    GameObject* chat = GameObject::Create("playerChat");
    chat->transform.SetPosition(Feet(o) + Vec2{0.35f, 1.55f});
    chat->sortingOrder = Episode3Pieces::kEffects;
    auto* bubble = chat->AddComponent<SpriteRenderer>("speech_bubble", Vec2{1.2f, 0.75f});
    bubble->pivot = {84.0f / 512.0f, 1.0f - 308.0f / 320.0f};
    GameObject* icon = GameObject::Create("ShieldIcon", chat);
    icon->transform.SetPosition(chat->transform.Position() + Vec2{0.5f, 0.42f});
    icon->sortingOrder = Episode3Pieces::kEffects + 1;
    icon->AddComponent<SpriteRenderer>("face_shield", Vec2{0.4f, 0.4f});
    build.Publish("playerChat", chat);
}

void BuildSneezer(const LevelObject& o, LevelBuild& build) {
    build.Later([&build, feet = Feet(o)] {
        SneezeMoveEP3* sneezer = Episode3Pieces::BuildSneezer(feet, State(build).player);
        build.Publish("sneezeCharacter", sneezer->gameObject);
    });
}

void BuildAfter(LevelBuild& build) {
    Episode3State& state = State(build);
    if (!state.shield) throw LevelFileError(build.map.path + ": no FaceShield");
    LevelShellOptions options;
    options.levelNumber = build.map.Int("levelID");
    options.pauseBlock = &FaceShield::disablePausing;
    options.goalText = "Cut the ropes so the face shield reaches the worker.";
    options.gameOverTitle = "OH NO!";
    options.gameOverMessage = "The face shield never reached the worker. Watch it swing and try again!";
    build.shell = LevelSceneParts::BuildShell<EP3PauseMenuUI, EP3GameOverUI, EP3LevelCompleteUI>(options);
    build.PublishShell();
    LevelShell& shell = build.shell;

    // No tap here: the start countdown runs by itself a moment after the level opens.
    if (shell.start.loadStartPlayUI) GameObject::Destroy(shell.start.loadStartPlayUI);
    if (shell.start.blackCover) GameObject::Destroy(shell.start.blackCover);
    if (shell.start.tapStartText) shell.start.tapStartText->gameObject->SetActive(false);
    if (shell.start.countDownTimerText) shell.start.countDownTimerText->gameObject->SetActive(true);

    // The game-over walk plays out along the bottom of the screen: the panel covers only the part
    // above the characters' heads and leaves the level unblurred, so the player sees the sneeze.
    // The level-complete panel likewise leaves the worker's thumb up in sight.
    for (GameObject* panel : {shell.gameOver.gameOverUI, shell.complete.levelCompleteUI}) {
        if (!panel) continue;
        if (auto* rect = panel->GetComponent<RectTransform>()) rect->anchorMax.y = kGameOverPanelBottom;
        if (auto* blur = panel->GetComponent<BlurBehindPanel>()) blur->SetEnabled(false);
    }

    // The cutter lives on the HUD, for the whole scene.
    auto* cutter = shell.hud.root->AddComponent<RopeCutter>();
    cutter->cutEffect = Episode3Pieces::Effect("cutEffect", "rope_cut", 0.7f);

    FaceShield& c = *state.shield;
    c.levelCompleteMenuUI = shell.complete.levelCompleteUI;
    c.gameOverMenuUI = shell.gameOver.gameOverUI;
    c.startTimerText = shell.start.countDownTimerText;
    c.countDownTimerText = shell.hud.countdown;
    c.dangerEffect = shell.dangerEffect;
    c.loadStartUI = shell.start.root;
    c.levelTextStart = shell.start.levelText;
    c.transitionEffect = shell.transitionEffect;
    c.playerChat = build.Find("playerChat");
    c.scoreView.scoreTxt = shell.complete.scoreTxt;
    c.scoreView.bestScoreTxt = shell.complete.bestScoreTxt;
    for (Image* star : shell.complete.stars) c.scoreView.stars.emplace_back(star);
    c.scoreView.fullStar = "star_full";
    c.scoreView.emptyStar = "star_empty";

    // The hint control: the next swipe of the level's solution that the player has not made.
    auto* hint = shell.hud.playArea->AddComponent<ShieldHint>();
    hint->actions = SolutionActions::Read(build.map.SolutionLines());
    hint->controller = state.shield;
    hint->cutter = cutter;
    hint->BuildControls(shell.hud.playArea);
}

LevelOutcome Outcome() {
    LevelOutcome outcome;
    FaceShield* controller = Engine::Get().FindComponent<FaceShield>();
    if (!controller) return outcome;
    outcome.ended = controller->Won() || controller->Lost();
    outcome.won = controller->Won();
    outcome.secondsLeft = controller->counDTimer;
    outcome.stars = outcome.won ? controller->YourStar() : 0;
    return outcome;
}

} // namespace

const EpisodeLevels* Episode3Levels() {
    static const EpisodeLevels levels = [] {
        EpisodeLevels e;
        e.episode = 3;
        e.scenePrefix = "EP3Level";
        e.levelSelection = "LevelSelectionEP3";
        e.schema = &Episode3Schema();
        e.pieces.Add("FaceShield", BuildShield)
            .Add("Weight", BuildWeight)
            .Add("Rope", BuildRope)
            .Add("Block", BuildBlock)
            .Add("Floor", BuildFloor)
            .Add("Saw", BuildSaw)
            .Add("SpringPad", BuildSpringPad)
            .Add("Fan", BuildFan)
            .Add("Player", BuildPlayer)
            .Add("Sneezer", BuildSneezer);
        e.before = BuildBefore;
        e.after = BuildAfter;
        // The start countdown runs by itself, so a solution's times count from the scene's start.
        e.solutionFromFirstFrame = true;
        e.replayFinish = {"wait 1"};
        e.outcome = Outcome;
        return e;
    }();
    return &levels;
}

} // namespace mz
