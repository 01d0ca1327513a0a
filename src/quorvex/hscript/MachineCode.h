#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quorvex/hscript/AlignedRoom.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpFunction.h"
#include "quorvex/hscript/InterpOperator.h"
#include "runtime/Error.h"
#include "runtime/MemberSite.h"

namespace quorvex::hscript {

// The register-machine form of a function body or of a script's top level: a flat list of
// instructions over the registers of a call frame, made once from the tree (MachineCompiler)
// and run by MachineRun. Locals stay the interpreter's records, found by name as the resolved
// form finds them, so everything that reads them by name sees them; registers only hold
// intermediate values. A run remembers the record each name was found as in a slot of its frame
// until the locals may have changed. A call between programs runs on a frame whose parameters
// are its arguments in the caller's registers; it makes their records and puts the locals in place
// only once something could see them.

// Where an instruction reads a value from: a register, a constant, a name, or (an operand of
// Binary and of SetField's value) a field of what a name holds (`index` its field site, `slot` the
// name's frame slot), read where it is used as a GetField of it would read it.
struct MachineArg {
    enum Kind : uint8_t { Reg, Const, Name, Field };
    static constexpr uint32_t kMaxSlot = UINT16_MAX;
    Kind kind = Reg;
    uint8_t depth = 0;  // a field operand: the nesting depth of its field node
    uint16_t slot = 0;  // a name's frame slot, read without its site first
    uint32_t index = 0;
};

enum class MachineOp : uint8_t {
    Move,          // r[dst] <- a
    Enter,         // makes `at` the current expression
    CheckOp,       // the operator table still holds `bop`'s own entry, else r[dst] <- `node` walked; jump (see kCheckJumps*)
    Binary,        // r[dst] <- a bop b (arithmetic, comparison); with kThenBranch or kThenReturn, also the step after it
    Not,           // r[dst] <- !a
    Neg,           // r[dst] <- -a
    BitNot,        // r[dst] <- ~a
    Truth,         // r[dst] <- the truth of a; jump when it is true (`flag` 2) or false (1)
    Jump,          // jump
    Branch,        // jump when the truth of a equals `flag` (past a CheckOp of `bop` found checked)
    JumpIfNotNull, // jump when a is not null
    StoreName,     // name <- a (warning on a final local when `flag`); b is the name as an operand
    CompoundName,  // name <- name bop b, the result in r[dst] (see kCompoundRead)
    Increment,     // name, field a.name or element a[b] stepped by `delta` (see kIncrement*)
    GetField,      // r[dst] <- a.name (see kSafe; skipping, r[args] <- null)
    SetField,      // a.name <- b (nothing for a null a when `flag`, jumping with r[dst] null)
    FieldUpdate,   // a.name <- a.name bop b, r[dst] <- it and jump, when that runs no code (else the steps after do it);
                   // the record a's field at site count - 1 when count, b the field at site args - 1 of b when args
    GetIndex,      // r[dst] <- a[b]
    SetIndex,      // a[b] <- c, r[dst] <- c
    IndexUpdate,   // a[b] <- a[b] bop c, r[dst] <- it and jump, when that runs no code (else the steps after do it);
                   // the key's site at count - 1 when count
    Range,         // r[dst] <- a...b (see kRangeLoop)
    Mark,          // r[dst] <- the length of the declaration log (its entries the frames hold counted)
    Restore,       // the declaration log back to r[a]; MachineProgram::scopes[count] the slots declared since r[a]
                   // (with kScopeLeft, a jump)
    VarPush,       // the log entry of declaring name (see kVarMark)
    VarSet,        // name <- a new record holding a (see kVar*); args: see kScopeLeavesNames
    ForPrep,       // the iteration state in r[dst..dst+3] over a; jump to the ForNext
    ForNext,       // binds name to the next value and jumps to the body, else falls through (see kForOneCompound)
    Call,          // r[dst] <- a(r[args..args+count])
    CallOperands,  // r[dst] <- a(b, c), the first `count` of them (names or constants)
    BinaryConst,   // Binary of a name and the Int constant b (`delta`): Add, Sub, Mul, Mod, a bitwise operator, a shift or a comparison
    BinaryRegs,    // Binary of two registers: Add, Sub, Mul, Mod, a bitwise operator, a shift or a comparison
    BinaryNames,   // Binary of two names: Add, Sub, Mul, Mod, a bitwise operator, a shift or a comparison
    CallMethod,    // r[dst] <- a.name(r[args..args+count]) (null for a null a with kSafe; see kArgumentOperands)
    NewArray,      // r[dst] <- [r[args..args+count]]
    NewObject,     // r[dst] <- {}, with room for the `count` fields the ObjectSet steps after set
    ObjectSet,     // r[dst].name <- a
    Walk,          // r[dst] <- `node` evaluated by the tree walk (see MachineProgram::waiting)
    Return,        // returns a (see kReturn*)
    ForNextChecked,  // ForNext whose body begins with a CheckOp of `bop`, which a range pass skips once checked
    Match,         // jump unless a equals b by "==" without the operator table (a switch's pattern)
    TryBegin,      // r[dst] <- the length of the declaration log, r[dst + 1] <- inTry; inTry <- true
    SetTry,        // inTry <- r[a]
    Throw,         // raises a (see kThrow*)
    MakeFunction,  // r[dst] <- the function `count` of MachineProgram::functions, made on the locals (named: see kFunction*)
    New,           // r[dst] <- an instance of the class named by constant b, made from r[args..args+count]
    NewMap,        // r[dst] <- the map of the `count` pairs of key and value in r[args..args+2*count]
    Declare,       // r[dst] <- `node` (an import, an enum or a using) declared
    SwitchTable,   // jump to the target of the first constant of MachineProgram::switches[count] that equals a
    Arith,         // r[dst] <- MachineProgram::ariths[count] made of numbers, and jump, when it can be (else the steps after do it)
    ArithBranch,   // Arith of a comparison whose full steps end at the Branch that alone reads it, which it makes too
    ArithOfRun,    // Arith whose full steps are a run of Binary steps over operands earlier steps made (see MachineArith::skips)
    BinaryRegConst,  // Binary of a register and the Int constant b (`delta`): the operators of BinaryConst
};

// Flags of CheckOp: its node is a condition (a `&&` or `||` whose operands branch on their own),
// so once walked it branches on the truth of r[dst] itself: to `target` when that is false
// (kCheckJumpsOnFalse) or true (kCheckJumpsOnTrue), else to `args`.
constexpr uint8_t kCheckJumpsOnFalse = 1, kCheckJumpsOnTrue = 2;
// Flags of Increment.
constexpr uint8_t kIncrementName = 0, kIncrementField = 1, kIncrementIndex = 2, kIncrementKind = 3;
constexpr uint8_t kIncrementPrefix = 4, kIncrementSafe = 8;
// Flags of VarSet (kVarMark also of VarPush): a final local; the log entry pushed first; before
// that, r[dst] <- the log's length, the mark of the scope the declaration begins (a Mark's step).
constexpr uint8_t kVarFinal = 1, kVarPush = 2, kVarMark = 4;
// Flag of VarPush and VarSet: a declaration of a block whose declarations may go unlogged (see
// kScopeUnlogged); with kVarMark (and on a Mark) it begins that block, MachineProgram::scopes[count]
// its slots in the order they are declared.
constexpr uint8_t kVarUnlogged = 8;
// Flag of VarSet: the initialiser's steps made a in the local's own register, where it stays.
constexpr uint8_t kVarInPlace = 16;
// Flags of Restore: the end of a block whose declarations may go unlogged, which it takes back from
// their slots when they did; and a break or continue leaving a declaring block for its loop, a jump
// that logs first what the block declared unlogged (the block's end is passed over, as the walk
// passes over it).
constexpr uint8_t kScopeUnlogged = 1, kScopeLeft = 2;
// Flag of a Restore with kScopeUnlogged: the end of a for loop's body, a block whose first step
// opens it, followed by the loop's ForNext: the step makes the ForNext's step too, and opens the
// block again for the next pass in place of its first step.
constexpr uint8_t kScopeEndsPass = 4;
// Flag of a Restore with kScopeEndsPass: no step of the block before a name's declaration names
// it, the block makes no function and the loop's variable is none of its names, so a range's next
// pass may leave the block's names standing for their registers as the block opens again: only
// the declarations' steps and whatever reads the locals or the log from outside the frame's steps
// could tell, and those set them right first, knowing from each VarSet's `args` how many of the
// names the pass has declared once it ran (0 for the VarSets of any other block).
constexpr uint8_t kScopeLeavesNames = 8;
// Flag of Range: the range only the for loop after it walks (a Range into the loop's state just
// before its ForPrep), whose bounds the loop keeps in its state, as Ints, without making the range;
// the step then makes the ForPrep's step and jumps to its target.
constexpr uint8_t kRangeLoop = 1;
// Flag of CompoundName: the name's value is the one r[args] took before b's steps ran (`n += t.length`,
// `s += Math.floor(y)`), which the walk reads before it evaluates the right side; the operator
// table was checked before those steps, so the step checks nothing itself.
constexpr uint8_t kCompoundRead = 1;
// Flags of ForNext: the body is one CompoundName step, or one Arith step (with its full steps
// behind it), which a range's passes may make in place.
constexpr uint8_t kForOneCompound = 1, kForOneArith = 2;
// Flags of GetField, SetField and CallMethod: a null object gives null (and jumps, with kSkipOnNull).
constexpr uint8_t kSafe = 1, kSkipOnNull = 2;
// Flag of CallMethod: a `keys()` call whose value only a for loop walks, which gives a map's keys
// as an array of them (the walk of the iterator the call makes, without it).
constexpr uint8_t kLoopKeys = 4;
// Hints of CallMethod: what its site last found, by which its step calls it while the site holds
// it: a method that may run script code, a static on numbers (rt::Member::numberCall), another
// method free of script code (rt::Member::scriptFree, rt::BuiltinMethod::scriptFree).
constexpr uint32_t kFoundCallingOut = 0, kFoundOnNumbers = 1, kFoundScriptFree = 2;
// Flag of CallMethod: the first `count` arguments (at most two) are the operands b and c (names or
// constants), which the step reads into their registers before it reads a.
constexpr uint8_t kArgumentOperands = 8;
// Flag of NewMap: its keys are distinct constant texts, fewer than a map indexes
// (rt::StringMap::kIndexedFrom), which the constant b (an array of them) holds; only the values
// are made, each in the register after its key's.
constexpr uint8_t kMapOfTexts = 1;
// Flag of ObjectSet: the literal's names are distinct, so its field is new to the record.
constexpr uint8_t kNewField = 1;
// Flags of FieldUpdate (and IndexUpdate, of a[b]): written `a.name = a.name bop b`, so "=" must
// hold its own entry too; and written `a.name = b bop a.name`, the field the right operand.
constexpr uint8_t kUpdateAssign = 1, kUpdateReversed = 2;
// Flag of FieldUpdate and IndexUpdate in the code run while the operators hold: its operators are
// among those, so it checks neither.
constexpr uint8_t kUpdateOwn = 4;
// Flags of Binary: a comparison whose result only the Branch after it reads makes that branch
// itself, and a result that only the Return after it reads is returned by the Binary (the Branch
// or Return stays for the jumps that reach it). A sum, difference or comparison of two Ints
// followed by a Call that makes its own node current goes on to the Call's code without entering
// its own node or dispatching (the Call stays a step of its own for every other case).
constexpr uint8_t kThenBranch = 1, kThenReturn = 2, kThenCall = 4;
// Flag of a comparison with kThenBranch: its Branch makes a node current (which is then the one
// current after both).
constexpr uint8_t kBranchEnters = 8;
// Flag of Binary (and its forms): its result is only stored by the SetField after it, which it
// stores itself, and the SetField's step with it, when it is made of numbers and the field is a
// record's (the SetField stays a step of its own for every other case).
constexpr uint8_t kThenStore = 16;

// The truths of a comparison (Eq to Lt) of two Ints: bits 0, 1 and 2 for the first less than, equal
// to and greater than the second. A comparison with kThenBranch keeps, in `count`, those of them
// for which its Branch jumps.
constexpr uint32_t intTruths(Op op) {
    static_assert(static_cast<int>(Op::Lt) - static_cast<int>(Op::Eq) == 5, "the comparisons in order Eq to Lt");
    constexpr uint32_t kTruths = 0b010 | 0b101 << 3 | 0b110 << 6 | 0b011 << 9 | 0b100 << 12 | 0b001 << 15;
    return (kTruths >> (3 * (static_cast<int>(op) - static_cast<int>(Op::Eq)))) & 7;
}
// Flags of Return: the declaration log goes back to its length as the run began; returnValue is
// emptied.
constexpr uint8_t kReturnRestore = 1, kReturnPending = 2;
// Flag of Match: it jumps when the two are equal (else when they are not).
constexpr uint8_t kMatchEqual = 1;
// Flags of Throw: a throws the value a (a failure a try catches); kThrowError raises an error of
// the ErrorDef kind `count` with the text a at the current position; kThrowSignal throws the
// control-flow signal `count` (a break or continue with no loop of the body around it).
constexpr uint8_t kThrowValue = 0, kThrowError = 1, kThrowSignal = 2;

// One identifier site: the name, the node it stands for, and where it was last found.
struct MachineName {
    rt::Name name;
    const Expr* node = nullptr;
    mutable Interp::NameCache cache{};
    uint32_t slot = 0;  // the frame slot of the name (of a field operand's site: the name site of its object)
    mutable uint32_t field = 0;  // a field site: the field's position in the record it was last in
    mutable rt::MemberSite member{};  // a field site: the member it last reached on an instance
    // A name site: where a frame last found the global among the interpreter's globals, in the
    // epoch it was found in (Interp::globalsEpoch); the place holds while the globals' keys are
    // where they were (a global set anew is written where it lies).
    struct GlobalSeen {
        const Interp* in = nullptr;
        uint64_t epoch = 0;
        rt::KeySite site{};
    };
    mutable GlobalSeen global{};
};

// (A step is 128 bytes, so that it is found from its number by a shift.)
struct alignas(32) MachineInstr {
    MachineOp op = MachineOp::Move;
    Op bop = Op::None;
    uint8_t flag = 0;
    uint16_t depth = 0;   // nesting depth of the node, the body counting 1
    int32_t delta = 0;    // increments: the step and whether the new value is the result
    uint32_t dst = 0;
    MachineArg a{}, b{}, c{};
    uint32_t name = 0;    // index into the name sites
    uint32_t args = 0;    // first register of a list
    uint32_t count = 0;   // its length (a comparison that branches: see intTruths)
    uint32_t target = 0;  // jump target
    NodeInTree at{};             // the current expression for this step (and its tree's root), or no node to keep it
    const Expr* node = nullptr;  // the node walked by CheckOp and Walk
    mutable uint32_t hint = 0;   // CheckOp and fused checks: where the table held the entry; GetIndex,
                                 // SetIndex and Increment at a constant key: its site in MachineProgram::keySites;
                                 // CallMethod: what its site last found (kFound*)
    bool unused = false;         // stores and increments: nothing reads r[dst]
    uint32_t follow = 0;         // the step run after this one when it goes on to the next
    uint32_t place = 0;          // where this step is in the code (a failure it raises is placed there)
    // The run loop's code for the step, which it jumps to without looking its op up (set as the
    // program first runs: MachineProgram::linked).
    mutable const void* run = nullptr;
};
using MachineSteps = std::vector<MachineInstr, AlignedRoom<MachineInstr>>;
static_assert(sizeof(MachineInstr) == 128, "a step found from its number by a shift");

// A loop's body, [begin, end) of the code, and where a break or continue raised inside it
// (a signal thrown by code the machine called) goes.
struct MachineLoop {
    uint32_t begin, end, exit, next;
};

// A try's body, [begin, end) of the code: a failure raised inside it goes to `handler` with the
// value caught in r[caught]; r[mark] holds the declaration log's length as the try began and
// r[mark + 1] whether a try was running around it.
struct MachineTry {
    uint32_t begin, end, handler, mark, caught;
};

// The constant patterns of a run of a switch's cases, in order: each with where its case's body
// begins and its node (and its tree's root), which the walk enters as it evaluates it; and where
// the switch goes on when none equals the subject.
struct MachineSwitch {
    struct Entry {
        rt::Value constant;
        uint32_t target;
        NodeInTree node;
    };
    std::vector<Entry> entries;
    uint32_t miss = 0;
    // When every constant is an Int of a range not much wider than their number: for each Int from
    // `lowest` up, the index of its first entry plus one (0 for none), by which an Int subject
    // finds its entry at once.
    int32_t lowest = 0;
    std::vector<uint32_t> intEntries;
    // When every constant is a text: the byte length of each entry's, by which a text subject
    // passes over the entries of other lengths without reading their texts.
    std::vector<size_t> textLengths;
};

// Arithmetic of numbers that one step makes (Arith), in postfix order: leaves (names, fields of
// names) read without a lookup or code, constants (the constant parts of the tree made once, as
// the walk's operators make them), the operators of numbers, negations; the step gives way to the
// full steps after it when a leaf is no number or one of `operators` (the table entries the walk
// would call, a bit each by Op) no longer holds its own entry. With a store, the result is stored
// into the local of that name site (which must be one then). When `ints`, the step first makes the
// tree in integers, which it can while every leaf is a whole number of the Int range and every
// node's value stays one.
struct MachineArith {
    // What a node does: the operator of numbers it applies (a compound one as the operator it
    // combines by), or one of these.
    enum Code : uint8_t { kName = 40, kConstant, kOperand, kNegate, kComplement };
    static_assert(static_cast<int>(Op::Lt) < kName, "the codes past the operators of numbers");
    // Marks an operator whose right operand is the constant `number` of its own node.
    static constexpr uint8_t kWithConstant = 0x80;
    // What the root makes of its number: by the Float rule, an Int, a truth.
    enum Result : uint8_t { Number, Int, Truth };
    // The commonest forms, made without going through the nodes one by one: a constant, a op b,
    // (a op b) op c and a op (b op c) of leaves; any other goes through them.
    enum Form : uint8_t { General, Two, Left, Right, One };
    struct Node {
        uint8_t code;
        MachineArg leaf{};  // of a name (kName: its slot read first) or another operand (kOperand)
        int32_t integer = 0;  // of a constant of a tree made in integers: its number
        double number = 0;  // of a constant
    };
    static constexpr uint32_t kMaxDepth = 16;
    static constexpr uint32_t kNoStore = UINT32_MAX;
    std::vector<Node> nodes;
    uint64_t operators = 0;
    uint32_t store = kNoStore;  // the name site stored to, and its slot
    uint32_t storeSlot = 0;
    Result result = Number;
    Form form = General;
    // No node is a quotient, and every constant is a whole number of the Int range.
    bool ints = false;
    // The step makes the tree in doubles: it has no integer form, or a Float leaf was read the last
    // time the doubles made it.
    mutable bool inDoubles = true;
    // Of an ArithOfRun step: how many times in a row it found a leaf that is no number (a text the
    // run joins, say), and how many of its next runs give way at once for it (twice as many, less
    // one, at each such time, up to a bound), so that a run that seldom makes numbers costs little.
    mutable uint8_t misses = 0;
    mutable uint8_t skips = 0;
};

// A function literal: what a function value made from it holds besides its captured locals.
struct MachineFunction {
    InterpFunction::SignatureRef signature;
    ExprRef body;
    // How the captured names of the last value made on a call's frame that added no name it
    // captures were laid out: those of the frame's function (InterpFunction::namesKey) that the
    // literal captures, as it found them at `capturesAt` (InterpFunction::Captures::at), then the
    // value's own record as a named function adds it. A value made so again has the same names and
    // shares their number (`key`), so that its first call's set-up need not compare them.
    struct NamesLayout {
        uint64_t frameNames = 0;  // none yet
        enum Self : uint8_t { kNoSelf, kSelfAdded, kSelfListed } self = kNoSelf;
        uint64_t capturesAt = 0;
        uint64_t key = 0;
    };
    mutable NamesLayout lastNames;
    // The frame slot of each name the literal captures (InterpFunction::Captures::names, as found
    // at `at`), or Declared::kNoSlot for a name the program has none for; and the names number
    // (InterpFunction::namesKey) of the last function on whose call's frame a value was made that
    // captured none of the names the frame began with (0 for none): a value made on a frame of a
    // function of that number captures only names the frame added.
    struct CaptureSlots {
        uint64_t at = UINT64_MAX;
        std::vector<uint32_t> of;
        uint64_t noneOfBase = 0;
    };
    mutable CaptureSlots captureSlots;
    // The captured names of the last value made elsewhere (a frame that added names, the top
    // level), in order, and their number: a value made with the same names shares it.
    struct CapturedNames {
        std::vector<rt::Name> names;
        uint64_t key = 0;  // none yet
    };
    mutable CapturedNames lastCaptured;
};

// What a frame knows of a name: the local record (or that it is none) and its value, and the
// global variable it was found as. A local the frame declared is held in a register of its own,
// and a parameter as its argument, without a record until something asks for one (MachineRun.cpp).
// (A slot is 32 bytes, so that it is found from its number by a shift.)
struct alignas(32) MachineSlot {
    rt::Value* value = nullptr;  // the local's value, when it is one
    LocalVar* local = nullptr;
    const rt::Value* global = nullptr;
    uint32_t order = 0;  // 0, or the place among the names the frame declared in which it first declared this one
    // 0, or the place (from 1) among Interp::heldDeclarations of the log entry of the name's
    // declaration, which the frame holds here rather than in the log.
    uint32_t held = 0;
};

// The frame slots of the parameters and captured locals of the function a program last ran the
// body of on a frame, kept while the next function's parameters and captured locals have the same
// names in the same order.
struct ParamSlots {
    static constexpr size_t kMax = InterpFunction::kMaxDirectArgs;
    uint64_t function = 0;    // the id of the function they were last found for (none: 0)
    size_t count = kMax + 1;  // none yet
    rt::Name names[kMax];
    uint32_t slots[kMax];  // kNoSlot: the body never names the parameter
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // The names the function captured, in order, and the slots of those the body names, each with
    // the captured record it holds (the slot, then the record's index in InterpFunction::captured).
    std::vector<rt::Name> capturedNames;
    uint64_t namesKey = 0;  // their InterpFunction::namesKey (none: 0)
    std::vector<std::pair<uint32_t, uint32_t>> capturedSlots;
    // The locals a frame of the function begins with as the walk has them (the captured names in
    // order, then the parameters not among them): the slot of each (kNoSlot for a name the body
    // never names), and for each slot whether its name is among them; found once a frame reads
    // them (baseKnown).
    std::vector<uint32_t> baseSlots;
    std::vector<uint8_t> inBase;
    // The entries of those locals whose name the body declares or binds as a parameter: each
    // one's place among them, then its slot (the only entries a frame may have changed).
    std::vector<std::pair<uint32_t, uint32_t>> namedBase;
    bool baseKnown = false;
    // The slots as a frame of the function begins, but for the parameters' arguments and the
    // globals a caller of the same program found: a captured name's slot holds its record (the cell
    // the function shares with the code that declared it, which the function holds), and every
    // other name is no local. Made once for each function, so a frame copies it rather than looking
    // a name up.
    std::vector<MachineSlot, AlignedRoom<MachineSlot>> frame;
    // Sets a frame's slots, with the globals found by a caller of the same program ([1]) or none
    // ([0]): when the parameters are the first slots, in order, of a program of at most kMax slots
    // and the function captured nothing, at once (the other names no locals); else as a copy of
    // `frame` with the parameters' slots set after it.
    using SetSlots = void (*)(MachineSlot* slots, const MachineSlot* from, rt::Value* args, const ParamSlots& params);
    SetSlots setSlots[2] = {};
};

struct MachineProgram {
    // Whether the tree still has the node kinds it was compiled from: looked at again only after
    // a node's kind was written by name (anywhere) since it was last found so.
    bool current() const noexcept {
        const uint64_t rewrites = Expr::rewrites();
        if (rewrites == checkedAt) [[likely]] return true;
        for (const auto& [node, def] : watched)
            if (node->e.get() != def) return false;
        checkedAt = rewrites;
        return true;
    }

