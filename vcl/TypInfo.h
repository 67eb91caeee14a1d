// Reflection: the published properties, methods and component fields of a
// class, and one generic way to read and write them.
//
// A class declares what it publishes once, in its source file, in the Declare
// function handed to KB_IMPLEMENT_CLASS:
//
//   void DeclareButton(TMetaClass& meta) {
//     Publish<TButton>(meta)
//         .Property("Caption", &TButton::Caption, &TButton::SetCaption)
//         .Property("Default", &TButton::Default, &TButton::SetDefault).Default(false)
//         .Property("Color", &TButton::Color, &TButton::SetColor).Default(clBtnFace).Stored(&TButton::IsColorStored)
//         .Property("OnClick", &TButton::OnClick, &TButton::SetOnClick);
//   }
//   KB_IMPLEMENT_CLASS(TButton, DeclareButton)
//
//   Publish<TForm1>(meta).Field("btnOK", &TForm1::btnOK).Method("btnOKClick", &TForm1::btnOKClick);
//
// Property P reads with P() and writes with SetP(value); the kind of value is
// deduced from the reader's result type:
//
//   bool, enum with EnumInfo    tkEnumeration   ordinal
//   char                        tkChar          ordinal (0..255)
//   other integers of <= 32 bit tkInteger       ordinal, range of the type
//   64-bit signed integer       tkInt64         ordinal
//   TSet<E>                     tkSet           ordinal: the set's bits
//   float, double, long double  tkFloat         Extended
//   String                      tkLString       String
//   WideString                  tkWString       WideString
//   pointer to a TObject class  tkClass         TObject*; a TPersistent subobject
//                                               (Font, a collection, TStrings) or,
//                                               for a TComponent class, a reference
//   TEvent<Sig>                 tkMethod        TMethod
//
// What the writer leaves out (IsDefaultValue): an ordinal equal to its
// declared default (without Default() an ordinal is always written), a 64-bit
// integer or float of 0, an empty string, a nil object, an unassigned event.
// NoDefault() makes a property of any kind that no value counts as default:
// it is written whatever its value, an empty string and 0 included.
// Stored() adds a predicate (or a constant) that can leave a property out
// whatever its value. A class lists its base class's properties first
// (GetPropList); a property published again under the same name takes the
// base's place.
//
// Enumerations and sets name their values once, in a trait that the reader,
// the writer and the tests share; ordinals run from 0:
//
//   template <> struct vcl::EnumInfo<TAlign> {
//     static constexpr std::string_view name = "TAlign";
//     static constexpr std::string_view names[] = {"alNone", "alTop", ...};
//   };
//
// A set property is a TSet<E> of such an enumeration; its text is "[a,b]".
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "vcl/Event.h"
#include "vcl/Object.h"
#include "vcl/Set.h"

namespace vcl {

enum TTypeKind { tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkSet, tkClass, tkMethod, tkLString, tkWString, tkInt64 };
enum TFloatType { ftSingle, ftDouble, ftExtended };

// The names of an enumeration's values, by ordinal.
struct TEnumType {
  std::string_view name;                    // the type's name: "TAlign", "Boolean"
  std::span<const std::string_view> names;  // value names, by ordinal

