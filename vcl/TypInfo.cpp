#include "vcl/TypInfo.h"

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "win/codepage.h"

namespace vcl {

using detail::SameName;

// --- Enumerations and sets ---

String TEnumType::Name(Int64 value) const {
  // An ordinal without a name gives empty text instead of an error.
  if (value < 0 || value >= Count()) return {};
  return String(names[static_cast<size_t>(value)]);
}

// The inverse of Name: the position in the table is the ordinal, and -1 means no such name.
Integer TEnumType::Value(std::string_view n) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameName(names[i], n)) return static_cast<Integer>(i);
  return -1;
}

// Bit i stands for the element with ordinal i, so names come out in table order: bits 5 over a, b,
// c gives "[a,c]". Bits beyond the table are left out silently.
String SetToString(const TEnumType& element, std::uint32_t bits) {
  String s = "[";
  // The limit of 32 keeps the shift within the width of the mask.
  for (Integer i = 0; i < element.Count() && i < 32; ++i) {
    if (!(bits & (std::uint32_t{1} << i))) continue;
    if (s.size() > 1) s += ',';
    s += element.names[static_cast<size_t>(i)];
  }
  return s + "]";
}

// Reads what SetToString writes, and also accepts the list without brackets and with blanks around
// items. Repeating an element has no further effect.
std::uint32_t StringToSet(const TEnumType& element, std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '[') {
    text.remove_prefix(1);
    // An opening bracket demands a closing one; a stray closing bracket alone stays in the item
    // and fails the name lookup.
    if (text.empty() || text.back() != ']')
      throw EPropertyError("Invalid property element: " + String(text));
    text.remove_suffix(1);
  }
  std::uint32_t bits = 0;
  while (true) {
    const size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && blank(item.front())) item.remove_prefix(1);
    while (!item.empty() && blank(item.back())) item.remove_suffix(1);
    if (!item.empty()) {
      const Integer v = element.Value(item);
      // Covers both an unknown name (-1) and an element whose bit would not fit the 32-bit mask.
      if (v < 0 || v >= 32) throw EPropertyError("Invalid property element: " + String(item));
      bits |= std::uint32_t{1} << v;
    } else if (comma != std::string_view::npos) {
      // An empty item is an error only when a comma follows it: ",a" and "a,,b" raise, while "[]"
      // and "a," pass.
      throw EPropertyError("Invalid property element: " + String(text));
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return bits;
}

// --- TPropInfo ---

bool TPropInfo::IsOrdinal() const {
  // These are the kinds whose value travels as an Int64 through GetOrd and SetOrd.
  return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkInt64;
}

void TPropInfo::WrongKind() const { throw EPropertyError(SInvalidPropertyValue); }
void TPropInfo::ReadOnlyError() const { throw EPropertyError(SReadOnlyProperty); }

// Each fallback raises instead of returning 0 or empty, so using the wrong accessor cannot pass
// for a real value.
Int64 TPropInfo::GetOrd(TObject*) const { WrongKind(); }
void TPropInfo::SetOrd(TObject*, Int64) const { WrongKind(); }
Extended TPropInfo::GetFloat(TObject*) const { WrongKind(); }
void TPropInfo::SetFloat(TObject*, Extended) const { WrongKind(); }
String TPropInfo::GetStr(TObject*) const { WrongKind(); }
void TPropInfo::SetStr(TObject*, const String&) const { WrongKind(); }
WideString TPropInfo::GetWideStr(TObject*) const { WrongKind(); }
void TPropInfo::SetWideStr(TObject*, const WideString&) const { WrongKind(); }
TObject* TPropInfo::GetObject(TObject*) const { WrongKind(); }
void TPropInfo::SetObject(TObject*, TObject*) const { WrongKind(); }
TMethod TPropInfo::GetMethod(TObject*) const { WrongKind(); }
void TPropInfo::SetMethod(TObject*, const TMethod&) const { WrongKind(); }

void detail::RaiseRangeError() { throw ERangeError(SRangeError); }
String detail::WideToString(const WideString& s) { return win::WideToAnsi(s); }
WideString detail::StringToWide(const String& s) { return win::AnsiToWide(s); }

// --- Lookups ---

const TPropInfo* GetPropInfo(TClass cls, std::string_view name) {
  // A null class skips the loop and gives nullptr, as does a name that no class in the chain has.
  for (TClass c = cls; c; c = c->parent)
    for (const TPropInfo* p : c->props)
      if (SameName(p->name, name)) return p;
  return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* obj, std::string_view name) {
  // A null object counts as having no properties, so Need reports it as a missing property.
  return obj ? GetPropInfo(obj->ClassType(), name) : nullptr;
}

