/*
 * Builds the gallery screen and swaps the media in it as the player steps. `create` fetches the
 * item list, then stacks the frame, the first media, the foreground, the buttons and the
 * description in that order. From then on `update` turns keys, controls and clicks into
 * `changeItem`, which moves `currentIndex` and has `loadMediaContent` and
 * `updateDescriptionDisplay` show the new item. Both read it through `currentItem`, so an index
 * outside the list shows no media and the default description. The list is static, yet each
 * `create` builds it again.
 */
#include "states/GalleryMenuState.h"

#include <algorithm>
#include <cmath>

#include "backend/Controls.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/GalleryManager.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"
#include "runtime/Numbers.h"

namespace {

rt::Ref<OrbSprite> picture(double x, double y, const std::string& image) {
    auto sprite = rt::make<OrbSprite>(x, y);
    sprite->loadGraphic(rt::Value(Paths::image(image)));
    sprite->antialiasing = menufx::antialiasing();
    return sprite;
}

std::string fieldText(const rt::Value& item, const char* name) {
    // A null field becomes empty text, so an item whose type is null matches neither "video" nor
    // "image" and one whose description is null gets the default text.
    const rt::Value value = rt::getField(item, name);
    return value.isNull() ? std::string() : value.toString();
}

}  // namespace

rt::Ref<rt::Array> GalleryMenuState::galleryItems = rt::make<rt::Array>();

void GalleryMenuState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    OrbG::mouse->set_visible(true);
    MusicBeatState::create();
    loadGalleryScript();

    limitSprite = picture(limitX, limitY, "Hollowtinkers_Menu/Gallery/limit");
    limitSprite->setGraphicSize(std::floor(limitWidth), std::floor(limitHeight));
    limitSprite->updateHitbox();
    add(limitSprite.get());
    // Needs the list loaded above. Neither the foreground nor `descText` exists yet, so the first
    // media is added at the end, the foreground then lands on top of it, and
    // `positionDescriptionBelow` returns without effect.
    loadMediaContent();

    frontground = picture(0, 0, "Hollowtinkers_Menu/Gallery/Frontground");
    frontground->setGraphicSize(1280, 720);
    frontground->updateHitbox();
    add(frontground.get());
    // The tuples carry the addresses of the member fields, so assigning through `button` fills
    // `btnLeft` and `btnRight` themselves.
    for (auto [button, x, image] : {std::tuple{&btnLeft, 285.0, "Hollowtinkers_Menu/Gallery/ButtonLeft"},
                                    std::tuple{&btnRight, 935.0, "Hollowtinkers_Menu/Gallery/ButtonRight"}}) {
        *button = picture(x, 320, image);
        (*button)->setGraphicSize(std::floor((*button)->width * 0.8));
        (*button)->updateHitbox();
        add(button->get());
    }

    // Starts below the frame, at 210 + 305 + 10 = 525 with the default numbers; items chosen later
    // move it to just below their own picture.
    descText = rt::make<OrbText>(descX, limitY + limitHeight + descYOffset, descWidth, std::string(), descSize);
    descText->setFormat(Paths::font(descFont), descSize, descColor, descAlign, OrbTextBorderStyle::OUTLINE, descOutlineColor);
    descText->borderSize = descOutlineSize;
    descText->antialiasing = menufx::antialiasing();
    add(descText.get());
    updateDescriptionDisplay();
}

void GalleryMenuState::loadGalleryScript() {
    // Emptied first, so that an error raised by the manager leaves an empty list, which the check
    // further down fills, and not the items of an earlier visit.
    galleryItems = rt::make<rt::Array>();
    try {
        galleryItems = GalleryManager::getGalleryItems();
        if (galleryItems)
            GameLog::trace("SUCCESS: GalleryManager cargado con éxito. Total elementos: " +
                           std::to_string(galleryItems->length()));
    } catch (const rt::Error& error) {
        GameLog::trace("ERROR CRÍTICO al cargar GalleryManager: " + error.value().toString());
    }
    // Reached after an error as well as after an empty result: from here on the list holds at
    // least one item.
    if (!galleryItems || galleryItems->length() == 0) {
        auto fallback = rt::make<rt::Record>();
        fallback->set("type", rt::Value("image"));
        fallback->set("path", rt::Value("Captura_de_pantalla_31981"));
        fallback->set("desc", rt::Value("Captura por defecto."));
        galleryItems = rt::make<rt::Array>();
        galleryItems->push(rt::Value(fallback));
    }
}