    // Whether an Arith step of `waiting` gave way, its node walked (which gave the node its
    // resolved form): the program is then made again, with the full steps of every tree, for the
    // body's next run, as for one no longer current. (Asked beside `current` rather than in it: the
    // run loop is compiled with `current`, and a longer one made each of its steps dearer.)
    bool gaveWay() const noexcept {
        for (const Expr* tree : waiting)
            if (tree->code) return true;
        return false;
    }

    bool runnable = false;  // false: the body runs on the resolved form
    mutable bool linked = false;  // every step's MachineInstr::run is set
    bool declaresNone = false;  // no step declares a name (declaredSlots is empty)
    uint64_t serial = 0;    // a number no other program of the process has had (never 0)
    const Expr* root = nullptr;
    int maxDepth = 0;       // the deepest nesting level of a node the machine runs itself
    // The deepest nesting level a call may run the body on a frame from, which keeps its nodes
    // below the limit (below every level when it is not runnable).
    int frameDepthLimit = INT_MIN;
    uint32_t registers = 0;
    uint32_t slots = 0;     // distinct names that may be locals
    std::vector<rt::Name> slotNames;  // the name of each slot
    // The register holding the local each slot's name is declared as in the body, for each slot
    // (kNoStorage for names the body never declares).
    static constexpr uint32_t kNoStorage = UINT32_MAX;
    std::vector<uint32_t> storage;
    std::vector<uint32_t> declaredSlots;  // the slots that have storage
    // For each scope the body takes back (a block, a loop, a try), the slots of the names declared
    // in it, which its Restore steps look at.
    std::vector<std::vector<uint32_t>> scopes;
    MachineSteps code;
    // The code as it runs while every operator of `checkedOps` (those of its CheckOp steps, and of
    // the steps that check their own operator) is known to hold its own entry: the same steps at
    // the same places, but that a CheckOp's place holds the step after it, a step that checks its
    // own operator has no node to walk (so checks nothing) and an update of a field or an element
    // checks none (kUpdateOwn), so that no step is spent on a check that would find nothing to do.
    MachineSteps passing;
    uint64_t checkedOps = 0;
    std::vector<rt::Value> constants;
    std::vector<MachineName> names;
    std::vector<MachineLoop> loops;
    std::vector<MachineTry> tries;
    std::vector<MachineFunction> functions;
    std::vector<MachineSwitch> switches;
    std::vector<MachineArith> ariths;
    mutable std::vector<rt::KeySite> keySites;  // where each read or write at a constant key found it
    std::vector<std::pair<const Expr*, const rt::EnumValue*>> watched;
    std::vector<ExprRef> held;  // the nodes the program points to
    mutable uint64_t checkedAt = Expr::rewrites();  // Expr::rewrites() when last found current
    mutable ParamSlots paramSlots;
    // Every Arith step has its full steps behind it; else those outside the body's loops, which run
    // at most once a run, have a Walk of their node in their place until one gives way (`waiting`:
    // their nodes). (Last, so that the run loop finds the fields it reads where it did.)
    bool fullFallbacks = false;
    std::vector<const Expr*> waiting;
};

// The step of its own a Binary step of Ints is given (BinaryConst, BinaryRegConst, BinaryRegs,
// BinaryNames), which makes it without Binary's general code while its operands are Ints; Binary
// for none.
MachineOp intStepOf(const MachineProgram& p, const MachineInstr& ins);

// Completes an Arith step's tree from its postfix nodes (as the compiler made them, with the
// operators of numbers it may hold): its constant parts folded, its form and its result's kind.
void completeArith(MachineArith& a);

// Puts an Arith step before each run of Binary steps that makes one tree of arithmetic of numbers
// over operands that earlier steps made (a call's result, an element, a copy of a name), as the
// compiler does for trees of names and constants: the step makes the run's result while every
// operand is a number and every operator the table's own, and jumps past the run, which makes it
// otherwise. Every jump target moves with the code.
void arithOverBinaryRuns(MachineProgram& p);

// Compiles a body; a program that is not runnable when the body uses what the machine leaves to
// the resolved form. With `fullFallbacks`, every Arith step is followed by its full steps.
std::unique_ptr<MachineProgram> compileMachine(const Expr* body, bool fullFallbacks = false);

// The program of body `e` made anew from the tree as it is now, replacing the one it had.
const MachineProgram& recompiledMachine(const Expr* e);

// The program to run body `e` with on `in` (made or remade on first use), or null when the
// resolved form runs it.
const MachineProgram* machineFor(Interp& in, const Expr* e);

// Runs a program; returns the body's value (a return's value or its last statement's).
// `checkedOperators` are the operators known to hold their own table entries.
rt::Value runMachine(Interp& in, const MachineProgram& p, uint64_t checkedOperators);

// The value of a function or script body that `run` evaluates: a break or continue left over
// raises, and a return signal gives the pending return value.
template <class Run>
rt::Value bodyValue(Interp& in, Run&& run) {
    try {
        rt::Value result = run();
        switch (std::exchange(in.signal, 0)) {
            case 0: return result;
            case Stop::SBreak + 1: throw rt::Error(rt::Value("Invalid break"));
            case Stop::SContinue + 1: throw rt::Error(rt::Value("Invalid continue"));
            default: return std::exchange(in.returnValue, rt::Value());
        }
    } catch (const StopSignal& s) {
        if (s.index == Stop::SBreak) throw rt::Error(rt::Value("Invalid break"));
        if (s.index == Stop::SContinue) throw rt::Error(rt::Value("Invalid continue"));
        return std::exchange(in.returnValue, rt::Value());
    } catch (const rt::Error& err) {
        const rt::EnumValue* v = err.value().asEnumValue();
        if (!v || v->enumInfo != Stop::info()) throw;
        if (v->index == Stop::SBreak) throw rt::Error(rt::Value("Invalid break"));
        if (v->index == Stop::SContinue) throw rt::Error(rt::Value("Invalid continue"));
        return std::exchange(in.returnValue, rt::Value());
    }
}

}  // namespace quorvex::hscript
