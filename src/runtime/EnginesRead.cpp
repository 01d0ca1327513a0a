/*
 * Marks an object as the script's work when the value holds its only reference, renewing its maker
 * record if that names no maker.
 */
#include "runtime/EnginesRead.h"

#include "runtime/MadeBy.h"

namespace rt {

void handedToScript(const Value& value) noexcept {
    Object* object = value.rawObject();
    if (!object || object->madeByScriptWork() || !object->deletedByLastReference() || object->refCount() != 1) return;
    object->markMadeByScriptWork();
    if (MadeBy* record = object->madeByRecord(); record && !record->maker()) record->renew();
}

}  // namespace rt
