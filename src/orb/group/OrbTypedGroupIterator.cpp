/*
 * Steps through a group's members for a loop: `hasNext` moves `_cursor` to the next slot that
 * passes and stays there, `next` hands out that slot and moves one past it.
 */
#include "orb/group/OrbTypedGroupIterator.h"

#include "runtime/Error.h"
#include "runtime/Function.h"

OrbTypedGroupIterator::OrbTypedGroupIterator(rt::Ref<rt::Array> groupMembers, const rt::Value& filter)
    : _groupMembers(std::move(groupMembers)), _filter(filter) {
    if (!_groupMembers) rt::throwNullReference();
    _length = _groupMembers->length();
}

bool OrbTypedGroupIterator::hasNext() {
    if (!_groupMembers) rt::throwNullReference();
    // The cursor rests on an accepted slot, so a second call does not skip it, but the filter runs
    // again for it, also from `next`. Without a filter, [A, null, B] stops the cursor at 0, 2 and
    // 3.
    while (_cursor < _length) {
        const rt::Value slot = _groupMembers->get(_cursor);
        if (!slot.isNull() && (_filter.isNull() || rt::callValue(_filter, slot).toBool())) break;
        ++_cursor;
    }
    return _cursor < _length;
}

rt::Value OrbTypedGroupIterator::next() { return hasNext() ? _groupMembers->get(_cursor++) : rt::Value(); }

RT_REFLECT(OrbTypedGroupIterator, "orb.group.OrbTypedGroupIterator", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTypedGroupIterator>(rt::Ref<rt::Array>(a.object<rt::Array>(0)), a.value(1));
    });
    r.field("_groupMembers", &OrbTypedGroupIterator::_groupMembers);
    r.functionField("_filter", &OrbTypedGroupIterator::_filter);
    r.field("_cursor", &OrbTypedGroupIterator::_cursor);
    r.field("_length", &OrbTypedGroupIterator::_length);
    r.method("hasNext", &OrbTypedGroupIterator::hasNext);
    r.method("next", &OrbTypedGroupIterator::next);
}
