// TReader: reads a binary component stream into live components.
//
// Components: each object of the stream is read into the component given or
// into a new one of the class it names (the class of the root's published
// field of that class name, else the registered class), made with the
// reader's Owner: the root, or what the parent object's GetChildOwner names.
// A component read as a child of another that HasParent() is given that
// one's GetChildParent with SetParentComponent before its properties are
// read. SetName names each component read (but the root), csLoading stays
// on until Loaded, which every component read is told, in the order their
// reading ended, after the whole stream and its references are in.
//
// Properties are set in stream order through the published property table.
// A dotted name walks subobjects (Font.Name); a collection is emptied and
// read item by item; a component reference is resolved by name once the
// stream is in (BeginReferences / FixupReferences / EndReferences; one read
// outside them does that by itself): a name of the root's, "Owner", a path
// through owned components (fraLogin.edtUser), or Root.Name of another root
// that FindGlobalComponent knows. An event names a published method of the
// root; its handler is bound to the root.
//
// Errors: a property the class does not have, a value that does not fit,
// an unknown method, an unresolved reference, a component class that cannot
// be found or made and a component that its parent refuses are offered to
// Error with the text "Error reading <component>.<property>: <what>" (for a
// component: what alone; for a root name that is no identifier: "Error
// reading <name>: <what>", the root keeping its name). True skips
// the property, reference or whole component and reads on; False raises it
// as EReadError. A stream that is not well formed (cut short, unknown tags,
// absurd lengths) raises EReadError at once, never through Error.
#pragma once
#include <vector>

#include "vcl/Collection.h"
#include "vcl/Event.h"
#include "vcl/Filer.h"
#include "vcl/FormBinary.h"

namespace vcl {

struct TPropInfo;

class TReader;
using TReaderError = TEvent<void(TReader* reader, const String& message, bool& handled)>;

class TReader : public TFiler {
  KB_CLASS(TReader, TFiler)

 public:
  TReader(TStream* stream, Integer bufSize);
  // Gives back what the buffer read ahead: the stream stands after what was read.
  ~TReader() override;

  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;
  void FlushBuffer() override { in_.FlushBuffer(); }

  // The owner of the components made for the objects being read, and the
  // parent they are given.
  TComponent* Owner() const { return owner_; }
  void SetOwner(TComponent* value) { owner_ = value; }
  TComponent* Parent() const { return parent_; }
  void SetParent(TComponent* value) { parent_ = value; }

  const TReaderError& OnError() const { return onError_; }
  void SetOnError(const TReaderError& handler) { onError_ = handler; }

  // The signature, then the root object read into root (nil: a new one of
  // the class the stream names, without owner). root takes the stored name,
  // made unique among FindGlobalComponent's with _1, _2, ...
  TComponent* ReadRootComponent(TComponent* root);
  // One object, read into component or (nil) into a new one, which it
  // returns; nil when Error skipped a component that could not be made.
  TComponent* ReadComponent(TComponent* component);
  void ReadSignature() { in_.ReadSignature(); }
  virtual void ReadPrefix(TFilerFlags& flags, Integer& childPos) { in_.ReadPrefix(flags, childPos); }

  // References are collected from BeginReferences on; FixupReferences
  // resolves them and tells every component read that it is Loaded;
  // EndReferences forgets what is left.
  void BeginReferences();
  void FixupReferences();
  void EndReferences();

  // Single values, for DefineProperties readers.
  void ReadProperty(TPersistent* instance);
  void ReadCollection(TCollection* collection);
  void ReadListBegin() { in_.CheckValue(vaList); }
  void ReadListEnd() { in_.ReadListEnd(); }
  bool EndOfList() { return in_.EndOfList(); }
  TValueType NextValue() { return in_.NextValue(); }
  TValueType ReadValue() { return in_.ReadValue(); }
  void CheckValue(TValueType value) { in_.CheckValue(value); }
  void SkipValue() { in_.SkipValue(); }
  Integer ReadInteger() { return in_.ReadInteger(); }
  Int64 ReadInt64() { return in_.ReadInt64(); }
  bool ReadBoolean() { return in_.ReadBoolean(); }
  char ReadChar();
  Extended ReadFloat();
  float ReadSingle() { return in_.ReadSingle(); }
  Currency ReadCurrency() { return in_.ReadCurrency(); }
  TDateTime ReadDate() { return in_.ReadDate(); }
  String ReadString() { return in_.ReadString(); }
  WideString ReadWideString() { return in_.ReadWideString(); }
  String ReadIdent() { return in_.ReadIdent(); }
  String ReadStr() { return in_.ReadStr(); }
  Int64 Position() const { return in_.Position(); }

 protected:
  // Told of each error the reader can skip; True skips it. The default asks
  // OnError, with Handled False to begin with.
  virtual bool Error(const String& message);
  // The handler for the root's published method name; raises when there is none.
  virtual TMethod FindMethod(TComponent* root, const String& methodName);
  // Names a component read (not the root) after the stream; the default
  // gives it name.
  virtual void SetName(TComponent* component, String& name);
  // Lets a reference name be changed before it is looked up.
  virtual void ReferenceName(String& name) {}
  // The existing component that an inherited object of the stream stands
  // for: the lookup root's of that name.
  virtual TComponent* FindAncestorComponent(const String& name, TClass componentClass);
  // The class of component to make for className.
  TClass FindComponentClass(const String& className);

 private:
  struct Fixup {
    TComponent* holder;     // the component being read when it was met
    TPersistent* instance;  // the object whose property it is
    const TPropInfo* prop;
    TComponent* root;       // where the name is looked up
    String name;            // the name as stored
    String where;           // "Component.Path" for messages
  };

  void ReadData(TComponent* instance);
  void ReadPropValue(TPersistent* instance, const TPropInfo* prop, const String& where);
  // "Component.Path" (the class name for an object without a name) for messages.
  static String Where(TPersistent* instance, const String& path);
  // Ends an error that Error did not skip.
  [[noreturn]] static void Raise(const String& message);
  void ResolveFixups();
  void CallLoaded();
  // Drops what was noted for gone (about to be freed) since the marks.
  void Forget(TComponent* gone, size_t loadedMark, size_t fixupMark);

  TFormInput in_;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  TComponent* reading_ = nullptr;       // the component whose properties are being read
  String propName_;                      // the property DefineProperty is asked about
  std::vector<TComponent*> loaded_;      // components read, told Loaded at the end
  std::vector<Fixup> fixups_;            // references waiting for the whole stream
  bool referencing_ = false;             // between BeginReferences and EndReferences
  TReaderError onError_;
};

// The roots (forms, data modules) that references of the form Root.Name and
// the root's unique name look at. The forms register the screen's lookup.
using TFindGlobalComponent = TComponent* (*)(std::string_view name);
void RegisterFindGlobalComponentProc(TFindGlobalComponent proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent proc);
TComponent* FindGlobalComponent(std::string_view name);

}  // namespace vcl
