#pragma once

// A lane receptor placed by hand for the note tests and benchmarks: a receptor of lane 0 moved to
// the given point, with its scroll direction.

#include "objects/StrumNote.h"

class TestReceptor : public StrumNote {
    RT_CLASS(TestReceptor);

public:
    TestReceptor(double x, double y, bool downScroll) : StrumNote(x, y, 0, 0) {
        this->x = x;
        this->y = y;
        this->downScroll = downScroll;
    }
};
