// Auto-tiling, remapping and random tiles of OrbBaseTilemap: the rewrites of a fresh load.
// A tile is a wall when its value is above 0; positions outside the grid count as walls.

#include <utility>

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

// Rewrites the grid in place in index order, so a tile is judged against neighbours above and to
// the left that already hold new values. Outside `FULL` this does no harm: a rewritten tile gets 1
// to 16, still a wall, and an empty tile stays 0.
void OrbBaseTilemap::applyAutoTile() {
    if (autoTiling == OrbTilemapAutoTiling::OFF) return;
    for (int32_t i = 0; i < totalTiles; ++i) autoTile(i);
}

void OrbBaseTilemap::autoTile(int32_t index) {
    // Empty tiles are left at 0 so that they keep counting as open for their neighbours.
    if (index < 0 || index >= dataLength() || tileAt(index) == 0) return;
    if (autoTiling == OrbTilemapAutoTiling::FULL) {
        autoTileFull(index);
        return;
    }
    // In 64 bits: the sizes are fields a script may set to anything.
    const int64_t w = widthInTiles, n = totalTiles;
    const int32_t column = rt::intMod(index, widthInTiles);
    const auto wall = [this](int64_t i) { return std::in_range<int32_t>(i) && tileAt(static_cast<int32_t>(i)) > 0; };
    // Side bits: up 1, right 2, down 4, left 8.
    int32_t value = 0;
    // The first test of each pair handles the grid's border. For left and right it must look at
    // the column, because index + 1 in the last column is already the next row's first cell.
    // Example: at index 5 of a 4-wide, 3-high grid the neighbours are 1, 6, 9 and 4; with walls
    // only at 1 and 6 the sum is 1 + 2 = 3 and the tile becomes 4.
    if (index - w < 0 || wall(index - w)) value += 1;
    if (column >= w - 1 || wall(index + 1)) value += 2;
    if (index + w >= n || wall(index + w)) value += 4;
    if (column <= 0 || wall(index - 1)) value += 8;

    // Walled on all four sides: the last open diagonal, tested in this order, names the corner.
    if (autoTiling == OrbTilemapAutoTiling::ALT && value == 15) {
        const auto open = [this](int64_t i) { return !std::in_range<int32_t>(i) || tileAt(static_cast<int32_t>(i)) <= 0; };
        // The column and row tests keep positions outside the grid from counting as open; at
        // column 0, index + w - 1 would be the last cell of the same row. Later lines override
        // earlier ones: with both lower diagonals open, 1 is replaced by 8 and the tile becomes 9.
        // With no open diagonal the sum stays 15 and the tile becomes 16.
        if (column > 0 && index + w < n && open(index + w - 1)) value = 1;
        if (column > 0 && index - w >= 0 && open(index - w - 1)) value = 2;
        if (column < w - 1 && index - w >= 0 && open(index - w + 1)) value = 4;
        if (column < w - 1 && index + w < n && open(index + w + 1)) value = 8;
    }
    storeTile(index, value + 1);
}

