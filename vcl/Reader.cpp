#include "vcl/Reader.h"

#include <algorithm>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/TypInfo.h"
#include "win/scopeexit.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TReader, nullptr)

namespace {

// An error already offered to Error and not skipped: outer properties pass
// it on instead of offering it again.
class EReported : public EReadError {
 public:
  using EReadError::EReadError;
};

// The template with its %s replaced by arg.
String Subst(const char* tmpl, std::string_view arg) {
  String s(tmpl);
  const size_t at = s.find("%s");
  // Replaces the first %s; a template without one comes back unchanged.
  if (at != String::npos) s.replace(at, 2, arg);
  return s;
}

// Whether c is gone or one of the components gone owns, to any depth.
bool OwnedBy(TComponent* c, TComponent* gone) {
  for (; c; c = c->Owner())
    if (c == gone) return true;
  return false;
}

// The component a dotted path names from root: each part is owned by the
// one before; "Owner" stands for the one before itself.
TComponent* FindNestedComponent(TComponent* root, std::string_view path) {
  // An empty path gives root itself. "Panel1.Owner" gives Panel1, unless Panel1 owns a component
  // that is really called Owner: FindComponent is asked first.
  TComponent* current = root;
  while (current && !path.empty()) {
    const size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    TComponent* found = current->FindComponent(part);
    if (!found && detail::SameName(part, "Owner")) found = current;
    current = found;
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return current;
}

std::vector<TFindGlobalComponent>& GlobalFinders() {
  static auto* finders = new std::vector<TFindGlobalComponent>();
  return *finders;
}

}  // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponent proc) {
  auto& f = GlobalFinders();
  // A function registered twice is kept once, so a single unregister removes it.
  if (std::find(f.begin(), f.end(), proc) == f.end()) f.push_back(proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent proc) {
  auto& f = GlobalFinders();
  f.erase(std::remove(f.begin(), f.end(), proc), f.end());
}

TComponent* FindGlobalComponent(std::string_view name) {
  // Functions are asked in the order of registration and the first hit wins.
  for (TFindGlobalComponent proc : GlobalFinders())
    if (TComponent* c = proc(name)) return c;
  return nullptr;
}

TReader::TReader(TStream* stream, Integer bufSize) : TFiler(stream, bufSize), in_(stream, bufSize) {}

TReader::~TReader() = default;

// The type matters: the catch blocks around nested reads recognise EReported and rethrow it
// without calling the handler a second time.
void TReader::Raise(const String& message) { throw EReported(message); }

bool TReader::Error(const String& message) {
  // Stays false when no handler is set, so the caller then raises.
  bool handled = false;
  if (onError_) onError_(this, message, handled);
  return handled;
}

TMethod TReader::FindMethod(TComponent* root, const String& methodName) {
  const TMethodInfo* m = root ? vcl::FindMethod(root->ClassType(), methodName) : nullptr;
  if (!m) throw EMethodNotFound(Subst(SMethodNotFound, methodName));
  return m->Bind(root);
}

void TReader::SetName(TComponent* component, String& name) { component->SetName(name); }

TComponent* TReader::FindAncestorComponent(const String& name, TClass) {
  TComponent* c = lookupRoot_ ? lookupRoot_->FindComponent(name) : nullptr;
  if (!c) throw EReadError(Subst(SAncestorNotFound, name));
  return c;
}

// Looks through the published fields of the root's class and its bases first, then in the
// registry. A registered class that is not a component counts as not found.
TClass TReader::FindComponentClass(const String& className) {
  // The classes of the root's published fields need no registration.
  for (TClass c = root_ ? root_->ClassType() : nullptr; c; c = c->parent)
    for (const TFieldInfo* f : c->fields)
      if (detail::SameName(f->FieldClass()->name, className)) return f->FieldClass();
  TClass cls = GetClass(className);
  if (!cls || !cls->InheritsFrom(TComponent::StaticClass())) throw EClassNotFound(Subst(SClassNotFound, className));
  return cls;
}

void TReader::DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc&, bool) {
  if (!readData || propName_.empty() || !detail::SameName(name, propName_)) return;
  // An empty propName_ tells ReadProperty that the value was taken. It also makes later
  // DefineProperty calls of the same DefineProperties pass do nothing.
  propName_.clear();
  readData(this);
}

void TReader::DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (!readData || propName_.empty() || !detail::SameName(name, propName_)) return;
  propName_.clear();
  in_.CheckValue(vaBinary);
  // The whole value is taken from the input before readData sees it, so a callback that reads too
  // little cannot leave the form stream in the middle of the value.
  const std::vector<Byte> bytes = in_.ReadBinaryBody();
  TMemoryStream data;
  data.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  data.SetPosition(0);
  readData(&data);
}

