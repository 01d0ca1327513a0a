/*
 * Holds one stage object between its entry in the stage record and the sprite on screen. The
 * constructor copies an entry's values into fields without touching the sprite; after that the
 * setters change sprite and field together, and formatToJson builds a new entry, reading position,
 * alpha, angle and flips from the sprite and the rest from the fields. The type decides how much
 * of this applies: a type outside the three ordinary ones loads and writes nothing but itself.
 * Updating and drawing pass through one shared test of the quality filters, and the reflection
 * table at the end opens the same members to scripts.
 */
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "runtime/Error.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/StageData.h"
#include "backend/TextUtil.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/util/OrbColor.h"

namespace {
// An empty optional compares unequal to each of these texts, so an object without a type is not
// ordinary.
bool isOrdinary(const std::optional<std::string>& type) {
    return type == "sprite" || type == "animatedSprite" || type == "square";
}
}  // namespace

// The sprite is taken over before any early return, so it is bound even when `data` is no record
// and each other field keeps its default.
StageEditorMetaSprite::StageEditorMetaSprite(const rt::Value& data, rt::Ref<OrbSprite> wrapped) : sprite(std::move(wrapped)) {
    const rt::Record* record = data.asRecord();
    if (!record) return;
    const rt::Value typeValue = record->get("type");
    type = typeValue.isNull() ? std::nullopt : std::optional<std::string>(typeValue.toString());
    // Other types stop here with the default name, image, scale and so on, even if the entry
    // carries such keys.
    if (!isOrdinary(type)) return;
    const auto present = [record](const char* key) { return !record->get(key).isNull(); };
    if (present("name")) name = record->get("name").toString();
    if (present("image")) image = record->get("image").toString();
    // A missing or non-list value leaves the default pair of ones. The two numbers go into a new
    // array, so later edits here do not reach the list inside the entry.
    if (const rt::Array* list = record->get("scale").asArray()) scale = pair(list->get(0).toFloat(), list->get(1).toFloat());
    if (const rt::Array* list = record->get("scroll").asArray()) scroll = pair(list->get(0).toFloat(), list->get(1).toFloat());
    if (present("color")) color = record->get("color").toString();
    if (present("filters")) filters = record->get("filters").toInt();
    if (present("antialiasing")) antialiasing = record->get("antialiasing").toBool();
    if (type == "animatedSprite") {
        animations = record->get("animations");
        const rt::Value first = record->get("firstAnimation");
        if (!first.isNull()) firstAnimation = first.toString();
    }
}

// Makes a new array on each call, which is what keeps two objects, or an object and a saved entry,
// from sharing one list.
rt::Ref<rt::Array> StageEditorMetaSprite::pair(double x, double y) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{x, y});
}

// Tests the sprite itself and answers false when there is none; the accessors below go through
// rt::deref and need a sprite.
bool StageEditorMetaSprite::get_visible() const { return sprite && sprite->visible; }
bool StageEditorMetaSprite::set_visible(bool value) { return rt::deref(sprite).set_visible(value); }
double StageEditorMetaSprite::get_x() const { return rt::deref(sprite).x; }
double StageEditorMetaSprite::set_x(double value) { return rt::deref(sprite).set_x(value); }
double StageEditorMetaSprite::get_y() const { return rt::deref(sprite).y; }
double StageEditorMetaSprite::set_y(double value) { return rt::deref(sprite).set_y(value); }
double StageEditorMetaSprite::get_alpha() const { return rt::deref(sprite).alpha; }
double StageEditorMetaSprite::set_alpha(double value) { return rt::deref(sprite).set_alpha(value); }
double StageEditorMetaSprite::get_angle() const { return rt::deref(sprite).angle; }
double StageEditorMetaSprite::set_angle(double value) { return rt::deref(sprite).set_angle(value); }
bool StageEditorMetaSprite::get_flipX() const { return rt::deref(sprite).flipX; }
// A square stays unflipped: the type test turns a requested true into false before it reaches the
// sprite. set_flipY does the same.
bool StageEditorMetaSprite::set_flipX(bool value) { return rt::deref(sprite).set_flipX(value && type != "square"); }
bool StageEditorMetaSprite::get_flipY() const { return rt::deref(sprite).flipY; }
bool StageEditorMetaSprite::set_flipY(bool value) { return rt::deref(sprite).set_flipY(value && type != "square"); }

