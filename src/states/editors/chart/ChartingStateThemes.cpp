/*
 * Resolves a theme id to one background colour and two pairs of grid colours, and applies them to
 * the chart editor. The colours come from a fixed table or, for "custom", from colour texts in the
 * editor's save. changeTheme records the id first, then fills gridColors and gridColorsOther, and
 * finally repaints the background and the three grids from those pairs.
 */
#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "runtime/ClassInfo.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Colours are 0xAARRGGBB. Full alpha sets the top bit, hence the casts to a signed type. The first
// pair paints the current grid, the second the previous and next grids.
struct Theme {
    int32_t background;
    int32_t grid[2];
    int32_t other[2];
};

constexpr Theme kDefault{int32_t(0xFF303030), {int32_t(0xFFDFDFDF), int32_t(0xFFBFBFBF)},
                         {int32_t(0xFF5F5F5F), int32_t(0xFF4A4A4A)}};

// An unknown id gets the default look.
Theme builtIn(const std::string& id) {
    if (id == "light")
        return {int32_t(0xFFA0A0A0), {int32_t(0xFFDFDFDF), int32_t(0xFFBFBFBF)},
                {int32_t(0xFF5F5F5F), int32_t(0xFF4A4A4A)}};
    if (id == "dark")
        return {int32_t(0xFF222222), {int32_t(0xFF3F3F3F), int32_t(0xFF2F2F2F)},
                {int32_t(0xFF1F1F1F), int32_t(0xFF111111)}};
    if (id == "qweave")
        return {int32_t(0xFF673AB7), {int32_t(0xFFD0D0D0), int32_t(0xFFAFAFAF)},
                {int32_t(0xFF595959), int32_t(0xFF464646)}};
    return kDefault;
}

// A colour typed into the settings; what is not text reads as white.
int32_t colorText(const rt::Value& text) {
    return text.isString() ? CoolUtil::colorFromString(text.toString()) : int32_t(0xFFFFFFFF);
}

// Element `index` of a settings list of colour texts.
int32_t colorAt(const rt::Value& list, int32_t index) {
    // A setting that is missing or is not a list yields a null entry, which colorText turns into
    // white.
    const rt::Array* items = list.asArray();
    return colorText(items ? items->get(index) : rt::Value());
}

rt::Ref<rt::Array> colorPair(int32_t first, int32_t second) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{first, second});
}

// The cast restores the unsigned form: the negative int32_t of 0xFF303030 becomes 0xFF303030
// again.
uint32_t colorOf(const rt::Ref<rt::Array>& colors, int32_t index) {
    return colors ? static_cast<uint32_t>(colors->get(index).toInt()) : 0;
}

}  // namespace

void ChartingState::changeTheme(const std::string& id, bool doSave) {
    // Kept before the overwrite for the repeat test further down.
    const std::string previous = theme;
    theme = id;
    const rt::Value data = chartEditorSave ? chartEditorSave->get_data() : rt::Value();
    if (!data.isNull()) rt::setField(data, "theme", id);
    if (doSave && chartEditorSave) ClientPrefs::flushSave(*chartEditorSave);

    int32_t background;
    if (id == "custom") {
        const auto setting = [&data](const char* key) { return data.isNull() ? rt::Value() : rt::getField(data, key); };
        background = colorText(setting("customBgColor"));
        gridColors = colorPair(colorAt(setting("customGridColors"), 0), colorAt(setting("customGridColors"), 1));
        gridColorsOther =
            colorPair(colorAt(setting("customNextGridColors"), 0), colorAt(setting("customNextGridColors"), 1));
    } else {
        const Theme look = builtIn(id);
        background = look.background;
        gridColors = colorPair(look.grid[0], look.grid[1]);
        gridColorsOther = colorPair(look.other[0], look.other[1]);
    }
    if (bg) bg->set_color(static_cast<uint32_t>(background));

    // Choosing the same built-in theme again leaves the grids as they are. "custom" is redrawn
    // each time, since its colours can change under the same id.
    if (id == previous && id != "custom") return;
    const auto redraw = [this](ChartingGridSprite* grid, const rt::Ref<rt::Array>& colors) {
        if (!grid) return;
        grid->loadGrid(colorOf(colors, 0), colorOf(colors, 1));
        grid->vortexLineEnabled = vortexEnabled;
        // Four grid rows apart at the current zoom; at zoom 2 that is eight times GRID_SIZE.
        grid->vortexLineSpace = GRID_SIZE * 4 * curZoom;
    };
    redraw(gridBg.get(), gridColors);
    redraw(prevGridBg.get(), gridColorsOther);
    redraw(nextGridBg.get(), gridColorsOther);
}
