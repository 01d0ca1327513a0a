#pragma once

#include <cstdint>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"

// The chart editor's note grid: a checkerboard of square cells, one column per lane (and the
// event column), one row per step, with black separator lines at the columns in `stripes` and,
// in vortex mode, dark red lines across it every `vortexLineSpace` pixels.
//
// The graphic is only a strip of two one-pixel rows (one pixel per cell, the two rows swapped);
// `draw` stretches one of them to a cell row per drawn row, so a grid of any length costs one
// tiny texture and one quad per row, and rows below the view are not drawn at all.
class ChartingGridSprite : public OrbSprite {
    RT_CLASS(ChartingGridSprite);

public:
    explicit ChartingGridSprite(int32_t columns, uint32_t color1 = 0xFFE6E6E6, uint32_t color2 = 0xFFD8D8D8);
    explicit ChartingGridSprite(rt::NoInit);

    // Cell rows; a fractional last row is drawn partly.
    double rows = 16;
    int32_t columns = 0;
    // Pixels left empty between two rows.
    int32_t spacing = 0;
    // The separator line, 2 pixels wide and as high as the grid.
    rt::Ref<OrbSprite> stripe;
    // Columns at whose left border a separator line is drawn.
    rt::Ref<rt::Array> stripes;
    rt::Ref<OrbSprite> vortexLine;
    bool vortexLineEnabled = false;
    double vortexLineSpace = 0;

    // Rebuilds the two-row strip with new colours.
    void loadGrid(uint32_t color1, uint32_t color2);
    void recalcHeight();
    double set_rows(double value);
    int32_t set_spacing(int32_t value);
    // Brings the separator line to the grid's top and height.
    void updateStripes();
    void _drawStripes();
    void draw() override;

private:
    // The row draw: stretches the current strip row to the part of row `index` that exists.
    void drawRow(double index);
    // Gives the quad batch that took the rows, on each camera, room for as many rows as the view
    // can show: a grid scrolling into view then does not grow it row by row.
    void reserveRowsInView();
};