// Cleans a working copy of the text, then tries it as it stands and again with "#" in front. With
// "0xFF112233" the last six characters are kept, giving "112233" and then "#112233". The field
// receives the untouched text, so what was typed is what gets saved.
std::string StageEditorMetaSprite::set_color(const std::string& value) {
    std::string text = value;
    std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    text = TextUtil::trim(text);
    // Longer than six is required so that the cut leaves six characters: "0x1234" has exactly six
    // and passes on whole.
    if (text.rfind("0x", 0) == 0 && text.size() > 6) text = text.substr(text.size() - 6);
    std::optional<int32_t> parsed = OrbColor::fromString(text);
    if (!parsed) parsed = OrbColor::fromString("#" + text);
    rt::deref(sprite).set_color(parsed ? static_cast<uint32_t>(*parsed) : 0xFFFFFFFF);
    color = value;
    return color;
}

std::string StageEditorMetaSprite::set_image(const std::string& value) {
    OrbSprite& shown = rt::deref(sprite);
    // The sprite is dereferenced before the try, so the catch covers loading alone. A square
    // matches neither branch; it just stores the key.
    try {
        if (type == "sprite") shown.loadGraphic(rt::Value(Paths::image(value)));
        else if (type == "animatedSprite") shown.set_frames(Paths::getAtlas(value));
    } catch (const std::exception&) {
        // The key is kept whatever the image gave; the sprite shows what it had.
    }
    // The size may have changed with the new graphic, so the hitbox is computed again, also after
    // a failed load.
    shown.updateHitbox();
    image = value;
    return image;
}

bool StageEditorMetaSprite::set_antialiasing(bool value) {
    // The sprite gets the flag combined with the player's setting while the field keeps the
    // request, so saving a stage with smoothing turned off in the settings does not lose it.
    rt::deref(sprite).set_antialiasing(value && ClientPrefs::data->antialiasing);
    antialiasing = value;
    return antialiasing;
}

// Builds the new pair from the given values and the old elements: with a scale of [1, 2],
// setScale(3) stores [3, 2]. The array is replaced, not edited, so a holder of the earlier one
// sees no change.
void StageEditorMetaSprite::setScale(std::optional<double> x, std::optional<double> y) {
    scale = pair(x ? *x : rt::deref(scale).get(0).toFloat(), y ? *y : rt::deref(scale).get(1).toFloat());
    OrbSprite& shown = rt::deref(sprite);
    shown.scale->set(rt::deref(scale).get(0).toFloat(), rt::deref(scale).get(1).toFloat());
    // The hitbox does not follow the scale by itself. The scroll factor below has no effect on
    // size and needs no such step.
    shown.updateHitbox();
}

void StageEditorMetaSprite::setScrollFactor(std::optional<double> x, std::optional<double> y) {
    scroll = pair(x ? *x : rt::deref(scroll).get(0).toFloat(), y ? *y : rt::deref(scroll).get(1).toFloat());
    rt::deref(sprite).scrollFactor->set(rt::deref(scroll).get(0).toFloat(), rt::deref(scroll).get(1).toFloat());
}

bool StageEditorMetaSprite::isReservedName(const std::string& value) {
    for (const rt::Value& reserved : StageData::reservedNames->items)
        if (reserved.toString() == value) return true;
    return false;
}

bool StageEditorMetaSprite::isReserved() const { return type && isReservedName(*type); }

// Both numbers are bit sets and one common bit is enough: filters 3 with view 2 gives 2 and shows,
// filters 1 with view 2 gives 0 and hides. Filters of 0 hide an ordinary object in each view.
bool StageEditorMetaSprite::shown(int32_t curFilters) const { return (filters & curFilters) != 0 || isReserved(); }

