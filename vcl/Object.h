// TObject, the root of every class, and its metaclass TClass.
//
// Objects are made with new and ended with Free(), never delete: Free runs
// BeforeDestruction before any destructor body. Every class has a metaclass
// (name, parent, factory for virtual construction, published properties and
// methods) declared with KB_CLASS in the class body and KB_IMPLEMENT_CLASS in
// its source file.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vcl/Types.h"

namespace vcl {

class TObject;
struct TMetaClass;
struct TPropInfo;    // vcl/TypInfo.h
struct TMethodInfo;  // vcl/TypInfo.h
struct TFieldInfo;   // vcl/TypInfo.h
using TClass = const TMetaClass*;

class TComponent;  // vcl/Component.h

namespace detail {
// Whether a class's Notification (the member pointer that names it, or
// nullptr for a class that has none) is its own or one of its bases', not
// TComponent's: an owner needs to tell only such components what comes and goes.
template <class C, class R, class... A>
constexpr bool OwnNotification(R (C::*)(A...)) { return !std::is_same_v<C, TComponent>; }
constexpr bool OwnNotification(std::nullptr_t) { return false; }
}  // namespace detail

// The metaclass. One static instance per class, made on first use.
struct TMetaClass {
  using Factory = TObject* (*)(TObject* arg);
  using Declare = void (*)(TMetaClass& meta);

  String name;                              // the class name, as written in form files
  TClass parent = nullptr;                  // the base class; nullptr for TObject
  Factory factory = nullptr;                // virtual constructor; nullptr for abstract classes
  std::vector<const TPropInfo*> props;      // published properties declared by this class, in order
  std::vector<const TMethodInfo*> methods;  // published methods declared by this class
  std::vector<const TFieldInfo*> fields;    // published component fields declared by this class
  const std::type_info* type = nullptr;     // the C++ class it describes
  bool ownNotification = false;             // the class or a base below TComponent overrides TComponent::Notification

  // Declare fills the tables (see Publish in vcl/TypInfo.h); the metaclass
  // owns what it puts there.
  TMetaClass(std::string_view n, TClass p, Factory f, Declare declare, const std::type_info* t = nullptr,
             bool notification = false);
  ~TMetaClass();
  TMetaClass(const TMetaClass&) = delete;
  TMetaClass& operator=(const TMetaClass&) = delete;

  bool InheritsFrom(TClass other) const;
  // Makes a new instance through the virtual constructor; the argument is the
  // owner for components, the collection for collection items, else ignored.
  TObject* Create(TObject* arg = nullptr) const;
};

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Ends the object: BeforeDestruction, then the destructors.
  void Free();

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  String ClassName() const { return ClassType()->name; }
  bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }
  template <class T>
  bool Is() const { return InheritsFrom(T::StaticClass()); }

  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

  using TFactoryArg = void;  // what the virtual constructor passes on (see TMetaClass::Create)

 protected:
  virtual ~TObject() = default;
};

// Makes a T with new and completes it as the virtual constructor does
// (AfterConstruction: a form reads its resource there); when that raises,
// the object is freed again and the exception passes on.
// Completes obj as the virtual constructor does: AfterConstruction, and when
// that raises, obj is freed and the exception passes on.
void CompleteConstruction(TObject* obj);

template <class T, class... A>
T* New(A&&... args) {
  T* obj = new T(std::forward<A>(args)...);
  CompleteConstruction(obj);
  return obj;
}

// Frees p when it is not nil.
inline void FreeObject(TObject* p) {
  if (p) p->Free();
}
// Frees p and sets it to nil.
template <class T>
void FreeAndNil(T*& p) {
  T* q = p;
  p = nullptr;
  if (q) q->Free();
}

// Owns an object for a scope and frees it when the scope ends, also on an
// exception: TOwned<TFileStream> f(new TFileStream(name, fmCreate));
template <class T>
struct TFreeDeleter {
  void operator()(T* p) const { FreeObject(p); }
};
template <class T>
using TOwned = std::unique_ptr<T, TFreeDeleter<T>>;

// The checked cast: nil stays nil; an object of another class raises EInvalidCast.
[[noreturn]] void RaiseInvalidCast();
template <class T, class U>
T* As(U* obj) {
  if (!obj) return nullptr;
  if (!obj->InheritsFrom(T::StaticClass())) RaiseInvalidCast();
  return static_cast<T*>(obj);
}
// The unchecked test-and-cast: nil when obj is not a T.
template <class T, class U>
T* Cast(U* obj) {
  return obj && obj->InheritsFrom(T::StaticClass()) ? static_cast<T*>(obj) : nullptr;
}

// The class registry, by name, case-insensitively.
void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
TClass GetClass(std::string_view name);   // nullptr when not registered
TClass FindClass(std::string_view name);  // raises EClassNotFound when not registered

// Every class the program holds, as KB_IMPLEMENT_CLASS noted it: its
// metaclass and the source file that implements it, ordered by class name.
// Listing them makes their metaclasses. For tools and tests that walk every
// class (the form round-trip tests); the class registry is RegisterClass's.
struct TClassSource {
  TClass cls;
  const char* file;
};
std::vector<TClassSource> ProgramClasses();

namespace detail {
// Notes a class for ProgramClasses: its metaclass accessor, which is not
// called until the list is asked for, so the order of these notes at the
// program's start does not matter.
bool NoteClass(TClass (*staticClass)(), const char* file);

// Names of classes, properties, methods and components compare without regard
// to the case of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

template <class T>
TObject* Construct(TObject* arg) {
  using Arg = typename T::TFactoryArg;
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (std::is_void_v<Arg>) {
    if constexpr (requires { new T(); }) return new T();
    else return nullptr;
  } else if constexpr (requires(Arg a) { new T(a); }) {
    return new T(As<std::remove_pointer_t<Arg>>(arg));  // an argument of another class raises EInvalidCast
  } else {
    return nullptr;
  }
}
template <class T>
constexpr TMetaClass::Factory FactoryFor() {
  if constexpr (std::is_abstract_v<T>) return nullptr;
  else return &Construct<T>;
}
}  // namespace detail

}  // namespace vcl

// In the class body: declares the metaclass accessors.
#define KB_CLASS(Self, Parent)                                      \
 public:                                                            \
  using inherited = Parent;                                         \
  static ::vcl::TClass StaticClass();                               \
  ::vcl::TClass ClassType() const override { return StaticClass(); } \
                                                                    \
 private:

// In the source file: defines the metaclass. Declare is a function
// void(TMetaClass&) that publishes the class's properties and methods, or
// nullptr.
#define KB_IMPLEMENT_CLASS(Self, Declare)                                                   \
  ::vcl::TClass Self::StaticClass() {                                                       \
    static const ::vcl::TMetaClass meta(#Self, Self::inherited::StaticClass(),              \
                                        ::vcl::detail::FactoryFor<Self>(), Declare, &typeid(Self), \
                                        ::vcl::detail::OwnNotification([]<class T>(T*) {  \
                                          if constexpr (requires { &T::Notification; })    \
                                            return &T::Notification;                       \
                                          else                                             \
                                            return nullptr;                                \
                                        }(static_cast<Self*>(nullptr))));                 \
    return &meta;                                                                  \
  }                                                                                \
  [[maybe_unused]] static const bool kb_noted_##Self = ::vcl::detail::NoteClass(&Self::StaticClass, __FILE__);