  Integer Count() const { return static_cast<Integer>(names.size()); }
  // The name of ordinal value; empty outside the type.
  String Name(Int64 value) const;
  // The ordinal of name, compared without case; -1 when there is none.
  Integer Value(std::string_view name) const;
};

// Specialise for every enumeration that is published or stored (see above).
template <class E>
struct EnumInfo;

template <>
struct EnumInfo<bool> {
  static constexpr std::string_view name = "Boolean";
  static constexpr std::string_view names[] = {"False", "True"};
};

template <class E>
concept NamedEnum = requires {
  EnumInfo<E>::name;
  EnumInfo<E>::names;
};

template <NamedEnum E>
inline constexpr TEnumType kEnumType{EnumInfo<E>::name, EnumInfo<E>::names};
template <NamedEnum E>
const TEnumType* EnumTypeOf() {
  return &kEnumType<E>;
}

// Text of a set's bits over its element type: "[a,b]" in ordinal order.
String SetToString(const TEnumType& element, std::uint32_t bits);
// The bits of "[a, b]" (brackets and blanks optional); an unknown name raises
// EPropertyError "Invalid property element: <name>".
std::uint32_t StringToSet(const TEnumType& element, std::string_view text);

template <NamedEnum E>
String EnumName(E value) {
  return kEnumType<E>.Name(static_cast<Int64>(value));
}
template <NamedEnum E>
String SetToString(TSet<E> set) {
  return SetToString(kEnumType<E>, set.Bits());
}

// Names for some values of an integer type (colours, cursors, character
// sets). A property that declares them (PropertyBuilder::Idents) is written
// to a form stream by name where its value has one, and read from a name or
// a number.
struct TIdentMapEntry {
  Integer value;
  std::string_view name;
};
using TIdentMap = std::span<const TIdentMapEntry>;
// The value of ident (compared without case) in map; false when it has none.
bool IdentToInt(std::string_view ident, Integer& value, TIdentMap map);
// The name of value in map; false when it has none.
bool IntToIdent(Integer value, String& ident, TIdentMap map);

// One published property. The generic accessors take an object of the
// publishing class (another raises EInvalidCast) and raise EPropertyError
// "Invalid property value" when the property is of another kind or the value
// does not fit (an object of another class, an event of another signature),
// ERangeError "Range check error" for an ordinal outside its type, and
// EPropertyError "Property is read-only" on writing one without a writer.
struct TPropInfo {
  String name;
  TTypeKind kind = tkUnknown;
  TClass owner = nullptr;                     // the class that publishes it
  const TEnumType* enumType = nullptr;        // tkEnumeration: its names; tkSet: its element's names
  Int64 minValue = 0, maxValue = 0;           // ordinal kinds: the values the type holds
  TFloatType floatType = ftExtended;          // tkFloat
  const std::type_info* eventType = nullptr;  // tkMethod: the handler's function type
  TClass (*classOf)() = nullptr;              // tkClass: the value class's StaticClass (asked late, see PropClass)
  std::optional<Int64> defaultValue;          // ordinal kinds: the declared default
  bool noDefault = false;                     // no value is the default: always written (see NoDefault)
  std::function<bool(TObject*)> stored;       // the stored predicate; empty: see storedValue
  bool storedValue = true;                    // the stored constant when there is no predicate
  bool readOnly = false;                      // published without a writer
  TIdentMap idents;                           // tkInteger: names for some of its values

  TPropInfo() = default;
  TPropInfo(const TPropInfo&) = delete;
  TPropInfo& operator=(const TPropInfo&) = delete;
  virtual ~TPropInfo() = default;

  bool IsOrdinal() const;
  // tkClass: the class of the value. Asked on use, so that a class may
  // publish a property of its own type.
  TClass PropClass() const { return classOf ? classOf() : nullptr; }
  // The stored rule for obj.
  bool IsStored(TObject* obj) const { return stored ? stored(obj) : storedValue; }

  virtual Int64 GetOrd(TObject* obj) const;
  virtual void SetOrd(TObject* obj, Int64 value) const;
  virtual Extended GetFloat(TObject* obj) const;
  virtual void SetFloat(TObject* obj, Extended value) const;
  // Both string kinds; the other kind is converted through the session's code page.
  virtual String GetStr(TObject* obj) const;
  virtual void SetStr(TObject* obj, const String& value) const;
  virtual WideString GetWideStr(TObject* obj) const;
  virtual void SetWideStr(TObject* obj, const WideString& value) const;
  virtual TObject* GetObject(TObject* obj) const;
  virtual void SetObject(TObject* obj, TObject* value) const;
  virtual TMethod GetMethod(TObject* obj) const;
  virtual void SetMethod(TObject* obj, const TMethod& value) const;

 protected:
  [[noreturn]] void WrongKind() const;
  [[noreturn]] void ReadOnlyError() const;
};

// One published method: the reader binds an event to it by name.
struct TMethodInfo {
  String name;
  const std::type_info* signature = nullptr;  // the method's function type, R(A...)