void StageEditorMetaSprite::update(int32_t curFilters, double elapsed) {
    if (sprite && shown(curFilters)) sprite->update(elapsed);
}

void StageEditorMetaSprite::draw(int32_t curFilters) {
    if (sprite && shown(curFilters)) sprite->draw();
}

// Writes keys in stages and returns as soon as the type has no more to store, so a key added here
// must go above the return that would skip it.
rt::Ref<rt::Record> StageEditorMetaSprite::formatToJson() const {
    auto entry = rt::make<rt::Record>();
    entry->set("type", type ? rt::Value(*type) : rt::Value());
    if (!isOrdinary(type)) return entry;
    entry->set("name", name ? rt::Value(*name) : rt::Value());
    entry->set("x", get_x());
    entry->set("y", get_y());
    // Copied into new pairs, so changing the saved record cannot alter the live object.
    entry->set("scale", rt::Value(pair(rt::deref(scale).get(0).toFloat(), rt::deref(scale).get(1).toFloat())));
    entry->set("scroll", rt::Value(pair(rt::deref(scroll).get(0).toFloat(), rt::deref(scroll).get(1).toFloat())));
    entry->set("alpha", get_alpha());
    entry->set("angle", get_angle());
    entry->set("color", color);
    entry->set("filters", filters);
    // A square has no image, flips or smoothing to save, so its entry ends here.
    if (type == "square") return entry;
    entry->set("flipX", get_flipX());
    entry->set("flipY", get_flipY());
    entry->set("image", image);
    entry->set("antialiasing", antialiasing);
    if (type != "animatedSprite") return entry;
    entry->set("animations", animations);
    entry->set("firstAnimation", firstAnimation ? rt::Value(*firstAnimation) : rt::Value());
    return entry;
}

const std::vector<std::string>& StageEditorMetaSprite::fieldNames() {
    static const std::vector<std::string> names = {"sprite", "visible", "type",  "name",   "filters",      "x",
                                                   "y",      "alpha",   "angle", "color",  "image",        "scroll",
                                                   "scale",  "antialiasing", "flipX", "flipY", "firstAnimation",
                                                   "animations"};
    return names;
}

// Members listed with a setter run it when a script assigns them, so the sprite follows. `scale`
// and `scroll` are plain fields; a script that wants the sprite changed as well calls setScale or
// setScrollFactor.
RT_REFLECT(StageEditorMetaSprite, "states.editors.StageEditorMetaSprite", rt::Object) {
    using C = StageEditorMetaSprite;
    r.construct([](rt::Args a) { return rt::make<C>(a.value(0), rt::Ref<OrbSprite>(a.value(1).as<OrbSprite>())); });
    r.field("sprite", &C::sprite);
    r.property("visible", &C::get_visible, &C::set_visible);
    r.field("type", &C::type);
    r.field("name", &C::name);
    r.field("filters", &C::filters);
    r.property("x", &C::get_x, &C::set_x);
    r.property("y", &C::get_y, &C::set_y);
    r.property("alpha", &C::get_alpha, &C::set_alpha);
    r.property("angle", &C::get_angle, &C::set_angle);
    r.property("color", &C::color, nullptr, &C::set_color);
    r.property("image", &C::image, nullptr, &C::set_image);
    r.field("scroll", &C::scroll);
    r.field("scale", &C::scale);
    r.property("antialiasing", &C::antialiasing, nullptr, &C::set_antialiasing);
    r.property("flipX", &C::get_flipX, &C::set_flipX);
    r.property("flipY", &C::get_flipY, &C::set_flipY);
    r.field("firstAnimation", &C::firstAnimation);
    r.field("animations", &C::animations);
    // The two null defaults let a script leave out either axis, which arrives as a missing value
    // and keeps its element.
    r.method("setScale", &C::setScale, {rt::Value(), rt::Value()});
    r.method("setScrollFactor", &C::setScrollFactor, {rt::Value(), rt::Value()});
    r.method("update", &C::update);
    r.method("draw", &C::draw);
    r.method("formatToJson", &C::formatToJson);
}