// Unlike `autoTile`, this has no test for an empty tile, so a direct call on a 0 cell turns it
// into a wall tile as well; `autoTile` filters those out beforehand.
void OrbBaseTilemap::autoTileFull(int32_t index) {
    if (index < 0 || index >= dataLength()) return;
    // In 64 bits: the sizes are fields a script may set to anything.
    const int64_t w = widthInTiles, n = totalTiles;
    storeTile(index, 0);
    const int32_t column = rt::intMod(index, widthInTiles);
    const bool upBorder = index - w < 0, rightBorder = column >= w - 1;
    const bool downBorder = index + w >= n, leftBorder = column <= 0;
    const auto wall = [this](int64_t i) { return std::in_range<int32_t>(i) && tileAt(static_cast<int32_t>(i)) > 0; };

    const bool up = upBorder || wall(index - w);
    const bool upRight = upBorder || rightBorder || wall(index - w + 1);
    const bool right = rightBorder || wall(index + 1);
    const bool rightDown = rightBorder || downBorder || wall(index + w + 1);
    const bool down = downBorder || wall(index + w);
    const bool downLeft = downBorder || leftBorder || wall(index + w - 1);
    const bool left = leftBorder || wall(index - 1);
    const bool leftUp = leftBorder || upBorder || wall(index - w - 1);

    // A corner counts only with both sides beside it, so the mask is always a valid one.
    int32_t mask = 0;
    // The bits run clockwise from up, sides and corners in turn. With up, right and the corner
    // between them walled, the mask is 1 + 2 + 4 = 7; if that corner is open it is 5.
    if (up) mask += 1;
    if (upRight && up && right) mask += 2;
    if (right) mask += 4;
    if (rightDown && right && down) mask += 8;
    if (down) mask += 16;
    if (downLeft && down && left) mask += 32;
    if (left) mask += 64;
    if (leftUp && left && up) mask += 128;

    const int32_t offset = static_cast<size_t>(mask) < offsetAutoTile.size() ? offsetAutoTile[static_cast<size_t>(mask)] : 0;
    // The table holds mask + 1 minus the tile value, so this subtraction gives the tile value
    // back. A mask beyond the table's end uses offset 0 and becomes mask + 1.
    storeTile(index, mask - offset + 1);
}

void OrbBaseTilemap::applyCustomRemap() {
    if (!customTileRemap) return;
    const int32_t length = customTileRemap->length();
    // Each cell is looked up once by its old value, so mappings do not chain: with the list 0, 2,
    // 5 a 1 becomes 2 and not 5, while a 3 lies beyond the end and stays. Both limits are tested
    // because `totalTiles` is a separate field that may differ from the length of `_data`.
    for (int32_t i = 0; i < totalTiles && i < dataLength(); ++i) {
        const int32_t value = tileAt(i);
        if (value < length) storeTile(i, customTileRemap->get(value).toInt());
    }
}

// Only stores the settings; the tiles change when `applyCustomRemap` and `randomizeIndices` run.
// Null `randomIndices` turns the random step off, and only then may the choices be missing.
void OrbBaseTilemap::setCustomTileMappings(rt::Ref<rt::Array> mappings, rt::Ref<rt::Array> randomIndices,
                                           rt::Ref<rt::Array> randomChoices, const rt::Value& randomLambda) {
    customTileRemap = std::move(mappings);
    _randomIndices = std::move(randomIndices);
    _randomChoices = std::move(randomChoices);
    _randomLambda = randomLambda;
    if (_randomIndices && (!_randomChoices || _randomChoices->length() == 0))
        throw rt::Error(rt::Value(
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
            "documentation of 'setCustomTileMappings' function."));
}

void OrbBaseTilemap::randomizeIndices() {
    if (!_randomIndices) return;
    const auto draw = [this] {
        if (!_randomLambda.isNull()) return rt::callValue(_randomLambda).toFloat();
        return rt::deref(OrbG::random).float_();
    };
    for (int32_t i = 0; i < totalTiles && i < dataLength(); ++i) {
        const int32_t old = tileAt(i);
        int32_t replacement = old;
        // Compares with the old value throughout, so a picked value is never randomised again. If
        // a value is listed twice, each match draws and the last one wins.
        for (int32_t j = 0; j < _randomIndices->length(); ++j) {
            if (_randomIndices->get(j).toInt() != old) continue;
            const rt::Array& choices = rt::deref(rt::deref(_randomChoices).get(j).asArray());
            // A draw of 0.5 over 4 choices gives position 2, the third choice. An empty choice
            // list, or a function that returns 1 or more, leads to a position outside the list,
            // and the tile becomes 0.
            const double k = static_cast<double>(rt::toInt32(draw() * choices.length()));
            replacement = k >= 0 && k < choices.length() ? choices.get(static_cast<int32_t>(k)).toInt() : 0;
        }
        storeTile(i, replacement);
    }
}
