#include "platform/render/ScenePictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgLibrary.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace mz {
namespace {

std::string overridePath;
std::string readPath;
bool everRead = false;
ScenePictures shipped;

// Records the pictures of the first frame it is asked to draw, and then those of the frames after
// that draw a picture the frames before did not; draws nothing.
class FirstFrameRecorder : public FrameRenderer {
public:
    explicit FirstFrameRecorder(Renderer& r) : renderer(r) {}
    void Render(Engine& engine) override {
        if (!seen) {
            seen = true;
            // Each picture once at each size (a row of buttons draws one picture many times).
            for (SpriteCache::Want& w : renderer.PicturesWanted(engine, &texts, &panels)) {
                auto same = [&w](const SpriteCache::Want& o) { return o.name == w.name && o.width == w.width && o.height == w.height; };
                if (std::find_if(wanted.begin(), wanted.end(), same) == wanted.end()) wanted.push_back(std::move(w));
            }
            return;
        }
        if (!later) return;
        // A picture not drawn before, once, at the size it first comes at.
        for (SpriteCache::Want& w : renderer.PicturesWanted(engine)) {
            auto named = [&w](const SpriteCache::Want& o) { return o.name == w.name; };
            if (std::find_if(wanted.begin(), wanted.end(), named) == wanted.end() &&
                std::find_if(later->begin(), later->end(), named) == later->end())
                later->push_back(std::move(w));
        }
    }
    Renderer& renderer;
    std::vector<SpriteCache::Want> wanted;
    std::vector<TextCache::Want> texts;
    std::vector<SpriteCache::PanelWant> panels;
    std::vector<SpriteCache::Want>* later = nullptr;
    bool seen = false;
};

// One scene's list in `to` (scaled from the reference screen); nothing when not named.
std::vector<SpriteCache::Want> ScaledList(const std::map<std::string, std::vector<SpriteCache::Want>>& lists, const std::string& scene, int width,
                                          int height);

int Scaled(int pixels, int to, int from) {
    if (to == from) return pixels;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * to / from)));
}

} // namespace

namespace {

std::vector<SpriteCache::Want> ScaledList(const std::map<std::string, std::vector<SpriteCache::Want>>& lists, const std::string& scene, int width,
                                          int height) {
    auto found = lists.find(scene);
    if (found == lists.end()) return {};
    std::vector<SpriteCache::Want> out = found->second;
    for (SpriteCache::Want& w : out) {
        w.width = Scaled(w.width, width, ScenePictures::kScreenWidth);
        w.height = Scaled(w.height, height, ScenePictures::kScreenHeight);
    }
    return out;
}

// A text as [text, bold, size, wrap width, alignment, "rrggbb"].
nlohmann::json TextEntry(const TextCache::Want& t) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", t.color.r, t.color.g, t.color.b);
    return nlohmann::json::array({t.text, t.bold, t.pixelSize, t.wrapWidth, t.align, colour});
}

std::optional<TextCache::Want> TextFrom(const nlohmann::json& t) {
    if (!(t.is_array() && t.size() == 6 && t[0].is_string() && t[1].is_boolean() && t[2].is_number_integer() && t[3].is_number_integer() &&
          t[4].is_number_integer() && t[5].is_string()))
        return std::nullopt;
    const std::string colour = t[5].get<std::string>();
    unsigned r = 0, g = 0, b = 0;
    int used = 0;
    if (colour.size() != 6 || !std::all_of(colour.begin(), colour.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }) ||
        std::sscanf(colour.c_str(), "%2x%2x%2x%n", &r, &g, &b, &used) != 3 || used != 6)
        return std::nullopt;
    TextCache::Want want;
    want.text = t[0].get<std::string>();
    want.bold = t[1].get<bool>();
    want.pixelSize = t[2].get<int>();
    want.wrapWidth = t[3].get<int>();
    want.align = t[4].get<int>();
    want.color = Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
    if (want.text.empty() || want.pixelSize < 1 || want.wrapWidth < 0 || want.align < 0 || want.align > 2) return std::nullopt;
    return want;
}

// A panel as [sprite, slice scale, border, x, y, width, height].
nlohmann::json PanelEntry(const SpriteCache::PanelWant& p) {
    return nlohmann::json::array({p.sprite, p.sliceScale, p.sliceBorder, p.dest.x, p.dest.y, p.dest.w, p.dest.h});
}

