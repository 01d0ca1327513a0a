/*
 * Turns sprite sheet descriptions (sprite maps, packer JSON, Cocos2D lists) and their images into
 * atlas frames. The loaders read the description, get the graphic through OrbG::bitmap and reuse
 * frames already cut from it; only otherwise do they cut new ones, with sprite maps and Cocos2D
 * sheets ending in sliceFrame. fromTextureAtlas joins the sheets of one atlas into a single
 * collection. For a package it reads the static zip list, which has to be filled beforehand. A
 * missing file or image gives null or a skipped sheet, whereas a description of the wrong shape
 * throws.
 */
#include "orbanimate/frames/OrbAnimateFrames.h"

#include <algorithm>
#include <array>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orbanimate/data/AnimationData.h"
#include "orbanimate/format/PropertyList.h"
#include "orbanimate/zip/Zip.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Json.h"
#include "runtime/Record.h"

// Entries of the package being loaded; fromPackage searches these and uses its path argument only
// to name graphics.
std::vector<ZipEntry> OrbAnimateFrames::zip;
rt::Value OrbAnimateFrames::data;

namespace {

// The object under the key of a sprite map; a sprite map without it is refused.
const rt::Record& fieldRecord(const rt::Value& json, const char* key) {
    const rt::Record* root = json.asRecord();
    const rt::Value value = root ? root->get(key) : rt::Value();
    if (!value.asRecord()) throw rt::Error(rt::Value(std::string("Sprite map without \"") + key + "\""));
    // The reference points into json, so the caller must keep json alive while using it;
    // fromCocos2D holds data in a local for this.
    return *value.asRecord();
}

// The text without byte-order marks, which some exporters leave anywhere in it.
std::string withoutByteOrderMarks(std::string text) {
    static const std::string mark = "\xEF\xBB\xBF";
    // The search resumes at the place of the erasure, not after it, so two marks in a row both go.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    return text;
}

std::string folderOf(const std::string& path) {
    // The slash is kept so that a file name can be appended: "sheets/hero/spritemap1.json" gives
    // "sheets/hero/", and a bare name gives an empty string.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// "spritemap.json" is 0, "spritemap<n>.json" is n, anything else -1.
int32_t spriteMapNumber(const std::string& name) {
    const std::string file = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    // 14 is the length of "spritemap" (9) plus ".json" (5), the shortest name allowed.
    // "hero/spritemap12.json" leaves 16 characters, so the two from position 9 are the number, 12.
    if (file.rfind("spritemap", 0) != 0 || file.size() < 14 || file.compare(file.size() - 5, 5, ".json") != 0)
        return -1;
    const std::string digits = file.substr(9, file.size() - 14);
    if (digits.empty()) return 0;
    // At most six digits keep stoi in range. A leading zero is refused, so "spritemap0.json" and
    // "spritemap01.json" give -1 and 0 means only the bare name.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit) || digits[0] == '0') return -1;
    return std::stoi(digits);
}

}  // namespace

OrbAnimateFrames::OrbAnimateFrames() : OrbAtlasFrames(nullptr) {}

// The result is not null even when no sheet is found; the collection is then empty.
rt::Ref<OrbAnimateFrames> OrbAnimateFrames::fromTextureAtlas(const std::string& path) {
    auto frames = rt::make<OrbAnimateFrames>();
    const auto merge = [&frames](const rt::Ref<OrbAtlasFrames>& sheet) {
        // fromSpriteMap gives null for a sheet whose image fails to load; the others are still
        // merged.
        if (sheet) frames->addAtlas(sheet);
    };
    if (Zip::isPackagePath(path)) {
        fromPackage(path, frames);
        return frames;
    }
    // A bare spritemap.json wins, and numbered files are then not looked at.
    if (platform::Assets::exists(path + "/spritemap.json")) {
        merge(fromSpriteMap(rt::Value(path + "/spritemap.json")));
        return frames;
    }
    // Numbers must be consecutive from 1: with 1, 2 and 4 present the loop ends at 3 and sheet 4
    // is left out.
    for (int32_t n = 1; platform::Assets::exists(path + "/spritemap" + std::to_string(n) + ".json"); ++n)
        merge(fromSpriteMap(rt::Value(path + "/spritemap" + std::to_string(n) + ".json")));
    return frames;
}

void OrbAnimateFrames::fromPackage(const std::string& path, const rt::Ref<OrbAnimateFrames>& frames) {
    // Folders are ignored and the first entry with the number wins. The pointer refers into zip,
    // so the list must not change while maps is in use.
    const auto numbered = [](int32_t n) -> const ZipEntry* {
        const auto found =
            std::find_if(zip.begin(), zip.end(), [n](const ZipEntry& entry) { return spriteMapNumber(entry.fileName) == n; });
        return found == zip.end() ? nullptr : &*found;
    };
    std::vector<const ZipEntry*> maps;
    if (const ZipEntry* single = numbered(0)) {
        maps.push_back(single);
    } else {
        for (int32_t n = 1; const ZipEntry* map = numbered(n); ++n) maps.push_back(map);
    }
    for (const ZipEntry* map : maps) {
        const rt::Value json = rt::Json::parse(withoutByteOrderMarks(map->data->toString()));
        // The image is looked up beside its description: "hero/spritemap1.json" naming
        // "spritemap1.png" gives "hero/spritemap1.png", which has to equal an entry's name
        // exactly.
        const std::string imageName =
            folderOf(map->fileName) + AnimationData::text(fieldRecord(json, "meta").get("image")).value_or("null");
        const auto image = std::find_if(zip.begin(), zip.end(),
                                        [&imageName](const ZipEntry& entry) { return entry.fileName == imageName; });
        // An image that is missing, cannot be decoded or gets no graphic drops only its own sheet.
        if (image == zip.end()) continue;
        const rt::Ref<platform::BitmapData> bitmap = platform::BitmapData::fromPngBytes(image->data->data);
        if (!bitmap) continue;
        const rt::Ref<OrbGraphic> graphic = OrbG::bitmap->add(rt::Value(bitmap), false, path + "/" + imageName);
        if (!graphic) continue;
        const rt::Ref<OrbAtlasFrames> sheet = findFrame(graphic);
        frames->addAtlas(sheet ? sheet : cutSprites(json, graphic));
    }
}

// Takes an asset path, the JSON text itself or an already parsed record. A given image replaces
// the one named in "meta", but "meta" must be present even so.
rt::Ref<OrbAtlasFrames> OrbAnimateFrames::fromSpriteMap(const rt::Value& spriteMap, const rt::Value& image) {
    if (spriteMap.isNull()) return nullptr;
    std::string path = spriteMap.toString();
    rt::Value json = spriteMap;
    if (spriteMap.isString()) {
        std::replace(path.begin(), path.end(), '\\', '/');
        // A slash, or a backslash turned into one above, makes the string a path; only a string
        // with neither is parsed as JSON.
        const bool isPath = path.find('/') != std::string::npos;
        const rt::Value text = isPath ? platform::Assets::getText(path) : spriteMap;
        if (text.isNull()) return nullptr;
        json = rt::Json::parse(withoutByteOrderMarks(text.toString()));
    }
    if (json.isNull()) return nullptr;
    const std::optional<FoundImage> found =
        findImage(image, path, AnimationData::text(fieldRecord(json, "meta").get("image")));
    if (!found) return nullptr;
    return found->frames ? found->frames : cutSprites(json, found->graphic);
}

std::optional<OrbAnimateFrames::FoundImage> OrbAnimateFrames::findImage(const rt::Value& image,
                                                                        const std::string& descriptionPath,
                                                                        const std::optional<std::string>& imageName) {
    // Without an image the description's folder and image name form the path; a description that
    // names none leads to "null" in that folder.
    const rt::Ref<OrbGraphic> graphic =
        OrbG::bitmap->add(image.isNull() ? rt::Value(folderOf(descriptionPath) + imageName.value_or("null")) : image);
    if (!graphic) return std::nullopt;
    // frames is null when nothing was cut from the graphic yet, which tells the caller to cut it.
    return FoundImage{graphic, findFrame(graphic)};
}

rt::Ref<OrbAtlasFrames> OrbAnimateFrames::fromJson(const rt::Value& path, const rt::Value& image) {
    // Here a string is always a path and never JSON text; any other value is used as the parsed
    // description.
    if (path.isString() && !platform::Assets::exists(path.toString())) return nullptr;
    const rt::Value json = path.isString() ? rt::Json::parse(platform::Assets::getText(path.toString()).toString()) : path;
    const std::optional<FoundImage> found =
        findImage(image, path.toString(), AnimationData::text(fieldRecord(json, "meta").get("image")));
    if (!found) return nullptr;
    return found->frames ? found->frames : OrbAtlasFrames::fromTexturePackerJson(rt::Value(found->graphic), json);
}

rt::Ref<OrbAtlasFrames> OrbAnimateFrames::fromCocos2D(const std::string& path, const rt::Value& image) {
    if (!platform::Assets::exists(path)) return nullptr;
    const rt::Value data = PropertyList::parse(platform::Assets::getText(path).toString());
    const rt::Record& metadata = fieldRecord(data, "metadata");
    const rt::Value target = metadata.get("target");
    const std::optional<FoundImage> found = findImage(
        image, path, target.asRecord() ? AnimationData::text(target.asRecord()->get("name")) : std::nullopt);
    if (!found) return nullptr;
    if (found->frames) return found->frames;
    auto frames = rt::make<OrbAtlasFrames>(found->graphic);
    const rt::Value format = metadata.get("format");
    // Format 2 has its own key names; another value, or none, selects the longer names such as
    // "textureRect".
    const bool v2 = format.isNumber() && format.toFloat() == 2;
    // The numbers of a brace tuple such as {{10,20},{30,40}}; a missing one reads 0.
    const auto numbers = [](const rt::Record& frame, const char* key) {
        std::array<double, 4> values{};
        // PropertyList has already flattened the tuple into texts, so "{{10,20},{30,40}}" fills
        // all four slots and "{5,6}" gives 5, 6, 0, 0.
        if (const rt::Array* list = frame.get(key).asArray())
            for (size_t i = 0; i < values.size() && i < list->items.size(); ++i)
                values[i] = rt::parseFloatPrefix(list->items[i].toString());
        return values;
    };
    for (const auto& [key, value] : fieldRecord(data, "frames").fields()) {
        const rt::Record* frame = value.asRecord();
        if (!frame) throw rt::Error(rt::Value("Cocos2D frame \"" + key.str() + "\" is not a dictionary"));
        const auto region = numbers(*frame, v2 ? "frame" : "textureRect");
        const auto sourceSize = numbers(*frame, v2 ? "sourceSize" : "spriteSourceSize");
        const auto offset = numbers(*frame, v2 ? "offset" : "spriteOffset");
        const bool rotated = AnimationData::boolean(frame->get(v2 ? "rotated" : "textureRotated"));
        // Width and height are swapped for a rotated frame because sliceFrame swaps them again: a
        // 30 by 40 region goes in as 40 by 30 and is cut as 30 by 40.
        auto rect = OrbRect::get(region[0], region[1], rotated ? region[3] : region[2], rotated ? region[2] : region[3]);
        sliceFrame(key.str(), rotated, rect, OrbBasePoint::get(sourceSize[0], sourceSize[1]),
                   OrbBasePoint::get(offset[0], offset[1]), frames);
    }
    return frames;
}

rt::Ref<OrbAtlasFrames> OrbAnimateFrames::cutSprites(const rt::Value& json, const rt::Ref<OrbGraphic>& graphic) {
    auto frames = rt::make<OrbAtlasFrames>(graphic);
    const rt::Array* sprites = fieldRecord(json, "ATLAS").get("SPRITES").asArray();
    if (!sprites) throw rt::Error(rt::Value("Sprite map without \"SPRITES\""));
    for (const rt::Value& item : sprites->items) {
        const rt::Value spriteValue = item.asRecord() ? item.asRecord()->get("SPRITE") : rt::Value();
        const rt::Record* sprite = spriteValue.asRecord();
        if (!sprite) throw rt::Error(rt::Value("Sprite map entry without \"SPRITE\""));
        const bool rotated = AnimationData::boolean(sprite->get("rotated"));
        double width = AnimationData::number(sprite->get("w"));
        double height = AnimationData::number(sprite->get("h"));
        // Cancelled by the swap in sliceFrame, as in fromCocos2D, so the rectangle is cut with w
        // and h as listed.
        if (rotated) std::swap(width, height);
        sliceFrame(AnimationData::text(sprite->get("name")), rotated,
                   OrbRect::get(AnimationData::number(sprite->get("x")), AnimationData::number(sprite->get("y")), width,
                                height),
                   nullptr, nullptr, frames);
    }
    return frames;
}

// Changes size and offset in place, so a caller must not count on the objects it passed keeping
// their values.
void OrbAnimateFrames::sliceFrame(const std::optional<std::string>& name, bool rotated, const rt::Ref<OrbRect>& size,
                                  rt::Ref<OrbBasePoint> sourceSize, rt::Ref<OrbBasePoint> offset,
                                  const rt::Ref<OrbAtlasFrames>& frames) {
    if (rotated) {
        const double width = size->width;
        size->width = size->height;
        size->height = width;
    }
    if (!sourceSize) sourceSize = OrbBasePoint::get(size->x, size->y);
    if (offset) {
        // The sign is turned: an offset of (3, -2) reaches the frame as (-3, 2).
        offset->set(-offset->x, -offset->y);
    } else {
        offset = OrbBasePoint::get(0, 0);
    }
    frames->addAtlasFrame(size, sourceSize, offset, name, rotated ? -90 : 0);
}

RT_REFLECT(OrbAnimateFrames, "orbanimate.frames.OrbAnimateFrames", OrbAtlasFrames) {
    r.construct([](rt::Args) { return rt::make<OrbAnimateFrames>(); });
    r.field("parents", &OrbAnimateFrames::parents);
    // Scripts see the entries as records, converted on each read; assigning replaces the whole
    // list that fromPackage searches.
    r.staticProperty(
        "zip", [] { return Zip::toRecords(OrbAnimateFrames::zip); },
        [](rt::Value entries) { return Zip::toRecords(OrbAnimateFrames::zip = Zip::fromRecords(entries)); });
    r.staticField("data", &OrbAnimateFrames::data);
    r.staticMethod("fromTextureAtlas", &OrbAnimateFrames::fromTextureAtlas);
    r.staticMethod("fromSpriteMap", &OrbAnimateFrames::fromSpriteMap, {rt::Value(), rt::Value()});
    r.staticMethod("fromJson", &OrbAnimateFrames::fromJson, {rt::Value(), rt::Value()});
    r.staticMethod("fromCocos2D", &OrbAnimateFrames::fromCocos2D, {rt::Value(), rt::Value()});
    r.staticMethod("fromEdgeAnimate", &OrbAnimateFrames::fromJson, {rt::Value(), rt::Value()});
    r.staticMethod("fromSparrow", &OrbAnimateFrames::fromSparrow, {rt::Value(), rt::Value()});
    r.staticMethod("fromStarling", &OrbAnimateFrames::fromSparrow, {rt::Value(), rt::Value()});
    r.staticMethod("fromSparrowDirect", &OrbAnimateFrames::fromSparrowDirect);
    r.staticMethod("fromEaselJS", &OrbAnimateFrames::fromEaselJS, {rt::Value(), rt::Value()});
    r.staticMethod("fromSequence", &OrbAnimateFrames::fromSequence, {rt::Value(), rt::Value()});
    // findImage(image, path): the image, else the one at the path; a record of "crash" and, when
    // an image was had, its "graphic" and the "frames" already cut from it.
    r.staticMethod(
        "findImage",
        [](rt::Value image, rt::Value path) {
            std::optional<OrbAnimateFrames::FoundImage> found;
            if (!image.isNull() || !path.isNull()) found = OrbAnimateFrames::findImage(image, "", path.toString());
            auto result = rt::make<rt::Record>();
            result->set("crash", rt::Value(!found));
            if (found) {
                result->set("graphic", rt::Value(found->graphic));
                result->set("frames", rt::Value(found->frames));
            }
            return result;
        },
        {rt::Value(), rt::Value()});
    r.staticMethod(
        "sliceFrame",
        [](rt::Value name, bool rotated, rt::Value size, rt::Value sourceSize, rt::Value offset, rt::Value frames) {
            // size and frames are dereferenced and so required, while sourceSize and offset may be
            // null.
            OrbAnimateFrames::sliceFrame(AnimationData::text(name), rotated, rt::Ref<OrbRect>(&rt::deref(size.as<OrbRect>())),
                       rt::Ref<OrbBasePoint>(sourceSize.as<OrbBasePoint>()), rt::Ref<OrbBasePoint>(offset.as<OrbBasePoint>()),
                       rt::Ref<OrbAtlasFrames>(&rt::deref(frames.as<OrbAtlasFrames>())));
        },
        {rt::Value(), rt::Value(), rt::Value()});
}
