/*
 * Logs an error on construction and registers the class with reflection, so scripts can construct
 * it and call its empty operations without failing.
 */
#include "orb/effects/postprocess/PostProcess.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "platform/geom/RectangleObject.h"

// The parameter has no name because the shader source is not used.
PostProcess::PostProcess(const std::string&) {
    OrbG::log->advanced(rt::Value(std::string("Post processing is only supported on the CPP and Neko targets of "
                                              "OpenFL legacy - for newer OpenFL versions, please use shader filters.")),
                        LogStyle::ERROR, true);
}

RT_REFLECT(PostProcess, "orb.effects.postprocess.PostProcess", rt::Object) {
    // A null first argument becomes an empty string, so `toString` is called on real values only.
    r.construct([](rt::Args a) { return rt::make<PostProcess>(a.value(0).isNull() ? std::string() : a.value(0).toString()); });
    r.property("to", &PostProcess::get_to, &PostProcess::set_to);
    r.method("enable", &PostProcess::enable, {rt::Value()});
    r.method("capture", &PostProcess::capture);
    r.method("rebuild", &PostProcess::rebuild);
    r.method("update", &PostProcess::update);
    r.method("render", &PostProcess::render);
    r.method("setUniform", &PostProcess::setUniform);
}
