#pragma once

// Template machinery behind RT_REFLECT: ClassBuilder<T> turns member pointers, accessors and
// functions into the type-erased readers, writers and invokers of a ClassInfo.

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/EnginesRead.h"
#include "runtime/Error.h"
#include "runtime/OwnedObjects.h"
#include "runtime/Weak.h"

namespace rt {
namespace detail {

// Parameter and result types of a callable: member function pointers, function pointers and
// lambdas (whose call operator is not overloaded).
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... P>
struct Signature<R (*)(P...)> {
    using Result = R;
    using Params = std::tuple<std::remove_cvref_t<P>...>;
};
template <class R, class... P>
struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...)> : Signature<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const> : Signature<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) noexcept> : Signature<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const noexcept> : Signature<R (*)(P...)> {};

// A callable whose only parameter is rt::Args takes any number of arguments.
template <class F>
constexpr bool takesArgs = std::is_same_v<typename Signature<F>::Params, std::tuple<Args>>;

template <class F>
constexpr int32_t arityOf() {
    if constexpr (takesArgs<F>) return -1;
    else return static_cast<int32_t>(std::tuple_size_v<typename Signature<F>::Params>);
}

template <class F>
struct Callable {
    F fn;
    std::vector<Value> defaults;  // for the trailing parameters
};

template <class F, class G>
struct Accessors {
    F get;
    G set;
};

// Argument i of a call: the value passed, or its default when missing or null and the parameter
// has one, converted to the parameter type.
template <class P>
decltype(auto) convertedArgument(std::span<const Value> args, size_t i, const std::vector<Value>& defaults, size_t firstDefault) {
    const Value& given = Args(args).value(i);
    if (given.isNull() && i >= firstDefault) return Convert<P>::fromValue(defaults[i - firstDefault]);
    return Convert<P>::fromValue(given);
}
// The same, where a number given for a number parameter, the commonest argument, is converted in
// the call itself as Convert converts it: a Float or an Int for a floating-point parameter, an Int
// for a 32-bit integer one (which keeps its bits).
template <class P>
[[gnu::always_inline]] inline decltype(auto) argument(std::span<const Value> args, size_t i, const std::vector<Value>& defaults,
                                                      size_t firstDefault) {
    if constexpr (std::is_floating_point_v<P>) {
        if (i < args.size() && args[i].isFloat()) [[likely]] return static_cast<P>(args[i].rawFloat());
        if (i < args.size() && args[i].isInt()) return static_cast<P>(args[i].rawInt());
    } else if constexpr (std::is_integral_v<P> && !std::is_same_v<P, bool> && sizeof(P) == 4) {
        if (i < args.size() && args[i].isInt()) [[likely]] return static_cast<P>(args[i].rawInt());
    }
    return convertedArgument<P>(args, i, defaults, firstDefault);
}

template <class R>
Value result(R&& r) {
    return Convert<std::remove_cvref_t<R>>::toValue(std::forward<R>(r));
}

// Calls fn with the converted arguments; `self...` is the receiver: of a member function, or the
// first parameter of a receiver-first callable (Skip 1), whose other parameters take the arguments.
template <size_t Skip, class F, class... Self, size_t... I>
Value invokeWith(const Callable<F>& c, std::span<const Value> args, std::index_sequence<I...>, Self*... self) {
    using Sig = Signature<F>;
    using R = typename Sig::Result;
    using Params = typename Sig::Params;
    if constexpr (takesArgs<F>) {
        if constexpr (std::is_void_v<R>) return std::invoke(c.fn, self..., Args(args)), Value();
        else return result(std::invoke(c.fn, self..., Args(args)));
    } else {
        [[maybe_unused]] const size_t firstDefault = sizeof...(I) - c.defaults.size();
        if constexpr (std::is_void_v<R>) {
            std::invoke(c.fn, self...,
                        argument<std::tuple_element_t<I + Skip, Params>>(args, I, c.defaults, firstDefault)...);
            return Value();
        } else {
            return result(std::invoke(
                c.fn, self..., argument<std::tuple_element_t<I + Skip, Params>>(args, I, c.defaults, firstDefault)...));
        }
    }
}

// The parameters after the first Skip.
template <class F, size_t Skip = 0>
using ParamIndices = std::make_index_sequence<std::tuple_size_v<typename Signature<F>::Params> - Skip>;

template <class T, class F>
Value invokeMethod(const Member& m, Object* self, std::span<const Value> args) {
    const auto& c = *static_cast<const Callable<F>*>(m.binding.get());
    return invokeWith<0>(c, args, ParamIndices<F>(), static_cast<T*>(self));
}

