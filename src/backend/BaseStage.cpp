/*
 * Connects a stage to the current engine state by name lookup, so that no pointer to that state is
 * stored in the stage. The constructor enters the stage in the state's `stages` list and the
 * destructor undoes this if construction fails halfway. After that, calls run two ways: the state
 * calls the hooks, and the stage reads, writes and adds objects through the small helpers at the
 * top. Plain members go through the lookup by name, while song operations first test the state's
 * type and then use `PlayState::instance`. The block at the end publishes the same members to code
 * that works by name.
 */
#include "backend/BaseStage.h"

#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/Error.h"
#include "runtime/Maps.h"
#include "states/PlayState.h"
#include "states/QueuedEvent.h"

namespace {

// Looked up anew on each call, so after a state switch the accessors follow the new current state
// and not the one whose list the stage joined.
rt::Value host() { return rt::Value(OrbG::get_state()); }

OrbState& hostState() { return rt::deref(OrbG::get_state()); }

// The host's member of that name, through its getter where it has one; null without a host.
rt::Value hostMember(const char* name) {
    const rt::Value state = host();
    return state.isNull() ? rt::Value() : rt::getProperty(state, rt::Name(name));
}

// Only a real boolean true counts. A missing member, a null or a number such as 1 reads as false,
// and the type is tested before the raw read.
bool hostFlag(const char* name) {
    const rt::Value value = hostMember(name);
    return value.isBool() && value.rawBool();
}

// The typed cast turns a member of another class into null, so callers need to test the result
// before using it.
template <class T>
rt::Ref<T> hostObject(const char* name) {
    return rt::Ref<T>(hostMember(name).as<T>());
}

// A write by name, through the host's setter where it has one.
void setHostMember(const char* name, const rt::Value& value) { rt::setProperty(host(), rt::Name(name), value); }

// Taken from the static instance, not from the current state. Each caller below tests
// `get_onPlayState` first, and a new caller has to do the same.
PlayState& playState() { return rt::deref(PlayState::instance); }

}  // namespace

BaseStage::BaseStage() {
    const rt::Value state = host();
    if (state.isNull()) {
        OrbG::log->error(rt::Value("Invalid state for the stage added!"));
        // Returning here leaves `joined_` false, which makes `build` skip `create` and the
        // destructor leave the lists alone.
        destroy();
        return;
    }
    // A state whose `stages` is missing or is not an array raises here, before anything has been
    // entered, so the destructor has nothing to take back.
    rt::Array* stages = rt::getField(state, rt::Name("stages")).asArray();
    if (!stages) rt::throwNullReference();
    stages->push(rt::Value(this));
    // Set only after the push: the destructor takes the flag as the sign that the list may hold
    // this object.
    joined_ = true;
}

BaseStage::~BaseStage() {
    // A stage deleted by its last reference is in no list; only a failed construction is held.
    if (!joined_ || refCount() == 0) return;
    // A plain pointer, used only to compare identity, so that no new reference is taken to an
    // object already being destroyed.
    const rt::Object* self = this;
    // The removal runs while the error of the derived constructor is still on its way up. A second
    // exception leaving the destructor would end the program, so it is caught here.
    try {
        if (rt::Array* stages = rt::getField(host(), rt::Name("stages")).asArray())
            stages->items.eraseIf([self](const rt::Value& entry) { return entry.as<rt::Object>() == self; });
    } catch (const rt::Error&) {
        // A host whose list a script replaced by something unreadable keeps what it holds.
    }
}

// Called by `build` after the whole object exists. A virtual call from the constructor above would
// reach this empty body instead of the derived stage's override.
void BaseStage::create() {}
void BaseStage::createPost() {}
void BaseStage::countdownTick(Countdown, int32_t) {}
void BaseStage::startSong() {}
void BaseStage::beatHit() {}
void BaseStage::sectionHit() {}
void BaseStage::closeSubState() {}
void BaseStage::openSubState(const rt::Ref<OrbSubState>&) {}
void BaseStage::eventCalled(const std::string&, const std::string&, const std::string&, std::optional<double>,
                            std::optional<double>, double) {}
void BaseStage::eventPushed(const rt::Ref<QueuedEvent>&) {}
void BaseStage::goodNoteHit(const rt::Ref<Note>&) {}
void BaseStage::opponentNoteHit(const rt::Ref<Note>&) {}
void BaseStage::noteMiss(const rt::Ref<Note>&) {}
void BaseStage::noteMissPress(int32_t) {}
void BaseStage::stepHit() {}
void BaseStage::eventPushedUnique(const rt::Ref<QueuedEvent>&) {}

rt::Ref<OrbBasic> BaseStage::add(const rt::Ref<OrbBasic>& object) {
    return rt::Ref<OrbBasic>(hostState().add(object.get()));
}

rt::Ref<OrbBasic> BaseStage::insert(int32_t position, const rt::Ref<OrbBasic>& object) {
    return rt::Ref<OrbBasic>(hostState().insert(position, object.get()));
}

