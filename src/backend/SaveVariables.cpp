/*
 * Fills a settings record with its defaults and opens it to reads and writes by name. The
 * registration table at the end drives this: the list of field names is taken from it once, name
 * checks search that list, and a write passes through the conversion registered beside the field.
 * Construction from script arguments takes the same route, matching arguments to fields by
 * position. The order of the table is therefore part of the behaviour.
 */
#include "backend/SaveVariables.h"

#include <algorithm>
#include <cmath>

#include "runtime/Error.h"

namespace {

// Sets the alpha byte to full. The OR is done unsigned because 0xFF000000 does not fit an int32_t;
// the stored colour is then negative, for example 0xFFFFFF becomes 0xFFFFFFFF, which is -1.
rt::Value opaque(int32_t rgb) { return rt::Value(static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(rgb))); }

// Makes new arrays on every call, so two records built by the constructor share no colour lists
// and editing one leaves the other's defaults alone.
rt::Ref<rt::Array> palette(std::initializer_list<std::initializer_list<int32_t>> lanes) {
    auto out = rt::make<rt::Array>();
    for (const auto& lane : lanes) {
        auto colours = rt::make<rt::Array>();
        for (int32_t rgb : lane) colours->push(opaque(rgb));
        out->push(colours);
    }
    return out;
}

// The conversions of by-name writes. Bools take true when the value's integer part is not zero.
rt::Value toFlag(const rt::Value& v) {
    if (v.isBool()) return v;
    const double number = v.toFloat();
    // NaN needs its own test because it compares unequal to 0 and would read as true. Truncation
    // goes toward zero: 0.9 gives false, -1.5 gives true.
    return rt::Value(!std::isnan(number) && std::trunc(number) != 0);
}

// The list itself when it holds only integers, else a new list of its items as integers; null
// for anything but a list.
rt::Value toIntList(const rt::Value& v) {
    rt::Array* list = v.asArray();
    if (!list) return {};
    // An empty list passes this test too. Returning v keeps the caller's list itself in the field,
    // so later changes to that list show in the record; the copy below has no such link.
    if (std::all_of(list->items.begin(), list->items.end(), [](const rt::Value& item) { return item.isInt(); }))
        return v;
    auto copy = rt::make<rt::Array>();
    for (const rt::Value& item : list->items) copy->push(item.toInt());
    return rt::Value(copy);
}

// A palette: a new list with the list's items; null for anything but a list.
rt::Value toListCopy(const rt::Value& v) {
    const rt::Array* list = v.asArray();
    return list ? rt::Value(rt::make<rt::Array>(list->items)) : rt::Value();
}

// The modifiers: a map, null for anything else.
rt::Value toMap(const rt::Value& v) { return v.asStringMap() ? v : rt::Value(); }

}  // namespace

SaveVariables::SaveVariables()
    : arrowRGB(palette({{0xC24B99, 0xFFFFFF, 0x3C1F56},
                        {0x00FFFF, 0xFFFFFF, 0x1542B7},
                        {0x12FA05, 0xFFFFFF, 0x0A4447},
                        {0xF9393F, 0xFFFFFF, 0x651038}})),
      arrowRGBPixel(palette({{0xE276FF, 0xFFF9FF, 0x60008D},
                             {0x3DCAFF, 0xF4FFFF, 0x003060},
                             {0x71E300, 0xF6FFE6, 0x003100},
                             {0xFF884E, 0xFFFAF5, 0x6C0000}})),
      gameplaySettings(rt::make<rt::StringMap>()),
      comboOffset(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0, 0, 0})) {
    // The rates are written 1.0 rather than 1 because rt::Value tells integers and floats apart.
    gameplaySettings->set("scrollspeed", 1.0);
    gameplaySettings->set("scrolltype", "multiplicative");
    gameplaySettings->set("songspeed", 1.0);
    gameplaySettings->set("healthgain", 1.0);
    gameplaySettings->set("healthloss", 1.0);
    gameplaySettings->set("instakill", false);
    gameplaySettings->set("practice", false);
    gameplaySettings->set("botplay", false);
    gameplaySettings->set("opponentplay", false);
}

