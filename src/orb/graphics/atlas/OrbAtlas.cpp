/*
 * Places each new image in a tree of rectangles, draws it into the shared bitmap and records it by
 * key. addNode picks one of three routes: insertFirstNodeInRoot for an empty tree, tryInsert for a
 * free leaf, expand for a larger root. All three end in divideNode, which cuts the tree, draws the
 * image and fills `nodes`. The tree changes first: the bitmap catches up with the root's size when
 * the next image is drawn, and frames are made only once a graphic exists. Batches wait in
 * `_tempStorage` and are sorted before they take the same path.
 */
#include "orb/graphics/atlas/OrbAtlas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbBitmapDataUtil.h"
#include "orb/util/OrbSignal1.h"
#include "runtime/Array.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

// Read only while an atlas is being constructed without sizes, so replacing a default affects
// later atlases and not existing ones.
rt::Ref<OrbBasePoint> OrbAtlas::defaultMinSize = rt::make<OrbBasePoint>(128, 128);
rt::Ref<OrbBasePoint> OrbAtlas::defaultMaxSize = rt::make<OrbBasePoint>(1024, 1024);

namespace {

// Shared by all atlases: where a plain image is copied to, and how a turned one is drawn.
platform::Point copyPoint;
// Keeps its last value between draws, so divideNode resets it to identity before each use.
platform::Matrix turnMatrix;

// Widened before multiplying: 65536 by 65536 is 4294967296, which a 32-bit product could not hold.
int64_t area(const OrbNode& node) { return int64_t(node.get_width()) * node.get_height(); }

// Looks the listener up by its reflected name, so the name registered for onClear below must
// match. Both adding and removing go through here.
rt::Value onClearListener(OrbAtlas* atlas) { return rt::getField(rt::Value(atlas), "onClear"); }

}  // namespace

// The root stays null until initRoot, so the setters called before it only store values and grow
// nothing. initRoot must come after them because it reads the minimum sizes and powerOfTwo.
OrbAtlas::OrbAtlas(std::string name, bool powerOfTwo, int32_t border, bool rotate,
                   const rt::Ref<OrbBasePoint>& minSize, const rt::Ref<OrbBasePoint>& maxSize)
    : name(std::move(name)), nodes(rt::make<rt::StringMap>()) {
    set_powerOfTwo(powerOfTwo);
    this->border = border;
    const OrbBasePoint& least = rt::deref(minSize ? minSize : defaultMinSize);
    const OrbBasePoint& most = rt::deref(maxSize ? maxSize : defaultMaxSize);
    set_minWidth(rt::toInt32(least.x));
    set_minHeight(rt::toInt32(least.y));
    // A maximum that is not above the minimum collapses to the minimum: with a least x of 128 and
    // a most x of 64, maxWidth becomes 128.
    set_maxWidth(most.x > least.x ? rt::toInt32(most.x) : minWidth);
    set_maxHeight(most.y > least.y ? rt::toInt32(most.y) : minHeight);
    allowRotation = rotate;
    initRoot();
    if (OrbG::signals) OrbG::signals->preStateCreate->add(onClearListener(this));
}

rt::Ref<OrbGraphic> OrbAtlas::get_graphic() {
    // An atlas without an image has no graphic yet.
    if (!_graphic && bitmapData) {
        _graphic = OrbG::bitmap->add(rt::Value(bitmapData), false, name);
        // set_persist reaches only a graphic that already exists, so a flag set earlier is handed
        // over here.
        if (_graphic) _graphic->persist = persist;
    }
    return _graphic;
}

bool OrbAtlas::set_persist(bool value) {
    if (_graphic) _graphic->persist = value;
    return persist = value;
}

// An existing graphic is switched to the new bitmap along with the field. Null clears only the
// field and leaves the graphic's bitmap alone.
rt::Ref<platform::BitmapData> OrbAtlas::set_bitmapData(rt::Ref<platform::BitmapData> value) {
    if (value && _graphic) _graphic->set_bitmap(value);
    return bitmapData = std::move(value);
}

int32_t OrbAtlas::get_width() const { return root ? root->get_width() : 0; }
int32_t OrbAtlas::get_height() const { return root ? root->get_height() : 0; }

// A value no larger than the current width changes nothing, so the atlas never shrinks here. The
// result is the requested width after rounding, even when the maximum prevented the growth: 200
// with powerOfTwo returns 256 either way.
int32_t OrbAtlas::set_width(int32_t value) {
    if (value > get_width()) {
        if (powerOfTwo) value = getNextPowerOfTwo(value);
        if (value <= maxWidth && root && root->rect->width < value) expandRoot(value, root->rect->height, false);
    }
    return value;
}

