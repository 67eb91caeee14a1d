#include "vcl/Object.h"

#include <algorithm>
#include <map>

#include "vcl/Consts.h"
#include "win/ascii.h"
#include "vcl/Exception.h"
#include "vcl/TypInfo.h"

namespace vcl {

TMetaClass::TMetaClass(std::string_view n, TClass p, Factory f, Declare declare, const std::type_info* t,
                       bool notification)
    : name(n), parent(p), factory(f), type(t), ownNotification(notification || (p && p->ownNotification)) {
  if (declare) declare(*this);
}

TMetaClass::~TMetaClass() {
  for (const TPropInfo* p : props) delete p;
  for (const TMethodInfo* m : methods) delete m;
  for (const TFieldInfo* f : fields) delete f;
}

bool TMetaClass::InheritsFrom(TClass other) const {
  for (TClass c = this; c; c = c->parent)
    if (c == other) return true;
  return false;
}

TObject* TMetaClass::Create(TObject* arg) const {
  if (!factory) throw EInvalidOperation("Cannot create an instance of abstract class " + name);
  TObject* obj = factory(arg);
  if (!obj) throw EInvalidOperation("Cannot create an instance of class " + name);
  CompleteConstruction(obj);
  return obj;
}

void CompleteConstruction(TObject* obj) {
  try {
    obj->AfterConstruction();
  } catch (...) {
    obj->Free();
    throw;
  }
}

// Written out by hand because KB_IMPLEMENT_CLASS takes the parent from inherited, which the root
// class does not have.
TClass TObject::StaticClass() {
  static const TMetaClass meta("TObject", nullptr, nullptr, nullptr);
  return &meta;
}

void TObject::Free() {
  // Must come before delete: virtual calls still reach the most derived class here, but not once
  // the destructors run.
  BeforeDestruction();
  delete this;
}

void RaiseInvalidCast() { throw EInvalidCast(SInvalidCast); }

namespace {

struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return win::CompareAscii(a, b) < 0; }
};

// Registered classes by name. The registry lives as long as the program.
std::map<String, TClass, NoCaseLess>& Registry() {
  static auto* registry = new std::map<String, TClass, NoCaseLess>();
  return *registry;
}

}  // namespace

namespace {
struct Note {
  TClass (*staticClass)();
  const char* file;
};
// What KB_IMPLEMENT_CLASS noted; lives as long as the program.
std::vector<Note>& Notes() {
  static auto* notes = new std::vector<Note>();
  return *notes;
}
}  // namespace

bool detail::NoteClass(TClass (*staticClass)(), const char* file) {
  Notes().push_back({staticClass, file});
  return true;
}

std::vector<TClassSource> ProgramClasses() {
  std::vector<TClassSource> list;
  for (const Note& n : Notes()) list.push_back({n.staticClass(), n.file});
  std::sort(list.begin(), list.end(), [](const TClassSource& a, const TClassSource& b) {
    return NoCaseLess()(a.cls->name, b.cls->name);
  });
  return list;
}

bool detail::SameName(std::string_view a, std::string_view b) { return win::SameAscii(a, b); }

void RegisterClass(TClass cls) {
  auto& reg = Registry();
  auto it = reg.find(cls->name);
  // Registering the same class twice does nothing; only a different class under the same name is
  // an error.
  if (it == reg.end()) {
    reg.emplace(cls->name, cls);
  } else if (it->second != cls) {
    throw EFilerError("A class named " + cls->name + " already exists");
  }
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  auto& reg = Registry();
  auto it = reg.find(cls->name);
  // The class is compared too, so a namesake that was refused cannot remove the registered one.
  if (it != reg.end() && it->second == cls) reg.erase(it);
}

TClass GetClass(std::string_view name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

TClass FindClass(std::string_view name) {
  TClass c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + String(name) + " not found");
  return c;
}

}  // namespace vcl
