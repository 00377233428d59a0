#pragma once
// The pictures each scene's first frame draws, with the size in pixels each is drawn at on the
// game's reference screen (1080 x 1920), and the texts it draws (face, size and wrap width in
// pixels there, alignment, colour). When a scene change begins, the renderer starts rasterising
// the next scene's pictures and rendering its texts from this list, so that the scene's first
// frame finds them ready. The shipped list is assets/scene-pictures.json, written by the scene-pictures tool
// (tools/scenes), which builds every scene headless and records its first frame; a test keeps it
// true. A list that is missing, broken or out of date only costs speed: what a frame draws is
// always what the scene asks for, and anything the list lacks is rasterised as before.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"

namespace mz {

class ScenePictures {
public:
    // The screen the sizes are measured on, in pixels.
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;

    // scene name -> its first frame's pictures (name, width and height in pixels), in drawing order.
    std::map<std::string, std::vector<SpriteCache::Want>> scenes;
    // scene name -> the pictures it first draws in its first seconds (kSoonSeconds; a door opening
    // on a card, a blink), each once at the size it is first drawn at. Made with the first
    // frame's and kept for the scene; another size of one is drawn from it while made.
    std::map<std::string, std::vector<SpriteCache::Want>> soon;
    static constexpr double kSoonSeconds = 3.0;
    // scene name -> the texts its first frame draws, as the text cache is asked for them on the
    // reference screen (a text shrunk to fit is asked for at both sizes; a shadow in its colour).
    std::map<std::string, std::vector<TextCache::Want>> texts;
    // scene name -> the nine-slice panels its first frame draws (sprite, slice scale and border,
    // the box filled on the reference screen), put together during the transition.
    std::map<std::string, std::vector<SpriteCache::PanelWant>> panels;

    // The pictures of a scene's first frame on a screen of width x height pixels (the sizes scaled
    // from the reference screen); nothing for a scene the list does not name.
    std::vector<SpriteCache::Want> For(const std::string& scene, int width, int height) const;
    // The same for the pictures it draws soon after.
    std::vector<SpriteCache::Want> SoonFor(const std::string& scene, int width, int height) const;
    // The texts of a scene's first frame on a screen of width x height pixels: sizes and wrap
    // widths scaled as the interface is (by the smaller of the two ratios to the reference screen).
    std::vector<TextCache::Want> TextsFor(const std::string& scene, int width, int height) const;
    // The panels of a scene's first frame on a screen of width x height pixels, cut as the first
    // frame would cut them from their pictures at their exact sizes: scale and box scaled as the
    // interface is. Panels whose picture is unknown are left out.
    std::vector<SpriteCache::Panel> PanelsFor(const std::string& scene, int width, int height) const;

    // Reads a list; nothing (and why in error) when the file cannot be read or is not such a list.
    static std::optional<ScenePictures> Read(const std::string& path, std::string& error);
    // Writes the list as JSON, one scene a line; false when the file cannot be written.
    bool Write(const std::string& path) const;

    // The list the game reads: scene-pictures.json in the assets folder, read on first use (and
    // again when the path changes). A missing or broken file is logged once and reads as empty.
    static const ScenePictures& Shipped();
    static std::string ShippedPath();
    // Reads this file instead of the shipped one (tests); empty: the shipped one again.
    static void UsePath(const std::string& path);

    // Builds each scene of the list that has a builder, alone in its own engine, drawn headless at
    // the reference screen, and records the pictures of its first frame (the frame after the one
    // that built it) without drawing them. Each scene is opened as a new player first opens it:
    // a fresh clock, input and process flags, and empty settings and save in dataFolder (emptied
    // before each scene and left empty).
    static ScenePictures Collect(const std::vector<SceneEntry>& list, const std::string& dataFolder);
    // One scene's first frame, as the game is now; nothing when it cannot be built. With `soon`,
    // the scene is played on for kSoonSeconds and the pictures it then first draws go there; with
    // `texts`, the texts of the first frame go there.
    static std::optional<std::vector<SpriteCache::Want>> CollectOne(const std::vector<SceneEntry>& list, const std::string& scene,
                                                                    std::vector<SpriteCache::Want>* soon = nullptr,
                                                                    std::vector<TextCache::Want>* texts = nullptr,
                                                                    std::vector<SpriteCache::PanelWant>* panels = nullptr);
};

} // namespace mz
