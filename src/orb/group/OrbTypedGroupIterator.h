#pragma once

#include "orb/OrbBasic.h"

// Walks a member array up to its length when the iterator was made, skipping null slots and
// members the filter rejects. It shares the array: a sort shows, appended members do not.
class OrbTypedGroupIterator : public rt::Object {
    RT_CLASS(OrbTypedGroupIterator);

public:
    OrbTypedGroupIterator(rt::Ref<rt::Array> groupMembers, const rt::Value& filter);

    rt::Ref<rt::Array> _groupMembers;
    rt::Value _filter;
    int32_t _cursor = 0;
    int32_t _length = 0;

    bool hasNext();
    // The next member, or null after the end.
    rt::Value next();
};
