// Stage files: any text is a stage record or an error, and every visibility value in it, of the
// objects and of the preload list, is answered.

#include "FuzzTarget.h"
#include "backend/StageData.h"
#include "runtime/Error.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/TolerantJson.h"

FUZZ_TARGET(stage_file) {
    rt::Value file;
    try {
        file = rt::TolerantJson::parse(input);
    } catch (const rt::Error&) {
        return;
    }
    if (const rt::Record* stage = file.asRecord()) {
        if (const rt::Array* objects = stage->get("objects").asArray())
            for (const rt::Value& object : objects->items)
                if (const rt::Record* entry = object.asRecord()) StageData::validateVisibility(entry->get("filters").toInt());
        if (const rt::Record* preload = stage->get("preload").asRecord())
            for (const auto& [path, filters] : preload->fields()) StageData::validateVisibility(filters.toInt());
    }
    fuzz::release(file);
}