std::optional<SpriteCache::PanelWant> PanelFrom(const nlohmann::json& p) {
    if (!(p.is_array() && p.size() == 7 && p[0].is_string())) return std::nullopt;
    for (std::size_t i = 1; i < 7; ++i)
        if (!p[i].is_number()) return std::nullopt;
    SpriteCache::PanelWant want;
    want.sprite = p[0].get<std::string>();
    want.sliceScale = p[1].get<float>();
    want.sliceBorder = p[2].get<float>();
    want.dest = Rect{p[3].get<float>(), p[4].get<float>(), p[5].get<float>(), p[6].get<float>()};
    if (want.sprite.empty() || !(want.sliceScale > 0.0f) || !(want.sliceBorder > 0.0f) || !(want.dest.w > 0.0f) || !(want.dest.h > 0.0f) ||
        !std::isfinite(want.dest.x) || !std::isfinite(want.dest.y) || !std::isfinite(want.dest.w) || !std::isfinite(want.dest.h) ||
        !std::isfinite(want.sliceScale) || !std::isfinite(want.sliceBorder))
        return std::nullopt;
    return want;
}

// The interface's scale on a screen of width x height (Canvas::DefaultScaleFactor): the smaller
// ratio to the reference screen, as `to` over `from` so the reference screen's sizes stay exact.
void InterfaceScale(int width, int height, int& to, int& from) {
    const bool wider = static_cast<long>(width) * ScenePictures::kScreenHeight >= static_cast<long>(height) * ScenePictures::kScreenWidth;
    to = wider ? height : width;
    from = wider ? ScenePictures::kScreenHeight : ScenePictures::kScreenWidth;
}

// Reads one object of scene -> [[picture, width, height], ...] into `to`; false with the error.
bool ReadLists(const nlohmann::json& object, const std::string& path, std::map<std::string, std::vector<SpriteCache::Want>>& to,
               std::string& error) {
    for (const auto& [scene, pictures] : object.items()) {
        if (!pictures.is_array()) {
            error = path + ": the scene '" + scene + "' has no list of pictures";
            return false;
        }
        std::vector<SpriteCache::Want>& out = to[scene];
        for (const nlohmann::json& p : pictures) {
            if (!(p.is_array() && p.size() == 3 && p[0].is_string() && p[1].is_number_integer() && p[2].is_number_integer() &&
                  p[1].get<int>() > 0 && p[2].get<int>() > 0)) {
                error = path + ": the scene '" + scene + "' has an entry that is not [picture, width, height]: " + p.dump();
                return false;
            }
            out.push_back({p[0].get<std::string>(), p[1].get<int>(), p[2].get<int>()});
        }
    }
    return true;
}

// Writes one object of scene -> pictures, a scene a line (scenes without pictures left out when `skipEmpty`).
void WriteLists(std::ostream& text, const std::map<std::string, std::vector<SpriteCache::Want>>& lists, bool skipEmpty) {
    bool firstScene = true;
    for (const auto& [scene, pictures] : lists) {
        if (skipEmpty && pictures.empty()) continue;
        text << (firstScene ? "\n" : ",\n") << "    " << nlohmann::json(scene).dump() << ": [";
        firstScene = false;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            text << (i ? ", " : "") << "[" << nlohmann::json(pictures[i].name).dump() << ", " << pictures[i].width << ", "
                 << pictures[i].height << "]";
        text << "]";
    }
}

// One optional part of the list, `key`: an object of scenes, each with a list of entries that
// `parse` reads (`shape` says what an entry is). Absent is fine; false (and why) when malformed.
template <class Want, class Parse>
bool ReadEntries(const nlohmann::json& doc, const char* key, const std::string& path, const char* shape, Parse parse,
                 std::map<std::string, std::vector<Want>>& to, std::string& error) {
    if (!doc.contains(key)) return true;
    const nlohmann::json& part = doc[key];
    if (!part.is_object()) {
        error = path + ": \"" + key + "\" is not an object of scenes";
        return false;
    }
    for (const auto& [scene, entries] : part.items()) {
        if (!entries.is_array()) {
            error = path + ": the scene '" + scene + "' has no list of " + key;
            return false;
        }
        std::vector<Want>& out = to[scene];
        for (const nlohmann::json& entry : entries) {
            std::optional<Want> want = parse(entry);
            if (!want) {
                error = path + ": the scene '" + scene + "' has an entry that is not " + shape + ": " + entry.dump();
                return false;
            }
            out.push_back(std::move(*want));
        }
    }
    return true;
}

} // namespace