  TMethodInfo() = default;
  TMethodInfo(const TMethodInfo&) = delete;
  TMethodInfo& operator=(const TMethodInfo&) = delete;
  virtual ~TMethodInfo() = default;
  // The handler that runs this method on target; nil target gives an
  // unassigned value. Raises EInvalidCast when target is not of the class.
  virtual TMethod Bind(TObject* target) const = 0;
  // Whether *pm, a member function pointer of type pmType, is this method.
  virtual bool Is(const void* pm, const std::type_info& pmType) const = 0;
};

// One published component field of a form (or any owner): TComponent sets
// it when a component of its name comes into the owner and clears it when
// that component leaves, is renamed or freed.
struct TFieldInfo {
  String name;

  TFieldInfo() = default;
  TFieldInfo(const TFieldInfo&) = delete;
  TFieldInfo& operator=(const TFieldInfo&) = delete;
  virtual ~TFieldInfo() = default;
  virtual TClass FieldClass() const = 0;
  virtual TObject* Get(TObject* owner) const = 0;
  // value must be nil or of FieldClass(); else EInvalidCast.
  virtual void Set(TObject* owner, TObject* value) const = 0;
};

// --- Lookups. Names compare without case. ---

// The property of that name, the class's own first, then its bases'; nil when none.
const TPropInfo* GetPropInfo(TClass cls, std::string_view name);
const TPropInfo* GetPropInfo(const TObject* obj, std::string_view name);
// Every published property, the base class's first.
std::vector<const TPropInfo*> GetPropList(TClass cls);
// The published method of that name, base classes included; nil when none.
const TMethodInfo* FindMethod(TClass cls, std::string_view name);
// The published field of that name, base classes included; nil when none.
const TFieldInfo* FindField(TClass cls, std::string_view name);

// --- Reading and writing through the table. The overloads by name raise
// EPropertyError "Property <name> does not exist" for an unknown name. ---

Int64 GetOrdProp(TObject* obj, const TPropInfo* prop);
Int64 GetOrdProp(TObject* obj, std::string_view name);
void SetOrdProp(TObject* obj, const TPropInfo* prop, Int64 value);
void SetOrdProp(TObject* obj, std::string_view name, Int64 value);
// Enumerations by value name ("alClient", "True"); an unknown name raises
// EPropertyError "Invalid property value".
String GetEnumProp(TObject* obj, const TPropInfo* prop);
String GetEnumProp(TObject* obj, std::string_view name);
void SetEnumProp(TObject* obj, const TPropInfo* prop, std::string_view value);
void SetEnumProp(TObject* obj, std::string_view name, std::string_view value);
// Sets as "[a,b]".
String GetSetProp(TObject* obj, const TPropInfo* prop);
String GetSetProp(TObject* obj, std::string_view name);
void SetSetProp(TObject* obj, const TPropInfo* prop, std::string_view value);
void SetSetProp(TObject* obj, std::string_view name, std::string_view value);
Extended GetFloatProp(TObject* obj, const TPropInfo* prop);
Extended GetFloatProp(TObject* obj, std::string_view name);
void SetFloatProp(TObject* obj, const TPropInfo* prop, Extended value);
void SetFloatProp(TObject* obj, std::string_view name, Extended value);
String GetStrProp(TObject* obj, const TPropInfo* prop);
String GetStrProp(TObject* obj, std::string_view name);
void SetStrProp(TObject* obj, const TPropInfo* prop, const String& value);
void SetStrProp(TObject* obj, std::string_view name, const String& value);
WideString GetWideStrProp(TObject* obj, const TPropInfo* prop);
WideString GetWideStrProp(TObject* obj, std::string_view name);
void SetWideStrProp(TObject* obj, const TPropInfo* prop, const WideString& value);
void SetWideStrProp(TObject* obj, std::string_view name, const WideString& value);
TObject* GetObjectProp(TObject* obj, const TPropInfo* prop);
TObject* GetObjectProp(TObject* obj, std::string_view name);
void SetObjectProp(TObject* obj, const TPropInfo* prop, TObject* value);
void SetObjectProp(TObject* obj, std::string_view name, TObject* value);
TMethod GetMethodProp(TObject* obj, const TPropInfo* prop);
TMethod GetMethodProp(TObject* obj, std::string_view name);
// Refuses (EPropertyError "Invalid property value") a handler of another signature.
void SetMethodProp(TObject* obj, const TPropInfo* prop, const TMethod& value);
void SetMethodProp(TObject* obj, std::string_view name, const TMethod& value);

bool IsStoredProp(TObject* obj, const TPropInfo* prop);
bool IsStoredProp(TObject* obj, std::string_view name);
// Whether the value is the one the writer leaves out (see the top of this file).
bool IsDefaultValue(TObject* obj, const TPropInfo* prop);
bool IsDefaultValue(TObject* obj, std::string_view name);

// --- The builder. ---

namespace detail {

template <class V>
struct SetTraits : std::false_type {};
template <class E>
struct SetTraits<TSet<E>> : std::true_type {
  using Element = E;
};

template <class V>
constexpr TTypeKind KindOf() {
  if constexpr (std::is_same_v<V, bool>) return tkEnumeration;
  else if constexpr (std::is_same_v<V, char>) return tkChar;
  else if constexpr (std::is_integral_v<V> && sizeof(V) <= 4) return tkInteger;
  else if constexpr (std::is_same_v<V, Int64>) return tkInt64;
  else if constexpr (std::is_enum_v<V> && NamedEnum<V>) return tkEnumeration;
  else if constexpr (SetTraits<V>::value) return NamedEnum<typename SetTraits<V>::Element> ? tkSet : tkUnknown;
  else if constexpr (std::is_floating_point_v<V>) return tkFloat;
  else if constexpr (std::is_same_v<V, String>) return tkLString;
  else if constexpr (std::is_same_v<V, WideString>) return tkWString;
  else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>) return tkClass;
  else if constexpr (IsEvent<V>) return tkMethod;
  else return tkUnknown;
}

template <class V>
constexpr bool IsOrdinalKind() {
  constexpr TTypeKind k = KindOf<V>();
  return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkInt64;
}

template <class V>
Int64 ToOrd(const V& v) {
  if constexpr (SetTraits<V>::value) return static_cast<Int64>(v.Bits());
  else if constexpr (std::is_same_v<V, char>) return static_cast<unsigned char>(v);
  else if constexpr (std::is_enum_v<V>) return static_cast<Int64>(v);
  else return static_cast<Int64>(v);
}

[[noreturn]] void RaiseRangeError();
// Between the two string kinds, through the session's code page.
String WideToString(const WideString& s);
WideString StringToWide(const String& s);

template <class V>
V FromOrd(const TPropInfo& p, Int64 n) {
  if (n < p.minValue || n > p.maxValue) RaiseRangeError();
  if constexpr (SetTraits<V>::value) {
    if (static_cast<std::uint64_t>(n) & ~static_cast<std::uint64_t>(p.maxValue)) RaiseRangeError();
    return V::FromBits(static_cast<std::uint32_t>(n));
  } else if constexpr (std::is_same_v<V, char>) {
    return static_cast<char>(static_cast<unsigned char>(n));
  } else {
    return static_cast<V>(n);
  }
}

// A property of class T holding values of type V.
template <class T, class V>
struct TypedProp final : TPropInfo {
  std::function<V(T&)> get;
  std::function<void(T&, const V&)> set;  // empty: read-only

