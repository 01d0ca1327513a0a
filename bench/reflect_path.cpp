// Reads per second through reflection: a three-segment dotted path parsed once, and a single
// property read by name.
#include <benchmark/benchmark.h>

#include "runtime/Path.h"
#include "runtime/Reflect.h"

namespace bench {

class Node : public rt::Object {
    RT_CLASS(Node);

public:
    double x = 1.5;
    double scale = 2;
    rt::Ref<Node> child;
    // Computed on each call from two fields, 1.5 * 2 = 3 with the defaults, so there is no stored
    // width to read.
    double get_width() const { return x * scale; }
};

RT_REFLECT(Node, "bench.Node", rt::Object) {
    r.field("x", &Node::x);
    r.field("scale", &Node::scale);
    r.field("child", &Node::child);
    r.property("width", &Node::get_width);
}

// Links three nodes through `child` and leaves the last one's `child` unset: "child.child.x" ends
// at the third node's x, 1.5, and a longer chain of `child` segments would need more nodes here.
rt::Value chain() {
    auto root = rt::make<Node>();
    root->child = rt::make<Node>();
    root->child->child = rt::make<Node>();
    return rt::Value(root);
}

void DottedPathRead(benchmark::State& state) {
    const rt::Value root = chain();
    const rt::Path path("child.child.x");
    for (auto _ : state) benchmark::DoNotOptimize(rt::getPath(root, path, rt::Access::Property));
    // One whole path counts as one item, not one per segment.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DottedPathRead);

void PropertyRead(benchmark::State& state) {
    const rt::Value root = chain();
    // Built before the loop, so the timing leaves out making the name.
    const rt::Name width("width");
    for (auto _ : state) benchmark::DoNotOptimize(rt::getProperty(root, width));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyRead);

}  // namespace bench
