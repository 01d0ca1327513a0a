/*
 * Makes the root display object by name: the factory refuses a second root, then construction runs
 * the `Main` start-up and joins the given container.
 */
#include "main/DocumentClass.h"

#include "platform/app/Lib.h"
#include "platform/events/Event.h"
#include "runtime/Error.h"

namespace {

// Whether a root display object is on the display root already.
bool rootRuns() {
    const platform::Sprite* root = platform::Lib::current();
    if (!root) return false;
    // The cast also matches a DocumentClass, since that derives from Main.
    for (int32_t i = 0; i < root->numChildren(); ++i)
        if (dynamic_cast<const Main*>(root->getChildAt(i))) return true;
    return false;
}

}  // namespace

DocumentClass::DocumentClass(platform::DisplayObjectContainer& current) {
    current.addChild(rt::Ref<platform::DisplayObject>(this));
    dispatchEvent(rt::make<platform::Event>(platform::Event::ADDED_TO_STAGE));
}

rt::Ref<DocumentClass> DocumentClass::create(const rt::Ref<platform::DisplayObjectContainer>& current) {
    platform::DisplayObjectContainer& container = rt::deref(current);
    // Tested before construction, because the Main constructor already performs the whole start-up
    // and could not be undone by a later throw.
    if (rootRuns()) throw rt::Error(rt::Value("DocumentClass: the game's root display object runs already"));
    return rt::make<DocumentClass>(container);
}

RT_REFLECT(DocumentClass, "DocumentClass", Main) {
    r.construct([](rt::Args a) {
        return DocumentClass::create(rt::Ref<platform::DisplayObjectContainer>(a.object<platform::DisplayObjectContainer>(0)));
    });
}
