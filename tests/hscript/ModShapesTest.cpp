// Programs of the shapes mod scripts take (ModShapes) leave on the register machine what they
// leave on the tree walk, and each gives a number.
#include "MachineHost.h"
#include "ModShapes.h"
#include "quorvex/rune/lib/Math.h"
#include "quorvex/rune/lib/Std.h"

namespace hscript_test {
namespace {

class ModShapesPrograms : public testing::TestWithParam<std::tuple<Grammar, uint32_t>> {};

TEST_P(ModShapesPrograms, LeaveWhatTheTreeWalkLeaves) {
    const ModProgram program = modShapesProgram(std::get<1>(GetParam()), std::get<0>(GetParam()));
    auto machine = rt::make<Interp>();
    auto walk = rt::make<TreeWalkOnly>();
    for (Interp* in : {static_cast<Interp*>(machine.get()), static_cast<Interp*>(walk.get())}) {
        in->setVar("Math", rt::Value(quorvex::rune::lib::Math::staticClass()));
        in->setVar("Std", rt::Value(quorvex::rune::lib::Std::staticClass()));
    }
    const std::string got = outcome(*machine, program.hscript);
    EXPECT_EQ(got, outcome(*walk, program.hscript)) << program.hscript;
    EXPECT_TRUE(got.starts_with("Int:") || got.starts_with("Float:")) << got << "\n" << program.hscript;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ModShapesPrograms, testing::Combine(testing::Values(Grammar::Mod, Grammar::Broad), testing::Range(1u, 61u)));

}  // namespace
}  // namespace hscript_test
