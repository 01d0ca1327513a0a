/*
 * Loads an atlas animation into a sprite and applies settings to it, leaving playback to `anim`.
 * `loadAtlas` gets the animation text from `atlasSetting` and the frames from `OrbAnimateFrames`,
 * then hands both to `loadSeparateAtlas`, which scripts can also call with parts of their own. A
 * package leaves its other entries in the static `OrbAnimateFrames::zip`. The reflection block
 * adapts the drawing operations to script values, filling in cameras and a blend mode when they
 * are null.
 */
#include "orbanimate/OrbAnimate.h"

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orbanimate/AtlasLog.h"
#include "orbanimate/PivotImages.h"
#include "orbanimate/frames/OrbAnimateFrames.h"
#include "orbanimate/zip/Zip.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

OrbAnimate::OrbAnimate(double x, double y, std::optional<std::string> path, const rt::Value& settings)
    : OrbSprite(rt::NoInit{}) {
    // The base was given `NoInit`, so the sprite is set up here, before `anim` is made for it.
    constructSprite(x, y);
    anim = rt::make<OrbAnim>(this);
    // `anim` must exist by now. Settings come after the atlas because they read `anim->metadata`
    // and change the symbol of `anim->curInstance`.
    if (path) loadAtlas(*path);
    if (!settings.isNull()) setTheSettings(settings);
}

void OrbAnimate::setTheSettings(const rt::Value& settings) {
    const rt::Record* record = settings.asRecord();
    // A missing key and settings that are not a record both read as null. The settings tested
    // below are then left alone, but antialiasing has no such test and is written on every call.
    const auto get = [record](const char* key) { return record ? record->get(key) : rt::Value(); };
    set_antialiasing(get("Antialiasing").toBool());
    if (auto* buttons = get("ButtonSettings").asStringMap()) {
        anim->buttonMap = rt::Ref<rt::StringMap>(buttons);
        // The symbol's type changes only if it is not a button yet; the new button map is stored
        // either way.
        if (anim->get_symbolType() != SymbolT::Button && anim->curInstance && anim->curInstance->symbol)
            anim->curInstance->symbol->set_type(SymbolT::Button);
    }
    if (const rt::Value reversed = get("Reversed"); !reversed.isNull()) anim->set_reversed(reversed.toBool());
    // A rate of 0 or less falls back on the atlas: with metadata at 24, 0 gives 24 and 12 gives
    // 12. Without metadata the given rate is passed on as it is.
    if (const rt::Value rate = get("FrameRate"); !rate.isNull())
        anim->set_framerate(rate.toFloat() > 0 || !anim->metadata ? rate.toFloat() : anim->metadata->frameRate);
    if (const rt::Value onComplete = get("OnComplete"); !onComplete.isNull()) anim->onComplete->add(onComplete);
    if (const rt::Value pivot = get("ShowPivot"); !pivot.isNull()) set_showPivot(pivot.toBool());
    // The sprite shares the script's point object, here and for the offset, so a later change to
    // that point reaches the sprite.
    if (auto* scroll = get("ScrollFactor").as<OrbBasePoint>()) scrollFactor = rt::Ref<OrbBasePoint>(scroll);
    if (auto* shift = get("Offset").as<OrbBasePoint>()) offset = rt::Ref<OrbBasePoint>(shift);
}

bool OrbAnimate::set_showPivot(bool value) {
    if (value == showPivot) return value;
    showPivot = value;
    // The frames are made the first time the pivot is shown and kept when it is hidden, so showing
    // it again makes nothing new.
    if (value && !_pivot) {
        const auto frameOf = [](const rt::Ref<platform::BitmapData>& image, const char* key) {
            return OrbGraphic::fromBitmapData(image, false, std::string(key))->get_imageFrame()->get_frame();
        };
        _pivot = frameOf(pivot_images::pivot(), "__pivot");
        _indicator = frameOf(pivot_images::indicator(), "__indicator");
    }
    return value;
}