  // obj must be of the publishing class; else EInvalidCast.
  T& Self(TObject* obj) const {
    if (!obj || !obj->InheritsFrom(owner)) RaiseInvalidCast();
    return *static_cast<T*>(obj);
  }
  void Put(TObject* obj, const V& v) const {
    if (!set) ReadOnlyError();
    set(Self(obj), v);
  }

  Int64 GetOrd(TObject* obj) const override {
    if constexpr (IsOrdinalKind<V>()) return ToOrd(get(Self(obj)));
    else WrongKind();
  }
  void SetOrd(TObject* obj, Int64 value) const override {
    if constexpr (IsOrdinalKind<V>()) Put(obj, FromOrd<V>(*this, value));
    else WrongKind();
  }
  Extended GetFloat(TObject* obj) const override {
    if constexpr (std::is_floating_point_v<V>) return static_cast<Extended>(get(Self(obj)));
    else WrongKind();
  }
  void SetFloat(TObject* obj, Extended value) const override {
    if constexpr (std::is_floating_point_v<V>) Put(obj, static_cast<V>(value));
    else WrongKind();
  }
  String GetStr(TObject* obj) const override {
    if constexpr (std::is_same_v<V, String>) return get(Self(obj));
    else if constexpr (std::is_same_v<V, WideString>) return WideToString(get(Self(obj)));
    else WrongKind();
  }
  void SetStr(TObject* obj, const String& value) const override {
    if constexpr (std::is_same_v<V, String>) Put(obj, value);
    else if constexpr (std::is_same_v<V, WideString>) Put(obj, StringToWide(value));
    else WrongKind();
  }
  WideString GetWideStr(TObject* obj) const override {
    if constexpr (std::is_same_v<V, WideString>) return get(Self(obj));
    else if constexpr (std::is_same_v<V, String>) return StringToWide(get(Self(obj)));
    else WrongKind();
  }
  void SetWideStr(TObject* obj, const WideString& value) const override {
    if constexpr (std::is_same_v<V, WideString>) Put(obj, value);
    else if constexpr (std::is_same_v<V, String>) Put(obj, WideToString(value));
    else WrongKind();
  }
  TObject* GetObject(TObject* obj) const override {
    if constexpr (KindOf<V>() == tkClass) return get(Self(obj));
    else WrongKind();
  }
  void SetObject(TObject* obj, TObject* value) const override {
    if constexpr (KindOf<V>() == tkClass) {
      using C = std::remove_pointer_t<V>;
      if (value && !value->InheritsFrom(C::StaticClass())) WrongKind();
      Put(obj, static_cast<V>(value));
    } else {
      WrongKind();
    }
  }
  TMethod GetMethod(TObject* obj) const override {
    if constexpr (IsEvent<V>) return get(Self(obj)).ToMethod();
    else WrongKind();
  }
  void SetMethod(TObject* obj, const TMethod& value) const override {
    if constexpr (IsEvent<V>) {
      if (value.code && (!value.signature || *value.signature != V::Type())) WrongKind();
      Put(obj, V::FromMethod(value));
    } else {
      WrongKind();
    }
  }
};

template <class T, class C, class R, class... A>
struct TypedMethod final : TMethodInfo {
  using Pointer = R (C::*)(A...);
  Pointer pm;

