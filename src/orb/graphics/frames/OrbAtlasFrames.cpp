/*
 * Reads several texture-atlas description formats into named frames cut from one graphic. The
 * readers share a path: start() caches the source and either finds a collection already filed on
 * the graphic or makes an empty one, then the reader parses the description and calls
 * addAtlasFrame() per entry with a sheet rectangle, an untrimmed size, an offset from the top left
 * and a turn. The parsers differ mostly in how they arrive at those four values. The rest merges
 * collections, derives bordered ones and keeps the use counts of merged graphics balanced until
 * destroy().
 */
#include "orb/graphics/frames/OrbAtlasFrames.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/math/OrbMath.h"
#include "orb/system/OrbJsonAsset.h"
#include "orb/system/OrbXmlAsset.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Record.h"

namespace {

// The integer at the start of a text (blanks, sign, decimal or "0x" hexadecimal digits); none
// without a digit. A number that does not fit 32 bits is an error in the description.
std::optional<int32_t> parseInt(std::string_view text) {
    // Reading "12px" gives 12, "0x10" gives 16 and "px" gives nothing. The helper caps huge values
    // at 2^40, which is still outside 32 bits, so "3000000000" and far longer numbers both end in
    // the error below.
    const std::optional<int64_t> n = OrbFrame::leadingInteger(text);
    if (n && (*n < INT32_MIN || *n > INT32_MAX))
        throw rt::Error(rt::Value("Number out of range: " + std::string(text)));
    return n ? std::optional<int32_t>(static_cast<int32_t>(*n)) : std::nullopt;
}
// Turns missing digits into 0, so an absent optional attribute, whose text is empty, reads as 0. A
// number out of range still throws.
int32_t intOrZero(std::string_view text) { return parseInt(text).value_or(0); }

// The range from tab to carriage return also takes in line feed, vertical tab and form feed, so a
// carriage return left at the end of a line is trimmed too.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string trim(std::string_view text) {
    size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return std::string(text.substr(from, to - from));
}

// Gives at least one piece, even for empty text, so callers may read the first piece unchecked.
// Neighbouring delimiters yield empty pieces: "a,,b" split at commas is "a", "" and "b".
std::vector<std::string> split(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(delimiter, from)) != std::string_view::npos; from = at + 1)
        parts.emplace_back(text.substr(from, at - from));
    parts.emplace_back(text.substr(from));
    return parts;
}

// The text between two positions, taken in increasing order after negative ones become 0.
std::string_view between(std::string_view text, std::ptrdiff_t start, std::ptrdiff_t end) {
    // Positions from indexOf() can be -1, so both ends are brought to 0 or more before the
    // unsigned conversion; the later cut to the text's length keeps substr() from throwing.
    size_t a = size_t(std::max<std::ptrdiff_t>(start, 0)), b = size_t(std::max<std::ptrdiff_t>(end, 0));
    if (a > b) std::swap(a, b);
    a = std::min(a, text.size());
    b = std::min(b, text.size());
    return text.substr(a, b - a);
}

// The -1 for a missing character is useful to getDimensions(): adding 1 gives 0, the start of the
// line.
std::ptrdiff_t indexOf(std::string_view text, char c) {
    const size_t at = text.find(c);
    return at == std::string_view::npos ? -1 : std::ptrdiff_t(at);
}

// The returned text belongs to the parsed document and is valid only while that document lives.
// The check is needed because pugixml hands back empty text for an absent attribute, which would
// otherwise pass as a value.
const char* requiredAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) throw rt::Error(rt::Value(std::string(node.name()) + " is missing attribute " + name));
    return attribute.value();
}

// The first element of the parsed document, which the caller keeps alive.
pugi::xml_node rootElement(const rt::Ref<rt::Xml>& xml) {
    const pugi::xml_node root = rt::deref(xml).document().document_element();
    if (!root) rt::throwNullReference();
    return root;
}

// Reads a field of a description record as a floating-point number, so fractional coordinates
// survive in the JSON reader.
double number(const rt::Value& record, const char* name) { return rt::getField(record, name).toFloat(); }

}  // namespace