int32_t OrbAtlas::set_height(int32_t value) {
    if (value > get_height()) {
        if (powerOfTwo) value = getNextPowerOfTwo(value);
        if (value <= maxHeight && root && root->rect->height < value) expandRoot(root->rect->width, value, false);
    }
    return value;
}

// Raising the minimum above the current width grows the atlas at once.
int32_t OrbAtlas::set_minWidth(int32_t value) {
    if (value <= maxWidth) {
        minWidth = value;
        if (value > get_width()) set_width(value);
    }
    return minWidth;
}

int32_t OrbAtlas::set_minHeight(int32_t value) {
    if (value <= maxHeight) {
        minHeight = value;
        if (value > get_height()) set_height(value);
    }
    return minHeight;
}

// Space already in use cannot be cut off: once a root exists, a maximum below its width is
// ignored, just as one below minWidth is.
int32_t OrbAtlas::set_maxWidth(int32_t value) {
    if (value >= minWidth && (!root || value >= get_width())) maxWidth = value;
    return maxWidth;
}

int32_t OrbAtlas::set_maxHeight(int32_t value) {
    if (value >= minHeight && (!root || value >= get_height())) maxHeight = value;
    return maxHeight;
}

// Only switching from off to on can resize. A 300 by 200 root becomes 512 by 256, and the old tree
// is hung under the new root with its coordinates unchanged. Turning the flag off keeps the
// current size.
bool OrbAtlas::set_powerOfTwo(bool value) {
    if (value && !powerOfTwo && root) {
        const int32_t width = getNextPowerOfTwo(root->rect->width), height = getNextPowerOfTwo(root->rect->height);
        if (width != root->get_width() || height != root->get_height()) {
            // Checked before the root is replaced, so a refusal leaves the tree and the flag as
            // they were.
            if ((maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight)) return false;
            rt::Ref<OrbNode> oldRoot = root;
            root = rt::make<OrbNode>(OrbRect::get(0, 0, width, height), rt::Ref<OrbAtlas>(this));
            // An old root without children holds no images, so the new empty root simply takes its
            // place.
            if (oldRoot->left)
                putUnderRoot(oldRoot, needToDivideHorizontally(root, oldRoot->get_width(), oldRoot->get_height()));
        }
    }
    return powerOfTwo = value;
}

// Requires a root, which destroy takes away. The key is looked up before the image is resolved, so
// a repeated key returns the existing node even if the source now holds other pixels.
rt::Ref<OrbNode> OrbAtlas::addNode(const rt::Value& source, const rt::Value& key) {
    const rt::Value resolved = OrbAssets::resolveKey(source, key);
    if (resolved.isNull()) return nullptr;
    const std::string name = resolved.toString();
    if (auto found = getNode(name)) return found;
    auto image = OrbAssets::resolveBitmapData(source);
    if (!image) return nullptr;
    if (!root->left) return insertFirstNodeInRoot(image, name);
    // A root without a second child is full or wrapped: only growth can help.
    if (!root->right) return expand(image, name);
    // No free leaf was large enough. expand refuses a root that has a right child, so the tree is
    // first wrapped in a root whose right side is empty.
    if (auto node = tryInsert(image, name)) return node;
    wrapRoot();
    return expand(image, name);
}

rt::Ref<OrbNode> OrbAtlas::getNode(const std::string& key) const {
    return rt::Ref<OrbNode>(nodes->get(key).as<OrbNode>());
}

// A power of two shares no bits with the number below it, so 128 & 127 is 0 and 128 is returned
// unchanged. Otherwise 1 is doubled until it reaches n: 200 gives 256.
int32_t OrbAtlas::getNextPowerOfTwo(double number) {
    const int32_t n = rt::toInt32(number);
    if (n > 0 && (n & (n - 1)) == 0) return n;
    // The second loop condition stops doubling at 1073741824, since the next step would not fit in
    // an int32_t.
    int32_t result = 1;
    while (result < n && result <= INT32_MAX / 2) result <<= 1;
    return result;
}

// The old tree is destroyed before initRoot replaces the reference to it. `nodes` gets a new map,
// so a map fetched earlier keeps its old entries. The listener stays registered, unlike in
// destroy.
void OrbAtlas::clear() {
    deleteSubtree(root);
    initRoot();
    OrbG::bitmap->removeByKey(name);
    bitmapData = nullptr;
    nodes = rt::make<rt::StringMap>();
    _graphic = nullptr;
}

