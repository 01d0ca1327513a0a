/*
 * Guards the names under which scripts reach the atlas classes. A table gives, for each class, its
 * data fields, further members and statics, and a single test looks them all up in the runtime's
 * class information. Scripts find members by text, so a renamed or unregistered member would still
 * compile and fail only when a script asked for it. The check covers names alone: no object is
 * built and no member is called or read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ClassInfo.h"

namespace {

// What scripts must reach on one atlas class: its data fields in declaration order (the class's
// own field list; empty: not checked), and further members (methods, unlisted fields) and
// statics that must be found by name.
struct Surface {
    // The full dotted path under which the class is registered, passed as it stands to
    // ClassInfo::byName. It must match to the letter, underscores included.
    const char* name;
    // Compared as a whole list, so a field that is added, dropped or moved in the class breaks the
    // test until this entry agrees. OrbLabel, for example, must list frame, name and callbacks, in
    // that order and with nothing between them.
    std::vector<const char*> fields;
    // Only presence is asked here, so order does not matter and members the class has beyond these
    // go unnoticed. A name may also stand among the fields, as length does for OrbTimeline.
    std::vector<const char*> members;
    // Looked up apart from the instance members: a method registered on instances does not satisfy
    // an entry here.
    std::vector<const char*> statics;
};

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. The entries hold bare pointers, which is sound because they point at string
// literals. A name built at run time would need to be stored as a string.
const std::vector<Surface>& surfaces() {
    static const std::vector<Surface> list = {
        {"orbanimate.OrbAnimate",
         {"anim", "rect", "_symbols", "filters", "showPivot", "_pivot", "_indicator", "renderer", "filterCamera",
          "relativeX", "relativeY", "st", "pressed", "_mat"},
         {"draw", "destroy", "drawLimb", "loadAtlas", "renderLayer", "parseElement", "renderFilter", "limbOnScreen",
          "atlasSetting", "setButtonPack", "set_showPivot", "setTheSettings", "setButtonFrames", "updateAnimation",
          "loadSeparateAtlas"},
         {"fromSettings"}},
        {"orbanimate.animate.OrbAnim",
         {"length", "stageInstance", "curInstance", "metadata", "curSymbol", "finished", "reversed", "symbolDictionary",
          "swfRender", "buttonMap", "isPlaying", "onComplete", "onFrame", "framerate", "frameDelay", "curFrame",
          "animsMap", "loopType", "timeScale", "symbolType", "_parent", "_tick"},
         {"_loadAtlas", "setSymbols", "addBySymbol", "addBySymbolIndices", "addByFrameLabel", "addByAnimIndices",
          "addByCustomTimeline", "getByName", "getByInstance", "toString", "destroy", "play", "playElement", "pause",
          "resume", "stop", "finish", "update", "get_length", "get_finished", "get_curFrame", "get_loopType",
          "get_reversed", "get_curSymbol", "get_symbolType", "set_curFrame", "set_loopType", "set_reversed",
          "set_framerate", "set_symbolType", "getFrameLabel", "getFrameLabels", "goToFrameLabel",
          "getNextToFrameLabel", "addCallbackTo", "removeCallbackFrom", "removeAllCallbacksFrom", "getCallbackFrom"},
         {"startsWith"}},
        {"orbanimate.animate.OrbLayer",
         {"_filterCamera", "_mcMap", "_filterFrame", "_bmp1", "_bmp2", "_filterMatrix", "_renderable", "_parent", "name",
          "_labels", "type", "_keyframes", "_correctClip", "_clipper", "length", "_currFrame"},
         {"onFrameUpdate", "get", "_get", "add", "remove", "rename", "hide", "show", "destroy", "set_type",
          "set__parent", "get_length", "_setCurFrame", "updateRender", "updateBitmaps"},
         {"fromJSON"}},
        {"orbanimate.animate.OrbKeyFrame",
         {"name", "_filterFrame", "classicTween", "_tFrame", "_bitmapMatrix", "callbacks", "_parent", "index",
          "duration", "colorEffect", "_elements", "_renderDirty", "_cacheAsBitmap", "_ff", "clTMat", "filters",
          "_curFrame"},
         {"add", "get", "clone", "update", "remove", "destroy", "getList", "toString", "set_name", "set_index",
          "set_filters", "set_duration", "updateRender", "fireCallbacks", "getFrameIndices", "removeCallbacks",
          "set_colorEffect", "set_classicTween"},
         {"fromJSON"}},
        {"orbanimate.animate.OrbElement",
         {"_parent", "symbol", "bitmap", "matrix", "_matrix", "_color", "_scrollF"},
         {"destroy", "toString", "set_bitmap", "set_matrix", "updateRender"},
         {"fromJSON"}},
        {"orbanimate.animate.SymbolParameters",
         {"_filterCamera", "_parent", "_filterFrame", "_bmp1", "_bmp2", "_filterMatrix", "instance", "type", "loop",
          "reverse", "firstFrame", "_curFrame", "name", "colorEffect", "blendMode", "cacheAsBitmap", "_cacheAsBitmap",
          "_renderDirty", "_colorEffect", "transformationPoint", "filters", "cacheAsBitmapMatrix", "_needSecondBmp"},
         {"reset", "update", "destroy", "updateBitmaps", "set_type", "set_loop", "set_firstFrame", "set_colorEffect",
          "set_filters", "set_blendMode", "set_cacheAsBitmap", "get_cacheAsBitmap", "get__colorEffect"},
         {}},
        {"orbanimate.animate.OrbTimeline",
         {"_parent", "_layers", "length", "totalFrames"},
         {"length", "totalFrames", "add", "remove", "get", "getList", "getListNames", "hide", "show", "updateRender",
          "destroy", "get_length", "get_totalFrames"},
         {"fromJSON"}},
        {"orbanimate.animate.OrbSymbol",
         {"filterPool", "_sprite", "_checking", "activeCount", "_sprites", "timeline", "length", "name", "labels",
          "layers", "curFrame", "_curFrame", "_tick"},
         {"onCallback", "getFrameLabel", "getFrameLabels", "getFrameLabelNames", "getNextToFrameLabel", "addCallbackTo",
          "removeCallbackFrom", "removeAllCallbacksFrom", "getCallbackFrom", "fireCallbacks", "getElement",
          "getElementIndex", "getElementByName", "swapElements", "hideLayer", "showLayer", "updateRender", "destroy",
          "get_length", "get_layers", "get_curFrame", "set_curFrame"},
         {}},
        {"orbanimate.animate.OrbMetaData", {"name", "frameRate", "showHiddenLayers", "skipFilters"}, {"destroy"}, {}},
        {"orbanimate.animate.ButtonEvent", {"sound"}, {"callback", "fire", "destroy"}, {}},
        {"orbanimate.animate.OrbLabel", {"frame", "name", "callbacks"}, {"fireCallbacks", "removeCallbacks", "toString"}, {}},
        {"orbanimate.data.AnimationData", {}, {}, {"setFieldBool", "colorFromString", "fromColorJson", "parseColorEffect", "fromFilterJson"}},
        {"orbanimate.data._SpriteMapData.Meta_Impl_", {}, {}, {"get_resolution"}},
        {"orbanimate.frames.OrbAnimateFrames",
         {"parents"},
         {},
         {"zip", "data", "fromTextureAtlas", "fromSpriteMap", "findImage", "sliceFrame", "fromSparrow", "fromSparrowDirect",
          "fromJson", "fromCocos2D", "fromEaselJS", "fromStarling", "fromEdgeAnimate", "fromSequence"}},
        {"orbanimate.format.PropertyList", {}, {}, {"_dateRegex", "parse", "parseDict", "parseValue", "parseDate"}},
        {"orbanimate.zip.Zip", {"i", "reader"}, {"read", "readEntryHeader", "readExtraFields", "readZipDate"}, {"readZip", "unzip"}},
        {"orbanimate.display.OrbAnimateFilterRenderer", {"context", "maskShader", "maskFilter"},
         {"applyFilter", "graphicstoBitmapData", "applyBlend", "setRenderer"}, {}},
        {"orbanimate.VorpaOrbAnimate", {}, {"draw", "destroy", "loadAtlasEx", "pauseAnimation", "resumeAnimation"}, {"_removeBOM"}},
    };
    return list;
}

TEST(AtlasSurface, EveryListedNameIsReachable) {
    for (const Surface& s : surfaces()) {
        // The messages further down print only a member's name, and names such as destroy occur in
        // many classes. The trace adds the class to each failure.
        SCOPED_TRACE(s.name);
        const rt::ClassInfo* c = rt::ClassInfo::byName(s.name);
        // A class that is not found ends the whole test here, because the lines below use the
        // pointer. The classes after it in the table are then not checked in that run.
        ASSERT_NE(c, nullptr);
        // An empty list means the fields were not written down, not that the class has none, so
        // comparing it would fail for no reason.
        if (!s.fields.empty()) {
            std::vector<std::string> own;
            // Methods and fields marked as unlisted are left out, since neither belongs to the
            // class's field list. That is why such names are placed under members, where they are
            // looked up one by one.
            for (const rt::Member& m : c->ownInstanceMembers())
                if (m.kind != rt::Member::Kind::Method && m.listed) own.push_back(m.name.str());
            // The table's names are turned into strings first, so the comparison goes by text and
            // not by pointer.
            EXPECT_EQ(own, std::vector<std::string>(s.fields.begin(), s.fields.end()));
        }
        // These checks do not stop the test, so one run reports every missing name of the class.
        for (const char* name : s.members) EXPECT_NE(c->findInstance(name), nullptr) << name;
        for (const char* name : s.statics) EXPECT_NE(c->findStatic(name), nullptr) << name;
    }
}

}  // namespace