OrbAtlasFrames::OrbAtlasFrames(rt::Ref<OrbGraphic> parent, rt::Ref<OrbBasePoint> border)
    : OrbFramesCollection(std::move(parent), OrbFrameCollectionType::ATLAS, std::move(border)) {}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::findFrame(const rt::Ref<OrbGraphic>& graphic,
                                                  const rt::Ref<OrbBasePoint>& border) {
    // Take the coordinates out before putWeak(): a weak point returns to its pool there and may be
    // handed out again with other values.
    const double bx = border ? border->x : 0, by = border ? border->y : 0;
    if (border) border->putWeak();
    for (const auto& entry : rt::deref(graphic).getFramesCollections(OrbFrameCollectionType::ATLAS)) {
        auto* atlas = dynamic_cast<OrbAtlasFrames*>(entry.get());
        // Another kind of collection, or one whose border is null, is passed over rather than
        // treated as a match for (0, 0).
        if (atlas && atlas->border && OrbMath::equal(atlas->border->x, bx) && OrbMath::equal(atlas->border->y, by))
            return rt::Ref<OrbAtlasFrames>(atlas);
    }
    return nullptr;
}

// An empty result in both members means there is no graphic, or nothing was read before and no
// description was given.
OrbAtlasFrames::Start OrbAtlasFrames::start(const rt::Value& source, const rt::Value& description) {
    auto graphic = OrbG::bitmap->add(source);
    if (!graphic) return {};
    // This lookup precedes the test of the description, so a caller may pass null to fetch the
    // frames read earlier. It must also precede the construction below, which files a new
    // collection on the graphic.
    if (auto found = findFrame(graphic)) return {found, nullptr};
    if (description.isNull()) return {};
    return {nullptr, rt::make<OrbAtlasFrames>(graphic)};
}

std::string OrbAtlasFrames::descriptionText(const rt::Value& description) {
    const std::string text = description.toString();
    return platform::Assets::exists(text) ? platform::Assets::getText(text).toString() : text;
}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::fromSparrow(const rt::Value& source, const rt::Value& description) {
    auto [found, atlas] = start(source, description);
    // Covers three outcomes at once: the collection read before, no graphic, or no description; in
    // the last two the result is null.
    if (!atlas) return found;
    const rt::Ref<rt::Xml> xml = OrbXmlAsset::getXml(description);
    for (const pugi::xml_node& texture : rootElement(xml).children("SubTexture")) {
        const std::string name = requiredAttribute(texture, "name");
        const double x = rt::parseFloatPrefix(requiredAttribute(texture, "x"));
        const double y = rt::parseFloatPrefix(requiredAttribute(texture, "y"));
        const double width = rt::parseFloatPrefix(requiredAttribute(texture, "width"));
        const double height = rt::parseFloatPrefix(requiredAttribute(texture, "height"));
        // The presence of "frameX" alone marks a trimmed piece. The other three frame attributes
        // are then mandatory and a missing one throws.
        const bool trimmed = bool(texture.attribute("frameX"));
        const bool rotated = std::string_view(texture.attribute("rotated").value()) == "true";
        const bool flipX = std::string_view(texture.attribute("flipX").value()) == "true";
        const bool flipY = std::string_view(texture.attribute("flipY").value()) == "true";
        auto rect = OrbRect::get(x, y, width, height);
        // Without trimming the frame is the stored piece itself, at (0, 0), which leaves the
        // offset at zero.
        OrbRect size(0, 0, rect->width, rect->height);
        if (trimmed) {
            const int32_t frameX = intOrZero(requiredAttribute(texture, "frameX"));
            const int32_t frameY = intOrZero(requiredAttribute(texture, "frameY"));
            const int32_t frameWidth = intOrZero(requiredAttribute(texture, "frameWidth"));
            size.set(frameX, frameY, frameWidth, intOrZero(requiredAttribute(texture, "frameHeight")));
        }
        // Sparrow gives where the untrimmed frame lies relative to the stored piece.
        auto offset = OrbBasePoint::get(-size.x, -size.y);
        // An untrimmed turned piece has its size taken from the sheet, so the sides are exchanged
        // to get the upright size: 20x50 on the sheet becomes 50x20. A trimmed one uses frameWidth
        // and frameHeight as given.
        auto sourceSize = rotated && !trimmed ? OrbBasePoint::get(size.height, size.width)
                                              : OrbBasePoint::get(size.width, size.height);
        atlas->addAtlasFrame(rect, sourceSize, offset, name, rotated ? -90 : 0, flipX, flipY);
    }
    return atlas;
}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::fromTexturePackerJson(const rt::Value& source, const rt::Value& description,
                                                              bool useFrameDuration) {
    auto [found, atlas] = start(source, description);
    if (!atlas) return found;
    // When "frames" is neither a list nor an object, no branch runs and the collection comes back
    // empty.
    const rt::Value frames = rt::getField(OrbJsonAsset::getData(description), "frames");
    if (rt::Array* list = frames.asArray()) {
        // Walks a copy of the entries, so the loop does not depend on the script array staying
        // unchanged while frames are added.
        for (const rt::Value& entry : std::vector<rt::Value>(list->items))
            texturePackerHelper(rt::getField(entry, "filename"), entry, atlas, useFrameDuration);
    } else if (rt::Record* byName = frames.asRecord()) {
        for (const auto& [name, entry] : std::vector(byName->fields()))
            texturePackerHelper(rt::Value(name.str()), entry, atlas, useFrameDuration);
    }
    return atlas;
}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::fromAseprite(const rt::Value& source, const rt::Value& description) {
    return fromTexturePackerJson(source, description, true);
}