rt::Ref<OrbBasic> BaseStage::remove(const rt::Ref<OrbBasic>& object, bool splice) {
    return rt::Ref<OrbBasic>(hostState().remove(object.get(), splice));
}

// Finds the group by object identity in the host's member list and inserts at its index, which
// pushes the group one place up. With members [sky, gfGroup, dadGroup] and "gfGroup", the index is
// 1 and the result is [sky, object, gfGroup, dadGroup].
rt::Ref<OrbBasic> BaseStage::addBehind(const char* groupName, const rt::Ref<OrbBasic>& object) {
    const rt::Value group = hostMember(groupName);
    const rt::Array& members = rt::deref(hostState().members);
    int32_t index = -1;
    // A null group has nothing to be found by, so the loop does not start and the index stays -1.
    for (int32_t i = 0; !group.isNull() && i < members.length(); ++i)
        if (members.get(i).rawObject() == group.rawObject()) {
            index = i;
            break;
        }
    // Before the group has joined the host the object goes to the end: an index of -1 would
    // count back from the end and slip it in before the last member.
    return insert(index < 0 ? members.length() : index, object);
}

rt::Ref<OrbBasic> BaseStage::addBehindGF(const rt::Ref<OrbBasic>& object) { return addBehind("gfGroup", object); }
rt::Ref<OrbBasic> BaseStage::addBehindBF(const rt::Ref<OrbBasic>& object) { return addBehind("boyfriendGroup", object); }
rt::Ref<OrbBasic> BaseStage::addBehindDad(const rt::Ref<OrbBasic>& object) { return addBehind("dadGroup", object); }

void BaseStage::setDefaultGF(const std::string& name) {
    const rt::Name gfVersion("gfVersion");
    const rt::Value current = rt::getField(PlayState::SONG, gfVersion);
    // Null and the empty string both count as unset. A value of any other type is left as it is,
    // even if it is not a usable name.
    if (current.isNull() || (current.isString() && current.toString().empty()))
        rt::setField(PlayState::SONG, gfVersion, name);
}

rt::Value BaseStage::getStageObject(const std::string& name) {
    const rt::StringMap* variables = rt::getField(host(), rt::Name("variables")).asStringMap();
    // A host without a string map called `variables` raises here, so a failed lookup of the map is
    // not mistaken for an unknown name.
    if (!variables) rt::throwNullReference();
    return variables->get(name);
}

void BaseStage::setStartCallback(const rt::Value& callback) {
    if (get_onPlayState()) playState().startCallback = callback;
}

void BaseStage::setEndCallback(const rt::Value& callback) {
    if (get_onPlayState()) playState().endCallback = callback;
}

// False has two meanings: the host is not the play state, or the play state's own call returned
// false. The `&&` also keeps `playState()` from being reached in the first case.
bool BaseStage::startCountdown() { return get_onPlayState() && playState().startCountdown(); }

bool BaseStage::endSong() { return get_onPlayState() && playState().endSong(); }

void BaseStage::moveCameraSection() {
    if (get_onPlayState()) playState().moveCameraSection();
}

void BaseStage::moveCamera(bool isDad) {
    if (get_onPlayState()) playState().moveCamera(isDad);
}

rt::Value BaseStage::get_game() const { return host(); }
// The cast accepts classes derived from `PlayState` as well, and gives false when there is no
// current state.
bool BaseStage::get_onPlayState() const { return dynamic_cast<PlayState*>(OrbG::get_state().get()) != nullptr; }
bool BaseStage::get_paused() const { return hostFlag("paused"); }

rt::Value BaseStage::get_songName() const {
    const rt::Value name = hostMember("songName");
    return name.isString() ? name : rt::Value();
}

// This flag and the next are statics of `PlayState`, so they can be read under any host and keep
// their value while another state is current.
bool BaseStage::get_isStoryMode() const { return PlayState::isStoryMode; }
bool BaseStage::get_seenCutscene() const { return PlayState::seenCutscene; }
bool BaseStage::get_inCutscene() const { return hostFlag("inCutscene"); }

// Returns the value that was passed in, even if the host's setter stored something else;
// `set_defaultCamZoom` reads the host again instead.
bool BaseStage::set_inCutscene(bool value) {
    setHostMember("inCutscene", value);
    return value;
}

bool BaseStage::get_canPause() const { return hostFlag("canPause"); }

bool BaseStage::set_canPause(bool value) {
    setHostMember("canPause", value);
    return value;
}

