// The Sparrow, EaselJS and numbered-sequence readers of OrbAnimateFrames.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orbanimate/frames/OrbAnimateFrames.h"
#include "platform/assets/Assets.h"
#include "runtime/EReg.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Json.h"
#include "runtime/Xml.h"

namespace {

// The last four digits of 10000 + n.
std::string counter(int n) { return std::to_string(10000 + n).substr(1); }

// Replaces every occurrence of `from` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Resolves the document first, then the image, and cuts frames last. A missing asset or an image
// that findImage cannot supply gives null, so callers have to test the result.
rt::Ref<OrbAtlasFrames> OrbAnimateFrames::fromSparrow(const rt::Value& path, const rt::Value& image) {
    rt::Ref<rt::Xml> document;
    if (path.isString()) {
        if (!platform::Assets::exists(path.toString())) return nullptr;
        document = rt::Xml::parse(platform::Assets::getText(path.toString()).toString());
    } else {
        document = rt::Ref<rt::Xml>(path.as<rt::Xml>());
    }
    pugi::xml_node atlas = rt::deref(document).document().document_element();
    // An absent attribute is passed on as no name, which differs from an empty one.
    const pugi::xml_attribute imagePath = atlas.attribute("imagePath");
    const std::optional<FoundImage> found =
        findImage(image, path.toString(), imagePath ? std::optional<std::string>(imagePath.value()) : std::nullopt);
    if (!found) return nullptr;
    // Frames already cut from this image are returned as they are. Going on would subtract the
    // pivots from their offsets a second time.
    if (found->frames) return found->frames;
    // The long name wins its value from the short one even when both exist: w="32" width="30" ends
    // as width="32". This has to happen before the document goes to fromSparrowDirect.
    for (pugi::xml_node child : atlas.children())
        for (const auto& [shortName, longName] : {std::pair<const char*, const char*>{"w", "width"}, {"h", "height"}})
            if (const pugi::xml_attribute value = child.attribute(shortName)) {
                // Copied before the removal, because value() points into storage that belongs to
                // the attribute.
                const std::string text = value.value();
                child.remove_attribute(value);
                (child.attribute(longName) ? child.attribute(longName) : child.append_attribute(longName))
                    .set_value(text.c_str());
            }
    return fromSparrowDirect(found->graphic, rt::Value(document));
}

// Works in two passes: the base class builds the frames, then the SubTexture elements are walked
// again to apply their pivots. `data` therefore has to be a parsed document, not a path.
rt::Ref<OrbAtlasFrames> OrbAnimateFrames::fromSparrowDirect(const rt::Ref<OrbGraphic>& graphic, const rt::Value& data) {
    const rt::Ref<OrbAtlasFrames> frames = OrbAtlasFrames::fromSparrow(rt::Value(graphic), data);
    // A pivot moves the offset of the first frame of its name (later ones of a name are not added).
    std::vector<std::string> seen;
    const rt::Xml& document = rt::deref(data.as<rt::Xml>());
    for (const pugi::xml_node& texture : document.document().document_element().children("SubTexture")) {
        const std::string name = texture.attribute("name").value();
        // A name is recorded even when its element has no pivot, so a later duplicate that has one
        // still changes nothing.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        const auto pivot = [&texture](const char* name) {
            const pugi::xml_attribute value = texture.attribute(name);
            return value ? rt::parseFloatPrefix(value.value()) : 0.0;
        };
        const double pivotX = pivot("pivotX"), pivotY = pivot("pivotY");
        if (pivotX == 0 && pivotY == 0) continue;
        // The pivot is subtracted from the offset already there: an offset of (4, 2) with pivotX
        // 10 and no pivotY becomes (-6, 2). Names without a frame are passed over.
        if (const rt::Ref<OrbFrame> frame = frames ? frames->getByName(name) : nullptr)
            frame->offset->set(frame->offset->x - pivotX, frame->offset->y - pivotY);
    }
    return frames;
}

