/*
 * Walks a component tree depth first and emits it as a binary stream through out_. WriteComponent
 * calls WriteData, which writes a header and the properties, then sends the children back through
 * WriteComponent. WriteProperties serves components, subobjects and collection items alike, with
 * propPath_ carrying the name prefix between nested calls. References and events are judged
 * against lookupRoot_, so the root must be set first.
 */
#include "vcl/Writer.h"

#include "vcl/TypInfo.h"
#include "win/scopeexit.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TWriter, nullptr)

TWriter::TWriter(TStream* stream, Integer bufSize) : TFiler(stream, bufSize), out_(stream, bufSize) {}

TWriter::~TWriter() = default;

void TWriter::DefineProperty(const String& name, const TReaderProc&, const TWriterProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(this);
}

void TWriter::DefineBinaryProperty(const String& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  // Collected in memory first, since WriteBinary takes the length along with the bytes.
  TMemoryStream data;
  writeData(&data);
  WritePropName(name);
  out_.WriteBinary(data.Memory(), static_cast<Integer>(data.Size()));
}

void TWriter::WriteRootComponent(TComponent* root) {
  SetRoot(root);
  WriteSignature();
  WriteComponent(root);
}

void TWriter::WriteComponent(TComponent* component) {
  {
    component->SetState(csWriting, true);
    ++depth_;
    // Undoes both changes even when writing throws. It runs before the flush test below: with a
    // root and one child depth_ goes 1, 2, 1, 0, and only the last step flushes.
    const win::ScopeExit writing([this, component] {
      component->SetState(csWriting, false);
      --depth_;
    });
    WriteData(component);
  }
  if (depth_ == 0) FlushBuffer();
}

void TWriter::WriteData(TComponent* instance) {
  out_.WriteObjectHeader({}, 0, instance->ClassName(), instance->Name());
  WriteProperties(instance);
  out_.WriteListEnd();
  instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, root_);
  out_.WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (const TPropInfo* prop : GetPropList(instance->ClassType()))
    if (IsStoredProp(instance, prop)) WriteProperty(instance, prop);
  // Runs while propPath_ is still set, so names that a subobject defines through DefineProperty or
  // DefineBinaryProperty get its prefix too.
  instance->DefineProperties(this);
}

void TWriter::WritePropName(std::string_view name) {
  if (propPath_.empty()) {
    out_.WriteStr(name);
  } else {
    out_.WriteStr(propPath_ + String(name));
  }
}

String TWriter::ComponentValue(TComponent* c) const {
  // Button1 owned by the root gives Button1, Table1 owned by Data1 gives Data1.Table1, and Form2
  // without an owner gives Form2.Owner. On an empty result WriteProperty leaves the reference out.
  if (c->Owner() == lookupRoot_) return c->Name();
  if (c == lookupRoot_) return "Owner";
  if (c->Owner() && !c->Owner()->Name().empty() && !c->Name().empty()) return c->Owner()->Name() + "." + c->Name();
  if (!c->Name().empty()) return c->Name() + ".Owner";
  return {};
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo* prop) {
  switch (prop->kind) {
    // Class and method properties return from this switch and never reach IsDefaultValue; a
    // subobject is entered and its own properties are filtered one by one.
    case tkClass: {
      TObject* value = GetObjectProp(instance, prop);
      if (!value) return;
      if (auto* c = Cast<TComponent>(value)) {
        if (prop->readOnly) return;  // it could not be read back
        const String ident = ComponentValue(c);
        if (ident.empty()) return;
        WritePropName(prop->name);
        out_.WriteIdent(ident);
      } else if (auto* coll = Cast<TCollection>(value)) {
        WritePropName(prop->name);
        WriteCollection(coll);
      } else if (auto* sub = Cast<TPersistent>(value)) {
        const String saved = propPath_;
        // A subobject within Font appends to "Font." in turn, so the old path is saved and put
        // back.
        propPath_ += prop->name + ".";
        WriteProperties(sub);
        propPath_ = saved;
      }
      return;
    }
    case tkMethod: {
      const TMethod m = GetMethodProp(instance, prop);
      if (prop->readOnly || !m || m.name.empty() || m.data != lookupRoot_) return;
      WritePropName(prop->name);
      out_.WriteIdent(m.name);
      return;
    }
    default: break;
  }
  if (prop->readOnly || IsDefaultValue(instance, prop)) return;
  WritePropName(prop->name);
  switch (prop->kind) {
    case tkInteger: {
      const auto v = static_cast<Integer>(GetOrdProp(instance, prop));
      String ident;
      if (IntToIdent(v, ident, prop->idents)) out_.WriteIdent(ident);
      else out_.WriteInteger(v);
      break;
    }
    case tkChar: WriteChar(static_cast<char>(GetOrdProp(instance, prop))); break;
    case tkEnumeration: out_.WriteIdent(prop->enumType->Name(GetOrdProp(instance, prop))); break;
    case tkSet: {
      const auto bits = static_cast<std::uint32_t>(GetOrdProp(instance, prop));
      out_.WriteValue(vaSet);
      // Bit i stands for element i: bits of 5 (binary 101) write the names of elements 0 and 2 and
      // skip element 1.
      for (Integer i = 0; i < prop->enumType->Count(); ++i)
        if (bits & (std::uint32_t{1} << i)) out_.WriteStr(prop->enumType->Name(i));
      out_.WriteStr("");
      break;
    }
    case tkInt64: out_.WriteInteger(GetOrdProp(instance, prop)); break;
    case tkFloat: out_.WriteFloat(GetFloatProp(instance, prop)); break;
    case tkLString: out_.WriteString(GetStrProp(instance, prop)); break;
    case tkWString: out_.WriteWideString(GetWideStrProp(instance, prop)); break;
    default: break;
  }
}

void TWriter::WriteCollection(TCollection* value) {
  out_.WriteValue(vaCollection);
  const String saved = propPath_;
  // Names start afresh inside an item: its Width is written as Width, even when the collection
  // belongs to a subobject with a prefix.
  propPath_.clear();
  for (Integer i = 0; i < value->Count(); ++i) {
    out_.WriteListBegin();
    WriteProperties(value->Items(i));
    out_.WriteListEnd();
  }
  propPath_ = saved;
  out_.WriteListEnd();
}

}  // namespace vcl