// Width and height in the entry are those of the upright piece, so they are exchanged for the
// sheet rectangle of a turned one, while the source size and offset are used as they stand.
void OrbAtlasFrames::texturePackerHelper(const rt::Value& frameName, const rt::Value& frameData,
                                         const rt::Ref<OrbAtlasFrames>& frames, bool useFrameDuration) {
    const rt::Value rotatedValue = rt::getField(frameData, "rotated");
    // Only a real boolean counts; a missing field or the text "true" leaves the frame unturned.
    const bool rotated = rotatedValue.isBool() && rotatedValue.toBool();
    const rt::Value frame = rt::getField(frameData, "frame");
    const double w = number(frame, "w"), h = number(frame, "h");
    // A turned piece lies on the sheet with the frame's height as its width.
    auto rect = rotated ? OrbRect::get(number(frame, "x"), number(frame, "y"), h, w)
                        : OrbRect::get(number(frame, "x"), number(frame, "y"), w, h);
    const rt::Value sourceSize = rt::getField(frameData, "sourceSize");
    const rt::Value spriteSourceSize = rt::getField(frameData, "spriteSourceSize");
    auto size = OrbBasePoint::get(number(sourceSize, "w"), number(sourceSize, "h"));
    auto offset = OrbBasePoint::get(number(spriteSourceSize, "x"), number(spriteSourceSize, "y"));
    double duration = 0;
    // Milliseconds become seconds, so 100 gives 0.1. A missing duration keeps 0.
    if (useFrameDuration)
        if (const rt::Value ms = rt::getField(frameData, "duration"); !ms.isNull()) duration = ms.toFloat() / 1000;
    std::optional<std::string> name;
    if (!frameName.isNull()) name = frameName.toString();
    rt::deref(frames).addAtlasFrame(rect, size, offset, name, rotated ? -90 : 0, false, false, duration);
}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::fromTexturePackerXml(const rt::Value& source, const rt::Value& description) {
    auto [found, atlas] = start(source, description);
    if (!atlas) return found;
    const rt::Ref<rt::Xml> xml = OrbXmlAsset::getXml(description);
    for (const pugi::xml_node& sprite : rootElement(xml).children()) {
        // Iterating over all children also yields comments and text between the elements, which
        // carry no sprite data.
        if (sprite.type() != pugi::node_element) continue;
        // One of the two offsets is enough to mark the sprite as trimmed. The source size then
        // comes from "oW" and "oH", and whichever of the four is absent reads as 0.
        const bool trimmed = sprite.attribute("oX") || sprite.attribute("oY");
        const bool rotated = std::string_view(sprite.attribute("r").value()) == "y";
        std::optional<std::string> name;
        // A sprite without "n" keeps a null name, which is distinct from an empty one.
        if (const pugi::xml_attribute n = sprite.attribute("n")) name = n.value();
        auto rect = OrbRect::get(intOrZero(sprite.attribute("x").value()), intOrZero(sprite.attribute("y").value()),
                                 intOrZero(sprite.attribute("w").value()), intOrZero(sprite.attribute("h").value()));
        auto offset = OrbBasePoint::get();
        auto size = OrbBasePoint::get(rect->width, rect->height);
        if (trimmed) {
            offset->set(intOrZero(sprite.attribute("oX").value()), intOrZero(sprite.attribute("oY").value()));
            size->set(intOrZero(sprite.attribute("oW").value()), intOrZero(sprite.attribute("oH").value()));
        }
        atlas->addAtlasFrame(rect, size, offset, name, rotated ? -90 : 0);
    }
    return atlas;
}