// --- references and Loaded ------------------------------------------------

void TReader::BeginReferences() {
  loaded_.clear();
  fixups_.clear();
  referencing_ = true;
}

// References are set first, so a Loaded method can already use the components its object refers
// to.
void TReader::FixupReferences() {
  ResolveFixups();
  CallLoaded();
}

void TReader::EndReferences() {
  loaded_.clear();
  fixups_.clear();
  referencing_ = false;
}

void TReader::ResolveFixups() {
  std::vector<Fixup> fixups;
  // Takes the queue over before walking it, so nothing that runs meanwhile can change the vector
  // under the loop.
  fixups.swap(fixups_);
  for (Fixup& f : fixups) {
    try {
      String name = f.name;
      ReferenceName(name);
      // The reference is looked up below the root it was read under, then globally. For
      // "Data1.Query1", if that root owns no such path, Data1 is sought among the global
      // components and Query1 inside it.
      TComponent* target = FindNestedComponent(f.root, name);
      if (!target) {
        const size_t dot = name.find('.');
        if (TComponent* other = FindGlobalComponent(std::string_view(name).substr(0, dot)))
          target = dot == String::npos ? other : FindNestedComponent(other, std::string_view(name).substr(dot + 1));
      }
      if (!target) throw EReadError(Subst(SUnresolvedReference, name));
      SetObjectProp(f.instance, f.prop, target);
    } catch (const Exception& e) {
      const String message = "Error reading " + f.where + ": " + e.Message();
      // When the handler accepts the error, this reference stays unset and the loop goes on with
      // the next one.
      if (!Error(message)) Raise(message);
    }
  }
}

void TReader::CallLoaded() {
  std::vector<TComponent*> loaded;
  loaded.swap(loaded_);
  // The order is that of queuing: a root is queued before its data, other components after theirs.
  // For root R with panel P holding button B, Loaded runs for R, B, P.
  for (TComponent* c : loaded) c->Loaded();
}

// Must run before gone is freed, because OwnedBy follows owner links and the queues would
// otherwise keep dangling pointers. Entries before the marks were queued before this component was
// read and are left alone.
void TReader::Forget(TComponent* gone, size_t loadedMark, size_t fixupMark) {
  loaded_.erase(std::remove_if(loaded_.begin() + static_cast<std::ptrdiff_t>(loadedMark), loaded_.end(),
                               [gone](TComponent* c) { return OwnedBy(c, gone); }),
                loaded_.end());
  fixups_.erase(std::remove_if(fixups_.begin() + static_cast<std::ptrdiff_t>(fixupMark), fixups_.end(),
                               [gone](const Fixup& f) { return OwnedBy(f.holder, gone); }),
                fixups_.end());
}

// --- components -----------------------------------------------------------

TComponent* TReader::ReadRootComponent(TComponent* root) {
  in_.ReadSignature();
  TFilerFlags flags;
  Integer pos;
  ReadPrefix(flags, pos);
  const String className = in_.ReadStr();
  String name = in_.ReadStr();
  TComponent* result = root;
  if (!result) {
    TClass cls = FindClass(className);
    if (!cls->InheritsFrom(TComponent::StaticClass())) throw EClassNotFound(Subst(SClassNotFound, className));
    result = static_cast<TComponent*>(cls->Create(nullptr));
  }
  const bool own = !referencing_;
  if (own) BeginReferences();
  try {
    if (!root) {
      result->SetName(name);
    } else if (!result->ComponentState().Contains(csDesigning)) {
      result->SetState(csLoading, true);
      result->SetState(csReading, true);
      // The stored name, or the first of name_1, name_2, ... that no root bears.
      String unique = name;
      for (int i = 1; !name.empty() && FindGlobalComponent(unique); ++i) unique = name + "_" + std::to_string(i);
      try {
        result->SetName(unique);
      } catch (const Exception& e) {
        // A name that is no identifier: the root keeps the one it has.
        const String message = "Error reading " + unique + ": " + e.Message();
        if (!Error(message)) Raise(message);
      }
    }
    SetRoot(result);
    if (std::find(loaded_.begin(), loaded_.end(), result) == loaded_.end()) loaded_.push_back(result);
    owner_ = result;
    result->SetState(csLoading, true);
    result->SetState(csReading, true);
    ReadData(result);
    result->SetState(csReading, false);
    if (own) {
      FixupReferences();
      EndReferences();
    }
  } catch (...) {
    if (own) EndReferences();
    if (root) root->SetState(csReading, false);
    else result->Free();
    throw;
  }
  return result;
}

