/*
 * Builds the label of a chart event marker, keeps it level with the icon and hands label pictures
 * from one marker to another. The markers share one list of those whose label holds a picture,
 * ordered by last draw. A draw first looks there for a picture to take over, then draws the label,
 * moves its marker to the end and stamps it with the game's tick. The list holds plain pointers,
 * so a marker must leave it before it dies.
 */
#include "states/editors/chart/EventMetaNote.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// The editor's cell size.
double gridSize() { return ChartingState::GRID_SIZE; }

// A whole number of milliseconds, floored, as text without a fraction.
std::string wholeMilliseconds(double time) { return rt::Value(std::floor(time)).toString(); }

// The text of one field of an event, "" when it is missing.
std::string eventField(const rt::Value& event, int32_t index) {
    const rt::Array* fields = event.as<rt::Array>();
    if (!fields) return "";
    const rt::Value value = fields->get(index);
    return value.isNull() ? std::string() : value.toString();
}

// Markers whose label holds a picture, the one drawn longest ago first. Never destroyed, so that
// markers that outlive the program's statics can still leave it.
std::vector<EventMetaNote*>& pictured() {
    static auto* markers = new std::vector<EventMetaNote*>;
    return *markers;
}

}  // namespace

EventMetaNote::EventMetaNote(rt::NoInit) : MetaNote(rt::NoInit{}) {}

// The lane -1 keeps the base constructor from reading element 1 as a lane, since an event entry
// holds its event list there.
EventMetaNote::EventMetaNote(double time, rt::Ref<rt::Array> songData) : MetaNote(time, -1, songData) {
    isEvent = true;
    events = songData ? rt::Ref<rt::Array>(songData->get(1).as<rt::Array>()) : nullptr;
    loadGraphic(rt::Value(Paths::image("editors/eventIcon")));
    // A missing icon shows the placeholder, sized like the icon.
    checkEmptyFrame();
    setGraphicSize(gridSize());
    updateHitbox();

    eventText = rt::make<OrbText>(0, 0, 400, std::string(), 12);
    eventText->setFormat(Paths::font("vcr.ttf"), 12, 0xFFFFFFFF, "right");
    eventText->scrollFactor->x = 0;
    updateEventText();
}

// Draw does not refresh the text, so this must run again after `events` or the time changes. One
// event named A at 1234.7 reads "Event: A (1234 ms)" with its values on two more lines; events A
// and B read "2 Events (1234 ms):" and then "A, B".
void EventMetaNote::updateEventText() {
    if (!eventText) return;
    const std::string time = wholeMilliseconds(strumTime);
    const int32_t count = events ? events->length() : 0;
    if (count == 1) {
        const rt::Value event = events->get(0);
        eventText->set_text("Event: " + eventField(event, 0) + " (" + time + " ms)\nValue 1: " + eventField(event, 1) +
                            "\nValue 2: " + eventField(event, 2));
    } else if (count > 1) {
        std::string names;
        for (int32_t i = 0; i < count; ++i) names += (i > 0 ? ", " : "") + eventField(events->get(i), 0);
        eventText->set_text(std::to_string(count) + " Events (" + time + " ms):\n" + names);
    } else {
        eventText->set_text("ERROR FAILSAFE");
    }
}

// The base version would write a length into element 2 of the entry, which an event entry [time,
// events] does not have.
void EventMetaNote::setSustainLength(double, double, double) {}

void EventMetaNote::draw() {
    if (eventText && eventText->exists && eventText->visible) {
        const int32_t now = OrbG::game ? OrbG::game->ticks : 0;
        takeAPicture(now);
        eventText->y = y + height * 0.5 - eventText->get_height() * 0.5;
        eventText->set_alpha(alpha);
        eventText->set_cameras(get_cameras());
        eventText->draw();
        // Now drawn last: to the end of the list.
        std::vector<EventMetaNote*>& markers = pictured();
        const auto at = std::find(markers.begin(), markers.end(), this);
        // Drawing B in [A, B, C] leaves [A, C, B], so the others keep their order.
        if (at != markers.end()) std::rotate(at, at + 1, markers.end());
        else if (eventText->graphic) markers.push_back(this);
        labelDrawnAt_ = now;
    }
    MetaNote::draw();
}

void EventMetaNote::takeAPicture(int32_t now) {
    if (!eventText->_regen) return;
    std::vector<EventMetaNote*>& markers = pictured();
    // The list runs from oldest to newest, so the first label already drawn in this tick ends the
    // search.
    for (auto it = markers.begin(); it != markers.end() && (*it)->labelDrawnAt_ < now; ++it) {
        OrbText* other = (*it)->eventText.get();
        if (other && eventText->takePicture(*other)) {
            // The giver no longer holds a picture, and its own draw lists it again once it has
            // one. The erase invalidates the iterator, hence the return.
            markers.erase(it);
            return;
        }
    }
}

void EventMetaNote::leavePictured() { std::erase(pictured(), this); }

// Covers a marker released without destroy(); after destroy() the removal finds nothing.
EventMetaNote::~EventMetaNote() { leavePictured(); }

void EventMetaNote::destroy() {
    leavePictured();
    eventText = OrbDestroyUtil::destroy(eventText);
    MetaNote::destroy();
}

RT_REFLECT(EventMetaNote, "states.editors.content.EventMetaNote", MetaNote) {
    using C = EventMetaNote;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), rt::Ref<rt::Array>(a.object<rt::Array>(1))); });
    r.field("eventText", &C::eventText);
    r.field("events", &C::events);
    r.method("updateEventText", &C::updateEventText);
    r.method("setSustainLength", &C::setSustainLength, {1.0});
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
}
