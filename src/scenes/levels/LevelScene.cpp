/*
 * Finds the episode and level behind a scene name and builds that level's scene from its file.
 * BuildFromFile loads the map through the episode's schema and hands it to BuildFromMap, which
 * runs `before`, the pieces, the later steps and `after`. If one of these throws, BuildFromMap
 * removes the objects made so far and rethrows; BuildFromFile then builds the error scene and
 * returns false.
 */
#include "scenes/levels/LevelScene.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "platform/core/Log.h"
#include "scenes/common/AssetPaths.h"

namespace mz {

std::vector<const EpisodeLevels*> LevelScene::Episodes() {
    std::vector<const EpisodeLevels*> out{&Episode1Levels()};
    if (const EpisodeLevels* e = Episode2Levels()) out.push_back(e);
    if (const EpisodeLevels* e = Episode3Levels()) out.push_back(e);
    return out;
}

const EpisodeLevels* LevelScene::Episode(int episode) {
    for (const EpisodeLevels* e : Episodes())
        if (e->episode == episode) return e;
    return nullptr;
}

const EpisodeLevels* LevelScene::Parse(const std::string& sceneName, int* level) {
    for (const EpisodeLevels* e : Episodes()) {
        const std::string& prefix = e->scenePrefix;
        if (sceneName.size() <= prefix.size() || sceneName.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = sceneName.substr(prefix.size());
        // The length check above guarantees a first digit, and at most two digits keep stoi in
        // range. With the prefix "EP1Level", "EP1Level18" gives 18, while "EP1Level07",
        // "EP1Level100" and "EP1Level19" (past levelCount) are refused, so each level has one
        // spelling.
        if (digits.size() > 2 || digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int n = std::stoi(digits);
        if (n < 1 || n > levelCount) continue;
        if (level) *level = n;
        return e;
    }
    return nullptr;
}

std::string LevelScene::SceneName(const EpisodeLevels& episode, int level) { return episode.scenePrefix + std::to_string(level); }

SceneBuilder LevelScene::BuilderFor(const std::string& sceneName) {
    int level = 0;
    const EpisodeLevels* episode = Parse(sceneName, &level);
    if (!episode) return {};
    // The episode is captured by pointer and must outlive the builder.
    return [episode, level](Engine&) { BuildFromFile(*episode, AssetPaths::LevelFile(episode->episode, level), level); };
}

bool LevelScene::BuildFromFile(const EpisodeLevels& episode, const std::string& path, int expectedLevel) {
    const std::string scene = expectedLevel > 0 ? SceneName(episode, expectedLevel) : "The level " + path;
    try {
        LevelMap map = episode.schema->Load(path);
        for (const std::string& warning : map.warnings) Log::Warning(warning);
        const int id = map.Int("levelID");
        if (expectedLevel > 0 && id != expectedLevel)
            throw LevelFileError(path + ": levelID " + std::to_string(id) + " belongs to another level than " + scene);
        BuildFromMap(episode, map);
        return true;
    } catch (const std::exception& e) {
        Log::Error(scene + " cannot be built: " + e.what());
        LevelSceneParts::BuildErrorScene(e.what(), episode.levelSelection);
        return false;
    }
}

void LevelScene::BuildFromMap(const EpisodeLevels& episode, const LevelMap& map) {
    Engine& engine = Engine::Get();
    // Taken before anything is built, so that a failure can tell the level's objects from those
    // already in the scene.
    std::unordered_set<GameObject*> before;
    for (GameObject* o : engine.Objects()) before.insert(o);
    try {
        LevelBuild build(map);
        if (episode.before) episode.before(build);
        // An object whose type has no registered builder is passed over here.
        for (const auto& [type, builder] : episode.pieces.Entries())
            for (const LevelObject& object : map.objects)
                if (object.type == type) builder(object, build);
        build.RunLaterSteps();
        if (episode.after) episode.after(build);
    } catch (...) {
        // Nothing half-built stays: every root object made for the level goes, children with it.
        std::vector<Ref<GameObject>> made;
        for (GameObject* o : engine.Objects())
            if (!before.count(o) && !o->Parent()) made.emplace_back(o);
        // Destroying starts only after the list is complete, so the engine's objects are not
        // changed while they are walked. The Ref is tested in case an earlier destruction took
        // this object too.
        for (const Ref<GameObject>& o : made)
            if (o) engine.DestroyNow(o.Get());
        throw;
    }
}

} // namespace mz
