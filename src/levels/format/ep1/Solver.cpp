/*
 * Finds shortest move lists by breadth-first search over tile positions packed into one 64-bit
 * number. The constructor precomputes a cell mask for every place a tile can take, so
 * ForEachNeighbour() tests each step of a slide with one AND. Solve() and FindFarthest() number
 * positions in the order they are found, and StateIndex turns a packed position back into that
 * number. Solve() stops at the first win, while FindFarthest() lists the whole space before
 * measuring it.
 */
#include "levels/format/ep1/Solver.h"

#include <algorithm>
#include <stdexcept>

namespace ep1 {

namespace {

// Three bits hold 0 to 7, so a tile's first cell can lie no further than column or row 7; 21 tiles
// fill 63 bits.
constexpr int bitsPerTile = 3;
constexpr std::uint64_t posMask = (1u << bitsPerTile) - 1;

// Open-addressing map from packed positions to their index in the search order.
class StateIndex {
public:
    // Index of `key`, or -1 after inserting it with `index`.
    int FindOrInsert(std::uint64_t key, int index) {
        // At most half the slots are filled, so a probe always reaches an empty one. The first
        // call grows the table from nothing to 4096 slots before the hash is masked; sizes stay
        // powers of two, which the mask needs.
        if ((count + 1) * 2 > slots.size()) Grow();
        std::size_t at = Hash(key) & (slots.size() - 1);
        while (slots[at].key != empty) {
            if (slots[at].key == key) return slots[at].index;
            at = (at + 1) & (slots.size() - 1);
        }
        slots[at] = {key, index};
        ++count;
        return -1;
    }

private:
    static constexpr std::uint64_t empty =
        ~std::uint64_t{0};  // never a packed state: the top bit stays clear

    struct Slot {
        std::uint64_t key = empty;
        int index = -1;
    };

    static std::size_t Hash(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(slots.size() * 2, 1u << 12));
        old.swap(slots);
        // The nested inserts count the keys again; the table is already doubled, so they do not
        // grow it.
        count = 0;
        for (const Slot& slot : old)
            if (slot.key != empty) FindOrInsert(slot.key, slot.index);
    }

    std::vector<Slot> slots;
    std::size_t count = 0;
};

int PosOf(std::uint64_t state, int tile) {
    return static_cast<int>((state >> (tile * bitsPerTile)) & posMask);
}

// `pos` must be 0 to 7 or it spills into the next tile's bits. Tile 2 at position 5 is stored as 5
// << 6.
std::uint64_t WithPos(std::uint64_t state, int tile, int pos) {
    const int shift = tile * bitsPerTile;
    return (state & ~(posMask << shift)) | (static_cast<std::uint64_t>(pos) << shift);
}

}  // namespace

Solver::Solver(const Board& board) : shape(board) {
    if (const std::string problem = board.Problem(); !problem.empty()) throw std::invalid_argument(problem);
    for (const Tile& tile : board.tiles) {
        Line line;
        line.axis = tile.axis;
        line.fixed = tile.axis == Axis::Horizontal ? tile.y : tile.x;
        line.length = tile.length;
        line.lastPos = (tile.axis == Axis::Horizontal ? board.width : board.height) - tile.length;
        for (int pos = 0; pos <= line.lastPos; ++pos) {
            std::uint64_t cells = 0;
            for (int c = 0; c < tile.length; ++c) {
                const int x = tile.axis == Axis::Horizontal ? pos + c : line.fixed;
                const int y = tile.axis == Axis::Vertical ? pos + c : line.fixed;
                // On a board 6 wide, a horizontal tile of length 2 in row 2 at position 3 gets
                // bits 15 and 16.
                cells |= std::uint64_t{1} << (y * board.width + x);
            }
            line.cells.push_back(cells);
        }
        lines.push_back(std::move(line));
    }
    const Tile solved = board.SolvedRedTile();
    goalPos = solved.axis == Axis::Horizontal ? solved.x : solved.y;
}

// Keeps just the coordinate along each tile's axis; Unpack() takes everything else from `shape`.
std::uint64_t Solver::Pack(const Board& board) const {
    std::uint64_t state = 0;
    for (std::size_t i = 0; i < board.tiles.size(); ++i) {
        const Tile& tile = board.tiles[i];
        state = WithPos(state, static_cast<int>(i), tile.axis == Axis::Horizontal ? tile.x : tile.y);
    }
    return state;
}

Board Solver::Unpack(std::uint64_t state) const {
    Board board = shape;
    for (std::size_t i = 0; i < board.tiles.size(); ++i) {
        Tile& tile = board.tiles[i];
        (tile.axis == Axis::Horizontal ? tile.x : tile.y) = PosOf(state, static_cast<int>(i));
    }
    return board;
}

