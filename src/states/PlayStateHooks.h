#pragma once

#include <string>

#include "runtime/String.h"
#include "runtime/Value.h"

// The texts with which a script answers a hook: stop the caller's own action, go on, or stop
// calling the scripts of one language or of both. An answer is a marker when its text form is
// the marker's text exactly.
namespace ScriptMarkers {

inline const std::string Function_Stop = "##VORPALUA_FUNCTIONSTOP";
inline const std::string Function_Continue = "##VORPALUA_FUNCTIONCONTINUE";
inline const std::string Function_StopLua = "##VORPALUA_FUNCTIONSTOPLUA";
inline const std::string Function_StopHScript = "##VORPALUA_FUNCTIONSTOPHSCRIPT";
inline const std::string Function_StopAll = "##VORPALUA_FUNCTIONSTOPALL";

// The continue marker as a value, made once: hooks answer it on every frame.
inline const rt::Value& continueAnswer() {
    static const rt::Value answer(Function_Continue);
    return answer;
}

inline bool is(const rt::Value& answer, const std::string& marker) {
    const rt::String* text = answer.asString();
    return text && text->view() == marker;
}
inline bool isStop(const rt::Value& answer) { return is(answer, Function_Stop); }

}  // namespace ScriptMarkers