std::vector<SpriteCache::Want> ScenePictures::For(const std::string& scene, int width, int height) const {
    return ScaledList(scenes, scene, width, height);
}

std::vector<SpriteCache::Want> ScenePictures::SoonFor(const std::string& scene, int width, int height) const {
    return ScaledList(soon, scene, width, height);
}

std::vector<TextCache::Want> ScenePictures::TextsFor(const std::string& scene, int width, int height) const {
    auto found = texts.find(scene);
    if (found == texts.end()) return {};
    std::vector<TextCache::Want> out = found->second;
    int to = 1, from = 1;
    InterfaceScale(width, height, to, from);
    for (TextCache::Want& t : out) {
        t.pixelSize = Scaled(t.pixelSize, to, from);
        if (t.wrapWidth > 0) t.wrapWidth = Scaled(t.wrapWidth, to, from);
    }
    return out;
}

std::vector<SpriteCache::Panel> ScenePictures::PanelsFor(const std::string& scene, int width, int height) const {
    auto found = panels.find(scene);
    if (found == panels.end()) return {};
    int to = 1, from = 1;
    InterfaceScale(width, height, to, from);
    const float s = static_cast<float>(to) / static_cast<float>(from);
    std::vector<SpriteCache::Panel> out;
    for (const SpriteCache::PanelWant& p : found->second) {
        std::optional<Vec2> own = SvgLibrary::Size(p.sprite);
        if (!own) continue;
        const float scale = to == from ? p.sliceScale : p.sliceScale * s;
        const Rect dest = to == from ? p.dest : Rect{p.dest.x * s, p.dest.y * s, p.dest.w * s, p.dest.h * s};
        // The picture's size DrawSliced asks for, which the scene's list has prepared exactly.
        const float k = std::max(scale, 0.01f);
        const int sw = std::clamp(static_cast<int>(std::ceil(own->x * k)), 1, SpriteCache::kMaxSide);
        const int sh = std::clamp(static_cast<int>(std::ceil(own->y * k)), 1, SpriteCache::kMaxSide);
        int left = 0, top = 0;
        if (std::optional<SpriteCache::Panel> cut = SpriteCache::CutPanel(p.sprite, *own, scale, p.sliceBorder, dest, sw, sh, left, top))
            out.push_back(std::move(*cut));
    }
    return out;
}

std::optional<ScenePictures> ScenePictures::Read(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_object()) {
        error = path + " is not a list of scene pictures (a JSON object with \"scenes\")";
        return std::nullopt;
    }
    const nlohmann::json screen = doc.value("screen", nlohmann::json::array());
    if (!(screen.is_array() && screen.size() == 2 && screen[0] == kScreenWidth && screen[1] == kScreenHeight)) {
        error = path + " is not measured on a " + std::to_string(kScreenWidth) + " x " + std::to_string(kScreenHeight) + " screen";
        return std::nullopt;
    }
    ScenePictures list;
    if (!ReadLists(doc["scenes"], path, list.scenes, error)) return std::nullopt;
    // The pictures drawn soon after the first frame (a list written before they were kept has none).
    if (doc.contains("soon")) {
        if (!doc["soon"].is_object()) {
            error = path + ": \"soon\" is not an object of scenes";
            return std::nullopt;
        }
        if (!ReadLists(doc["soon"], path, list.soon, error)) return std::nullopt;
    }
    // The texts and the panels of the first frames (a list written before they were prepared has
    // neither).
    if (!ReadEntries(doc, "texts", path, "[text, bold, size, wrap width, alignment, colour]", TextFrom, list.texts, error)) return std::nullopt;
    if (!ReadEntries(doc, "panels", path, "[sprite, slice scale, border, x, y, width, height]", PanelFrom, list.panels, error))
        return std::nullopt;
    return list;
}