TComponent* TReader::ReadComponent(TComponent* component) {
  TFormInput::Nest nest(in_);
  const bool own = !referencing_;
  if (own) BeginReferences();
  const win::ScopeExit endOwn([this, own] {
    if (own) EndReferences();
  });

  TFilerFlags flags;
  Integer pos;
  ReadPrefix(flags, pos);
  const String className = in_.ReadStr();
  String name = in_.ReadStr();
  const bool inherited = flags.Contains(ffInherited);
  const win::ScopeExit keepParent([this, p = parent_] { parent_ = p; });

  TComponent* result = component;
  bool created = false;
  if (!result) {
    try {
      if (inherited) {
        result = FindAncestorComponent(name, FindComponentClass(className));
        parent_ = result->GetParentComponent();
        if (!parent_) parent_ = root_;
      } else {
        TClass cls = FindComponentClass(className);
        result = static_cast<TComponent*>(cls->Create(owner_));
        created = true;
      }
    } catch (const EReported&) {
      throw;
    } catch (const Exception& e) {
      // Skip the object this component would have been read from.
      const String message = e.Message();
      in_.SkipComponent(false);
      if (!Error(message)) Raise(message);
      return nullptr;
    }
  }

  const size_t loadedMark = loaded_.size(), fixupMark = fixups_.size();
  String misplaced;  // why the component could not be put in its parent
  try {
    result->SetState(csLoading, true);
    if (!inherited) SetName(result, name);
    result->SetState(csReading, true);
    if (parent_ && result->HasParent()) {
      try {
        result->SetParentComponent(parent_);
      } catch (const EReported&) {
        throw;
      } catch (const Exception& e) {
        misplaced = e.Message().empty() ? String(SInvalidPropertyValue) : e.Message();
      }
    }
    if (!misplaced.empty()) {
      // Skipped like a component that could not be made.
      in_.SkipComponent(false);
      if (created) {
        Forget(result, loadedMark, fixupMark);
        result->Free();
      } else {
        result->SetState(csReading, false);
      }
      result = nullptr;
      if (!Error(misplaced)) Raise(misplaced);
      return nullptr;
    }
    ReadData(result);
    result->SetState(csReading, false);
    if (flags.Contains(ffChildPos) && parent_) parent_->SetChildOrder(result, pos);
    if (std::find(loaded_.begin() + static_cast<std::ptrdiff_t>(loadedMark), loaded_.end(), result) == loaded_.end() &&
        (!inherited || std::find(loaded_.begin(), loaded_.end(), result) == loaded_.end()))
      loaded_.push_back(result);
  } catch (...) {
    if (!result) throw;  // already given up above
    if (created) {
      Forget(result, loadedMark, fixupMark);
      result->Free();
    } else {
      result->SetState(csReading, false);
    }
    throw;
  }
  if (own) FixupReferences();
  return result;
}

void TReader::ReadData(TComponent* instance) {
  {
    const win::ScopeExit keepReading([this, r = reading_] { reading_ = r; });
    reading_ = instance;
    while (!in_.EndOfList()) ReadProperty(instance);
    in_.ReadListEnd();
  }
  const win::ScopeExit keepOwner([this, o = owner_] { owner_ = o; });
  const win::ScopeExit keepParent([this, p = parent_] { parent_ = p; });
  parent_ = instance->GetChildParent();
  owner_ = instance->GetChildOwner();
  if (!owner_) owner_ = root_;
  while (!in_.EndOfList()) ReadComponent(nullptr);
  in_.ReadListEnd();
}

// --- properties -----------------------------------------------------------

String TReader::Where(TPersistent* instance, const String& path) {
  String name;
  if (auto* c = Cast<TComponent>(instance)) name = c->Name();
  // Gives "Button1.Font.Height", or "TButton.Font.Height" while the component has no name.
  if (name.empty()) name = instance->ClassName();
  return name + "." + path;
}