// Lists base class properties first, with a redeclared one taking over its ancestor's place: A, B
// in the base and B, C in the derived class give A, derived B, C. The result thus names the same
// descriptors that GetPropInfo would find.
std::vector<const TPropInfo*> GetPropList(TClass cls) {
  std::vector<TClass> chain;
  for (TClass c = cls; c; c = c->parent) chain.push_back(c);
  std::vector<const TPropInfo*> list;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const TPropInfo* p : (*it)->props) {
      bool replaced = false;
      // q refers to the list's slot itself, so the assignment replaces the entry. The list grows
      // only after this loop, when no such reference is in use.
      for (const TPropInfo*& q : list) {
        if (SameName(q->name, p->name)) {
          q = p;
          replaced = true;
          break;
        }
      }
      if (!replaced) list.push_back(p);
    }
  }
  return list;
}

const TMethodInfo* FindMethod(TClass cls, std::string_view name) {
  for (TClass c = cls; c; c = c->parent)
    for (const TMethodInfo* m : c->methods)
      if (SameName(m->name, name)) return m;
  return nullptr;
}

const TFieldInfo* FindField(TClass cls, std::string_view name) {
  for (TClass c = cls; c; c = c->parent)
    for (const TFieldInfo* f : c->fields)
      if (SameName(f->name, name)) return f;
  return nullptr;
}

// Goes from a method pointer back to its published name. The pointer comes untyped, so its type
// travels with it for Is to match both. Empty text means that no class in the chain publishes the
// method.
String detail::PublishedMethodName(TClass cls, const void* pm, const std::type_info& pmType) {
  for (TClass c = cls; c; c = c->parent)
    for (const TMethodInfo* m : c->methods)
      if (m->Is(pm, pmType)) return m->name;
  return {};
}

// --- Reading and writing ---

namespace {

// Gives the accessors that take a name a descriptor that is never null, so they can use it without
// a check.
const TPropInfo* Need(TObject* obj, std::string_view name) {
  const TPropInfo* p = GetPropInfo(obj, name);
  if (!p) throw EPropertyError("Property " + String(name) + " does not exist");
  return p;
}

// Tests the kind as well as the table, so an enumeration property cannot be read as a set or the
// other way round, and the table is never dereferenced when absent.
const TEnumType& EnumOf(const TPropInfo* prop, TTypeKind kind) {
  if (prop->kind != kind || !prop->enumType) throw EPropertyError(SInvalidPropertyValue);
  return *prop->enumType;
}

}  // namespace

// The overloads taking a descriptor do not check it: prop must not be null and should belong to
// the object's class. The pairs below for other kinds follow the same pattern.
Int64 GetOrdProp(TObject* obj, const TPropInfo* prop) { return prop->GetOrd(obj); }
Int64 GetOrdProp(TObject* obj, std::string_view name) { return GetOrdProp(obj, Need(obj, name)); }
void SetOrdProp(TObject* obj, const TPropInfo* prop, Int64 value) { prop->SetOrd(obj, value); }
void SetOrdProp(TObject* obj, std::string_view name, Int64 value) { SetOrdProp(obj, Need(obj, name), value); }

String GetEnumProp(TObject* obj, const TPropInfo* prop) {
  return EnumOf(prop, tkEnumeration).Name(prop->GetOrd(obj));
}
String GetEnumProp(TObject* obj, std::string_view name) { return GetEnumProp(obj, Need(obj, name)); }
void SetEnumProp(TObject* obj, const TPropInfo* prop, std::string_view value) {
  const Integer v = EnumOf(prop, tkEnumeration).Value(value);
  // Raised before SetOrd, so an unknown name leaves the property as it was.
  if (v < 0) throw EPropertyError(SInvalidPropertyValue);
  prop->SetOrd(obj, v);
}
void SetEnumProp(TObject* obj, std::string_view name, std::string_view value) {
  SetEnumProp(obj, Need(obj, name), value);
}

String GetSetProp(TObject* obj, const TPropInfo* prop) {
  const TEnumType& e = EnumOf(prop, tkSet);
  return SetToString(e, static_cast<std::uint32_t>(prop->GetOrd(obj)));
}
String GetSetProp(TObject* obj, std::string_view name) { return GetSetProp(obj, Need(obj, name)); }
void SetSetProp(TObject* obj, const TPropInfo* prop, std::string_view value) {
  // The text is parsed in full before SetOrd runs, so a bad element changes nothing.
  prop->SetOrd(obj, StringToSet(EnumOf(prop, tkSet), value));
}
void SetSetProp(TObject* obj, std::string_view name, std::string_view value) {
  SetSetProp(obj, Need(obj, name), value);
}