rt::Value GalleryMenuState::currentItem() const {
    // Scripts can set both the list and the index, so the range is checked at each read; null
    // stands for "nothing to show".
    if (!galleryItems || currentIndex < 0 || currentIndex >= galleryItems->length()) return rt::Value();
    return galleryItems->get(currentIndex);
}

void GalleryMenuState::showMedia(const rt::Ref<OrbSprite>& media) {
    // Puts the media at the foreground's own position, directly beneath it, so that a newly loaded
    // picture does not cover the foreground, the buttons or the text. Without a foreground in the
    // list it goes to the end.
    const auto& slots = members->items;
    const auto at = std::find_if(slots.begin(), slots.end(),
                                 [this](const rt::Value& slot) { return frontground && slot.as<OrbSprite>() == frontground.get(); });
    if (at != slots.end()) insert(static_cast<int32_t>(at - slots.begin()), media.get());
    else add(media.get());
}

void GalleryMenuState::loadMediaContent() {
    // The old media goes before the new item is looked at, so an item of unknown type or with a
    // missing picture leaves the frame empty.
    if (currentDisplaySprite) {
        currentDisplaySprite->kill();
        remove(currentDisplaySprite.get(), true);
        currentDisplaySprite = nullptr;
    }
    if (currentVideoSprite) {
        // Stopped, removed and released: a video not shown keeps no player running.
        currentVideoSprite->bitmap->stop();
        currentVideoSprite->kill();
        remove(currentVideoSprite.get(), true);
        currentVideoSprite->destroy();
        currentVideoSprite = nullptr;
    }
    const rt::Value item = currentItem();
    if (item.isNull()) return;
    const std::string type = fieldText(item, "type");
    const std::string path = fieldText(item, "path");
    if (type == "video") {
        currentVideoSprite = rt::make<OrbVideoSprite>(limitX, limitY);
        currentVideoSprite->antialiasing = menufx::antialiasing();
        // The looping rests on this player option alone; nothing here restarts a video that ends.
        currentVideoSprite->load(Paths::video("VideosG/" + path), {"input-repeat=65535"});
        showMedia(currentVideoSprite);
        placeVideo();
        currentVideoSprite->bitmap->play();
        return;
    }
    if (type != "image") return;
    rt::Ref<OrbGraphic> graphic = Paths::image("Hollowtinkers_Menu/Gallery/ImagesG/" + path);
    // Tried as a full image key when the gallery folder has no such picture, so an item may also
    // name an image kept elsewhere.
    if (!graphic) graphic = Paths::image(path);
    if (!graphic) return;
    currentDisplaySprite = rt::make<OrbSprite>(0, 0);
    currentDisplaySprite->loadGraphic(rt::Value(graphic));
    // The smaller ratio makes both sides fit. A 1060 by 500 picture gives min(0.5, 0.61) = 0.5 and
    // is shown at 530 by 250, at x 375 and y 210 + (305 - 250) * 0.5 = 237.5, with the description
    // at 497.5. A picture smaller than the frame is enlarged the same way.
    const double fit = std::min(limitWidth / currentDisplaySprite->width, limitHeight / currentDisplaySprite->height);
    currentDisplaySprite->setGraphicSize(std::floor(currentDisplaySprite->width * fit),
                                         std::floor(currentDisplaySprite->height * fit));
    currentDisplaySprite->updateHitbox();
    currentDisplaySprite->x = limitX + (limitWidth - currentDisplaySprite->width) * 0.5;
    currentDisplaySprite->y = limitY + (limitHeight - currentDisplaySprite->height) * 0.5;
    currentDisplaySprite->antialiasing = menufx::antialiasing();
    showMedia(currentDisplaySprite);
    positionDescriptionBelow(currentDisplaySprite->y + currentDisplaySprite->height);
}

void GalleryMenuState::placeVideo() {
    // Until its first picture arrives the video has no frame to scale.
    if (currentVideoSprite->frameWidth > 0 && currentVideoSprite->frameHeight > 0) {
        currentVideoSprite->setGraphicSize(kVideoWidth, kVideoHeight);
        currentVideoSprite->updateHitbox();
    }
    // Placed by the fixed box and not by the sprite's size, so the position holds before the first
    // frame too: 375 + 58.5 = 433.5 and 210 + 5.5 = 215.5 by default, with the description at
    // 215.5 + 294 + 10 = 519.5.
    currentVideoSprite->x = limitX + (limitWidth - kVideoWidth) * 0.5;
    currentVideoSprite->y = limitY + (limitHeight - kVideoHeight) * 0.5;
    positionDescriptionBelow(currentVideoSprite->y + kVideoHeight);
}