void TReader::ReadProperty(TPersistent* instance) {
  const String path = in_.ReadStr();
  const Int64 valueAt = in_.Position();
  try {
    TPersistent* target = instance;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != String::npos; start = dot + 1) {
      const String part = path.substr(start, dot - start);
      const TPropInfo* prop = GetPropInfo(target, part);
      if (!prop) throw EReadError(Subst(SUnknownProperty, part));
      auto* sub = prop->kind == tkClass ? Cast<TPersistent>(GetObjectProp(target, prop)) : nullptr;
      if (!sub) throw EReadError(SInvalidPropertyPath);
      target = sub;
    }
    const win::ScopeExit keepName([this, n = propName_] { propName_ = n; });
    propName_ = path.substr(start);
    if (const TPropInfo* prop = GetPropInfo(target, propName_)) {
      ReadPropValue(target, prop, Where(instance, path));
    } else {
      target->DefineProperties(this);
      if (!propName_.empty()) throw EReadError(Subst(SUnknownProperty, propName_));
    }
  } catch (const EReported&) {
    throw;
  } catch (const Exception& e) {
    const String message = "Error reading " + Where(instance, path) + ": " + e.Message();
    // Back to the value's start and over it: a stream that cannot be walked
    // is no property error and ends the read with the stream's own error.
    in_.SetPosition(valueAt);
    in_.SkipValue();
    if (!Error(message)) Raise(message);
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop, const String& where) {
  switch (prop->kind) {
    case tkInteger:
      // Integers with named values may be stored by name, such as clBtnFace for a colour; the
      // property's own table translates them.
      if (in_.NextValue() == vaIdent) {
        const String ident = in_.ReadIdent();
        Integer value;
        if (!IdentToInt(ident, value, prop->idents)) throw EReadError(SInvalidPropertyValue);
        SetOrdProp(instance, prop, value);
      } else {
        SetOrdProp(instance, prop, in_.ReadInt64());
      }
      break;
    // Through unsigned char, so that byte 0xE9 gives 233 and not -23 where char is signed.
    case tkChar: SetOrdProp(instance, prop, static_cast<unsigned char>(ReadChar())); break;
    case tkEnumeration: SetEnumProp(instance, prop, in_.ReadIdent()); break;
    case tkSet: {
      in_.CheckValue(vaSet);
      std::uint32_t bits = 0;
      // An empty string ends the set. The elements fsBold (0) and fsItalic (1) give 1 | 2 = 3, and
      // an empty set gives 0.
      for (String element; !(element = in_.ReadStr()).empty();) {
        const Integer v = prop->enumType->Value(element);
        if (v < 0) throw EReadError(Subst(SInvalidPropertyElement, element));
        bits |= std::uint32_t{1} << v;
      }
      SetOrdProp(instance, prop, bits);
      break;
    }
    case tkInt64: SetOrdProp(instance, prop, in_.ReadInt64()); break;
    case tkFloat: SetFloatProp(instance, prop, ReadFloat()); break;
    case tkLString: SetStrProp(instance, prop, in_.ReadString()); break;
    case tkWString: SetWideStrProp(instance, prop, in_.ReadWideString()); break;
    case tkClass: {
      const TValueType next = in_.NextValue();
      if (next == vaNil) {
        in_.ReadValue();
        SetObjectProp(instance, prop, nullptr);
      } else if (next == vaCollection) {
        in_.ReadValue();
        // The items go into the collection the object already has; the property itself is not set.
        auto* collection = Cast<TCollection>(GetObjectProp(instance, prop));
        if (!collection) throw EReadError(SInvalidPropertyValue);
        ReadCollection(collection);
      } else {
        String name = in_.ReadIdent();
        const TClass cls = prop->PropClass();
        if (!cls || !cls->InheritsFrom(TComponent::StaticClass())) throw EReadError(SInvalidPropertyValue);
        // Checked now and not when the reference is resolved, so the error is reported while the
        // property is being read.
        if (prop->readOnly) throw EPropertyError(SReadOnlyProperty);
        // Stores the name with the object, property and root it belongs to; ResolveFixups sets the
        // property later.
        fixups_.push_back(Fixup{reading_, instance, prop, root_, std::move(name), where});
      }
      break;
    }
    case tkMethod:
      if (in_.NextValue() == vaNil) {
        in_.ReadValue();
        SetMethodProp(instance, prop, TMethod{});
      } else {
        // Handlers are looked up in the root's class and bound to the root, whichever component
        // the event belongs to.
        SetMethodProp(instance, prop, FindMethod(root_, in_.ReadIdent()));
      }
      break;
    case tkUnknown: throw EReadError(SInvalidPropertyValue);
  }
}

void TReader::ReadCollection(TCollection* collection) {
  TFormInput::Nest nest(in_);
  collection->BeginUpdate();
  const win::ScopeExit end([collection] { collection->EndUpdate(); });
  collection->Clear();
  while (!in_.EndOfList()) {
    const TValueType next = in_.NextValue();
    if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64) in_.ReadInt64();  // the order
    TCollectionItem* item = collection->Add();
    ReadListBegin();
    while (!in_.EndOfList()) ReadProperty(item);
    in_.ReadListEnd();
  }
  in_.ReadListEnd();
}

char TReader::ReadChar() {
  const String s = in_.ReadString();
  // Exactly one byte is accepted; an empty or longer string is an error.
  if (s.size() != 1) throw EReadError(SInvalidPropertyValue);
  return s[0];
}

Extended TReader::ReadFloat() {
  switch (in_.NextValue()) {
    case vaSingle: return in_.ReadSingle();
    case vaDate: return in_.ReadDate();
    // Currency is a whole number of ten-thousandths: 125000 becomes 12.5.
    case vaCurrency: return static_cast<Extended>(in_.ReadCurrency()) / 10000;
    default: return in_.ReadFloat();
  }
}

}  // namespace vcl