bool ScenePictures::Write(const std::string& path) const {
    std::ostringstream text;
    text << "{\n  \"about\": \"The pictures of each scene's first frame (scenes) and those it first draws in the seconds after "
            "(soon), with their sizes in pixels on the screen below, and the texts of its first frame (texts: text, bold, size and "
            "wrap width in pixels, alignment 0 left 1 centre 2 right, colour) and nine-slice panels (panels: sprite, slice scale, border, "
            "x, y, width, height). Written by the scene-pictures tool; do not edit by hand.\",\n";
    text << "  \"screen\": [" << kScreenWidth << ", " << kScreenHeight << "],\n  \"scenes\": {";
    WriteLists(text, scenes, false);
    text << "\n  },\n  \"soon\": {";
    WriteLists(text, soon, true);
    text << "\n  },\n  \"texts\": {";
    bool firstScene = true;
    for (const auto& [scene, wanted] : texts) {
        if (wanted.empty()) continue;
        text << (firstScene ? "\n" : ",\n") << "    " << nlohmann::json(scene).dump() << ": [";
        firstScene = false;
        for (std::size_t i = 0; i < wanted.size(); ++i) text << (i ? ", " : "") << TextEntry(wanted[i]).dump();
        text << "]";
    }
    text << "\n  },\n  \"panels\": {";
    firstScene = true;
    for (const auto& [scene, wanted] : panels) {
        if (wanted.empty()) continue;
        text << (firstScene ? "\n" : ",\n") << "    " << nlohmann::json(scene).dump() << ": [";
        firstScene = false;
        for (std::size_t i = 0; i < wanted.size(); ++i) text << (i ? ", " : "") << PanelEntry(wanted[i]).dump();
        text << "]";
    }
    text << "\n  }\n}\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text.str();
    return static_cast<bool>(out.flush());
}

std::string ScenePictures::ShippedPath() { return overridePath.empty() ? AssetFolder::Root() + "/scene-pictures.json" : overridePath; }

void ScenePictures::UsePath(const std::string& path) {
    overridePath = path;
    everRead = false;
}

const ScenePictures& ScenePictures::Shipped() {
    const std::string path = ShippedPath();
    if (everRead && path == readPath) return shipped;
    everRead = true;
    readPath = path;
    std::string error;
    if (std::optional<ScenePictures> list = Read(path, error)) {
        shipped = std::move(*list);
    } else {
        shipped = ScenePictures();
        Log::Warning("The scenes' pictures are not prepared ahead (" + error + "); each scene rasterises its own as it opens");
    }
    return shipped;
}

std::optional<std::vector<SpriteCache::Want>> ScenePictures::CollectOne(const std::vector<SceneEntry>& list, const std::string& scene,
                                                                        std::vector<SpriteCache::Want>* soon,
                                                                        std::vector<TextCache::Want>* texts,
                                                                        std::vector<SpriteCache::PanelWant>* panels) {
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(kScreenWidth, kScreenHeight);
    if (!renderer) return std::nullopt;
    FirstFrameRecorder recorder(*renderer);
    Engine engine;
    engine.SetRenderer(&recorder);
    engine.SetSceneList(list);
    if (!engine.LoadSceneNow(scene)) return std::nullopt;
    engine.Frame(1.0 / 60.0);
    if (!recorder.seen) return std::nullopt;
    if (texts) *texts = recorder.texts;
    if (panels) *panels = recorder.panels;
    if (soon) {
        // Played on alone, as a player who watches: the scene may leave on its own (a story board),
        // and what the next scene draws is not this one's.
        recorder.later = soon;
        const int frames = static_cast<int>(kSoonSeconds * 60.0);
        for (int i = 0; i < frames && !engine.LoadPending() && engine.ActiveSceneName() == scene && !engine.QuitRequested(); ++i)
            engine.Frame(1.0 / 60.0);
    }
    return recorder.wanted;
}

ScenePictures ScenePictures::Collect(const std::vector<SceneEntry>& list, const std::string& dataFolder) {
    ScenePictures out;
    const std::filesystem::path data(dataFolder);
    auto empty = [&data] {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        std::filesystem::create_directories(data, ignored);
    };
    for (const SceneEntry& entry : list) {
        if (!entry.builder) continue;
        empty();
        Files::SetDataPath(data.string());
        Files::SetCachePath((data / "cache").string());
        Settings::Load();
        Time::Reset();
        Input::Reset();
        ProcessFlags::ResetToStart();
        std::vector<SpriteCache::Want> soon;
        std::vector<TextCache::Want> texts;
        std::vector<SpriteCache::PanelWant> panels;
        if (std::optional<std::vector<SpriteCache::Want>> wanted = CollectOne(list, entry.name, &soon, &texts, &panels)) {
            out.scenes[entry.name] = std::move(*wanted);
            out.soon[entry.name] = std::move(soon);
            out.texts[entry.name] = std::move(texts);
            out.panels[entry.name] = std::move(panels);
        }
    }
    empty();
    return out;
}

} // namespace mz