  TMethod Bind(TObject* target) const override {
    if (!target) return {};
    if (!target->InheritsFrom(T::StaticClass())) RaiseInvalidCast();
    TMethod m = TEvent<R(A...)>(static_cast<T*>(target), pm).ToMethod();
    m.name = name;  // the name bound, should the method be published twice
    return m;
  }
  bool Is(const void* p, const std::type_info& type) const override {
    return type == typeid(Pointer) && *static_cast<const Pointer*>(p) == pm;
  }
};

template <class T, class C, class F>
struct TypedField final : TFieldInfo {
  F* C::*field;

  TClass FieldClass() const override { return F::StaticClass(); }
  TObject* Get(TObject* owner) const override { return static_cast<T*>(owner)->*field; }
  void Set(TObject* owner, TObject* value) const override {
    static_cast<T*>(owner)->*field = As<F>(value);
  }
};

}  // namespace detail

template <class T, class V>
class PropertyBuilder;

// Declares what class T publishes, in order, into its metaclass.
template <class T>
class Publish {
 public:
  explicit Publish(TMetaClass& meta) : meta_(&meta) {}

  // A property read with getter and written with setter (member functions of
  // T or a base); the kind comes from the getter's result type.
  template <class G, class S>
  auto Property(std::string_view name, G getter, S setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    static_assert(std::is_invocable_v<S, T&, const V&>, "the setter must take the getter's type");
    auto* p = Make<V>(name, getter);
    p->set = [setter](T& o, const V& v) { std::invoke(setter, o, v); };
    return PropertyBuilder<T, V>(*meta_, *p);
  }
  // A property without a writer: the table reads it, writing raises.
  template <class G>
  auto Property(std::string_view name, G getter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    auto* p = Make<V>(name, getter);
    p->readOnly = true;
    return PropertyBuilder<T, V>(*meta_, *p);
  }
  // A published method, found by the reader when it binds an event by name.
  template <class C, class R, class... A>
    requires std::is_base_of_v<C, T>
  Publish& Method(std::string_view name, R (C::*method)(A...)) {
    auto* m = new detail::TypedMethod<T, C, R, A...>();
    m->name = String(name);
    m->signature = &typeid(R(A...));
    m->pm = method;
    meta_->methods.push_back(m);
    return *this;
  }
  // A published component field: TComponent keeps it pointing at the owned
  // component of the same name.
  template <class C, class F>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<TObject, F>
  Publish& Field(std::string_view name, F* C::*field) {
    auto* f = new detail::TypedField<T, C, F>();
    f->name = String(name);
    f->field = field;
    meta_->fields.push_back(f);
    return *this;
  }

