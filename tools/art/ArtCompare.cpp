// art-compare: draws every picture of the art folder with librsvg (the desktop game's SvgLibrary)
// and with the SVG reader of the web page (WebSvgRaster: SDL_image's nanosvg), and lists those
// that differ beyond a threshold. The web build rasterises the listed pictures ahead of time with
// librsvg (web/art-prerendered.txt, see docs/web.md).
//
//   art-compare [--art DIR] [--max-side PX] [--threshold PERCENT] [--list FILE] [--pictures DIR]
//               [--check web/art-prerendered.txt] [--oversample N]
//               [--sizes assets/scene-pictures.json [--scales 1,0.667,0.5,0.375]]
//
// Each picture is drawn at its own size (the longer side capped at --max-side, 1024 by default),
// or with --sizes at every size a scene's first frame draws it (the list gives them on a
// 1080 x 1920 screen), scaled to the screens of --scales (by default a phone 1170 pixels wide,
// 1080 x 1920, 720 x 1280, 540 x 960, and the portrait column of 1920 x 1080 and 1280 x 720
// windows).
// The difference is the mean over all pixels of the premultiplied channels' distance, in percent
// of full scale, and the share of pixels off by more than a fifth of full scale in any channel
// (a visible change). A picture differs when its mean is over --threshold (1 %) or more than 2 % of
// its pixels visibly change. --list writes the names that differ, one a line (with --sizes, each
// name followed by the sizes where it differs, as web/art-prerendered.txt lists them); --pictures writes
// librsvg's and the reader's pictures side by side as NAME.png for a look. --check reads the web
// build's list of pictures rasterised ahead of time: each listed picture is also measured as the
// page shows it (librsvg at the listed size nearest to the compared one, resampled), and the run
// fails when a picture differs that the list leaves out, or that its listed sizes leave apart. The reader draws each picture larger and
// shrinks it as the page does (WebSvgRaster::Oversample), or --oversample times.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/SvgLibrary.h"
#include "platform/storage/AssetFolder.h"
#include "platform/web/WebSvgRaster.h"

#include <nlohmann/json.hpp>
#include <set>

namespace {

// A line of the web build's list: the picture, its sizes, and whether one size serves every size.
struct Listed {
    std::vector<std::pair<int, int>> sizes;
    bool anySize = false;
};

std::map<std::string, Listed> ReadList(const std::string& path) {
    std::map<std::string, Listed> listed;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, word;
        if (!(words >> name)) continue;
        Listed& entry = listed[name];
        while (words >> word) {
            int w = 0, h = 0;
            if (word == "any") entry.anySize = true;
            else if (std::sscanf(word.c_str(), "%dx%d", &w, &h) == 2) entry.sizes.emplace_back(w, h);
        }
    }
    return listed;
}

struct Difference {
    std::string name;
    int width = 0;
    int height = 0;
    double meanPercent = 0.0;
    double visiblePercent = 0.0;
    bool drawn = true;
    double madeAheadPercent = -1.0; // as the page shows a listed picture; -1 when not listed
};

// Premultiplied channel c (0 = alpha) of a straight ARGB word.
inline int Premultiplied(std::uint32_t p, int c) {
    const int a = static_cast<int>(p >> 24);
    if (c == 0) return a;
    const int v = static_cast<int>((p >> (24 - 8 * c)) & 0xFFu);
    return (v * a + 127) / 255;
}

void Measure(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, Difference& d) {
    double total = 0.0;
    std::size_t visible = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int diff = std::abs(Premultiplied(a[i], c) - Premultiplied(b[i], c));
            total += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 51) ++visible;
    }
    const double n = static_cast<double>(std::max<std::size_t>(1, a.size()));
    d.meanPercent = total / (n * 4.0 * 255.0) * 100.0;
    d.visiblePercent = static_cast<double>(visible) / n * 100.0;
}