Extended GetFloatProp(TObject* obj, const TPropInfo* prop) { return prop->GetFloat(obj); }
Extended GetFloatProp(TObject* obj, std::string_view name) { return GetFloatProp(obj, Need(obj, name)); }
void SetFloatProp(TObject* obj, const TPropInfo* prop, Extended value) { prop->SetFloat(obj, value); }
void SetFloatProp(TObject* obj, std::string_view name, Extended value) { SetFloatProp(obj, Need(obj, name), value); }

String GetStrProp(TObject* obj, const TPropInfo* prop) { return prop->GetStr(obj); }
String GetStrProp(TObject* obj, std::string_view name) { return GetStrProp(obj, Need(obj, name)); }
void SetStrProp(TObject* obj, const TPropInfo* prop, const String& value) { prop->SetStr(obj, value); }
void SetStrProp(TObject* obj, std::string_view name, const String& value) { SetStrProp(obj, Need(obj, name), value); }

WideString GetWideStrProp(TObject* obj, const TPropInfo* prop) { return prop->GetWideStr(obj); }
WideString GetWideStrProp(TObject* obj, std::string_view name) { return GetWideStrProp(obj, Need(obj, name)); }
void SetWideStrProp(TObject* obj, const TPropInfo* prop, const WideString& value) { prop->SetWideStr(obj, value); }
void SetWideStrProp(TObject* obj, std::string_view name, const WideString& value) {
  SetWideStrProp(obj, Need(obj, name), value);
}

TObject* GetObjectProp(TObject* obj, const TPropInfo* prop) { return prop->GetObject(obj); }
TObject* GetObjectProp(TObject* obj, std::string_view name) { return GetObjectProp(obj, Need(obj, name)); }
void SetObjectProp(TObject* obj, const TPropInfo* prop, TObject* value) { prop->SetObject(obj, value); }
void SetObjectProp(TObject* obj, std::string_view name, TObject* value) { SetObjectProp(obj, Need(obj, name), value); }

TMethod GetMethodProp(TObject* obj, const TPropInfo* prop) { return prop->GetMethod(obj); }
TMethod GetMethodProp(TObject* obj, std::string_view name) { return GetMethodProp(obj, Need(obj, name)); }
void SetMethodProp(TObject* obj, const TPropInfo* prop, const TMethod& value) { prop->SetMethod(obj, value); }
void SetMethodProp(TObject* obj, std::string_view name, const TMethod& value) {
  SetMethodProp(obj, Need(obj, name), value);
}

bool IsStoredProp(TObject* obj, const TPropInfo* prop) { return prop->IsStored(obj); }
bool IsStoredProp(TObject* obj, std::string_view name) { return IsStoredProp(obj, Need(obj, name)); }

bool IsDefaultValue(TObject* obj, const TPropInfo* prop) {
  if (prop->noDefault) return false;
  switch (prop->kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
      return prop->defaultValue && prop->GetOrd(obj) == *prop->defaultValue;
    case tkInt64:
      return prop->GetOrd(obj) == prop->defaultValue.value_or(0);
    case tkFloat:
      return prop->GetFloat(obj) == 0;
    case tkLString:
      return prop->GetStr(obj).empty();
    case tkWString:
      return prop->GetWideStr(obj).empty();
    case tkClass:
      return prop->GetObject(obj) == nullptr;
    case tkMethod:
      return !prop->GetMethod(obj);
    case tkUnknown:
      break;
  }
  return false;
}
bool IsDefaultValue(TObject* obj, std::string_view name) { return IsDefaultValue(obj, Need(obj, name)); }

bool IdentToInt(std::string_view ident, Integer& value, TIdentMap map) {
  // value is written only on a match, so the caller's content survives a false result.
  for (const auto& e : map)
    if (detail::SameName(e.name, ident)) {
      value = e.value;
      return true;
    }
  return false;
}

bool IntToIdent(Integer value, String& ident, TIdentMap map) {
  // When several names share a value, the first entry in the map wins, so the order of the map
  // decides which name is written. ident stays untouched when nothing matches.
  for (const auto& e : map)
    if (e.value == value) {
      ident = String(e.name);
      return true;
    }
  return false;
}

}  // namespace vcl
