/*
 * Builds the judgements a note hit can earn and registers the class for access by name. A rating
 * finds its timing window by composing a settings field name at run time, so its name ties it to
 * the player's settings. The default list is built best first.
 */
#include "backend/Rating.h"

#include "backend/ClientPrefs.h"
#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

Rating::Rating(const std::string& name) : name(name), image(name), hitWindow(0.0) {
    try {
        // For "good" this reads goodWindow, 90 ms by default. The link is text alone, so renaming
        // a settings field breaks it without a compile error.
        hitWindow = rt::getField(rt::Value(ClientPrefs::data), name + "Window");
    } catch (const rt::Error& e) {
        // A failing read leaves the window at 0.
        if (OrbG::log) OrbG::log->error(rt::Value(std::string(e.what())));
    }
}

rt::Ref<rt::Array> Rating::loadDefault() {
    auto list = rt::make<rt::Array>();
    // Keeps the header's defaults: ratingMod 1, score 350 and a splash.
    list->push(rt::make<Rating>("sick"));
    struct Lesser {
        const char* name;
        double ratingMod;
        int32_t score;
    };
    for (const Lesser& l : {Lesser{"good", 0.67, 200}, Lesser{"bad", 0.34, 100}, Lesser{"shit", 0, 50}}) {
        auto rating = rt::make<Rating>(l.name);
        rating->ratingMod = l.ratingMod;
        rating->score = l.score;
        rating->noteSplash = false;
        list->push(rating);
    }
    return list;
}

RT_REFLECT(Rating, "backend.Rating", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<Rating>(a.str(0)); });
    r.field("name", &Rating::name);
    r.field("image", &Rating::image);
    r.field("hitWindow", &Rating::hitWindow);
    r.field("ratingMod", &Rating::ratingMod);
    r.field("score", &Rating::score);
    r.field("noteSplash", &Rating::noteSplash);
    r.field("hits", &Rating::hits);
    r.staticMethod("loadDefault", &Rating::loadDefault);
}
