/*
 * Builds a small tree of reflected objects, a list and a string map, then reads, writes and calls
 * into it through textual paths. The fixture makes the tree afresh for each test, so a write in
 * one test is not seen by another. Each text is parsed into a Path, which getPath, setPath or
 * callPath resolves from the root, with an Access deciding whether property accessors run. The
 * last tests cover a null met before the end of a path, and the parser on its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ErrorOf.h"

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Path.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace rt::test {

class PathNode : public Object {
    RT_CLASS(PathNode);

public:
    explicit PathNode(double value) : value(value) {}
    double value;
    Ref<PathNode> child;
    Ref<Array> items;
    Ref<StringMap> tags;
    double get_doubled() const { return value * 2; }
    double set_doubled(double d) { return value = d / 2; }
    double add(double x) { return value += x; }
};

RT_REFLECT(PathNode, "test.PathNode", Object) {
    r.field("value", &PathNode::value);
    r.field("child", &PathNode::child);
    r.field("items", &PathNode::items);
    r.field("tags", &PathNode::tags);
    // Registered from its accessors alone, with no member behind it: for the child holding 2, a
    // property read gives 4 and a plain read gives null.
    r.property("doubled", &PathNode::get_doubled, &PathNode::set_doubled);
    r.method("add", &PathNode::add);
}

namespace {

// root(1) -> child(2) -> items [10, 20, leaf(5)]; root.tags {a: x}
class PathTest : public ::testing::Test {
protected:
    PathTest() {
        root->child = make<PathNode>(2);
        root->child->items = make<Array>(std::initializer_list<Value>{10, 20, leaf});
        root->tags = make<StringMap>();
        root->tags->set("a", "x");
    }
    std::string read(const char* path, Access access = Access::Property) {
        return getPath(Value(root), Path(path), access).toString();
    }
    // These initializers run before the constructor's body, so both nodes exist by the time it
    // links them.
    Ref<PathNode> root = make<PathNode>(1);
    Ref<PathNode> leaf = make<PathNode>(5);
};

TEST_F(PathTest, Reads) {
    const struct {
        const char* path;
        Access access;
        const char* out;
    } cases[] = {
        {"value", Access::Plain, "1"},
        {"child.value", Access::Plain, "2"},
        {"child.items[2].value", Access::Plain, "5"},
        {"child.items[0]", Access::Plain, "10"},
        {"child.items[7]", Access::Plain, "null"},
        {"child.items[-1]", Access::Plain, "null"},
        {"child.items.length", Access::Plain, "3"},
        {"child.doubled", Access::Property, "4"},
        {"child.doubled", Access::Plain, "null"},
        {"tags[\"a\"]", Access::Plain, "x"},
        {"tags['b']", Access::Plain, "null"},
        {"child['value']", Access::Plain, "2"},
        {"missing", Access::Plain, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.path, c.access), c.out) << c.path;
    // A path with no text resolves to the starting value itself, compared here by address.
    EXPECT_EQ(getPath(Value(root), Path(""), Access::Plain).as<PathNode>(), root.get());
}

TEST_F(PathTest, WritesAndCalls) {
    setPath(Value(root), Path("child.items[2].value"), 9, Access::Plain);
    EXPECT_EQ(leaf->value, 9);
    // The list has three items, so writing at index 4 extends it to length 5 instead of failing.
    setPath(Value(root), Path("child.items[4]"), "new", Access::Plain);
    EXPECT_EQ(root->child->items->length(), 5);
    setPath(Value(root), Path("tags['b']"), 2, Access::Plain);
    EXPECT_EQ(root->tags->get("b").toInt(), 2);
    // No storage: a plain write is refused.
    EXPECT_THROW(setPath(Value(root), Path("child.doubled"), 10, Access::Plain), Error);
    EXPECT_EQ(root->child->value, 2);
    // The setter halves what it is given, so 10 is stored as 5.
    setPath(Value(root), Path("child.doubled"), 10, Access::Property);
    EXPECT_EQ(root->child->value, 5);

    const Value three[] = {3};
    // These results build on the writes above: 9 + 3 = 12, a push onto five items returns the new
    // length 6, and 5 * 2 = 10. The getter can be called by its get_ name even with plain access.
    EXPECT_EQ(callPath(Value(root), Path("child.items[2].add"), three, Access::Plain).toFloat(), 12);
    EXPECT_EQ(callPath(Value(root), Path("child.items.push"), three, Access::Plain).toInt(), 6);
    EXPECT_EQ(callPath(Value(root), Path("child.get_doubled"), {}, Access::Plain).toFloat(), 10);
}

// The child's own child is never set, and stepping past it raises, whereas a missing name at the
// end of a path just reads as null.
TEST_F(PathTest, NullInTheMiddle) {
    const Path path("child.child.value");
    const Value v(root);
    for (auto op : {std::function<void()>([&] { getPath(v, path, Access::Plain); }),
                    std::function<void()>([&] { setPath(v, path, 1, Access::Property); }),
                    std::function<void()>([&] { callPath(v, Path("missing.add"), {}, Access::Plain); }),
                    std::function<void()>([&] { getPath(v, Path("child.child[0]"), Access::Plain); })})
        EXPECT_EQ(errorOf(op), "Null Object Reference");
}

TEST(Path, Parsing) {
    const Path p("a.b[2].c['k'][-1]");
    ASSERT_EQ(p.segments().size(), 6u);
    using K = Path::Segment::Kind;
    // A quoted key is a segment of its own, so c['k'] gives a Field and then a Key. The parser
    // accepts -1 as an index; it is reading a list there that gives null.
    const K kinds[] = {K::Field, K::Field, K::Index, K::Field, K::Key, K::Index};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.segments()[i].kind, kinds[i]) << i;
    EXPECT_EQ(p.segments()[1].name, Name("b"));
    EXPECT_EQ(p.segments()[2].index, 2);
    EXPECT_EQ(p.segments()[4].key, "k");
    EXPECT_EQ(p.segments()[5].index, -1);
    EXPECT_EQ(Path("[0].x").segments().size(), 2u);

    for (const char* bad : {"a..b", "a.", ".a", "a.[0]", "a[", "a[x]", "a[1", "a]", "a['k]", "a[0]b"})
        EXPECT_NE(errorOf([&] { Path p(bad); }).find("Invalid path"), std::string::npos) << bad;
}

}  // namespace
}  // namespace rt::test
