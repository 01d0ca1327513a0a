// Placing and preloading the characters, and the objects scripts reach by name.

#include "states/PlayState.h"

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Inserts the object just behind the group in the members; at the end when the group is not
// a member, never at -1.
void insertBehind(OrbGroup& state, OrbBasic* group, OrbBasic* object) {
    // This refers to the live list, which the insertion changes, so the loop is left at once after
    // inserting. With the group at index 4 the object takes 4 and the group moves to 5.
    const auto& items = state.members->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].as<OrbBasic>() == group) {
            state.insert(static_cast<int32_t>(i), object);
            return;
        }
    state.add(object);
}

}  // namespace

void PlayState::startCharacterPos(Character* character, bool gfCheck) {
    if (!character) return;
    if (gfCheck && startsWith(character->curCharacter, "gf")) {
        // This sets an absolute position, so it has to come before the character's own offsets are
        // added; the other way round it would wipe them out.
        character->setPosition(GF_X, GF_Y);
        character->scrollFactor->set(0.95, 0.95);
        character->danceEveryNumBeats = 2;
    }
    // The offsets are added to the present position, so calling this twice for one character
    // shifts it twice.
    character->x += character->positionArray->get(0).toFloat();
    character->y += character->positionArray->get(1).toFloat();
}

void PlayState::startCharacterScripts(const std::string& name) {
    // The name becomes part of a file path, so one that is not a plain script name starts no
    // script at all.
    if (!isPlainScriptName(name)) return;
    startLuasNamed("characters/" + name + ".lua");
    startHScriptsNamed("characters/" + name + ".hx");
}

// Makes a character ahead of its use and files it by name in the map and group of its type. A name
// already in the map, or a type other than 0, 1 or 2, does nothing. The map entry is set before
// the scripts start, so a script asking for the same name and type again returns early.
void PlayState::addCharacterToList(const std::string& name, int32_t type) {
    rt::Ref<Character> made;
    switch (type) {
        case 0:
            if (boyfriendMap->exists(name)) return;
            made = rt::make<Character>(0, 0, name, true);
            boyfriendMap->set(name, rt::Value(made));
            boyfriendGroup->add(made.get());
            startCharacterPos(made.get());
            break;
        case 1:
            if (dadMap->exists(name)) return;
            made = rt::make<Character>(0, 0, name);
            dadMap->set(name, rt::Value(made));
            dadGroup->add(made.get());
            startCharacterPos(made.get(), true);
            break;
        case 2:
            // Without a current gf there is nothing to swap later, so none is preloaded. The
            // scroll factor is set by hand here because startCharacterPos is called without its gf
            // check.
            if (!gf || gfMap->exists(name)) return;
            made = rt::make<Character>(0, 0, name);
            made->scrollFactor->set(0.95, 0.95);
            gfMap->set(name, rt::Value(made));
            gfGroup->add(made.get());
            startCharacterPos(made.get());
            break;
        default:
            return;
    }
    // Nearly invisible rather than hidden, so that its graphics load now.
    made->set_alpha(0.00001);
    startCharacterScripts(made->curCharacter);
}

void PlayState::addBehindGF(const rt::Ref<OrbBasic>& object) { insertBehind(*this, gfGroup.get(), object.get()); }
void PlayState::addBehindBF(const rt::Ref<OrbBasic>& object) { insertBehind(*this, boyfriendGroup.get(), object.get()); }
void PlayState::addBehindDad(const rt::Ref<OrbBasic>& object) { insertBehind(*this, dadGroup.get(), object.get()); }

rt::Value PlayState::getLuaObject(const std::string& tag) { return variables->get(tag); }
