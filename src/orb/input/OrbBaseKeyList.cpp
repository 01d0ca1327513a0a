/*
 * Answers key-list queries by testing each of the key manager's inputs when asked, and registers
 * the class so that scripts can build and query a list.
 */
#include "orb/input/OrbBaseKeyList.h"

#include "orb/input/OrbKeyManager.h"
#include "runtime/Error.h"

bool OrbBaseKeyList::check(int32_t key) const { return rt::deref(keyManager).checkStatusUnsafe(key, status); }

// Each input is tested by its code through `check`, so the manager's map must hold the listed
// codes too. Null entries are skipped; an empty array gives false, which makes `NONE` true.
bool OrbBaseKeyList::anyInState() const {
    const rt::Ref<rt::Array> inputs = rt::deref(keyManager)._keyListArray;
    if (!inputs) rt::throwNullReference();
    // The length is read anew at each step: a check may run code that changes the array.
    for (int32_t i = 0; i < inputs->length(); ++i)
        if (const auto* input = inputs->items[static_cast<size_t>(i)].as<OrbInput>(); input && check(input->ID.toInt()))
            return true;
    return false;
}

RT_REFLECT(OrbBaseKeyList, "orb.input.OrbBaseKeyList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbBaseKeyList>(a.integer(0), a.value(1).as<OrbKeyManager>()); });
    r.property("ANY", &OrbBaseKeyList::get_ANY);
    r.property("NONE", &OrbBaseKeyList::get_NONE);
    r.field("status", &OrbBaseKeyList::status);
    r.field("keyManager", &OrbBaseKeyList::keyManager);
    r.method("check", &OrbBaseKeyList::check);
}
