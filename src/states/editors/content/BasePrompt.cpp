/*
 * Builds the modal box when the sub-state is created and hands the opener its two hooks,
 * `onCreate` and `onUpdate`. The cameras are chosen first because the backdrop and the title take
 * theirs from the prompt, and `onCreate` runs once both exist, so its content is added after them.
 * Each frame counts the Escape guard down, then either closes the prompt or calls `onUpdate`, not
 * both.
 */
#include "states/editors/content/BasePrompt.h"

#include <algorithm>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/keyboard/OrbKeyList.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Function.h"

BasePrompt::BasePrompt(double width, double height, const std::optional<std::string>& title, const rt::Value& onCreate,
                       const rt::Value& onUpdate)
    : _sizeX(width), _sizeY(height), _title(title), onCreate(onCreate), onUpdate(onUpdate) {}

void BasePrompt::create() {
    const rt::Array& list = rt::deref(rt::deref(OrbG::cameras).list);
    set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{list.get(list.length() - 1)}));

    bg = rt::make<OrbSprite>();
    // A single black pixel stretched to the box's size. `updateHitbox` has to come before the
    // centring, which reads the resulting width and height: 420 wide on a 1280 wide game gives x =
    // 430.
    bg->makeGraphic(1, 1, 0xFF000000);
    bg->set_alpha(0.8);
    bg->setGraphicSize(_sizeX, _sizeY);
    bg->updateHitbox();
    bg->set_x((OrbG::width - bg->get_width()) / 2);
    bg->set_y((OrbG::height - bg->get_height()) / 2);
    bg->set_cameras(get_cameras());
    add(bg.get());

    titleText = rt::make<OrbText>(0, bg->y + 30, 400, _title, 16);
    titleText->set_x((OrbG::width - titleText->get_width()) / 2);
    titleText->set_alignment("center");
    titleText->set_cameras(get_cameras());
    add(titleText.get());

    if (!onCreate.isNull()) rt::callValue(onCreate, rt::Value(this));
    MusicBeatSubstate::create();
}

void BasePrompt::update(double elapsed) {
    // Keeps the prompt alive to the end of the frame, even if a hook or the base update drops the
    // last other reference.
    const rt::Ref<BasePrompt> self(this);
    MusicBeatSubstate::update(elapsed);
    // Clamped so that the test for exactly 0 can succeed. With frames of 0.04 s the guard goes
    // 0.1, 0.06, 0.02, 0, and Escape first counts on the third frame.
    _blockInput = std::max(0.0, _blockInput - elapsed);
    if (_blockInput == 0 && rt::deref(rt::deref(OrbG::keys).justPressed).check(OrbKey::ESCAPE)) {
        close();
        return;
    }
    if (!onUpdate.isNull()) rt::callValue(onUpdate, rt::Value(this), elapsed);
}

void BasePrompt::destroy() {
    // Once however the prompt reaches itself through its members (a script may list it there).
    const Walk walk(*this, WalkKind::OwnDestroy);
    if (!walk) return;
    if (members) {
        // A copy, since destroying a member may change the list being walked.
        const std::vector<rt::Value> all = members->items;
        for (const rt::Value& member : all) OrbDestroyUtil::destroy(rt::Ref<OrbBasic>(member.as<OrbBasic>()));
    }
    MusicBeatSubstate::destroy();
}

RT_REFLECT(BasePrompt, "states.editors.content.BasePrompt", MusicBeatSubstate) {
    using C = BasePrompt;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0, 420), a.num(1, 160), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt,
                           a.value(3), a.value(4));
    });
    r.field("_sizeX", &C::_sizeX);
    r.field("_sizeY", &C::_sizeY);
    r.field("_title", &C::_title);
    r.functionField("onCreate", &C::onCreate);
    r.functionField("onUpdate", &C::onUpdate);
    r.field("bg", &C::bg);
    r.field("titleText", &C::titleText);
    r.field("_blockInput", &C::_blockInput);
    r.method("destroy", &C::destroy);
    r.method("update", &C::update);
    r.method("create", &C::create);
}