// Unlike clear, this also drops a waiting batch, leaves the root null and unregisters the
// listener.
void OrbAtlas::destroy() {
    _tempStorage.reset();
    deleteSubtree(root);
    root = nullptr;
    OrbG::bitmap->removeByKey(name);
    bitmapData = nullptr;
    nodes = rt::make<rt::StringMap>();
    _graphic = nullptr;
    if (OrbG::signals) OrbG::signals->preStateCreate->remove(onClearListener(this));
}

rt::Ref<OrbAtlasFrames> OrbAtlas::getAtlasFrames() {
    auto graphic = get_graphic();
    rt::Ref<OrbAtlasFrames> frames = graphic ? graphic->get_atlasFrames() : nullptr;
    if (!frames) frames = rt::make<OrbAtlasFrames>(graphic);
    // Images packed before the graphic existed got no frame, and this loop adds them. Names
    // already in the collection are skipped, so repeated calls make no duplicates.
    for (const auto& [key, node] : std::vector(nodes->entries()))
        addNodeToAtlasFrames(rt::Ref<OrbNode>(node.as<OrbNode>()));
    return frames;
}

rt::Ref<OrbTileFrames> OrbAtlas::addNodeWithSpacesAndBorders(const rt::Value& source, const rt::Value& key,
                                                            const rt::Ref<OrbBasePoint>& tileSize,
                                                            const rt::Ref<OrbBasePoint>& tileSpacing,
                                                            const rt::Ref<OrbBasePoint>& tileBorder,
                                                            const rt::Ref<OrbRect>& region) {
    const rt::Value resolved = OrbAssets::resolveKey(source, key);
    if (resolved.isNull()) return nullptr;
    // The layout goes into the key together with the image's name, so the laid-out sheet is packed
    // apart from the plain image. It is built before tileSize grows below, so it uses the size
    // without the border.
    const std::string laidOutKey =
        OrbG::bitmap->getKeyWithSpacesAndBorders(resolved.toString(), tileSize, tileSpacing, tileBorder, region);
    rt::Ref<OrbNode> node = getNode(laidOutKey);
    // A sheet already packed under this key is reused without laying it out again.
    if (!node) {
        auto image = OrbAssets::resolveBitmapData(source);
        if (!image) return nullptr;
        auto laidOut = OrbBitmapDataUtil::addSpacesAndBorders(*image, tileSize, tileSpacing, tileBorder, region.get());
        node = addNode(rt::Value(laidOut), rt::Value(laidOutKey));
        if (!node) return nullptr;
    }
    // The sheet holds a border around each tile, so tiles are cut at the bordered size; a repeated
    // call with a fresh size point is cut the same way as the first.
    if (tileBorder) rt::deref(tileSize).set(tileSize->x + 2 * tileBorder->x, tileSize->y + 2 * tileBorder->y);
    // For a 16 by 16 tile with a border of 1, tileSize is 18 by 18 by now.
    return node->getTileFrames(tileSize, tileSpacing, tileBorder);
}

OrbAtlas* OrbAtlas::addNodes(const std::vector<rt::Ref<platform::BitmapData>>& bitmaps,
                             const std::vector<std::optional<std::string>>& keys) {
    if (bitmaps.size() != keys.size()) return nullptr;
    // This replaces any queue that was being collected, so its waiting entries are lost.
    auto& entries = _tempStorage.emplace();
    for (size_t i = 0; i < bitmaps.size(); ++i) entries.push_back({bitmaps[i], keys[i]});
    addFromAtlasObjects(entries);
    return this;
}

// Starts an empty queue and discards entries still waiting in the old one.
OrbAtlas* OrbAtlas::createQueue() {
    _tempStorage.emplace();
    return this;
}

// Starts a queue when none is open, so calling createQueue first is optional. Nothing is packed
// until generateFromQueue.
OrbAtlas* OrbAtlas::addToQueue(const rt::Ref<platform::BitmapData>& image, const std::optional<std::string>& key) {
    if (!_tempStorage) _tempStorage.emplace();
    _tempStorage->push_back({image, key});
    return this;
}

OrbAtlas* OrbAtlas::generateFromQueue() {
    if (_tempStorage) addFromAtlasObjects(*_tempStorage);
    return this;
}