bool Solver::IsWon(std::uint64_t state) const { return PosOf(state, 0) == goalPos; }

template <typename Visit>
void Solver::ForEachNeighbour(std::uint64_t state, Visit&& visit) const {
    const int count = static_cast<int>(lines.size());
    std::uint64_t occupied = 0;
    for (int t = 0; t < count; ++t) occupied |= lines[t].cells[PosOf(state, t)];
    for (int t = 0; t < count; ++t) {
        const Line& line = lines[t];
        const int pos = PosOf(state, t);
        // Tiles do not overlap, so clearing this tile's own bits leaves exactly the cells of the
        // others.
        const std::uint64_t others = occupied & ~line.cells[pos];
        // A slide of any length is one move. Each loop advances a cell at a time and ends at the
        // first blocked one, so no tile is jumped: from 2, with `lastPos` 4 and a free line, the
        // visits are 1, 0, 3, 4.
        for (int to = pos - 1; to >= 0 && (line.cells[to] & others) == 0; --to)
            visit(WithPos(state, t, to), Move{t, to - pos});
        for (int to = pos + 1; to <= line.lastPos && (line.cells[to] & others) == 0; ++to)
            visit(WithPos(state, t, to), Move{t, to - pos});
    }
}

Solution Solver::Solve() const {
    Solution result;
    const std::uint64_t start = Pack(shape);
    std::vector<std::uint64_t> states{start};
    std::vector<int> parent{-1};
    std::vector<Move> via{Move{}};
    StateIndex index;
    index.FindOrInsert(start, 0);
    int found = IsWon(start) ? 0 : -1;
    for (std::size_t head = 0; head < states.size() && found < 0; ++head) {
        // The state is passed by value, so the pushes below may reallocate `states`.
        ForEachNeighbour(states[head], [&](std::uint64_t next, Move move) {
            if (found >= 0 || index.FindOrInsert(next, static_cast<int>(states.size())) >= 0) return;
            states.push_back(next);
            parent.push_back(static_cast<int>(head));
            via.push_back(move);
            // Positions turn up in order of move count, so the first win found is a nearest one.
            if (IsWon(next)) found = static_cast<int>(states.size()) - 1;
        });
        if (states.size() > static_cast<std::size_t>(maxStates))
            throw std::length_error("search space too large");
    }
    if (found < 0) return result;
    // Walks back from the win to the start, whose parent is -1, then reverses the moves. A start
    // that is already won gives an empty path and 0 moves.
    for (int at = found; parent[at] >= 0; at = parent[at]) result.path.push_back(via[at]);
    std::reverse(result.path.begin(), result.path.end());
    result.solvable = true;
    result.moves = static_cast<int>(result.path.size());
    return result;
}

Farthest Solver::FindFarthest() const {
    // Moves are reversible, so the positions reachable from the start are one connected space.
    // The first search lists it with its links; a second one spreads out from all of its won
    // positions at once and gives every position its fewest-move count.
    std::vector<std::uint64_t> states{Pack(shape)};
    // The links of position i are `links[firstLink[i]]` up to, not including, `links[firstLink[i +
    // 1]]`. If the first two positions have 3 and 2 neighbours, this begins 0, 3, 5.
    std::vector<int> firstLink{0};
    std::vector<int> links;
    StateIndex index;
    index.FindOrInsert(states[0], 0);
    for (std::size_t head = 0; head < states.size(); ++head) {
        ForEachNeighbour(states[head], [&](std::uint64_t next, Move) {
            const int known = index.FindOrInsert(next, static_cast<int>(states.size()));
            if (known >= 0) {
                links.push_back(known);
            } else {
                links.push_back(static_cast<int>(states.size()));
                states.push_back(next);
            }
        });
        firstLink.push_back(static_cast<int>(links.size()));
        if (states.size() > static_cast<std::size_t>(maxStates))
            throw std::length_error("search space too large");
    }

    std::vector<int> distance(states.size(), -1);
    std::vector<int> queue;
    queue.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (IsWon(states[i])) {
            distance[i] = 0;
            queue.push_back(static_cast<int>(i));
        }
    }
    Farthest result;
    result.spaceSize = static_cast<int>(states.size());
    if (queue.empty()) return result;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int from = queue[head];
        for (int link = firstLink[from]; link < firstLink[from + 1]; ++link) {
            const int to = links[link];
            if (distance[to] < 0) {
                distance[to] = distance[from] + 1;
                queue.push_back(to);
            }
        }
    }
    // The queue fills in order of rising distance, so its last entry has the largest; among equals
    // the last one reached is taken.
    const int farthest = queue.back();
    result.solvable = true;
    result.moves = distance[farthest];
    result.board = Unpack(states[farthest]);
    return result;
}

}  // namespace ep1
