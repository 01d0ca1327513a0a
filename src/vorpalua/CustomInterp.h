#pragma once

#include "quorvex/hscript/Interp.h"

// The interpreter of the game's scripts: plain names also reach the fields and methods of a
// parent instance (the state current when the script was made), and a call of a method the
// receiver lacks is reported instead of failing.
class CustomInterp : public quorvex::hscript::Interp {
    RT_CLASS(CustomInterp);

public:
    CustomInterp() = default;

    const rt::Value& set_parentInstance(const rt::Value& v);
    rt::Value resolve(rt::Name id) override;
    rt::Value fcall(const rt::Value& o, rt::Name f, std::span<const rt::Value> args) override;
    bool extendsOnlyWhatTheBaseLacks() const override { return true; }
    void forEachKept(const rt::CycleCollector::Visit& visit) const override;

    rt::Value parentInstance;
    // The instance field and method names of the parent's class, base classes' first, each once.
    rt::Ref<rt::Array> _instanceFields = rt::make<rt::Array>();

protected:
    // The parent instance goes too: it may be the interpreter itself.
    void releaseHeld() override;

private:
    bool isParentField(const std::string& name) const;
};