void GalleryMenuState::positionDescriptionBelow(double y) {
    if (!descText) return;
    descText->x = descX;
    descText->y = y + descYOffset;
}

void GalleryMenuState::updateDescriptionDisplay() {
    if (!descText) return;
    const rt::Value item = currentItem();
    const std::string desc = item.isNull() ? std::string() : fieldText(item, "desc");
    descText->set_text(desc.empty() ? defaultDescription : desc);
}

void GalleryMenuState::changeItem(int32_t step) {
    if (!galleryItems || galleryItems->length() == 0) return;
    menufx::playSound("scrollMenu");
    // Saturates, so a huge step from a script cannot overflow. A step past an end lands on the
    // opposite end, however far it went: with 24 items, 23 + 1 gives 0, and 2 - 5 gives 23. A step
    // of 0 reloads the current item.
    currentIndex = rt::saturatingAdd(currentIndex, step);
    if (currentIndex < 0) currentIndex = galleryItems->length() - 1;
    else if (currentIndex >= galleryItems->length()) currentIndex = 0;
    loadMediaContent();
    updateDescriptionDisplay();
}

void GalleryMenuState::update(double elapsed) {
    // Repeated each frame because the video's size becomes known only at some later frame. It also
    // resets the description's place, so a script cannot move that text by hand while a video is
    // shown.
    if (currentVideoSprite) placeVideo();
    Controls& controls = *Controls::instance;
    const OrbBaseKeyList& keys = *OrbG::keys->justPressed;
    // One condition for all three sources, so a key that is also bound to the control steps once
    // and not twice.
    if (controls.get_UI_LEFT_P() || keys.check(OrbKey::A) || keys.check(OrbKey::LEFT)) changeItem(-1);
    if (controls.get_UI_RIGHT_P() || keys.check(OrbKey::D) || keys.check(OrbKey::RIGHT)) changeItem(1);
    for (auto [button, step] : {std::pair{btnLeft.get(), -1}, std::pair{btnRight.get(), 1}}) {
        if (!button) continue;
        const bool over = OrbG::mouse->overlaps(button);
        button->set_alpha(over ? 1 : 0.7);
        if (over && OrbG::mouse->get_justPressed()) changeItem(step);
    }
    if (controls.get_BACK()) {
        menufx::playSound("cancelMenu");
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
    }
    MusicBeatState::update(elapsed);
}

RT_REFLECT(GalleryMenuState, "states.GalleryMenuState", MusicBeatState) {
    using C = GalleryMenuState;
    r.construct([](rt::Args) { return rt::make<GalleryMenuState>(); });
    r.field("currentIndex", &C::currentIndex);
    r.field("limitSprite", &C::limitSprite);
    r.field("frontground", &C::frontground);
    r.field("btnLeft", &C::btnLeft);
    r.field("btnRight", &C::btnRight);
    r.field("currentDisplaySprite", &C::currentDisplaySprite);
    r.field("currentVideoSprite", &C::currentVideoSprite);
    r.field("descText", &C::descText);
    // Scripts write these numbers straight into the fields. The frame picture reads them in
    // `create` only, whereas media reads them at each load and a video at each frame, so a later
    // change moves the media but not the frame.
    r.field("limitX", &C::limitX);
    r.field("limitY", &C::limitY);
    r.field("limitWidth", &C::limitWidth);
    r.field("limitHeight", &C::limitHeight);
    r.field("descX", &C::descX);
    r.field("descYOffset", &C::descYOffset);
    r.field("descWidth", &C::descWidth);
    r.field("descFont", &C::descFont);
    r.field("descSize", &C::descSize);
    r.field("descColor", &C::descColor);
    r.field("descOutlineColor", &C::descOutlineColor);
    r.field("descOutlineSize", &C::descOutlineSize);
    r.field("descAlign", &C::descAlign);
    r.field("defaultDescription", &C::defaultDescription);
    r.staticField("galleryItems", &C::galleryItems);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("loadGalleryScript", &C::loadGalleryScript);
    r.method("loadMediaContent", &C::loadMediaContent);
    r.method("positionDescriptionBelow", &C::positionDescriptionBelow);
    r.method("updateDescriptionDisplay", &C::updateDescriptionDisplay);
    // The 0 is the default step for script calls that give none; it repeats the one in the class
    // declaration.
    r.method("changeItem", &C::changeItem, {0});
}