// The host's member list, not a list of the stage's own objects: what a stage adds is mixed there
// with everything else the host holds.
rt::Ref<rt::Array> BaseStage::get_members() const { return hostObject<rt::Array>("members"); }
rt::Ref<Character> BaseStage::get_boyfriend() const { return hostObject<Character>("boyfriend"); }
rt::Ref<Character> BaseStage::get_dad() const { return hostObject<Character>("dad"); }
rt::Ref<Character> BaseStage::get_gf() const { return hostObject<Character>("gf"); }
rt::Ref<OrbTypedSpriteGroup> BaseStage::get_boyfriendGroup() const { return hostObject<OrbTypedSpriteGroup>("boyfriendGroup"); }
rt::Ref<OrbTypedSpriteGroup> BaseStage::get_dadGroup() const { return hostObject<OrbTypedSpriteGroup>("dadGroup"); }
rt::Ref<OrbTypedSpriteGroup> BaseStage::get_gfGroup() const { return hostObject<OrbTypedSpriteGroup>("gfGroup"); }
rt::Ref<rt::Array> BaseStage::get_unspawnNotes() const { return hostObject<rt::Array>("unspawnNotes"); }
rt::Ref<OrbCamera> BaseStage::get_camGame() const { return hostObject<OrbCamera>("camGame"); }
rt::Ref<OrbCamera> BaseStage::get_camHUD() const { return hostObject<OrbCamera>("camHUD"); }
rt::Ref<OrbCamera> BaseStage::get_camOther() const { return hostObject<OrbCamera>("camOther"); }

// Scripts may leave a boolean or a whole number here: true reads as 1, false as 0 and an integer 2
// as 2.0. Since anything else gives 0, a caller that divides by the zoom has to allow for 0.
double BaseStage::get_defaultCamZoom() const {
    const rt::Value zoom = hostMember("defaultCamZoom");
    if (zoom.isBool()) return zoom.rawBool() ? 1 : 0;
    return zoom.isNumber() ? zoom.toFloat() : 0;
}

double BaseStage::set_defaultCamZoom(double value) {
    setHostMember("defaultCamZoom", value);
    return get_defaultCamZoom();
}

rt::Ref<OrbObject> BaseStage::get_camFollow() const { return hostObject<OrbObject>("camFollow"); }

// The strings are the names that lookups by name use, so renaming one breaks callers without a
// compile error. Properties given only a getter have no write function registered here.
RT_REFLECT(BaseStage, "backend.BaseStage", OrbBasic) {
    using C = BaseStage;
    // Goes through `build` and not a bare construction, so a stage made by name also gets its
    // `create` call. The arguments are ignored.
    r.construct([](rt::Args) { return BaseStage::build<BaseStage>(); });
    r.property("game", &C::get_game);
    r.property("onPlayState", &C::get_onPlayState);
    r.property("paused", &C::get_paused);
    r.property("songName", &C::get_songName);
    r.property("isStoryMode", &C::get_isStoryMode);
    r.property("seenCutscene", &C::get_seenCutscene);
    r.property("inCutscene", &C::get_inCutscene, &C::set_inCutscene);
    r.property("canPause", &C::get_canPause, &C::set_canPause);
    r.property("members", &C::get_members);
    r.property("boyfriend", &C::get_boyfriend);
    r.property("dad", &C::get_dad);
    r.property("gf", &C::get_gf);
    r.property("boyfriendGroup", &C::get_boyfriendGroup);
    r.property("dadGroup", &C::get_dadGroup);
    r.property("gfGroup", &C::get_gfGroup);
    r.property("unspawnNotes", &C::get_unspawnNotes);
    r.property("camGame", &C::get_camGame);
    r.property("camHUD", &C::get_camHUD);
    r.property("camOther", &C::get_camOther);
    r.property("defaultCamZoom", &C::get_defaultCamZoom, &C::set_defaultCamZoom);
    r.property("camFollow", &C::get_camFollow);
    r.field("curBeat", &C::curBeat);
    r.field("curDecBeat", &C::curDecBeat);
    r.field("curStep", &C::curStep);
    r.field("curDecStep", &C::curDecStep);
    r.field("curSection", &C::curSection);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("countdownTick", &C::countdownTick);
    r.method("startSong", &C::startSong);
    r.method("beatHit", &C::beatHit);
    r.method("sectionHit", &C::sectionHit);
    r.method("closeSubState", &C::closeSubState);
    r.method("openSubState", &C::openSubState);
    r.method("eventCalled", &C::eventCalled);
    r.method("eventPushed", &C::eventPushed);
    r.method("goodNoteHit", &C::goodNoteHit);
    r.method("opponentNoteHit", &C::opponentNoteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("noteMissPress", &C::noteMissPress);
    r.method("stepHit", &C::stepHit);
    r.method("eventPushedUnique", &C::eventPushedUnique);
    r.method("add", &C::add);
    r.method("insert", &C::insert);
    // Default arguments are not part of a member function pointer, so the default for `splice` has
    // to be repeated here and kept equal to the one in the header.
    r.method("remove", &C::remove, {false});
    r.method("addBehindGF", &C::addBehindGF);
    r.method("addBehindBF", &C::addBehindBF);
    r.method("addBehindDad", &C::addBehindDad);
    r.method("setDefaultGF", &C::setDefaultGF);
    r.method("getStageObject", &C::getStageObject);
    r.method("setStartCallback", &C::setStartCallback);
    r.method("setEndCallback", &C::setEndCallback);
    r.method("startCountdown", &C::startCountdown);
    r.method("endSong", &C::endSong);
    r.method("moveCameraSection", &C::moveCameraSection);
    r.method("moveCamera", &C::moveCamera);
}