// A callable whose first parameter is the receiver (T*).
template <class T, class F>
Value invokeReceiverFirst(const Member& m, Object* self, std::span<const Value> args) {
    const auto& c = *static_cast<const Callable<F>*>(m.binding.get());
    return invokeWith<1>(c, args, ParamIndices<F, 1>(), static_cast<T*>(self));
}

template <class F>
Value invokeStatic(const Member& m, Object*, std::span<const Value> args) {
    const auto& c = *static_cast<const Callable<F>*>(m.binding.get());
    return invokeWith<0>(c, args, ParamIndices<F>());
}

// A callable of doubles only that gives an Int or a Float, called on the numbers themselves
// (Member::numberCall).
template <class F, class Params = typename Signature<F>::Params>
constexpr bool callableOnNumbers = false;
template <class F, class... P>
constexpr bool callableOnNumbers<F, std::tuple<P...>> =
    (std::is_same_v<P, double> && ...) &&
    (std::is_same_v<typename Signature<F>::Result, double> || std::is_same_v<typename Signature<F>::Result, int32_t>);

template <class F, class I = ParamIndices<F>>
struct NumberCallOf;
template <class F, size_t... I>
struct NumberCallOf<F, std::index_sequence<I...>> {
    static double call(const Member& m, const double* args) {
        const auto& c = *static_cast<const Callable<F>*>(m.binding.get());
        return static_cast<double>(std::invoke(c.fn, args[I]...));
    }
};

// The binding of a member with storage and accessors holds both; plain members hold only the
// field pointer (or the static's address) or only the accessors.
template <class Field, class A>
struct StoredAccessors {
    Field field;
    A accessors;
};

template <class B>
const auto& fieldOf(const Member& m) {
    const B& b = *static_cast<const B*>(m.binding.get());
    if constexpr (requires { b.field; }) return b.field;
    else return b;
}

template <class B>
const auto& accessorsOf(const Member& m) {
    const B& b = *static_cast<const B*>(m.binding.get());
    if constexpr (requires { b.accessors; }) return b.accessors;
    else return b;
}

template <class T, class B>
Value readField(const Member& m, Object* self) {
    return result(static_cast<T*>(self)->*fieldOf<B>(m));
}

template <class T, class B>
const void* ownedByField(const Member& m, const Object* self, const Member::VisitOwned* visit) {
    const auto& field = static_cast<const T*>(self)->*fieldOf<B>(m);
    if (visit) OwnedObjects<std::remove_cvref_t<decltype(field)>>::each(field, *visit);
    return &field;
}

template <class T, class B>
void writeField(const Member& m, Object* self, const Value& v) {
    auto& field = static_cast<T*>(self)->*fieldOf<B>(m);
    field = Convert<std::remove_cvref_t<decltype(field)>>::fromValue(v);
}

// A write into a field that holds a function or null (Member::holdsFunction) refuses anything else.
inline void requireFunctionOrNull(const Value& v) {
    if (!v.isNull() && !v.asFunction()) throwInvalidCast();
}

template <class T, class B>
void writeFunctionField(const Member& m, Object* self, const Value& v) {
    requireFunctionOrNull(v);
    writeField<T, B>(m, self, v);
}

// The set_ method of a property that stores a callback (ClassBuilder::functionProperty).
template <class T, class F>
Value invokeCallbackSetter(const Member& m, Object* self, std::span<const Value> args) {
    if (!args.empty()) requireFunctionOrNull(args[0]);
    return invokeMethod<T, F>(m, self, args);
}

// A stored field whose by-name writes pass the value through its own conversion first.
template <class F>
struct ConvertedField {
    F field;
    Value (*convert)(const Value&);
};

template <class T, class B>
void writeConverted(const Member& m, Object* self, const Value& v) {
    const B& b = *static_cast<const B*>(m.binding.get());
    auto& field = static_cast<T*>(self)->*b.field;
    field = Convert<std::remove_cvref_t<decltype(field)>>::fromValue(b.convert(v));
}

// A stored field that its class fills only when it is first needed: `settle` fills it then.
template <class F, class S>
struct SettledField {
    F field;
    S settle;
};

template <class T, class B>
Value readSettled(const Member& m, Object* self) {
    (static_cast<T*>(self)->*static_cast<const B*>(m.binding.get())->settle)();
    return readField<T, B>(m, self);
}

template <class T, class B>
void writeSettled(const Member& m, Object* self, const Value& v) {
    (static_cast<T*>(self)->*static_cast<const B*>(m.binding.get())->settle)();
    writeField<T, B>(m, self, v);
}

// A stored field whose by-name writes go through its class's own setter.
template <class F, class S>
struct SetThroughField {
    F field;
    S set;
};

// The two together: `settle` brings the field up to date before it is read, `set` takes writes.
template <class F, class S, class W>
struct SettledSetThroughField {
    F field;
    S settle;
    W set;
};