// Placing large images first lets the small ones fill the gaps left over. Each entry needs a
// bitmap, because the sorter dereferences it.
void OrbAtlas::addFromAtlasObjects(std::vector<QueueEntry>& entries) {
    rt::boundedSort(entries, [this](const QueueEntry& a, const QueueEntry& b) { return bitmapSorter(a, b) < 0; });
    // `entries` may be the vector inside `_tempStorage`, which createQueue and destroy replace or
    // drop. The loop walks a copy so that it does not depend on that vector.
    const std::vector<QueueEntry> batch = entries;
    for (const QueueEntry& entry : batch)
        addNode(rt::Value(entry.bmd), entry.keyStr ? rt::Value(*entry.keyStr) : rt::Value());
    // Must stay last, since `entries` may refer to the vector that is released here.
    _tempStorage.reset();
}

// For a of 100 by 50 and b of 80 by 90, rotation compares areas and gives 7200 - 5000 = 2200, so b
// goes first. Without rotation the widths give 80 - 100 = -20, so a goes first.
int32_t OrbAtlas::bitmapSorter(const QueueEntry& a, const QueueEntry& b) const {
    const platform::BitmapData& first = rt::deref(a.bmd);
    const platform::BitmapData& second = rt::deref(b.bmd);
    if (allowRotation) return second.width() * second.height() - first.width() * first.height();
    if (first.width() == second.width()) return second.height() - first.height();
    return second.width() - first.width();
}

