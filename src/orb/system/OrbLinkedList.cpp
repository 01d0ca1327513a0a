#include "orb/system/OrbLinkedList.h"

rt::Ref<OrbLinkedList> OrbLinkedList::_cachedListsHead;
int32_t OrbLinkedList::_NUM_CACHED_ORB_LIST = 0;

rt::Ref<OrbLinkedList> OrbLinkedList::recycle() {
    // The cache holds only destroyed nodes: one in use at its head (a script's, or a head put
    // back after it was taken) is not handed out twice; the cache starts again, and what follows
    // that node stays its holder's.
    if (_cachedListsHead && _cachedListsHead->exists) {
        _cachedListsHead = nullptr;
        _NUM_CACHED_ORB_LIST = 0;
    }
    if (!_cachedListsHead) return rt::make<OrbLinkedList>();
    rt::Ref<OrbLinkedList> node = _cachedListsHead;
    _cachedListsHead = node->next;
    --_NUM_CACHED_ORB_LIST;
    node->exists = true;
    node->next = nullptr;
    return node;
}

void OrbLinkedList::clearCache() {
    rt::Ref<OrbLinkedList> node = std::move(_cachedListsHead);
    while (node) {
        node->object = nullptr;
        node = std::move(node->next);
    }
    _NUM_CACHED_ORB_LIST = 0;
}

void OrbLinkedList::destroy() {
    if (!exists) return;
    object = nullptr;
    // Marked first: a list a script closed into a ring ends where it began.
    exists = false;
    if (next) next->destroy();
    next = _cachedListsHead;
    _cachedListsHead = rt::Ref<OrbLinkedList>(this);
    ++_NUM_CACHED_ORB_LIST;
}

RT_REFLECT(OrbLinkedList, "orb.system.OrbLinkedList", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbLinkedList>(); });
    r.field("object", &OrbLinkedList::object);
    r.field("next", &OrbLinkedList::next);
    r.field("exists", &OrbLinkedList::exists);
    r.method("destroy", &OrbLinkedList::destroy);
    r.staticField("_cachedListsHead", &OrbLinkedList::_cachedListsHead);
    r.staticField("_NUM_CACHED_ORB_LIST", &OrbLinkedList::_NUM_CACHED_ORB_LIST);
    r.staticMethod("recycle", &OrbLinkedList::recycle);
    r.staticMethod("clearCache", &OrbLinkedList::clearCache);
}