template <class T, class B>
void writeThrough(const Member& m, Object* self, const Value& v) {
    const B& b = *static_cast<const B*>(m.binding.get());
    T& object = *static_cast<T*>(self);
    (object.*b.set)(Convert<std::remove_cvref_t<decltype(object.*b.field)>>::fromValue(v));
}

template <class B>
Value readStatic(const Member& m, Object*) {
    return result(*fieldOf<B>(m));
}

template <class B>
void writeStatic(const Member& m, Object*, const Value& v) {
    auto& field = *fieldOf<B>(m);
    field = Convert<std::remove_cvref_t<decltype(field)>>::fromValue(v);
}

template <class B>
void writeFunctionStatic(const Member& m, Object* self, const Value& v) {
    requireFunctionOrNull(v);
    writeStatic<B>(m, self, v);
}

// Accessors; `self...` is empty for statics.
template <class A, class... Self>
Value callGetter(const A& a, Self*... self) {
    return result(std::invoke(a.get, self...));
}

// The value is the setter's first parameter, or its second when a receiver-first callable takes
// the receiver first.
template <class S, size_t selves>
using SetterValue = std::tuple_element_t<std::is_member_function_pointer_v<S> ? 0 : selves, typename Signature<S>::Params>;

template <class A, class... Self>
void callSetter(const A& a, const Value& v, Self*... self) {
    std::invoke(a.set, self..., Convert<SetterValue<decltype(a.set), sizeof...(Self)>>::fromValue(v));
}

// Members of the C++ number types are also read and written as numbers (Member::readNumber).
template <class M>
constexpr bool isNumber = std::is_arithmetic_v<std::remove_cvref_t<M>> && !std::is_same_v<std::remove_cvref_t<M>, bool>;

template <class M>
constexpr Member::Number numberKind = std::is_integral_v<std::remove_cvref_t<M>> ? Member::Number::Int : Member::Number::Float;

// A C++ number as the double of its Value (a 32-bit integer by its bits, as an Int).
template <class M>
double toNumber(M n) noexcept {
    if constexpr (std::is_integral_v<M> && sizeof(M) <= 4) return static_cast<int32_t>(n);
    else return static_cast<double>(n);
}

template <class M>
M fromNumber(double n) noexcept {
    return Convert<M>::fromNumber(n);
}

template <class T, class B>
double readFieldNumber(const Member& m, Object* self) {
    return toNumber(static_cast<T*>(self)->*fieldOf<B>(m));
}

template <class T, class B>
void writeFieldNumber(const Member& m, Object* self, double n) {
    auto& field = static_cast<T*>(self)->*fieldOf<B>(m);
    field = fromNumber<std::remove_cvref_t<decltype(field)>>(n);
}

template <class B>
double readStaticNumber(const Member& m, Object*) {
    return toNumber(*fieldOf<B>(m));
}

template <class B>
void writeStaticNumber(const Member& m, Object*, double n) {
    auto& field = *fieldOf<B>(m);
    field = fromNumber<std::remove_cvref_t<decltype(field)>>(n);
}

template <class T, class B>
double readSettledNumber(const Member& m, Object* self) {
    (static_cast<T*>(self)->*static_cast<const B*>(m.binding.get())->settle)();
    return readFieldNumber<T, B>(m, self);
}

template <class T, class B>
void writeSettledNumber(const Member& m, Object* self, double n) {
    (static_cast<T*>(self)->*static_cast<const B*>(m.binding.get())->settle)();
    writeFieldNumber<T, B>(m, self, n);
}

template <class T, class B>
void writeThroughNumber(const Member& m, Object* self, double n) {
    const B& b = *static_cast<const B*>(m.binding.get());
    T& object = *static_cast<T*>(self);
    (object.*b.set)(fromNumber<std::remove_cvref_t<decltype(object.*b.field)>>(n));
}

// The type a getter gives, called on a T or, for a static, on nothing.
template <class T, class G, bool isStatic>
struct GetterResult {
    using type = std::remove_cvref_t<std::invoke_result_t<G, T*>>;
};
template <class T, class G>
struct GetterResult<T, G, true> {
    using type = std::remove_cvref_t<std::invoke_result_t<G>>;
};

template <class A, class... Self>
double callNumberGetter(const A& a, Self*... self) {
    return toNumber(std::invoke(a.get, self...));
}

template <class A, class... Self>
void callNumberSetter(const A& a, double n, Self*... self) {
    using S = decltype(a.set);
    std::invoke(a.set, self..., fromNumber<SetterValue<S, sizeof...(Self)>>(n));
}

