/*
 * Both stubs keep the sender and, if given a log, add the event to it; the log belongs to the
 * caller. Reflection makes UIEvent callable by name.
 */
#include "EditorStub.h"

void EditorStub::UIEvent(const std::string& id, const rt::Value& sender) {
    if (log) log->push_back("event:" + id);
    lastSender = sender;
}

RT_REFLECT(EditorStub, "tests.ui.EditorStub", OrbState) {
    r.method("UIEvent", &EditorStub::UIEvent);
}

void EditorSubStub::UIEvent(const std::string& id, const rt::Value& sender) {
    if (log) log->push_back("inner:event:" + id);
    lastSender = sender;
}

RT_REFLECT(EditorSubStub, "tests.ui.EditorSubStub", OrbSubState) {
    r.method("UIEvent", &EditorSubStub::UIEvent);
}
