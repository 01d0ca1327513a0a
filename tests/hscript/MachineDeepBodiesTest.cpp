// Bodies nested hundreds of levels deep, as dispatchers of long `else if` chains and long
// concatenations are, run on the machine and leave what the tree walk leaves: their nodes' levels
// past what a field operand's byte holds included.
#include "MachineHost.h"
#include "quorvex/hscript/MachineCode.h"
#include "runtime/AddressSanitizer.h"

namespace hscript_test {
namespace {

std::string elseIfChain(int arms) {
    std::string s = "function d(x) { ";
    for (int k = 0; k < arms; ++k) s += std::string(k ? "else if" : "if") + " (x == " + std::to_string(k) + ") return 'a" + std::to_string(k) + "'; ";
    return s + "else return 'none'; }; [d(0), d(137), d(" + std::to_string(arms - 1) + "), d(" + std::to_string(arms) + "), d('x')]";
}

// Terms of a text and of a sum, names and fields of names among them, and a field written from
// the deepest of them.
std::string concatenation(int terms) {
    std::string text = "var o = {x: 1, y: 'b', z: 0}; var n = 2; var t = ''", sum = "var s = 0";
    for (int k = 0; k < terms; ++k) {
        text += k % 3 == 0 ? " + o.x" : k % 3 == 1 ? " + o.y" : " + n";
        sum += k % 2 ? " + o.x" : " + n * 2";
    }
    return text + "; " + sum + "; o.z = o.x + s; [t.length, t.substr(0, 12), s, o.z]";
}

TEST(DeepBodies, RunOnTheMachineAsTheWalkRunsThem) {
    const std::string texts[] = {elseIfChain(400), concatenation(300), concatenation(600)};
    for (const std::string& text : texts) {
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        const std::string got = outcome(*machine, text);
        EXPECT_EQ(got, outcome(*walk, text)) << text.substr(0, 120);
        EXPECT_FALSE(got.starts_with("error ")) << got;
        // The script's body and its function's compiled, where the compiler's frames leave the
        // native stack room for them (AddressSanitizer's are several times larger).
        if constexpr (rt::kAddressSanitized) continue;
        const ExprRef tree = scriptParser()->parseString(text);
        EXPECT_TRUE(compileMachine(tree.get())->runnable) << text.substr(0, 120);
        for (const rt::Value& item : argArray(*tree->e, 0)->items)
            if (kindOf(item.as<Expr>()) == ExprDef::EFunction) EXPECT_TRUE(compileMachine(argExpr(*item.as<Expr>()->e, 1))->runnable);
    }
}

}  // namespace
}  // namespace hscript_test