// Whether a stored member of type M holds an object, which it owns (Ref) or not (Weak), of class U.
template <class M>
struct ObjectFieldOf {
    static constexpr Member::ObjectField field = Member::ObjectField::None;
};
template <class U>
struct ObjectFieldOf<Ref<U>> {
    static constexpr Member::ObjectField field = Member::ObjectField::Owning;
    using Class = U;
};
template <class U>
struct ObjectFieldOf<Weak<U>> {
    static constexpr Member::ObjectField field = Member::ObjectField::Weak;
    using Class = U;
};

// Whether a stored member of type M owns a list or map of objects of class U: a vector or map of
// Refs, or an object that is such a list itself (a class that declares `using EntryClass = U;`).
template <class M>
struct OwnedEntriesOf {
    static constexpr bool owns = false;
};
template <class U, class A>
struct OwnedEntriesOf<std::vector<Ref<U>, A>> {
    static constexpr bool owns = true;
    using Class = U;
};
template <template <class...> class Map, class K, class U, class... Rest>
    requires requires { typename Map<K, Ref<U>, Rest...>::mapped_type; }
struct OwnedEntriesOf<Map<K, Ref<U>, Rest...>> {
    static constexpr bool owns = true;
    using Class = U;
};
template <class U>
    requires requires { typename U::EntryClass; }
struct OwnedEntriesOf<Ref<U>> {
    static constexpr bool owns = true;
    using Class = typename U::EntryClass;
};

template <class U>
const ClassInfo* objectClassOf() {
    static_assert(sizeof(U) > 0, "the held class is known where its holder is reflected");
    if constexpr (requires { U::staticClass(); }) return U::staticClass();
    else return nullptr;
}

// A field a script can write never holds a raw pointer to an object: what it pointed at could go
// while the field still pointed there.
template <class M>
constexpr bool isRawObjectPointer = std::is_pointer_v<M> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<M>>>;

// The kind of a parameter of type P (Parameter), as Convert takes a Value into it: an object
// parameter by the class it holds, the runtime's own lists, maps, records and functions by theirs.
template <class U>
constexpr Parameter objectParameter() {
    if constexpr (std::is_base_of_v<Array, U>) return {Parameter::Kind::List};
    else if constexpr (std::is_base_of_v<StringMap, U> || std::is_base_of_v<IntMap, U> || std::is_base_of_v<ObjectMap, U>)
        return {Parameter::Kind::Map};
    else if constexpr (std::is_base_of_v<Record, U>) return {Parameter::Kind::Record};
    else if constexpr (std::is_base_of_v<Function, U>) return {Parameter::Kind::Function};
    else if constexpr (std::is_same_v<U, Object>) return {Parameter::Kind::Object};
    else return {Parameter::Kind::Object, &objectClassOf<U>};
}

template <class P>
struct ParameterOf {
    static constexpr Parameter value() {
        if constexpr (std::is_same_v<P, bool>) return {Parameter::Kind::Bool};
        else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) return {Parameter::Kind::Int};
        else if constexpr (std::is_floating_point_v<P>) return {Parameter::Kind::Float};
        else if constexpr (std::is_same_v<P, std::string>) return {Parameter::Kind::Text};
        else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>)
            return objectParameter<std::remove_cv_t<std::remove_pointer_t<P>>>();
        else return {Parameter::Kind::Any};
    }
};
template <class U>
struct ParameterOf<Ref<U>> {
    static constexpr Parameter value() { return objectParameter<std::remove_cv_t<U>>(); }
};
template <class U>
struct ParameterOf<Weak<U>> {
    static constexpr Parameter value() { return objectParameter<std::remove_cv_t<U>>(); }
};
template <class T>
struct ParameterOf<std::optional<T>> : ParameterOf<T> {};
template <class T, class A>
struct ParameterOf<std::vector<T, A>> {
    static constexpr Parameter value() { return {Parameter::Kind::List}; }
};

// The kinds of a callable's parameters after the first Skip, one table per signature.
template <class F, size_t Skip, class I = ParamIndices<F, Skip>>
struct ParametersOf;
template <class F, size_t Skip, size_t... I>
struct ParametersOf<F, Skip, std::index_sequence<I...>> {
    static constexpr Parameter table[] = {ParameterOf<std::tuple_element_t<I + Skip, typename Signature<F>::Params>>::value()...};
};

template <class F, size_t Skip>
const Parameter* parametersOf() {
    if constexpr (takesArgs<F> || std::tuple_size_v<typename Signature<F>::Params> == Skip) return nullptr;
    else return ParametersOf<F, Skip>::table;
}

}  // namespace detail

