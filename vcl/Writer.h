// TWriter: writes components, their published properties and their
// children as a binary component stream.
//
// For each property, base class first: a property whose stored rule says no
// is left out, and so is a value the property table calls default (an
// ordinal at its declared default, 0, an empty string, nil, an unassigned
// event). A subobject (Font) is written as its own properties under a dotted
// name (Font.Name); a collection item by item; a component reference by name
// relative to the lookup root ("Owner" for the root itself, Owner.Name for
// one of another root); an event as the name of the root's published method
// it is bound to (a handler that is no published method of the root is not
// written). Then the object's DefineProperties. Then its children, as
// GetChildren names them relative to the root.
#pragma once
#include "vcl/Collection.h"
#include "vcl/Filer.h"
#include "vcl/FormBinary.h"

namespace vcl {

struct TPropInfo;

class TWriter : public TFiler {
  KB_CLASS(TWriter, TFiler)

 public:
  TWriter(TStream* stream, Integer bufSize);
  // Flushes what is left; a failure there is lost, so FlushBuffer first
  // where it matters (WriteRootComponent and WriteComponent do).
  ~TWriter() override;

  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;
  void FlushBuffer() override { out_.FlushBuffer(); }

  // The signature, then root with everything below it; root becomes the
  // writer's root.
  void WriteRootComponent(TComponent* root);
  // One component with its children, relative to Root.
  void WriteComponent(TComponent* component);
  void WriteSignature() { out_.WriteSignature(); }
  // The stored published properties of instance, then its defined ones.
  void WriteProperties(TPersistent* instance);
  void WriteCollection(TCollection* value);

  // Single values, for DefineProperties writers.
  void WriteListBegin() { out_.WriteListBegin(); }
  void WriteListEnd() { out_.WriteListEnd(); }
  void WriteInteger(Int64 value) { out_.WriteInteger(value); }
  void WriteBoolean(bool value) { out_.WriteBoolean(value); }
  void WriteChar(char value) { out_.WriteString(std::string_view(&value, 1)); }
  void WriteFloat(Extended value) { out_.WriteFloat(value); }
  void WriteSingle(float value) { out_.WriteSingle(value); }
  void WriteCurrency(Currency value) { out_.WriteCurrency(value); }
  void WriteDate(TDateTime value) { out_.WriteDate(value); }
  void WriteString(std::string_view value) { out_.WriteString(value); }
  void WriteWideString(std::u16string_view value) { out_.WriteWideString(value); }
  void WriteIdent(std::string_view ident) { out_.WriteIdent(ident); }
  void WriteStr(std::string_view value) { out_.WriteStr(value); }

 protected:
  virtual void WriteProperty(TPersistent* instance, const TPropInfo* prop);
  // name behind the path of the subobject being written (Font.).
  void WritePropName(std::string_view name);
  // How a reference to component is written; empty when it cannot be.
  String ComponentValue(TComponent* component) const;

 private:
  void WriteData(TComponent* instance);

  TFormOutput out_;
  String propPath_;  // the dotted path of the subobject being written, with its final "."
  int depth_ = 0;    // components being written; the outermost flushes when done
};

}  // namespace vcl
