/*
 * Turns a level file into a proven winning script by brute force. RopeCuts derives swipe places
 * from the level's geometry, and Solve combines them with start moments and pauses into plans,
 * replays each plan through Play and keeps the ones that win. The winners are sorted by cut count,
 * then speed, and LostVariants replays small distortions of each in that order; the first to
 * survive them all becomes the proof, with a budget from BudgetFor. Swipes are in screen pixels
 * and their moments in frames counted from the start of the replay, so times after "GO!" are
 * offset by kGoFrame.
 */
#include "ep3/Ep3Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "levels/format/LevelMap.h"
#include "levels/format/LevelSchema.h"
#include "platform/core/Engine.h"

namespace mz::ep3 {
namespace {

constexpr float kPixelsPerUnit = 60.0f; // 540 x 960 on the 9 x 16 map
constexpr int kGoFrame = 272;           // the first frame after "GO!" lets the cutter cut (4.5 s)

// The map has its origin in the middle and y pointing up, the screen its origin at the top left
// and y pointing down: (0, 0) becomes (270, 480) and (-4.5, 8) becomes (0, 0).
Vec2 ToScreen(Vec2 w) { return {(w.x + 4.5f) * kPixelsPerUnit, (8.0f - w.y) * kPixelsPerUnit}; }

// Where the weight holds the rope's end, as the scene builds it.
Vec2 RopeEnd(const LevelObject& weight) {
    if (weight.type != "Weight") return weight.centre;
    const float side = std::min(weight.size.x, weight.size.y);
    // The end sits 20/256 of the shorter side below the top edge: a 1.28 square is held 0.64 - 0.1
    // = 0.54 above its centre.
    return {weight.centre.x, weight.centre.y + side * 0.5f - side * 20.0f / 256.0f};
}

} // namespace

// Gives two entries for each rope, the square cut and then the "@hook" one. A rope whose weight is
// not found in the map is skipped, so the result can be empty.
std::vector<RopeCut> RopeCuts(const std::string& path) {
    LevelMap map = LevelMap::Load(path);
    Episode3Schema().Apply(map);
    std::vector<RopeCut> cuts;
    for (const LevelObject* rope : map.OfType("Rope")) {
        const LevelObject* weight = map.Named(rope->String("weight"));
        if (!weight) continue;
        const Vec2 top = rope->centre;
        const Vec2 end = RopeEnd(*weight);
        const Vec2 along = (end - top).Normalized();
        // The cut's middle lies 70% of the way from hook to weight. The swipe reaches 0.6 units to
        // either side along the perpendicular, 72 px in all.
        const Vec2 at = top + (end - top) * 0.7f;
        const Vec2 across{-along.y, along.x};
        const Vec2 a = ToScreen(at - across * 0.6f);
        const Vec2 b = ToScreen(at + across * 0.6f);
        RopeCut cut;
        cut.rope = rope->name;
        // Frame 0 is overwritten by Solve once a plan fixes the moment of the swipe.
        cut.swipe = {std::round(a.x), std::round(a.y), std::round(b.x), std::round(b.y), 0};
        cuts.push_back(cut);
        // Level across, just under the hook: it meets the rope wherever it has swung to.
        const Vec2 h1 = ToScreen(top + Vec2{-0.8f, -0.6f});
        const Vec2 h2 = ToScreen(top + Vec2{0.8f, -0.6f});
        RopeCut nearHook;
        nearHook.rope = rope->name + "@hook";
        nearHook.swipe = {std::round(h1.x), std::round(h1.y), std::round(h2.x), std::round(h2.y), 0};
        cuts.push_back(nearHook);
    }
    return cuts;
}

int BudgetFor(float seconds) {
    struct Band {
        int budget;
        int threeStars; // fewest seconds left for three stars
    };
    // The bands rise, so the first that fits is the smallest. A win after 3 s leaves 12 of 15 s,
    // just the 11 + 1 needed; after 3.5 s only 11.5 are left, so 20 is chosen. The longest win
    // that still fits is 18 s, in the 60 band.
    for (Band b : {Band{15, 11}, Band{20, 13}, Band{30, 21}, Band{45, 31}, Band{60, 41}})
        if (static_cast<float>(b.budget) - seconds >= static_cast<float>(b.threeStars) + 1.0f) return b.budget;
    return 0;
}

int BudgetFor(float seconds, int cuts) {
    const int byTime = BudgetFor(seconds);
    // Without this a win too slow for every band would still be given the budget for its cuts.
    if (byTime == 0) return 0;
    const int byWork = cuts >= 3 ? 30 : cuts == 2 ? 20 : 15;
    // Raising the budget keeps the three stars, because each larger band also allows a later win:
    // 2.5 s with three cuts goes from 15 to 30.
    return std::max(byTime, byWork);
}

LevelCheck Play(Engine& engine, const std::string& path, const std::vector<std::string>& lines) {
    return LevelReplay::Run(engine, path, &lines);
}

// A variant counts as lost unless it passes with all three stars, so a slow win is a loss too.
// With stopAtFirst the result is 0 or 1 and `tried` covers only the variants played so far.
// firstLost is left untouched when nothing is lost.
int LostVariants(Engine& engine, const std::string& path, const std::vector<std::string>& lines, float pixels, int frames, bool stopAtFirst,
                 std::string* firstLost, int* tried) {
    int lost = 0;
    int count = 0;
    for (const Variant& v : ForgivingVariants(lines, pixels, frames)) {
        ++count;
        const LevelCheck c = Play(engine, path, v.lines);
        if (c.Passed() && c.outcome.stars == 3) continue;
        if (lost == 0 && firstLost) *firstLost = v.what;
        ++lost;
        if (stopAtFirst) break;
    }
    if (tried) *tried = count;
    return lost;
}

Proof Solve(Engine& engine, const std::string& path, bool verbose, const SearchOptions& options) {
    Proof proof;
    std::vector<RopeCut> ropes = RopeCuts(path);
    // Without a given order the search swipes across each rope where it hangs at the start; the
    // swipes under the hooks are there for orders that name them.
    if (options.order.empty())
        ropes.erase(std::remove_if(ropes.begin(), ropes.end(), [](const RopeCut& c) { return c.rope.find('@') != std::string::npos; }), ropes.end());
    const int endPad = 6 * 60;
    {
        const LevelCheck idle = Play(engine, path, {"frames 3000"});
        // An invalid replay must not count as a loss, hence the check of `valid` as well.
        proof.loseWithoutInput = idle.valid && !idle.outcome.won;
    }
    // Candidate plans: an order of some of the ropes, the first cut just after "GO!" or a little
    // later, the next ones after chosen pauses.
    std::vector<int> starts;
    for (int s : options.starts) starts.push_back(kGoFrame + s);
    const std::vector<int>& gaps = options.gaps;
    struct Plan {
        std::vector<Swipe> swipes;
    };
    std::vector<Plan> plans;
    std::vector<int> order(ropes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const std::size_t maxCuts = std::min<std::size_t>(ropes.size(), static_cast<std::size_t>(std::max(1, options.maxCuts)));
    // Every ordered choice of 1..maxCuts ropes.
    std::vector<std::vector<int>> sequences;
    std::function<void(std::vector<int>&)> grow = [&](std::vector<int>& seq) {
        if (!seq.empty()) sequences.push_back(seq);
        // With no ropes maxCuts is 0, so this returns at once and no sequence is made. Three ropes
        // with three cuts give 3 + 6 + 6 = 15 sequences.
        if (seq.size() == maxCuts) return;
        for (int r : order) {
            if (std::find(seq.begin(), seq.end(), r) != seq.end()) continue;
            seq.push_back(r);
            grow(seq);
            seq.pop_back();
        }
    };
    if (options.order.empty()) {
        std::vector<int> seed;
        grow(seed);
    } else {
        std::vector<int> seq;
        // Names that match no rope are passed over, and maxCuts does not limit a given order.
        for (const std::string& name : options.order)
            for (std::size_t i = 0; i < ropes.size(); ++i)
                if (ropes[i].rope == name) seq.push_back(static_cast<int>(i));
        if (!seq.empty()) sequences.push_back(seq);
    }
    for (const std::vector<int>& seq : sequences) {
        // Starts with one empty list of pauses so that a single cut still gets a plan for each
        // start. Each further cut multiplies the lists by the number of gaps: with the defaults,
        // three cuts make 81 lists and 243 plans for one sequence.
        std::vector<std::vector<int>> timings{{}};
        for (std::size_t k = 1; k < seq.size(); ++k) {
            std::vector<std::vector<int>> next;
            for (const auto& t : timings)
                for (int g : gaps) {
                    auto u = t;
                    u.push_back(g);
                    next.push_back(u);
                }
            timings = next;
        }
        for (int start : starts)
            for (const auto& t : timings) {
                Plan p;
                int frame = start;
                for (std::size_t k = 0; k < seq.size(); ++k) {
                    // A pause runs from the end of the previous swipe, so the swipe's own length
                    // is added.
                    if (k > 0) frame += kSwipeFrames + t[k - 1];
                    Swipe s = ropes[static_cast<std::size_t>(seq[k])].swipe;
                    s.frame = frame;
                    p.swipes.push_back(s);
                }
                plans.push_back(p);
            }
    }
    // One swipe through every rope at once, level across the middle of their cut places.
    if (ropes.size() > 1 && options.allAtOnce && options.order.empty()) {
        float left = 1e9f, right = -1e9f, y = 0.0f;
        for (const RopeCut& r : ropes) {
            const float cx = 0.5f * (r.swipe.x1 + r.swipe.x2);
            left = std::min(left, cx);
            right = std::max(right, cx);
            y += 0.5f * (r.swipe.y1 + r.swipe.y2) / static_cast<float>(ropes.size());
        }
        for (int start : starts) {
            Plan p;
            // Reaches 40 px past the outermost cut places and counts as a single cut when winners
            // are ranked.
            p.swipes.push_back({std::round(left - 40.0f), std::round(y), std::round(right + 40.0f), std::round(y), start});
            plans.push_back(p);
        }
    }
    // Fewer cuts and quicker wins first; among the winners keep the first whose variants all win.
    struct Winner {
        std::vector<std::string> lines;
        float wonAfterGo;
        int cuts;
    };
    std::vector<Winner> winners;
    for (const Plan& p : plans) {
        const int last = p.swipes.back().frame + kSwipeFrames;
        std::vector<std::string> lines = ScriptOf(p.swipes, last + endPad);
        LevelCheck c = Play(engine, path, lines);
        // One invalid replay ends the whole search; the caller finds the reason in `check`, and
        // `found` stays false.
        if (!c.valid) {
            proof.check = c;
            return proof;
        }
        if (!c.outcome.won) continue;
        // The outcome holds only the seconds left, so the time taken comes from the file's current
        // budget: 30 s with 24.5 left is a win after 5.5 s.
        const float budget = static_cast<float>(LevelMap::Load(path).Int("timeBudget"));
        winners.push_back({lines, budget - c.outcome.secondsLeft, static_cast<int>(p.swipes.size())});
    }
    // Stable, so equal winners keep the order in which the plans were built.
    std::stable_sort(winners.begin(), winners.end(), [](const Winner& a, const Winner& b) {
        if (a.cuts != b.cuts) return a.cuts < b.cuts;
        return a.wonAfterGo < b.wonAfterGo;
    });
    if (verbose) {
        std::printf("  %zu plans, %zu win\n", plans.size(), winners.size());
        // When the winning first swipes start, in frames after "GO!".
        std::vector<int> firsts;
        // Relies on the script opening with a "frames N" line; 7 is the length of "frames ".
        for (const Winner& w : winners) firsts.push_back(std::stoi(w.lines.front().substr(7)) - kGoFrame);
        std::sort(firsts.begin(), firsts.end());
        firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
        std::printf("  first swipes of the winners:");
        for (int f : firsts) std::printf(" %d", f);
        std::printf("\n");
    }
    for (const Winner& w : winners) {
        // Trim the closing wait to the win plus half a second.
        std::vector<std::string> lines = w.lines;
        const int winFrame = kGoFrame + static_cast<int>(std::ceil(w.wonAfterGo * 60.0f));
        int used = 0;
        // Leaves out the last line, the closing wait being replaced. Every line that is not a wait
        // counts as one swipe.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].rfind("frames ", 0) == 0) used += std::stoi(lines[i].substr(7));
            else used += kSwipeFrames;
        }
        // A win after 5.5 s falls on frame 272 + 330 = 602; with 290 frames used the wait becomes
        // 342. It never drops below 30.
        const int tail = std::max(30, winFrame + 30 - used);
        lines.back() = "frames " + std::to_string(tail);
        std::string first;
        int tried = 0;
        if (LostVariants(engine, path, lines, 3.0f, 2, true, &first, &tried) != 0) {
            if (verbose) std::printf("  a plan wins but not forgivingly (%s)\n", first.c_str());
            continue;
        }
        proof.found = true;
        proof.solution = lines;
        proof.cuts = w.cuts;
        // Can be 0 for a win later than 18 s, even though `found` is set, so callers must test
        // both.
        proof.timeBudget = BudgetFor(w.wonAfterGo, w.cuts);
        proof.variantsTried = tried;
        break;
    }
    return proof;
}

} // namespace mz::ep3