void OrbAnimate::loadAtlas(const std::string& path) {
    // A package path skips the file test, since its animation is looked for inside the archive. On
    // failure the sprite keeps what it had.
    if (!platform::Assets::exists(path + "/Animation.json") && !Zip::isPackagePath(path))
        return atlasError("Animation file not found in specified path: \"" + path +
                          "\", have you written the correct path?");
    // A statement of its own: for a package this call fills `OrbAnimateFrames::zip` before
    // `fromTextureAtlas` runs, and C++ does not fix the order in which two arguments are
    // evaluated.
    const std::optional<std::string> animation = atlasSetting(path);
    loadSeparateAtlas(animation, OrbAnimateFrames::fromTextureAtlas(path));
}

std::optional<std::string> OrbAnimate::atlasSetting(const std::string& path) {
    if (!Zip::isPackagePath(path)) {
        const rt::Value text = platform::Assets::getText(path + "/Animation.json");
        return text.isNull() ? std::nullopt : std::optional<std::string>(text.toString());
    }
    const rt::Ref<rt::Bytes> bytes = platform::Assets::getBytes(path);
    // A missing package throws, while `loadAtlas` only logs a missing animation file in a folder.
    if (!bytes) throw rt::Error(rt::Value("Atlas package not found: \"" + path + "\""));
    std::vector<ZipEntry> entries = Zip::readZip(bytes->data);
    Zip::unzip(entries);
    std::optional<std::string> animation;
    std::erase_if(entries, [&animation](const ZipEntry& entry) {
        // Matches anywhere in the name, so "hero/Animation.json" counts too. A match is read out
        // and dropped from the list; the other entries stay.
        if (entry.fileName.find("Animation.json") == std::string::npos) return false;
        animation = entry.data->toString();
        return true;
    });
    // The member is static, so these entries replace those of the package loaded before, whichever
    // sprite loaded it.
    OrbAnimateFrames::zip = std::move(entries);
    return animation;
}

void OrbAnimate::loadSeparateAtlas(const std::optional<std::string>& animation, rt::Ref<OrbFramesCollection> atlas) {
    // Either part may be missing: without an atlas the present frames stay, without animation text
    // `anim` is not reloaded. The origin is read last, once the new animation is in place.
    if (atlas) set_frames(atlas);
    if (animation) anim->_loadAtlas(rt::Json::parse(*animation));
    useInstanceOrigin();
}

void OrbAnimate::useInstanceOrigin() {
    // `origin` becomes the symbol's own point, not a copy of it, and is left alone when there is
    // no current instance.
    if (anim->curInstance && anim->curInstance->symbol && anim->curInstance->symbol->transformationPoint)
        origin = anim->curInstance->symbol->transformationPoint;
}

// Needs `anim`, which `destroy` clears, so it must not be called after that.
void OrbAnimate::updateAnimation(double elapsed) { anim->update(elapsed); }

void OrbAnimate::destroy() {
    if (anim) {
        anim->destroy();
        anim = nullptr;
    }
    OrbSprite::destroy();
}

// The filter pass a script hands to the drawing operations: none for null, else one whose
// cached instance is the record's "instance" (if it is an element).
static std::optional<OrbAnimate::FilterPass> passOf(const rt::Value& record) {
    if (record.isNull()) return std::nullopt;
    // An instance that is not an element still gives a pass, with a null instance; only a null
    // record gives none.
    return OrbAnimate::FilterPass{rt::getField(record, "instance").as<OrbElement>()};
}