// Registers the members of T on its ClassInfo; RT_REFLECT hands one to the class's block.
template <class T>
class ClassBuilder {
public:
    // Registers the name and base now; `reflect` lists the members when they are first used.
    template <class Base, void (*reflect)(ClassBuilder&)>
    static const ClassInfo* registerClass(const char* fullName) {
        static_assert(std::is_base_of_v<Base, T>, "the registered base must be a base of the class");
        const ClassInfo* super = nullptr;
        if constexpr (!std::is_same_v<Base, Object>) super = Base::staticClass();
        auto info = make<ClassInfo>(fullName, super, &reflectMembers<reflect>);
        if constexpr (std::is_constructible_v<T, NoInit>)
            info->setCreateEmpty([](const ClassInfo&) { return Value(make<T>(NoInit{})); });
        else if constexpr (std::is_default_constructible_v<T>)
            info->setCreateEmpty([](const ClassInfo&) { return Value(make<T>()); });
        ClassInfo::add(info);
        return info.get();
    }

    // fn(rt::Args) -> Ref<T>: construction by name.
    template <class F>
    void construct(F fn) {
        info_.setConstruct(
            [](const ClassInfo& c, std::span<const Value> args) {
                return Value((*static_cast<const F*>(c.constructBinding()))(Args(args)));
            },
            std::make_shared<const F>(std::move(fn)));
    }

    // A field with storage: plain and property access both read and write it.
    template <class C, class M>
    void field(Name name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.addMember(storedMember<M C::*, M, false>(name, std::make_shared<M C::* const>(member)));
    }

    // A field whose by-name writes, plain and property access alike, first pass the value
    // through `convert`: for fields that take what they are given their own way.
    template <class C, class M>
    void field(Name name, M C::*member, Value (*convert)(const Value&)) {
        static_assert(std::is_base_of_v<C, T>);
        using B = detail::ConvertedField<M C::*>;
        Member m = storedMember<B, M, false>(name, std::make_shared<const B>(B{member, convert}));
        m.plainWrite = &detail::writeConverted<T, B>;
        // (the conversion takes a Value)
        m.writeNumber = nullptr;
        m.numberWriteStores = false;
        info_.addMember(std::move(m));
    }