// For "xy: 2, 4" the colon is at 2 and the comma at 5, so x is read from " 2" and y from " 4". A
// line without a colon works as well, since the search result of -1 makes x start at 0.
rt::Value OrbAtlasFrames::getDimensions(const std::string& line) {
    const std::ptrdiff_t colon = indexOf(line, ':'), comma = indexOf(line, ',');
    auto record = rt::make<rt::Record>();
    record->set("x", rt::Value(intOrZero(between(line, colon + 1, comma))));
    record->set("y", rt::Value(intOrZero(between(line, comma + 1, std::ptrdiff_t(line.size())))));
    return rt::Value(record);
}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::fromLibGdx(const rt::Value& source, const rt::Value& description) {
    auto [found, atlas] = start(source, description);
    if (!atlas) return found;
    std::vector<std::string> lines = split(trim(descriptionText(description)), '\n');
    // A page header loses its "size:" line in some writers; the fourth line tells.
    const size_t header = lines.size() > 3 && lines[3].find("repeat:") != std::string::npos ? 4 : 5;
    // The minimum guards a text shorter than its header, which leaves no lines and therefore no
    // frames.
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(header, lines.size())));
    const auto dimensions = [&](size_t at) {
        const rt::Value d = getDimensions(lines[at]);
        return std::pair(rt::getField(d, "x").toInt(), rt::getField(d, "y").toInt());
    };
    // Lines within a block are found by position, not by key: name, rotate, xy, size, orig,
    // offset, index. An incomplete block at the end is ignored.
    for (size_t i = 0; i + 7 <= lines.size(); i += 7) {
        std::string name = lines[i];
        const bool rotated = lines[i + 1].find("true") != std::string::npos;
        const auto [x, y] = dimensions(i + 2);
        const auto [width, height] = dimensions(i + 3);
        const auto [origWidth, origHeight] = dimensions(i + 4);
        const auto [offsetX, offsetY] = dimensions(i + 5);
        const std::vector<std::string> indexParts = split(lines[i + 6], ':');
        const std::optional<int32_t> index = indexParts.size() > 1 ? parseInt(indexParts[1]) : std::nullopt;
        // An index of -1 leaves the name alone, 3 makes "walk" into "walk_3", and a line with no
        // readable number gives "walk_null", because an empty optional also differs from -1.
        if (index != -1) name += "_" + (index ? std::to_string(*index) : std::string("null"));
        // LibGdx measures the offset from the bottom edge.
        atlas->addAtlasFrame(OrbRect::get(x, y, width, height), OrbBasePoint::get(origWidth, origHeight),
                             OrbBasePoint::get(offsetX, double(origHeight) - offsetY - height), name, rotated ? 90 : 0);
    }
    return atlas;
}

rt::Ref<OrbAtlasFrames> OrbAtlasFrames::fromSpriteSheetPacker(const rt::Value& source, const rt::Value& description) {
    auto [found, atlas] = start(source, description);
    if (!atlas) return found;
    for (const std::string& line : split(trim(descriptionText(description)), '\n')) {
        const std::vector<std::string> halves = split(line, '=');
        // Numbers are parted by exactly one space: two in a row make an empty piece, which takes
        // up a position and reads as 0. Positions past the end of the list also read as 0.
        const std::vector<std::string> values = split(halves.size() > 1 ? trim(halves[1]) : std::string(), ' ');
        const auto value = [&](size_t at) { return at < values.size() ? intOrZero(values[at]) : 0; };
        const int32_t width = value(2), height = value(3);
        atlas->addAtlasFrame(OrbRect::get(value(0), value(1), width, height), OrbBasePoint::get(width, height),
                             OrbBasePoint::get(), trim(halves[0]));
    }
    return atlas;
}