RT_REFLECT(OrbAnimate, "orbanimate.OrbAnimate", OrbSprite) {
    r.construct([](rt::Args a) {
        return rt::make<OrbAnimate>(a.num(0), a.num(1),
                                    a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt, a.value(3));
    });
    r.field("anim", &OrbAnimate::anim);
    r.field("rect", &OrbAnimate::rect);
    r.field("_symbols", &OrbAnimate::_symbols);
    r.field("filters", &OrbAnimate::filters);
    // Writes by name go through the setter, which makes the pivot frames when they are needed.
    r.property("showPivot", &OrbAnimate::showPivot, nullptr, &OrbAnimate::set_showPivot);
    r.field("_pivot", &OrbAnimate::_pivot);
    r.field("_indicator", &OrbAnimate::_indicator);
    r.field("renderer", &OrbAnimate::renderer);
    r.field("filterCamera", &OrbAnimate::filterCamera);
    r.field("relativeX", &OrbAnimate::relativeX);
    r.field("relativeY", &OrbAnimate::relativeY);
    r.field("st", &OrbAnimate::st);
    r.field("pressed", &OrbAnimate::pressed);
    r.field("_mat", &OrbAnimate::_mat);
    r.staticMethod("fromSettings", [] {});
    r.method("draw", &OrbAnimate::draw);
    r.method("destroy", &OrbAnimate::destroy);
    r.method("drawLimb", [](OrbAnimate* s, const OrbFrame* frame, platform::Matrix matrix, const platform::ColorTransform* color,
                            bool filterPass, rt::Value blend, rt::Ref<rt::Array> cameras) {
        const auto mode = blend.isNull() ? platform::BlendMode::NORMAL : rt::Convert<platform::BlendMode>::fromValue(blend);
        s->drawLimb(frame, matrix, color, filterPass, mode, cameras ? cameras : s->get_cameras());
    });
    r.method("loadAtlas", &OrbAnimate::loadAtlas);
    r.method("renderLayer", [](OrbAnimate* s, const OrbKeyFrame* keyframe, platform::Matrix matrix,
                               platform::ColorTransform color, rt::Value pass, rt::Ref<rt::Array> cameras) {
        const std::optional<OrbAnimate::FilterPass> filterPass = passOf(pass);
        // A null keyframe draws nothing. The pass is handed over as a pointer to the local above,
        // so it is valid only during this call.
        if (keyframe)
            s->renderLayer(*keyframe, matrix, color, filterPass ? &*filterPass : nullptr,
                                    cameras ? cameras : s->get_cameras());
    });
    r.method("parseElement", [](OrbAnimate* s, OrbElement* element, platform::Matrix matrix,
                                platform::ColorTransform color, rt::Value pass, rt::Ref<rt::Array> cameras) {
        const std::optional<OrbAnimate::FilterPass> filterPass = passOf(pass);
        s->parseElement(element, matrix, color, filterPass ? &*filterPass : nullptr,
                                 cameras ? cameras : s->get_cameras());
    });
    r.method("renderFilter", [](OrbAnimate* s, rt::Value owner, const rt::Array* filters, OrbCamera* mask) {
        IFilterable* filterable = nullptr;
        if (auto* layer = owner.as<OrbLayer>()) filterable = layer;
        else if (auto* parameters = owner.as<SymbolParameters>()) filterable = parameters;
        // The result is false for an owner that is neither a layer nor symbol parameters, and for
        // one without an off-screen camera.
        if (!filterable || !filterable->_filterCamera) return false;
        return s->renderFilter(*filterable, filters, mask);
    });
    r.method("limbOnScreen", [](OrbAnimate* s, const OrbFrame* frame, platform::Matrix matrix, const OrbCamera* camera) {
        // `limbOnScreen` is given the frame and camera dereferenced, so a null must become a
        // script error before that.
        if (!frame || !frame->frame || !camera) throw rt::Error(rt::Value("OrbAnimate.limbOnScreen: needs a frame and a camera"));
        return s->limbOnScreen(*frame, matrix, *camera);
    });
    r.method("atlasSetting", &OrbAnimate::atlasSetting);
    r.method("setButtonPack", &OrbAnimate::setButtonPack, {rt::Value(), rt::Value(), rt::Value()});
    r.method("set_showPivot", &OrbAnimate::set_showPivot);
    r.method("setTheSettings", &OrbAnimate::setTheSettings);
    r.method("setButtonFrames", &OrbAnimate::setButtonFrames);
    r.method("updateAnimation", &OrbAnimate::updateAnimation);
    r.method("loadSeparateAtlas", [](OrbAnimate* s, rt::Value animation, rt::Value frames) {
        // Null is tested before `toString`, so it means no animation and is not parsed as text.
        // Frames of another type become null and leave the present ones.
        s->loadSeparateAtlas(animation.isNull() ? std::nullopt : std::optional<std::string>(animation.toString()),
                                      rt::Ref<OrbFramesCollection>(frames.as<OrbFramesCollection>()));
    });
}