void SideBySide(const std::string& path, const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w * 2, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) + static_cast<std::size_t>(y) * out->pitch);
        std::copy_n(a.data() + static_cast<std::size_t>(y) * w, w, row);
        std::copy_n(b.data() + static_cast<std::size_t>(y) * w, w, row + w);
    }
    IMG_SavePNG(out, path.c_str());
    SDL_FreeSurface(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string art = mz::AssetFolder::Root() + "/art";
    std::string listPath, picturesDir, checkPath;
    int maxSide = 1024;
    int oversample = 0; // 0: as the page does
    std::string sizesPath;
    // Common screens: 1170 px wide (a phone of 390 CSS pixels at 3), 1080 x 1920, 720 x 1280,
    // 1920 x 1080 and 1280 x 720 windows (the portrait column 1080 and 720 high), 540 x 960.
    std::vector<double> scales{1170.0 / 1080.0, 1.0, 1280.0 / 1920.0, 1080.0 / 1920.0, 0.5, 720.0 / 1920.0};
    double threshold = 1.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "art-compare: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--art") art = value();
        else if (arg == "--max-side") maxSide = std::max(16, std::atoi(value().c_str()));
        else if (arg == "--threshold") threshold = std::atof(value().c_str());
        else if (arg == "--list") listPath = value();
        else if (arg == "--pictures") picturesDir = value();
        else if (arg == "--check") checkPath = value();
        else if (arg == "--oversample") oversample = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--sizes") sizesPath = value();
        else if (arg == "--scales") {
            scales.clear();
            std::istringstream list(value());
            std::string one;
            while (std::getline(list, one, ','))
                if (std::atof(one.c_str()) > 0.0) scales.push_back(std::atof(one.c_str()));
        }
        else {
            std::cerr << "usage: art-compare [--art DIR] [--max-side PX] [--threshold PERCENT] [--list FILE] [--pictures DIR]\n"
                         "                   [--check LIST] [--oversample N] [--sizes SCENE-PICTURES.json [--scales A,B,...]]\n";
            return 2;
        }
    }
    std::map<std::string, Listed> listed;
    if (!checkPath.empty()) {
        listed = ReadList(checkPath);
        if (listed.empty()) {
            std::cerr << "art-compare: no pictures listed in " << checkPath << "\n";
            return 2;
        }
    }
    mz::SvgLibrary::SetArtFolder(art);
    if (!picturesDir.empty()) std::filesystem::create_directories(picturesDir);

    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(art, ec))
        if (file.path().extension() == ".svg") names.push_back(file.path().stem().string());
    if (ec || names.empty()) {
        std::cerr << "art-compare: no SVG files in " << art << "\n";
        return 1;
    }
    std::sort(names.begin(), names.end());

    // What to compare: each picture at its own size, or at the sizes the scenes draw it.
    std::vector<std::tuple<std::string, int, int>> jobs;
    if (sizesPath.empty()) {
        for (const std::string& name : names) jobs.emplace_back(name, 0, 0);
    } else {
        std::ifstream in(sizesPath);
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        if (list.is_discarded() || !list.contains("scenes") || !list["scenes"].is_object()) {
            std::cerr << "art-compare: " << sizesPath << " is not a list of scene pictures\n";
            return 2;
        }
        std::set<std::tuple<std::string, int, int>> seen;
        for (const auto& [scene, pictures] : list["scenes"].items())
            for (const auto& picture : pictures)
                for (double scale : scales) {
                    if (!picture.is_array() || picture.size() < 3 || !picture[0].is_string() || !picture[1].is_number() || !picture[2].is_number())
                        continue;
                    const int w = std::max(1, static_cast<int>(std::lround(picture[1].get<double>() * scale)));
                    const int h = std::max(1, static_cast<int>(std::lround(picture[2].get<double>() * scale)));
                    if (seen.emplace(picture[0].get<std::string>(), w, h).second) jobs.emplace_back(picture[0].get<std::string>(), w, h);
                }
    }

    std::vector<Difference> results;
    for (const auto& [name, jobWidth, jobHeight] : jobs) {
        Difference d;
        d.name = name;
        std::ifstream in(std::filesystem::path(art) / (name + ".svg"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string rewritten = mz::WebSvgRaster::PercentGradients(text.str());
        const mz::Vec2 size = mz::WebSvgRaster::DocumentSize(rewritten);
        const auto own = mz::SvgLibrary::Size(name);
        if (!own || size.x <= 0.0f || size.y <= 0.0f) {
            d.drawn = false;
            results.push_back(d);
            continue;
        }
        const float scale = std::min(1.0f, maxSide / std::max(own->x, own->y));
        d.width = jobWidth > 0 ? jobWidth : std::max(1, static_cast<int>(std::lround(own->x * scale)));
        d.height = jobHeight > 0 ? jobHeight : std::max(1, static_cast<int>(std::lround(own->y * scale)));
        std::vector<std::uint32_t> desktop, page;
        std::string error;
        if (!mz::SvgLibrary::Rasterise(name, d.width, d.height, desktop) ||
            !mz::WebSvgRaster::Draw(rewritten, size, d.width, d.height, page, error,
                                        oversample > 0 ? oversample : mz::WebSvgRaster::Oversample(d.width, d.height))) {
            d.drawn = false;
            results.push_back(d);
            continue;
        }
        Measure(desktop, page, d);
        if (auto found = listed.find(name); found != listed.end() && !found->second.sizes.empty()) {
            // The listed size the page would take for the compared one (SvgLibraryWeb: a soft
            // picture's one size always, else one within 3 % on each side).
            int lw = 0, lh = 0;
            for (auto [w, h] : found->second.sizes) {
                const bool close = found->second.anySize || (std::abs(w - d.width) <= static_cast<int>(d.width * 0.03f) &&
                                                             std::abs(h - d.height) <= static_cast<int>(d.height * 0.03f));
                if (close && lw == 0) lw = w, lh = h;
            }
            std::vector<std::uint32_t> ahead, shown;
            if (lw > 0 && mz::SvgLibrary::Rasterise(name, lw, lh, ahead)) {
                mz::WebSvgRaster::Resample(ahead, lw, lh, d.width, d.height, shown);
                Difference made;
                Measure(desktop, shown, made);
                d.madeAheadPercent = made.meanPercent;
            }
        }
        if (!picturesDir.empty())
            SideBySide(picturesDir + "/" + name + (jobWidth > 0 ? "@" + std::to_string(d.width) + "x" + std::to_string(d.height) : "") + ".png",
                       desktop, page, d.width, d.height);
        results.push_back(d);
    }

    std::sort(results.begin(), results.end(), [](const Difference& a, const Difference& b) { return a.meanPercent > b.meanPercent; });
    std::ofstream list;
    if (!listPath.empty()) list.open(listPath);
    int differing = 0, failed = 0, unlisted = 0;
    std::set<std::string> listedOnce;
    std::map<std::string, std::vector<std::string>> sizesDiffering; // --sizes: the sizes that differ
    std::printf("%-28s %11s %8s %9s\n", "picture", "size", "mean %", "visible %");
    for (const Difference& d : results) {
        if (!d.drawn) {
            ++failed;
            std::printf("%-28s %11s  not drawn by one of the two\n", d.name.c_str(), "-");
            continue;
        }
        const bool differs = d.meanPercent > threshold || d.visiblePercent > 2.0;
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", d.width, d.height);
        std::string note = differs ? "  differs" : "";
        if (d.madeAheadPercent >= 0.0) {
            char made[64];
            std::snprintf(made, sizeof made, "; made ahead of time: %.2f", d.madeAheadPercent);
            note += made;
            if (d.madeAheadPercent > threshold) {
                note += ", STILL differs: another size in " + checkPath;
                ++unlisted;
            }
        } else if (differs && !checkPath.empty()) {
            note += listed.count(d.name) ? "; no listed size close to this one in " + checkPath : "; NOT in " + checkPath;
            ++unlisted;
        }
        std::printf("%-28s %11s %8.2f %9.2f%s\n", d.name.c_str(), size, d.meanPercent, d.visiblePercent, note.c_str());
        if (differs) {
            ++differing;
            if (!sizesPath.empty()) sizesDiffering[d.name].push_back(size);
            else if (list && listedOnce.insert(d.name).second) list << d.name << "\n";
        }
    }
    // With --sizes, the list is one line a picture with the sizes where it differs (the list's form).
    for (auto& [name, sizes] : sizesDiffering) {
        if (!list) break;
        std::sort(sizes.begin(), sizes.end());
        list << name;
        for (const std::string& size : sizes) list << " " << size;
        list << "\n";
    }
    std::printf("art-compare: %zu %s, %d differ, %d not drawn\n", results.size(), sizesPath.empty() ? "pictures" : "pictures at their sizes",
                differing, failed);
    if (unlisted > 0)
        std::printf("art-compare: %d differing pictures are not rasterised ahead of time, or not at a size that helps: see %s\n",
                    unlisted, checkPath.c_str());
    return failed > 0 || unlisted > 0 ? 1 : 0;
}
