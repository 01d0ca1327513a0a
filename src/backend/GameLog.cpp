/*
 * Hands the text to the current trace function, with a null second argument.
 */
#include "backend/GameLog.h"

#include "runtime/Function.h"
#include "runtime/Log.h"

void GameLog::trace(const std::string& text) { rt::callValue(rt::Log::trace(), rt::Value(text), rt::Value()); }