    // A field that the class fills only when it is first needed (an object it owes but has not
    // made): by-name reads and writes, plain and property access alike, run `settle` first, so
    // a script always finds what the class would have stored there.
    template <class C, class M, class D>
    void field(Name name, M C::*member, void (D::*settle)()) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>);
        using B = detail::SettledField<M C::*, void (D::*)()>;
        Member m = storedMember<B, M, false>(name, std::make_shared<const B>(B{member, settle}));
        m.plainRead = &detail::readSettled<T, B>;
        m.plainWrite = &detail::writeSettled<T, B>;
        if constexpr (detail::isNumber<M>) {
            m.readNumber = &detail::readSettledNumber<T, B>;
            m.numberReadLoads = false;
            if constexpr (!std::is_const_v<M>) m.writeNumber = &detail::writeSettledNumber<T, B>;
            m.numberWriteStores = false;
        }
        info_.addMember(std::move(m));
    }

    // A field whose by-name writes, plain and property access alike, go through `set`: for a
    // field whose old value the class must let go of its own way.
    template <class C, class M, class D, class R>
    void field(Name name, M C::*member, R (D::*set)(M)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>);
        using B = detail::SetThroughField<M C::*, R (D::*)(M)>;
        Member m = storedMember<B, M, false>(name, std::make_shared<const B>(B{member, set}));
        m.plainWrite = &detail::writeThrough<T, B>;
        if constexpr (detail::isNumber<M>) m.writeNumber = &detail::writeThroughNumber<T, B>;
        m.numberWriteStores = false;
        info_.addMember(std::move(m));
    }

    // A field that its class brings up to date before it is read (`settle`, as above) and whose
    // by-name writes go through its own setter (`set`, as above).
    template <class C, class M, class D, class R>
    void field(Name name, M C::*member, void (D::*settle)(), R (D::*set)(M)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T> && !detail::isNumber<M>);
        using B = detail::SettledSetThroughField<M C::*, void (D::*)(), R (D::*)(M)>;
        Member m = storedMember<B, M, false>(name, std::make_shared<const B>(B{member, settle, set}));
        m.plainRead = &detail::readSettled<T, B>;
        m.plainWrite = &detail::writeThrough<T, B>;
        info_.addMember(std::move(m));
    }

    // A field with storage that scripts read but never write ("Invalid field"): what the class
    // keeps bound for its life, such as the file a save writes to.
    template <class C, class M>
    void readOnlyField(Name name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        Member m = storedMember<M C::*, M, false>(name, std::make_shared<M C::* const>(member));
        m.plainWrite = nullptr;
        m.writeNumber = nullptr;
        m.numberWriteStores = false;
        info_.addMember(std::move(m));
    }

    // A function-valued field (a callback): read and written by name like any field, but left
    // out of the class's field lists, as the runtime lists data fields only. A write of anything
    // but a function or null is refused (Member::holdsFunction).
    template <class C, class M>
    void functionField(Name name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        Member m = storedMember<M C::*, M, false>(name, std::make_shared<M C::* const>(member));
        m.listed = false;
        m.holdsFunction = true;
        m.plainWrite = &detail::writeFunctionField<T, M C::*>;
        info_.addMember(std::move(m));
    }

    // A property whose setter stores a callback: as for a callback field, a write by name (of the
    // property, or a call of its set_ method) of anything but a function or null is refused.
    template <class G, class S>
        requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>
    void functionProperty(Name name, G get, S set) {
        accessorsOnly<false>(name, get, set, true);
    }

    // The same for a static callback.
    template <class M>
    void staticFunctionField(Name name, M* storage) {
        Member m = storedMember<M*, M, true>(name, std::make_shared<M* const>(storage));
        m.listed = false;
        m.holdsFunction = true;
        m.plainWrite = &detail::writeFunctionStatic<M*>;
        info_.addMember(std::move(m));
    }

    // A property without storage: exists only under property access. `set` may be nullptr
    // (read-only). Also registers get_<name> and set_<name> as methods.
    template <class G, class S = std::nullptr_t>
        requires std::is_member_function_pointer_v<G>
    void property(Name name, G get, S set = nullptr) {
        accessorsOnly<false>(name, get, set);
    }

    // A property with storage: plain access uses the field, property access the accessors
    // (either may be nullptr, falling back to the field).
    template <class C, class M, class G, class S>
    void property(Name name, M C::*member, G get, S set) {
        static_assert(std::is_base_of_v<C, T>);
        using A = detail::StoredAccessors<M C::*, detail::Accessors<G, S>>;
        addProperty<false, A>(storedMember<A, M, false>(name, std::make_shared<const A>(A{member, {get, set}})), get, set);
    }

    // A method; `defaults` are the values of the trailing parameters when missing or null.
    template <class F>
        requires std::is_member_function_pointer_v<F>
    void method(Name name, F fn, std::initializer_list<Value> defaults = {}) {
        info_.addMember(callableMember<F>(name, fn, defaults, &detail::invokeMethod<T, F>));
    }

    // A method as a function or capture-less lambda taking the receiver (T*) first, for by-name
    // forms that adapt the arguments (script arrays to spans, for instance).
    template <class F>
        requires(!std::is_member_function_pointer_v<F> &&
                 std::is_same_v<std::tuple_element_t<0, typename detail::Signature<F>::Params>, T*>)
    void method(Name name, F fn, std::initializer_list<Value> defaults = {}) {
        info_.addMember(callableMember<F, 1>(name, fn, defaults, &detail::invokeReceiverFirst<T, F>));
    }

    template <class M>
    void staticField(Name name, M* storage) {
        info_.addMember(storedMember<M*, M, true>(name, std::make_shared<M* const>(storage)));
    }

    // A static that scripts read but never write.
    template <class M>
    void readOnlyStaticField(Name name, M* storage) {
        Member m = storedMember<M*, M, true>(name, std::make_shared<M* const>(storage));
        m.plainWrite = nullptr;
        m.writeNumber = nullptr;
        m.numberWriteStores = false;
        info_.addMember(std::move(m));
    }

    // A static property without storage: get() and set(value) are functions (set may be nullptr).
    template <class G, class S = std::nullptr_t>
        requires std::is_invocable_v<G>
    void staticProperty(Name name, G get, S set = nullptr) {
        accessorsOnly<true>(name, get, set);
    }

    // A static property with storage and accessors (either may be nullptr).
    template <class M, class G, class S>
    void staticProperty(Name name, M* storage, G get, S set) {
        using A = detail::StoredAccessors<M*, detail::Accessors<G, S>>;
        addProperty<true, A>(storedMember<A, M, true>(name, std::make_shared<const A>(A{storage, {get, set}})), get, set);
    }

    // A static listed among the class's static fields whose value scripts cannot reach (a
    // constant folded into the code that uses it): it reads null and refuses writes.
    void opaqueStatic(Name name) {
        Member m;
        m.name = name;
        m.kind = Member::Kind::Property;
        m.isStatic = true;
        info_.addMember(std::move(m));
    }

    // A static function: a function pointer or a lambda without captures' overloads.
    template <class F>
    void staticMethod(Name name, F fn, std::initializer_list<Value> defaults = {}) {
        info_.addMember(staticMember(name, fn, defaults));
    }
    // A static function free of script code (Member::scriptFree).
    template <class F>
    void scriptFreeStaticMethod(Name name, F fn, std::initializer_list<Value> defaults = {}) {
        Member m = staticMember(name, fn, defaults);
        m.scriptFree = true;
        if constexpr (detail::callableOnNumbers<F>) {
            m.numberCall = &detail::NumberCallOf<F>::call;
            m.number = detail::numberKind<typename detail::Signature<F>::Result>;
        }
        info_.addMember(std::move(m));
    }

    // A function that needs no receiver but is one of the object's operations: reachable on
    // every instance (the receiver is not passed) and on the class alike. Instance lookups never
    // reach plain statics, so an operation written as a static function is registered this way.
    template <class F>
    void sharedMethod(Name name, F fn, std::initializer_list<Value> defaults = {}) {
        info_.addMember(callableMember<F>(name, fn, defaults, &detail::invokeStatic<F>));
        staticMethod(name, fn, defaults);
    }

private:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class F>
    Member staticMember(Name name, F fn, std::initializer_list<Value> defaults) const {
        Member m = callableMember<F>(name, fn, defaults, &detail::invokeStatic<F>);
        m.isStatic = true;
        return m;
    }

    template <void (*reflect)(ClassBuilder&)>
    static void reflectMembers(ClassInfo& info) {
        ClassBuilder builder(info);
        reflect(builder);
    }

    // A member with storage; B is the type of its binding, which holds the field pointer.
    template <class B, class M, bool isStatic>
    static Member storedMember(Name name, std::shared_ptr<const B> binding) {
        static_assert(!detail::isRawObjectPointer<std::remove_cv_t<M>>,
                      "a reflected field holds an object through rt::Ref (owning) or rt::Weak (not owning)");
        Member m;
        m.name = name;
        m.isStatic = isStatic;
        m.binding = std::move(binding);
        using Held = detail::ObjectFieldOf<std::remove_cv_t<M>>;
        m.objectField = Held::field;
        if constexpr (Held::field != Member::ObjectField::None) m.objectClass = &detail::objectClassOf<typename Held::Class>;
        using Entries = detail::OwnedEntriesOf<std::remove_cv_t<M>>;
        if constexpr (Entries::owns) m.entryClass = &detail::objectClassOf<typename Entries::Class>;
        if constexpr (isStatic) {
            m.plainRead = &detail::readStatic<B>;
            if constexpr (!std::is_const_v<M>) m.plainWrite = &detail::writeStatic<B>;
        } else {
            m.plainRead = &detail::readField<T, B>;
            if constexpr (!std::is_const_v<M>) m.plainWrite = &detail::writeField<T, B>;
        }
        // A field typed as a function holds one or null, as a callback field does.
        if constexpr (std::is_same_v<M, Ref<Function>>) {
            m.holdsFunction = true;
            if constexpr (isStatic) m.plainWrite = &detail::writeFunctionStatic<B>;
            else m.plainWrite = &detail::writeFunctionField<T, B>;
        }
        if constexpr (!isStatic && OwnedObjects<std::remove_cv_t<M>>::owns) m.owned = &detail::ownedByField<T, B>;
        if constexpr (detail::isNumber<M>) {
            m.number = detail::numberKind<M>;
            m.numberReadLoads = true;
            if constexpr (isStatic) m.readNumber = &detail::readStaticNumber<B>;
            else m.readNumber = &detail::readFieldNumber<T, B>;
            if constexpr (!std::is_const_v<M>) {
                m.numberWriteStores = true;
                if constexpr (isStatic) m.writeNumber = &detail::writeStaticNumber<B>;
                else m.writeNumber = &detail::writeFieldNumber<T, B>;
            }
        }
        return m;
    }

    // Skip: leading parameters that take no argument (the receiver of a receiver-first callable).
    template <class F, int32_t Skip = 0>
    Member callableMember(Name name, F fn, std::initializer_list<Value> defaults, Member::Invoke invoke) const {
        constexpr int32_t arity = detail::arityOf<F>() - Skip;
        if (arity >= 0 && defaults.size() > static_cast<size_t>(arity))
            throw Error(Value(info_.name() + "." + name.str() + ": more defaults than parameters"));
        Member m;
        m.name = name;
        m.kind = Member::Kind::Method;
        m.arity = arity;
        m.parameters = detail::parametersOf<F, Skip>();
        m.defaults = static_cast<uint8_t>(defaults.size());
        m.invoke = invoke;
        m.binding = std::make_shared<const detail::Callable<F>>(detail::Callable<F>{fn, defaults});
        return m;
    }

    template <bool isStatic, class G, class S>
    void accessorsOnly(Name name, G get, S set, bool holdsFunction = false) {
        using A = detail::Accessors<G, S>;
        Member m;
        m.name = name;
        m.isStatic = isStatic;
        m.holdsFunction = holdsFunction;
        m.binding = std::make_shared<const A>(A{get, set});
        addProperty<isStatic, A>(std::move(m), get, set);
    }

    // Completes a property member whose binding B holds the accessors, and registers the
    // accessors as get_<name> and set_<name>.
    template <bool isStatic, class B, class G, class S>
    void addProperty(Member m, G get, S set) {
        const Name name = m.name;
        m.kind = Member::Kind::Property;
        if constexpr (!std::is_null_pointer_v<G>) {
            m.propertyRead = &accessorRead<B, isStatic>;
            m.numberReadLoads = false;
            if constexpr (detail::isNumber<typename detail::GetterResult<T, G, isStatic>::type>) {
                m.number = detail::numberKind<typename detail::GetterResult<T, G, isStatic>::type>;
                m.readNumber = &accessorReadNumber<B, isStatic>;
            } else {
                m.number = Member::Number::None;
                m.readNumber = nullptr;
            }
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            m.propertyWrite = m.holdsFunction ? &callbackAccessorWrite<B, isStatic> : &accessorWrite<B, isStatic>;
            m.numberWriteStores = false;
            if constexpr (detail::isNumber<detail::SetterValue<S, isStatic ? 0 : 1>>)
                m.writeNumber = &accessorWriteNumber<B, isStatic>;
            else m.writeNumber = nullptr;
        }
        const bool callback = m.holdsFunction;
        info_.addMember(std::move(m));
        if constexpr (!std::is_null_pointer_v<G>) getterMethod<isStatic>(Name("get_" + name.str()), get);
        if constexpr (!std::is_null_pointer_v<S>) {
            if constexpr (!isStatic && std::is_member_function_pointer_v<S>)
                if (callback) {
                    info_.addMember(callableMember<S>(Name("set_" + name.str()), set, {}, &detail::invokeCallbackSetter<T, S>));
                    return;
                }
            accessorMethod<isStatic>(Name("set_" + name.str()), set);
        }
    }

    template <bool isStatic, class F>
    void accessorMethod(Name name, F fn) {
        if constexpr (isStatic) staticMethod(name, fn);
        else method(name, fn);
    }

    // A property's getter called as a method is a read of it (readForScript).
    template <bool isStatic, class G>
    void getterMethod(Name name, G get) {
        if constexpr (isStatic) {
            Member m = callableMember<G>(name, get, {}, &readingCall<&detail::invokeStatic<G>>);
            m.isStatic = true;
            info_.addMember(std::move(m));
        } else if constexpr (std::is_member_function_pointer_v<G>) {
            info_.addMember(callableMember<G>(name, get, {}, &readingCall<&detail::invokeMethod<T, G>>));
        } else {
            info_.addMember(callableMember<G, 1>(name, get, {}, &readingCall<&detail::invokeReceiverFirst<T, G>>));
        }
    }

    template <Member::Invoke invoke>
    static Value readingCall(const Member& m, Object* self, std::span<const Value> args) {
        return readForScript(self, [&] { return invoke(m, self, args); });
    }

    template <class B, bool isStatic>
    static Value accessorRead(const Member& m, Object* self) {
        if constexpr (isStatic) return detail::callGetter(detail::accessorsOf<B>(m));
        else return detail::callGetter(detail::accessorsOf<B>(m), static_cast<T*>(self));
    }

    template <class B, bool isStatic>
    static void callbackAccessorWrite(const Member& m, Object* self, const Value& v) {
        detail::requireFunctionOrNull(v);
        accessorWrite<B, isStatic>(m, self, v);
    }

    template <class B, bool isStatic>
    static void accessorWrite(const Member& m, Object* self, const Value& v) {
        if constexpr (isStatic) detail::callSetter(detail::accessorsOf<B>(m), v);
        else detail::callSetter(detail::accessorsOf<B>(m), v, static_cast<T*>(self));
    }

    template <class B, bool isStatic>
    static double accessorReadNumber(const Member& m, Object* self) {
        // A number hands the script nothing made: what the getter makes is the engine's.
        return readForScript(self, [&] {
            if constexpr (isStatic) return detail::callNumberGetter(detail::accessorsOf<B>(m));
            else return detail::callNumberGetter(detail::accessorsOf<B>(m), static_cast<T*>(self));
        });
    }

    template <class B, bool isStatic>
    static void accessorWriteNumber(const Member& m, Object* self, double n) {
        if constexpr (isStatic) detail::callNumberSetter(detail::accessorsOf<B>(m), n);
        else detail::callNumberSetter(detail::accessorsOf<B>(m), n, static_cast<T*>(self));
    }

    ClassInfo& info_;
};

}  // namespace rt