bool SaveVariables::isField(const std::string& name) {
    const auto& names = fieldNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

rt::Value SaveVariables::getField(const std::string& name) const {
    // The name is checked first, so an unknown one gives null without reaching the runtime's
    // lookup.
    return isField(name) ? rt::getField(rt::Value(this), rt::Name(name)) : rt::Value();
}

rt::Value SaveVariables::setField(const std::string& name, const rt::Value& value) {
    // Must come before the write: this is what leaves the record untouched when the name is
    // unknown.
    if (!isField(name)) throw rt::Error(rt::Value("Invalid field:" + name));
    const rt::Value self(this);
    const rt::Name key(name);
    rt::setField(self, key, value);  // through the field's own conversion
    // Read back rather than returning the argument, so the caller sees the converted value:
    // writing 2 to downScroll returns true.
    return rt::getField(self, key);
}

const std::vector<std::string>& SaveVariables::fieldNames() {
    // Built on the first call from a temporary record and kept from then on. The constructor must
    // not call fieldNames, isField or setField, since that would re-enter this initialisation
    // while it is still running, which C++ leaves undefined.
    static const std::vector<std::string> names = rt::fieldNames(rt::Value(rt::make<SaveVariables>()));
    return names;
}

RT_REFLECT(SaveVariables, "backend.SaveVariables", rt::Object) {
    // Every argument given replaces the default of the field at its position.
    r.construct([](rt::Args a) {
        auto record = rt::make<SaveVariables>();
        const auto& names = SaveVariables::fieldNames();
        // Position 0 is downScroll, position 1 middleScroll, and so on down the table. Surplus
        // arguments are ignored, and setField applies the same conversions as a write by name.
        for (size_t i = 0; i < a.size() && i < names.size(); ++i)
            if (a.has(i)) record->setField(names[i], a.value(i));
        return record;
    });
    // Keep this table in step with the members in the header. A field inserted in the middle
    // shifts the position of the constructor arguments after it.
    r.field("downScroll", &SaveVariables::downScroll, toFlag);
    r.field("middleScroll", &SaveVariables::middleScroll, toFlag);
    r.field("opponentStrums", &SaveVariables::opponentStrums, toFlag);
    r.field("showFPS", &SaveVariables::showFPS, toFlag);
    r.field("flashing", &SaveVariables::flashing, toFlag);
    r.field("autoPause", &SaveVariables::autoPause, toFlag);
    r.field("antialiasing", &SaveVariables::antialiasing, toFlag);
    r.field("noteSkin", &SaveVariables::noteSkin);
    r.field("splashSkin", &SaveVariables::splashSkin);
    r.field("splashAlpha", &SaveVariables::splashAlpha);
    r.field("lowQuality", &SaveVariables::lowQuality, toFlag);
    r.field("shaders", &SaveVariables::shaders, toFlag);
    r.field("cacheOnGPU", &SaveVariables::cacheOnGPU, toFlag);
    r.field("framerate", &SaveVariables::framerate);
    r.field("camZooms", &SaveVariables::camZooms, toFlag);
    r.field("hideHud", &SaveVariables::hideHud, toFlag);
    r.field("noteOffset", &SaveVariables::noteOffset);
    // Palettes are copied on a write, so replacing a lane in the list handed in does not change
    // the record.
    r.field("arrowRGB", &SaveVariables::arrowRGB, toListCopy);
    r.field("arrowRGBPixel", &SaveVariables::arrowRGBPixel, toListCopy);
    r.field("ghostTapping", &SaveVariables::ghostTapping, toFlag);
    r.field("timeBarType", &SaveVariables::timeBarType);
    r.field("scoreZoom", &SaveVariables::scoreZoom, toFlag);
    r.field("noReset", &SaveVariables::noReset, toFlag);
    r.field("healthBarAlpha", &SaveVariables::healthBarAlpha);
    r.field("hitsoundVolume", &SaveVariables::hitsoundVolume);
    r.field("pauseMusic", &SaveVariables::pauseMusic);
    r.field("checkForUpdates", &SaveVariables::checkForUpdates, toFlag);
    r.field("comboStacking", &SaveVariables::comboStacking, toFlag);
    // Unlike the palettes, a map is taken as given, so the caller and the record go on sharing it.
    r.field("gameplaySettings", &SaveVariables::gameplaySettings, toMap);
    r.field("comboOffset", &SaveVariables::comboOffset, toIntList);
    r.field("ratingOffset", &SaveVariables::ratingOffset);
    r.field("sickWindow", &SaveVariables::sickWindow);
    r.field("goodWindow", &SaveVariables::goodWindow);
    r.field("badWindow", &SaveVariables::badWindow);
    r.field("safeFrames", &SaveVariables::safeFrames);
    r.field("guitarHeroSustains", &SaveVariables::guitarHeroSustains, toFlag);
    r.field("discordRPC", &SaveVariables::discordRPC, toFlag);
    r.field("loadingScreen", &SaveVariables::loadingScreen, toFlag);
    r.field("language", &SaveVariables::language);
    r.method("getField", &SaveVariables::getField);
    r.method("setField", &SaveVariables::setField);
    r.staticMethod("fieldNames", &SaveVariables::fieldNames);
}