OrbAtlasFrames* OrbAtlasFrames::addAtlas(const rt::Ref<OrbAtlasFrames>& collection, bool overwriteFrames) {
    const OrbAtlasFrames& other = rt::deref(collection);
    // Runs over a copy because the argument may be this very collection, whose list would grow
    // during the loop.
    for (const auto& frame : std::vector(other.frames)) pushFrame(frame, overwriteFrames);
    OrbGraphic* used = other.parent;
    // The list doubles as the record of counted uses: destroy() gives back one use per entry, so
    // the entry and the increment must stay together.
    if (used && std::find(usedGraphics.begin(), usedGraphics.end(), used) == usedGraphics.end()) {
        usedGraphics.emplace_back(used);
        used->incrementUseCount();
    }
    return this;
}

// Neither input is changed. The overwrite choice applies to the second merge, where the argument's
// names can meet those already present.
rt::Ref<OrbAtlasFrames> OrbAtlasFrames::concat(const rt::Ref<OrbAtlasFrames>& collection, bool overwriteFrames) {
    auto result = rt::make<OrbAtlasFrames>(parent.get());
    result->addAtlas(rt::Ref<OrbAtlasFrames>(this));
    result->addAtlas(collection, overwriteFrames);
    return result;
}

rt::Ref<OrbFramesCollection> OrbAtlasFrames::addBorder(const rt::Ref<OrbBasePoint>& border) {
    const OrbBasePoint& added = rt::deref(border);
    // The combined border is the new collection's own point: never weak, never pooled while used.
    auto combined = OrbBasePoint::get(this->border->x + added.x, this->border->y + added.y);
    // The search uses the sum of both borders: (2, 2) widened by (1, 1) looks for (3, 3). On a hit
    // the freshly taken point is not needed and goes back to the pool.
    if (auto found = findFrame(parent.get(), combined)) {
        combined->put();
        border->putWeak();
        return found;
    }
    auto result = rt::make<OrbAtlasFrames>(parent.get(), combined);
    // The frames were already shrunk by this collection's border, so they are cut by the added
    // border and not by the sum.
    for (const auto& frame : std::vector(frames)) result->pushFrame(frame->setBorderTo(border));
    // Only now may a weak border return to its pool, since the loop reads it again for each frame.
    border->putWeak();
    return result;
}

// Holds a strong reference and removes the entry before lowering the count. Should that call lead
// back into this method, the same use cannot be given back twice. Graphics that are already gone
// are skipped.
void OrbAtlasFrames::destroy() {
    while (!usedGraphics.empty()) {
        rt::Ref<OrbGraphic> graphic(usedGraphics.front().get());
        usedGraphics.erase(usedGraphics.begin());
        if (graphic) graphic->decrementUseCount();
    }
    OrbFramesCollection::destroy();
}

RT_REFLECT(OrbAtlasFrames, "orb.graphics.frames.OrbAtlasFrames", OrbFramesCollection) {
    r.construct([](rt::Args a) {
        return rt::make<OrbAtlasFrames>(rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)),
                                        rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(1)));
    });
    r.field("usedGraphics", &OrbAtlasFrames::usedGraphics);
    // The method returns a plain pointer for chaining; scripts receive a counted reference
    // instead.
    r.method("addAtlas", [](OrbAtlasFrames* self, const rt::Ref<OrbAtlasFrames>& collection, bool overwrite) {
        return rt::Ref<OrbAtlasFrames>(self->addAtlas(collection, overwrite));
    }, {false});
    r.method("concat", &OrbAtlasFrames::concat, {false});
    r.method("addBorder", &OrbAtlasFrames::addBorder);
    r.method("destroy", &OrbAtlasFrames::destroy);
    r.staticMethod("findFrame", &OrbAtlasFrames::findFrame, {rt::Value()});
    r.staticMethod("fromSparrow", &OrbAtlasFrames::fromSparrow);
    r.staticMethod("fromTexturePackerJson", &OrbAtlasFrames::fromTexturePackerJson, {false});
    r.staticMethod("fromTexturePackerXml", &OrbAtlasFrames::fromTexturePackerXml);
    r.staticMethod("fromLibGdx", &OrbAtlasFrames::fromLibGdx);
    r.staticMethod("fromSpriteSheetPacker", &OrbAtlasFrames::fromSpriteSheetPacker);
    r.staticMethod("fromAseprite", &OrbAtlasFrames::fromAseprite);
    r.staticMethod("getDimensions", &OrbAtlasFrames::getDimensions);
    r.staticMethod("texturePackerHelper", &OrbAtlasFrames::texturePackerHelper, {false});
}
