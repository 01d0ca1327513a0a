#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvex/hscript/Interp.h"
#include "runtime/Function.h"
#include "runtime/ValuePool.h"

namespace quorvex::hscript {

// A function value made by a script: any number of arguments, bound to its parameters by the
// optional-parameter rule, run on a copy of the locals captured when it was made. A function
// literal evaluated in a loop or a call makes one each time, so they take blocks of the value pool.
class InterpFunction final : public rt::Function, public rt::PoolAllocated {
public:
    struct Param {
        rt::Name name;
        bool opt;
    };

    // The locals a value of a literal captures of those it is made on: the ones named in its body
    // (an identifier, a class made by `new`), the bodies of the literals in it included, or by its
    // parameters (whose entries a parameter takes as its frame begins), so that each value holds
    // only the variables it can read; every one when the body reads locals by name (names a member
    // of the interpreter that does, Interp::readsLocalsByName) or declares an import, a using or
    // an enum. Found from the body when first needed, and again once a node was rewritten by name.
    struct Captures {
        const Expr* body = nullptr;
        uint64_t at = UINT64_MAX;  // Expr::rewrites() when found
        bool all = true;
        std::vector<rt::Name> names;
        bool has(rt::Name n) const noexcept {
            for (const rt::Name& m : names)
                if (m == n) return true;
            return false;
        }
    };
    // What the function values made from one function literal share: its name and parameters, and
    // how arguments bind to them, found once for all of them, and what they capture. Held by its
    // literal's compiled forms and by each value, counted as objects are (on the scripts' thread).
    struct Signature final : rt::Object {
        Signature(std::string name, std::vector<Param> params, bool hasBody);
        std::string name;
        std::vector<Param> params;
        int32_t required = 0;
        bool distinctParams = true;
        size_t directArgs = 0;  // the parameters' count when they bind directly, else none
        const Captures& captures(const Expr* body) const {
            if (captures_.at == Expr::rewrites() && captures_.body == body) [[likely]] return captures_;
            return findCaptures(body);
        }

    private:
        const Captures& findCaptures(const Expr* body) const;
        mutable Captures captures_;
    };
    // The locals of `l` that a value capturing `c` holds, in their order (room left for its own
    // record, captureSelf).
    static Locals capturing(const Locals& l, const Captures& c);
    using SignatureRef = rt::Ref<const Signature>;

    InterpFunction(Interp& interp, const SignatureRef& signature, const ExprRef& body, Locals&& captured);
    ~InterpFunction() override;

    // A call from the game, through the door into the script the interpreter runs for
    // (rt::ScriptDoor): nothing when that script or the interpreter has ended.
    rt::Value call(std::span<const rt::Value> args) override;
    bool ended() const override { return !interp_ || interp_->hostEnded(); }
    bool ofScript() const override { return true; }
    // The same call from a script of `in`, which holds the interpreter and the function value
    // while it runs; a function of another interpreter is called the ordinary way.
    rt::Value callFrom(Interp& in, std::span<const rt::Value> args) {
        if (interp_ != &in) return call(args);
        Interp::Nest nest(in);
        if (args.size() == sig().params.size()) return run(in, args);
        return runWithOptional(in, args);
    }
    std::string name() const override { return sig().name.empty() ? "<function>" : sig().name; }
    // What the closure holds of the value pool besides its object (make charges it): the copy of
    // the locals it captured, when short (its signature is its literal's).
    size_t heldBytes() const noexcept { return rt::ValuePool::pooledBytes(captured_.capacity() * sizeof(LocalSlot)); }
    // A number no other function value of the process has had (never 0).
    uint64_t id() const noexcept { return id_; }
    // A number the function shares with the others of its literal whose captured names are the
    // same list (the first of them's id), else one of its own (its id at first): equal numbers,
    // equal names.
    uint64_t namesKey() const noexcept { return namesKey_; }
    // Told by the maker as the function is made, whose captured names are those of the functions
    // of number `key`.
    void namesAs(uint64_t key) noexcept { namesKey_ = key; }
    // Whether `in` made this function (and so runs it).
    bool madeBy(const Interp& in) const noexcept { return interp_ == &in; }

    // What the register machine needs to run a call of this function on a frame of its own.
    const Expr* body() const noexcept { return body_.get(); }
    const std::vector<Param>& params() const noexcept { return sig().params; }
    const Locals& captured() const noexcept { return captured_; }
    // Calls `visit` with each record of the locals it captured: where the collections of cycles
    // read what a function holds.
    template <class F>
    void forEachCapturedRecord(F&& visit) const {
        for (const LocalSlot& s : captured_)
            if (s.var) visit(s.var.get());
    }
    void forEachOwned(const VisitOwned& visit) const override { forEachCapturedRecord(visit); }
    void giveUpOwned(std::vector<rt::Value>& dropped) override;
    // Whether arguments bind to the parameters one to one, as the register machine binds them: as
    // many as there are parameters, all of distinct names and at most kMaxDirectArgs, with a body.
    static constexpr size_t kMaxDirectArgs = 4;
    bool bindsDirectly(size_t argCount) const noexcept { return argCount == sig().directArgs; }
    // Makes the locals what a run binds: the captured records, then the parameters' records
    // `vars` (one per parameter) stored under their names.
    void installLocals(Interp& in, const rt::Ref<LocalVar>* vars) const;
    // The same locals, made in `l`; `paramsFollow`: no parameter is named as a captured local, so
    // each follows them.
    void boundLocals(Locals& l, const rt::Ref<LocalVar>* vars, bool paramsFollow = false) const;

    // Lets a named local function whose body names it (or reads locals by name) call itself: the
    // record is added to its captured locals, in the place of its name's entry when `listed` (the
    // name may be among them), else after them.
    void captureSelf(rt::Name n, rt::Ref<LocalVar> var, bool listed = true);
    // Called by the interpreter as it goes.
    void dropCaptured();
    // Whether the function's only holder is a record of its captured locals that only it holds.
    bool heldOnlyByItsCapture() const noexcept;

private:
    // Binds the arguments by the optional-parameter rule when their number differs.
    rt::Value runWithOptional(Interp& in, std::span<const rt::Value> args);
    rt::Value run(Interp& in, std::span<const rt::Value> args);
    // Makes the locals the captured records plus the parameters bound to `args`.
    void bindLocals(Interp& in, std::span<const rt::Value> args) const;

    friend class Interp;
    // Its interpreter, null once that is gone (it clears the functions it lists as it goes).
    Interp* interp_;
    // The functions its interpreter made before and after it that still exist.
    InterpFunction* madeBefore_ = nullptr;
    InterpFunction* madeAfter_ = nullptr;
    uint64_t id_;
    bool toldLetGo_ = false;
    uint32_t selfAt_ = UINT32_MAX;  // the place in captured_ of a named function's own record
    SignatureRef signature_;
    // (Never null: read without the reference's check, on every call.)
    const Signature& sig() const noexcept { return *signature_.get(); }
    ExprRef body_;
    Locals captured_;
    uint64_t namesKey_;
};

}  // namespace quorvex::hscript
