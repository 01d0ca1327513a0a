// Week files: any text is a week or an error, as the week list reads it.

#include "FuzzTarget.h"
#include "backend/WeekData.h"
#include "runtime/Error.h"
#include "runtime/TolerantJson.h"

FUZZ_TARGET(week_file) {
    rt::Value file;
    try {
        file = rt::TolerantJson::parse(input);
        rt::make<WeekData>(file, "fuzz");
    } catch (const rt::Error&) {
    }
    fuzz::release(file);
}
