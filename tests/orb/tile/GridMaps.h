#pragma once

// Small grids for the tests, drawn as text: '#' a wall (tile 1, colliding), '.' floor (tile 0).

#include <string>
#include <vector>

#include "GridTilemap.h"
#include "runtime/Array.h"

inline rt::Ref<GridTilemap> gridFromRows(const std::vector<std::string>& rows, int32_t tileSize = 16) {
    std::string csv;
    for (const std::string& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) csv += std::string(c ? "," : "") + (row[c] == '#' ? "1" : "0");
        csv += "\n";
    }
    auto grid = rt::make<GridTilemap>();
    grid->loadMapFromCSV(csv, {}, tileSize, tileSize);
    return grid;
}

// The integers of a list, for comparing with an expected vector.
inline std::vector<int32_t> ints(const rt::Array* list) {
    std::vector<int32_t> out;
    if (list)
        for (const rt::Value& v : list->items) out.push_back(v.toInt());
    return out;
}