 protected:
  template <class V, class G>
  detail::TypedProp<T, V>* Make(std::string_view name, G getter) {
    constexpr TTypeKind kind = detail::KindOf<V>();
    static_assert(kind != tkUnknown, "no published property kind for this type");
    auto* p = new detail::TypedProp<T, V>();
    p->name = String(name);
    p->kind = kind;
    p->owner = meta_;
    p->get = [getter](T& o) -> V { return std::invoke(getter, o); };
    if constexpr (kind == tkEnumeration) {
      p->enumType = EnumTypeOf<V>();
      p->maxValue = p->enumType->Count() - 1;
    } else if constexpr (kind == tkSet) {
      using E = typename detail::SetTraits<V>::Element;
      p->enumType = EnumTypeOf<E>();
      static_assert(sizeof(EnumInfo<E>::names) / sizeof(std::string_view) <= 32, "a set holds up to 32 elements");
      p->maxValue = static_cast<Int64>((std::uint64_t{1} << p->enumType->Count()) - 1);
    } else if constexpr (kind == tkChar) {
      p->maxValue = 255;
    } else if constexpr (kind == tkInteger || kind == tkInt64) {
      p->minValue = static_cast<Int64>(std::numeric_limits<V>::min());
      p->maxValue = static_cast<Int64>(std::numeric_limits<V>::max());
    } else if constexpr (kind == tkFloat) {
      p->floatType = std::is_same_v<V, float> ? ftSingle : std::is_same_v<V, double> ? ftDouble : ftExtended;
    } else if constexpr (kind == tkClass) {
      p->classOf = &std::remove_pointer_t<V>::StaticClass;
    } else if constexpr (kind == tkMethod) {
      p->eventType = &V::Type();
    }
    meta_->props.push_back(p);
    return p;
  }

  TMetaClass* meta_;
};

// The builder after a property: its metadata, then the next declaration.
template <class T, class V>
class PropertyBuilder : public Publish<T> {
 public:
  PropertyBuilder(TMetaClass& meta, detail::TypedProp<T, V>& prop) : Publish<T>(meta), prop_(&prop) {}

  // The value the writer leaves out. Ordinal kinds only; without one an
  // ordinal is always written.
  PropertyBuilder& Default(const V& value) {
    static_assert(detail::IsOrdinalKind<V>(), "only ordinal properties declare a default");
    prop_->defaultValue = detail::ToOrd(value);
    prop_->noDefault = false;
    return *this;
  }
  // No value of the property is its default: the writer writes it whatever
  // it holds (an empty string, 0, nil), unless the stored rule says no.
  PropertyBuilder& NoDefault() {
    prop_->defaultValue.reset();
    prop_->noDefault = true;
    return *this;
  }
  // Whether the property is written: the answer of pred, a member function
  // of T or a base taking nothing.
  template <class P>
    requires std::is_invocable_r_v<bool, P, T&>
  PropertyBuilder& Stored(P pred) {
    prop_->stored = [pred](TObject* o) { return std::invoke(pred, *static_cast<T*>(o)); };
    return *this;
  }
  PropertyBuilder& Stored(bool stored) {
    prop_->stored = nullptr;
    prop_->storedValue = stored;
    return *this;
  }
  // Names for some of an integer property's values (see TIdentMap).
  PropertyBuilder& Idents(TIdentMap map) {
    static_assert(detail::KindOf<V>() == tkInteger, "only integer properties have value names");
    prop_->idents = map;
    return *this;
  }

 private:
  detail::TypedProp<T, V>* prop_;
};

}  // namespace vcl