std::string OrbAtlas::getLibGdxData() const {
    // In this format a page starts with the name of its image file; the atlas name is written
    // there as it stands.
    std::string text = "\n" + name + "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto& [key, value] : nodes->entries()) {
        const OrbNode& node = rt::deref(value.as<OrbNode>());
        const int32_t first = allowRotation ? node.get_height() : node.get_width();
        const int32_t second = allowRotation ? node.get_width() : node.get_height();
        const std::string size = std::to_string(first) + ", " + std::to_string(second);
        text += node.key.value_or("null") + "\n  rotate: " + (node.rotated ? "true" : "false") + "\n  xy: " +
                std::to_string(node.get_x()) + ", " + std::to_string(node.get_y()) + "\nsize: " + size + "\norig: " +
                size + "\n  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

// Makes a single empty leaf at the minimum size. It touches neither `nodes` nor the bitmap, so a
// caller that empties the atlas must reset those as well.
void OrbAtlas::initRoot() {
    const int32_t width = powerOfTwo ? getNextPowerOfTwo(minWidth) : minWidth;
    const int32_t height = powerOfTwo ? getNextPowerOfTwo(minHeight) : minHeight;
    root = rt::make<OrbNode>(OrbRect::get(0, 0, width, height), rt::Ref<OrbAtlas>(this));
}

// The wrapper has the same size as the old root, so no coordinates move. Its right child stays
// null, which is what expand requires.
void OrbAtlas::wrapRoot() {
    auto wrapper =
        rt::make<OrbNode>(OrbRect::get(0, 0, root->rect->width, root->rect->height), rt::Ref<OrbAtlas>(this));
    wrapper->left = root;
    root = wrapper;
}

rt::Ref<OrbNode> OrbAtlas::tryInsert(const rt::Ref<platform::BitmapData>& image, const std::string& key) {
    // Free space is searched for with the border included: a 30 by 10 image with a border of 1
    // asks for 31 by 11, or 11 by 31 when turned.
    int32_t width = image->width() + border, height = image->height() + border;
    rt::Ref<OrbNode> node = findNodeToInsert(width, height);
    bool rotated = false;
    if (allowRotation) {
        // Turned only when nothing else fits or the turned fit is strictly smaller.
        rt::Ref<OrbNode> turned = findNodeToInsert(height, width);
        if (turned && (!node || area(*node) > area(*turned))) {
            node = turned;
            // divideNode cuts the leaf to these sizes, so they must be the turned ones. The image
            // itself is turned only when drawn.
            std::swap(width, height);
            rotated = true;
        }
    }
    // The tree has not been touched yet, so the caller can still try to grow it.
    if (!node) return nullptr;
    return divideNode(node, width, height, needToDivideHorizontally(node, width, height), image, key, rotated);
}

// Works only on an empty root, and places the image without trying to turn it. With a minimum of
// 128, powerOfTwo and a border of 1, a 200 by 50 image needs 201 by 51, which rounds to 256 by 64
// and gives a 256 by 128 root.
rt::Ref<OrbNode> OrbAtlas::insertFirstNodeInRoot(const rt::Ref<platform::BitmapData>& image, const std::string& key) {
    if (root->left) return nullptr;
    const int32_t width = image->width() + border, height = image->height() + border;
    int32_t rootWidth = std::max(minWidth, powerOfTwo ? getNextPowerOfTwo(width) : width);
    int32_t rootHeight = std::max(minHeight, powerOfTwo ? getNextPowerOfTwo(height) : height);
    // The minimum need not be a power of two, so the larger value is rounded again: a minimum of
    // 100 beats a rounded 32 and becomes 128.
    if (powerOfTwo) {
        rootWidth = getNextPowerOfTwo(rootWidth);
        rootHeight = getNextPowerOfTwo(rootHeight);
    }
    if ((maxWidth > 0 && rootWidth > maxWidth) || (maxHeight > 0 && rootHeight > maxHeight)) return nullptr;
    // With no children to preserve, the root is resized in place instead of being wrapped by
    // expandRoot.
    root->set_width(rootWidth);
    root->set_height(rootHeight);
    return divideNode(root, width, height, needToDivideHorizontally(root, width, height), image, key);
}

// Compares growing right with growing down, each with the image plain or turned, and takes the
// smallest resulting atlas that fits. For a 128 by 128 root and a 51 by 21 image without rotation
// or rounding, right gives 179 by 128 (22912) and down gives 128 by 149 (19072), so it grows down.
rt::Ref<OrbNode> OrbAtlas::expand(const rt::Ref<platform::BitmapData>& image, const std::string& key) {
    if (root->right) return nullptr;
    const int32_t w = image->width() + border, h = image->height() + border;
    const int32_t R = root->get_width(), B = root->get_height();
    struct Candidate {
        int32_t width, height;
        bool rotated, fits;
        int64_t area() const { return int64_t(width) * height; }
    };
    const auto candidate = [&](int32_t width, int32_t height, bool rotated) {
        // Rounding comes before the limit check and the area comparison, so candidates are judged
        // by the size the atlas would really have.
        if (powerOfTwo) width = getNextPowerOfTwo(width), height = getNextPowerOfTwo(height);
        const bool fits = (!rotated || allowRotation) && (maxWidth <= 0 || width <= maxWidth) &&
                          (maxHeight <= 0 || height <= maxHeight);
        return Candidate{width, height, rotated, fits};
    };
    // The turned candidate replaces the plain one when only it fits or it is strictly smaller.
    const auto choose = [](const Candidate& plain, const Candidate& turned) {
        return turned.fits && (!plain.fits || turned.area() < plain.area()) ? turned : plain;
    };
    const Candidate right = choose(candidate(R + w, std::max(B, h), false), candidate(R + h, std::max(B, w), true));
    const Candidate bottom = choose(candidate(std::max(R, w), B + h, false), candidate(std::max(R, h), B + w, true));
    if (!right.fits && !bottom.fits) return nullptr;
    // Equal areas grow to the right.
    const bool down = !right.fits || (bottom.fits && bottom.area() < right.area());
    const Candidate& chosen = down ? bottom : right;
    // The size as placed, with the sides swapped for a turned image.
    const int32_t iw = chosen.rotated ? h : w, ih = chosen.rotated ? w : h;
    if (down) expandRoot(std::max(R, iw), B + ih, false);
    else expandRoot(R + iw, std::max(B, ih), true);
    // expandRoot has just put the old tree on the left and the new strip in root->right, and the
    // image goes to the strip's top left corner.
    auto node = divideNode(root->right, iw, ih, true, image, key, chosen.rotated);
    // Power-of-two rounding may ask for more room than the division took.
    expandRoot(chosen.width, chosen.height, false, true);
    return node;
}

// Walks the tree depth first, with `pending` holding right children to visit later. The left side
// is followed first, which decides between leaves of equal area. Null means no free leaf is large
// enough.
rt::Ref<OrbNode> OrbAtlas::findNodeToInsert(int32_t width, int32_t height) const {
    rt::Ref<OrbNode> best;
    // Sizes without a limit leave every free leaf eligible.
    int64_t bestArea = maxWidth > 0 && maxHeight > 0 ? int64_t(maxWidth) * maxHeight + 1 : INT64_MAX;
    const auto holds = [&](const OrbNode* node) {
        return node && node->rect->width >= width && node->rect->height >= height;
    };
    std::vector<OrbNode*> pending;
    OrbNode* node = root.get();
    while (node) {
        if (node->get_isEmpty() && holds(node) && area(*node) < bestArea) {
            best = rt::Ref<OrbNode>(node);
            bestArea = area(*node);
        }
        // A child lies within its parent's rectangle, so one that is too small rules out its whole
        // subtree.
        const bool left = holds(node->left.get()), right = holds(node->right.get());
        if (left && right) pending.push_back(node->right.get());
        if (left) {
            node = node->left.get();
        } else if (right) {
            node = node->right.get();
        } else if (pending.empty()) {
            node = nullptr;
        } else {
            node = pending.back();
            pending.pop_back();
        }
    }
    return best;
}

// Compares the space left beside the image with the space left below it, and a tie gives false. A
// 100 by 30 image in a 128 by 128 leaf leaves 28 and 98, so the cut runs below the image and the
// lower part keeps the full width.
bool OrbAtlas::needToDivideHorizontally(const rt::Ref<OrbNode>& node, int32_t width, int32_t height) {
    const OrbNode& n = rt::deref(node);
    return int64_t(n.get_width()) - width > int64_t(n.get_height()) - height;
}

// Cuts a leaf into a strip (left) and the rest (right), then cuts the strip into the image's place
// (left) and its remainder (right). A 51 by 21 image at the origin of a 128 by 128 leaf, divided
// horizontally, gets a 51 by 128 strip with a 51 by 107 remainder at y 21, and the rest is 77 by
// 128 at x 51. Any children the node had are overwritten, so it should be a leaf.
rt::Ref<OrbNode> OrbAtlas::divideNode(const rt::Ref<OrbNode>& node, int32_t width, int32_t height,
                                      bool divideHorizontally, const rt::Ref<platform::BitmapData>& image,
                                      const std::optional<std::string>& key, bool rotated) {
    if (!node) return nullptr;
    const int32_t x = node->get_x(), y = node->get_y(), W = node->get_width(), H = node->get_height();
    const rt::Ref<OrbAtlas> self(this);
    const auto make = [&](int32_t nx, int32_t ny, int32_t nw, int32_t nh) {
        return rt::make<OrbNode>(OrbRect::get(nx, ny, nw, nh), self);
    };
    // Sizes and places a script gave may lie at the ends of the integer range: they wrap, as the
    // runtime's integers do, and only a room of positive size makes a node.
    const auto room = [](int32_t whole, int32_t part) { return int64_t(whole) - part > 0; };
    // These stay null when the image takes up the whole side, so no empty rectangles enter the
    // tree.
    rt::Ref<OrbNode> firstChild, secondChild, secondGrandChild;
    if (divideHorizontally) {
        firstChild = make(x, y, width, H);
        if (room(W, width)) secondChild = make(rt::wrapAdd(x, width), y, rt::wrapSub(W, width), H);
        if (room(H, height)) secondGrandChild = make(x, rt::wrapAdd(y, height), width, rt::wrapSub(H, height));
    } else {
        firstChild = make(x, y, W, height);
        if (room(H, height)) secondChild = make(x, rt::wrapAdd(y, height), W, rt::wrapSub(H, height));
        if (room(W, width)) secondGrandChild = make(rt::wrapAdd(x, width), y, rt::wrapSub(W, width), height);
    }
    // Without a key this is an unfilled placeholder, which putUnderRoot replaces with the old
    // tree. The node's size includes the border.
    auto firstGrandChild = rt::make<OrbNode>(OrbRect::get(x, y, width, height), self, key.has_value(), key, rotated);
    firstChild->left = firstGrandChild;
    firstChild->right = secondGrandChild;
    node->left = firstChild;
    node->right = secondChild;
    if (image && key) {
        // Must run before drawing: the first image has no bitmap yet, and the root may have grown
        // since the last one.
        expandBitmapData();
        if (rotated) {
            // A quarter turn clockwise: image pixel (px, py) lands on (x + height - 1 - py, y + px).
            turnMatrix.identity();
            turnMatrix.rotate(0.5 * std::numbers::pi);
            // The rotation moves the image to negative x, from -height to 0, so the shift adds the
            // image's height to bring its left edge to x.
            turnMatrix.translate(image->height() + x, y);
            bitmapData->draw(*image, turnMatrix);
        } else {
            copyPoint = {double(x), double(y)};
            bitmapData->copyPixels(*image, image->rect(), copyPoint);
        }
        addNodeToAtlasFrames(firstGrandChild);
        nodes->set(*key, rt::Value(firstGrandChild));
    }
    return firstGrandChild;
}

// Does nothing unless at least one side grows. Neither side may be smaller than the old root's,
// because the old tree is placed whole inside the new root. With decideHow the passed direction is
// ignored and chosen from the leftover space.
void OrbAtlas::expandRoot(double width, double height, bool divideHorizontally, bool decideHow) {
    if (!(width > root->rect->width || height > root->rect->height)) return;
    rt::Ref<OrbNode> oldRoot = root;
    root = rt::make<OrbNode>(OrbRect::get(0, 0, width, height), rt::Ref<OrbAtlas>(this));
    if (decideHow) divideHorizontally = needToDivideHorizontally(root, oldRoot->get_width(), oldRoot->get_height());
    putUnderRoot(oldRoot, divideHorizontally);
}

// Dividing without an image creates a placeholder of the old root's size at the origin, and the
// old tree takes its place. Both start at (0, 0), so packed images keep their positions.
void OrbAtlas::putUnderRoot(const rt::Ref<OrbNode>& oldRoot, bool divideHorizontally) {
    divideNode(root, oldRoot->get_width(), oldRoot->get_height(), divideHorizontally);
    root->left->left = oldRoot;
}

void OrbAtlas::expandBitmapData() {
    const int32_t width = root->get_width(), height = root->get_height();
    if (bitmapData && bitmapData->width() == width && bitmapData->height() == height) return;
    // Starts fully transparent, so borders and free space stay clear around the images.
    auto grown = rt::make<platform::BitmapData>(width, height, true, 0);
    if (bitmapData) {
        copyPoint = {0, 0};
        grown->copyPixels(*bitmapData, bitmapData->rect(), copyPoint);
        // The old pixels must be copied before this. A reference to the previous bitmap kept
        // elsewhere is of no use once the atlas has grown, so read bitmapData again after packing.
        bitmapData->dispose();
    }
    set_bitmapData(grown);
}

// Does nothing until the graphic exists; getAtlasFrames adds the missed frames later. Placeholders
// and names that already have a frame are skipped.
void OrbAtlas::addNodeToAtlasFrames(const rt::Ref<OrbNode>& node) {
    if (!_graphic || !node) return;
    auto frames = _graphic->get_atlasFrames();
    if (!frames || !node->filled || !node->key || frames->exists(*node->key)) return;
    // The border is taken off so that the frame covers only the image. This relies on `border`
    // still having the value the node was packed with.
    const int32_t width = node->get_width() - border, height = node->get_height() - border;
    // The rectangle is the area in the atlas, while the size is that of the upright image. A
    // turned 50 by 20 image with a border of 1 has a 21 by 51 node, a 20 by 50 rectangle, a size
    // of 50 by 20 and an angle of -90 to undo the clockwise turn.
    frames->addAtlasFrame(OrbRect::get(node->get_x(), node->get_y(), width, height),
                          node->rotated ? OrbBasePoint::get(height, width) : OrbBasePoint::get(width, height),
                          OrbBasePoint::get(), node->key, node->rotated ? -90 : 0);
}

// Children are visited before the node's own destroy, while its links can still be followed.
void OrbAtlas::deleteSubtree(const rt::Ref<OrbNode>& node) {
    if (!node) return;
    if (node->left) deleteSubtree(node->left);
    if (node->right) deleteSubtree(node->right);
    node->destroy();
}

// A persistent atlas survives if it has no graphic yet or its graphic is in use; once the use
// count is 0 or less it goes too.
void OrbAtlas::onClear(const rt::Value&) {
    if (!persist || (_graphic && _graphic->useCount <= 0)) destroy();
}

// Methods are exposed by name, and onClearListener depends on one of those names, so renaming an
// entry can break more than scripts.
RT_REFLECT(OrbAtlas, "orb.graphics.atlas.OrbAtlas", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbAtlas>(a.str(0), a.flag(1), a.integer(2, 1), a.flag(3),
                                  rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(4)),
                                  rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(5)));
    });
    r.staticField("defaultMinSize", &OrbAtlas::defaultMinSize);
    r.staticField("defaultMaxSize", &OrbAtlas::defaultMaxSize);
    r.field("root", &OrbAtlas::root);
    r.field("name", &OrbAtlas::name);
    r.field("nodes", &OrbAtlas::nodes);
    // Assignment goes through the setter, which keeps the graphic in step; the size limits below
    // use setters for their checks in the same way.
    r.property("bitmapData", &OrbAtlas::bitmapData, nullptr, &OrbAtlas::set_bitmapData);
    r.property("graphic", &OrbAtlas::get_graphic);
    r.property("persist", &OrbAtlas::persist, nullptr, &OrbAtlas::set_persist);
    r.field("border", &OrbAtlas::border);
    r.property("width", &OrbAtlas::get_width, &OrbAtlas::set_width);
    r.property("height", &OrbAtlas::get_height, &OrbAtlas::set_height);
    r.property("minWidth", &OrbAtlas::minWidth, nullptr, &OrbAtlas::set_minWidth);
    r.property("minHeight", &OrbAtlas::minHeight, nullptr, &OrbAtlas::set_minHeight);
    r.property("maxWidth", &OrbAtlas::maxWidth, nullptr, &OrbAtlas::set_maxWidth);
    r.property("maxHeight", &OrbAtlas::maxHeight, nullptr, &OrbAtlas::set_maxHeight);
    r.field("allowRotation", &OrbAtlas::allowRotation);
    r.property("powerOfTwo", &OrbAtlas::powerOfTwo, nullptr, &OrbAtlas::set_powerOfTwo);
    r.field("_graphic", &OrbAtlas::_graphic);
    r.method("addNode", &OrbAtlas::addNode, {rt::Value()});
    r.method("hasNodeWithName", &OrbAtlas::hasNodeWithName);
    r.method("getNode", &OrbAtlas::getNode);
    r.sharedMethod("getNextPowerOfTwo", &OrbAtlas::getNextPowerOfTwo);
    r.method("clear", &OrbAtlas::clear);
    r.method("destroy", &OrbAtlas::destroy);
    r.method("getAtlasFrames", &OrbAtlas::getAtlasFrames);
    r.method("addNodeWithSpacesAndBorders", &OrbAtlas::addNodeWithSpacesAndBorders, {rt::Value(), rt::Value()});
    // The C++ method returns a plain pointer for chaining, so the wrapper turns it into a counted
    // reference. Lists of unequal length give a null one.
    r.method("addNodes", [](OrbAtlas* self, const std::vector<rt::Ref<platform::BitmapData>>& bitmaps,
                            const std::vector<std::optional<std::string>>& keys) {
        return rt::Ref<OrbAtlas>(self->addNodes(bitmaps, keys));
    });
    r.method("createQueue", [](OrbAtlas* self) { return rt::Ref<OrbAtlas>(self->createQueue()); });
    r.method("addToQueue", [](OrbAtlas* self, const rt::Ref<platform::BitmapData>& image,
                              const std::optional<std::string>& key) {
        return rt::Ref<OrbAtlas>(self->addToQueue(image, key));
    });
    r.method("generateFromQueue", [](OrbAtlas* self) { return rt::Ref<OrbAtlas>(self->generateFromQueue()); });
    // Entries are records with `bmd` and `keyStr`.
    r.method("addFromAtlasObjects", [](OrbAtlas* self, const rt::Ref<rt::Array>& entries) {
        // The batch is local, but addFromAtlasObjects still resets `_tempStorage` at the end, so a
        // queue being collected is dropped.
        std::vector<OrbAtlas::QueueEntry> batch;
        for (const rt::Value& entry : rt::deref(entries).items) {
            // A missing key must stay absent rather than become text, so that addNode receives
            // null and the key is resolved from the bitmap.
            const rt::Value key = rt::getField(entry, "keyStr");
            batch.push_back({rt::Ref<platform::BitmapData>(rt::getField(entry, "bmd").as<platform::BitmapData>()),
                             key.isNull() ? std::nullopt : std::optional(key.toString())});
        }
        self->addFromAtlasObjects(batch);
    });
    r.method("getLibGdxData", &OrbAtlas::getLibGdxData);
    r.method("initRoot", &OrbAtlas::initRoot);
    r.method("wrapRoot", &OrbAtlas::wrapRoot);
    r.method("tryInsert", &OrbAtlas::tryInsert);
    r.method("insertFirstNodeInRoot", &OrbAtlas::insertFirstNodeInRoot);
    r.method("expand", &OrbAtlas::expand);
    r.method("findNodeToInsert", &OrbAtlas::findNodeToInsert);
    r.sharedMethod("needToDivideHorizontally", &OrbAtlas::needToDivideHorizontally);
    r.method("divideNode", &OrbAtlas::divideNode, {rt::Value(), rt::Value(), false});
    r.method("expandRoot", &OrbAtlas::expandRoot, {false});
    r.method("expandBitmapData", &OrbAtlas::expandBitmapData);
    r.method("addNodeToAtlasFrames", &OrbAtlas::addNodeToAtlasFrames);
    r.method("deleteSubtree", &OrbAtlas::deleteSubtree);
    r.method("onClear", &OrbAtlas::onClear, {rt::Value()});
}
