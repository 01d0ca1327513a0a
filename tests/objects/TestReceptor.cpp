/*
 * Registers TestReceptor for lookup by name, with StrumNote as its parent.
 */
#include "TestReceptor.h"

RT_REFLECT(TestReceptor, "tests.TestReceptor", StrumNote) {}
