#include "NoteFixture.h"

RT_REFLECT(TestReceptor, "tests.TestReceptor", OrbSprite) {
    r.field("direction", &TestReceptor::direction);
    r.field("downScroll", &TestReceptor::downScroll);
}