// Scans the script line by line for sheet definitions, then cuts each sheet into a collection of
// its own and joins them in script order.
rt::Ref<OrbAnimateFrames> OrbAnimateFrames::fromEaselJS(const std::string& path, const rt::Value& image) {
    auto result = rt::make<OrbAnimateFrames>();
    const rt::Value text = platform::Assets::getText(path);
    if (text.isNull()) rt::throwNullReference();
    // Script objects may have bare keys, which JSON does not allow. This quotes them: {images:
    // ["a.png"], frames: [[0, 0, 32, 32, 0, 16, 16]]} gets "images" and "frames" as keys.
    const auto bareKey = rt::make<rt::EReg>(R"((\{|,\s*)(\S+)(\s*:))", "g");
    struct Sheet {
        std::string name;
        rt::Value data;
    };
    std::vector<Sheet> sheets;
    const std::string script = text.toString();
    for (size_t start = 0; start <= script.size();) {
        // Without a further line break the end is the script's size, so a last line lacking one is
        // still read; `start` then passes the size and the loop stops.
        const size_t end = std::min(script.find('\n', start), script.size());
        const std::string line = script.substr(start, end - start);
        start = end + 1;
        if (line.find("new createjs.SpriteSheet({") == std::string::npos) continue;
        // The marker text just found contains a ".", so there is one to cut at. A line starting
        // "hero_run." names its frames "hero run0000", "hero run0001" and so on.
        const std::string name = replaced(line.substr(0, line.find('.')), "_", " ");
        const size_t open = line.find('(');
        const size_t next = line.find('(', open + 1);
        std::string object = line.substr(open + 1, next == std::string::npos ? std::string::npos : next - open - 1);
        // Drops what closes the call, leaving the object literal for the JSON parser.
        std::erase_if(object, [](char c) { return c == ')' || c == ';'; });
        sheets.push_back({name, rt::Json::parse(bareKey->replace(object, "$1\"$2\"$3"))});
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    for (const Sheet& sheet : sheets) {
        // A given image serves all sheets of the script; otherwise the first entry of the sheet's
        // own list is looked up in the script's folder.
        const rt::Array* images = rt::getField(sheet.data, "images").asArray();
        const std::string key =
            image.isNull() ? folder + "/" + rt::deref(images).get(0).toString() : image.toString();
        const rt::Ref<platform::BitmapData> bitmap = platform::Assets::getBitmapData(key);
        auto collection = rt::make<OrbAtlasFrames>(bitmap ? OrbG::bitmap->add(rt::Value(bitmap)) : nullptr);
        const rt::Array& list = rt::deref(rt::getField(sheet.data, "frames").asArray());
        const auto item = [](const rt::Value& frame, int32_t index) {
            return rt::deref(frame.asArray()).get(index).toFloat();
        };
        // The first frame's registration point is the origin for the whole sheet, with its
        // fraction cut off. If it is 16.5 and a later frame has 20, their x offsets are 0.5 and 4
        // before sliceFrame negates them.
        const double registrationX = std::trunc(item(list.get(0), 5)), registrationY = std::trunc(item(list.get(0), 6));
        for (int32_t k = 0; k < list.length(); ++k) {
            const rt::Value frame = list.get(k);
            // Items 0 to 3 are the region, 5 and 6 the registration point. Item 4 is not read, as
            // the frames of a sheet come from its one image.
            sliceFrame(sheet.name + counter(k), false,
                       OrbRect::get(item(frame, 0), item(frame, 1), item(frame, 2), item(frame, 3)), nullptr,
                       OrbBasePoint::get(item(frame, 5) - registrationX, item(frame, 6) - registrationY), collection);
        }
        result->addAtlas(collection);
    }
    return result;
}

// Files count from 1 but frames from 0: "img/walk0001.png" becomes frame "walk0000". When no file
// exists the result is an empty collection, not null.
rt::Ref<OrbAtlasFrames> OrbAnimateFrames::fromSequence(const std::string& path,
                                                       const std::optional<std::string>& extension) {
    std::vector<rt::Ref<OrbGraphic>> graphics;
    // A gap ends the sequence: with 0001, 0002 and 0004 present, two frames result.
    for (int n = 1;; ++n) {
        const std::string file = path + counter(n) + "." + extension.value_or("png");
        if (!platform::Assets::exists(file)) break;
        graphics.push_back(OrbG::bitmap->add(rt::Value(file)));
    }
    // The collection gets no graphic of its own, since its frames come from separate images.
    auto frames = rt::make<OrbAtlasFrames>(nullptr);
    const size_t slash = path.find_last_of("/\\");
    const std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
    for (size_t i = 0; i < graphics.size(); ++i) {
        const rt::Ref<OrbFrame> frame = rt::deref(graphics[i]).get_imageFrame()->get_frame();
        frame->name = prefix + counter(int(i));
        frames->pushFrame(frame);
    }
    return frames;
}
