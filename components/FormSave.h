// FormSave: writes the form a saver sits on, or one component with the
// components that lie inside it, as a form stream (text, or binary), to a
// file or a stream, and reads such a file or stream back into the live
// form or component.
//
// Formats: with dfText every operation writes and reads the text form.
// With dfBinary, SaveToDFM/LoadFromDFM use the resource-wrapped binary form
// and the stream, file and component operations the bare binary stream
// ("TPF0" first). A binary load copies the whole of its stream, so the
// stream must stand at its start; a text load reads from where it stands.
//
// While a whole-form operation runs the saver is out of its form's
// components (not written, not cleared, not counted for names); it is put
// back at the end, also after a failure, and then stands last.
//
// Reading is tolerant: every error that the reader reports (an unknown
// property or class, a value that does not fit, an unknown method, an
// unresolved reference, a component that cannot be named or placed) is
// offered to OnReadError with Handled True; left True, what failed is
// skipped and reading goes on, set False, the load ends with that error. A
// text that does not parse, or a binary image that is cut short or has no
// signature, raises the converter's or stream's error without going there.
// A component read takes its stored name, or, when its owner already has
// that name for another component, its class name without the first letter
// and a counter from 2 (Label2, Label3): never a name that is taken.
//
// Files are written whole or not at all: a save that fails leaves the old
// file as it was.
#pragma once
#include "vcl/Component.h"
#include "vcl/Reader.h"
#include "vcl/TypInfo.h"

namespace kb {

using vcl::String;

enum TDataFormat { dfText, dfBinary };

}  // namespace kb

template <>
struct vcl::EnumInfo<kb::TDataFormat> {
  static constexpr std::string_view name = "TDataFormat";
  static constexpr std::string_view names[] = {"dfText", "dfBinary"};
};

namespace kb {

class TCustomFormSaver;

// The reader of one load: offers its errors to the saver's OnReadError and
// names the components it reads so that no name is taken twice.
class TFormReader : public vcl::TReader {
  KB_CLASS(TFormReader, vcl::TReader)

 public:
  // A reader on stream with a buffer of 1024 bytes, for formSaver (not owned).
  TFormReader(vcl::TStream* stream, TCustomFormSaver* formSaver);

 protected:
  // Handled starts True; OnReadError, when there is one, may change it.
  bool Error(const String& message) override;
  // The stored name when it is free in the component's owner, else the
  // class name without its first letter and a counter from 2. A component
  // its owner already holds under name keeps its name; an empty name
  // changes nothing; a failure to name leaves the name empty.
  void SetName(vcl::TComponent* component, String& name) override;

 private:
  TCustomFormSaver* FFormSaver;  // the saver on whose behalf it reads; not owned
};

class TCustomFormSaver : public vcl::TComponent {
  KB_CLASS(TCustomFormSaver, vcl::TComponent)

 public:
  explicit TCustomFormSaver(vcl::TComponent* owner) : vcl::TComponent(owner) {}

  bool AutoClear() const { return FAutoClear; }
  void SetAutoClear(bool value) { FAutoClear = value; }
  TDataFormat DataFormat() const { return FDataFormat; }
  void SetDataFormat(TDataFormat value) { FDataFormat = value; }
  const vcl::TReaderError& OnReadError() const { return FOnReadError; }
  void SetOnReadError(const vcl::TReaderError& handler) { FOnReadError = handler; }

  // Registers the class of every component that the application's forms and
  // data modules hold, so that the reader finds them by name.
  void RegisterTypes();
  // Frees every component of the owner form but the saver; nothing without
  // an owner, EInvalidCast (before anything is freed) when it is no form.
  void ClearForm();

  // The whole owner form, without the saver, to a file in the format of
  // SaveToStream for dfText and resource-wrapped for dfBinary. The form is
  // left without an active control. Nothing without an owner.
  void SaveToDFM(const String& fileName);
  // RegisterTypes; then, with an owner: the file written by SaveToDFM
  // opened and converted (a file that cannot be opened or converted raises
  // with the form untouched), ClearForm when AutoClear, the form read from
  // it, its name taken from the file (made unique among the forms), the
  // form repainted.
  void LoadFromDFM(const String& fileName);

  // The whole owner form, without the saver, through the component
  // operations with the form as their root. Nothing without an owner.
  void SaveToStream(vcl::TStream* stream);
  void LoadFromStream(vcl::TStream* stream);
  void SaveToFile(const String& fileName);
  void LoadFromFile(const String& fileName);

  // component with the components that its streaming writes as its
  // children, relative to the saver's form (a saver on no form writes it as
  // a root); nothing for nil (no file is touched).
  void SaveComponentToStream(vcl::TStream* stream, vcl::TComponent* component);
  void SaveComponentToFile(const String& fileName, vcl::TComponent* component);
  // Reads into component, with its owner as the reader's root (a component
  // without an owner is its own); the component the reader gives back
  // (component itself). Nothing and nil for nil.
  vcl::TComponent* LoadComponentFromStream(vcl::TStream* stream, vcl::TComponent* component);
  vcl::TComponent* LoadComponentFromFile(const String& fileName, vcl::TComponent* component);

 private:
  vcl::TComponent* WriteRoot(vcl::TComponent* component) const;
  static vcl::TComponent* ReadRoot(vcl::TComponent* component);
  // SaveComponentToStream and LoadComponentFromStream with an explicit root.
  void SaveComponent(vcl::TStream* stream, vcl::TComponent* component, vcl::TComponent* root);
  vcl::TComponent* LoadComponent(vcl::TStream* stream, vcl::TComponent* component, vcl::TComponent* root);

  bool FAutoClear = false;            // LoadFromDFM first frees the form's other components
  TDataFormat FDataFormat = dfText;   // written and expected by every operation
  vcl::TReaderError FOnReadError;     // offered each error the reader reports
  vcl::TComponent* FHome = nullptr;   // during a whole-form operation: the form the saver is out of

  friend class TFormReader;
};

// What the designer places: publishes DataFormat, AutoClear (both always
// stored) and OnReadError.
class TFormSaver : public TCustomFormSaver {
  KB_CLASS(TFormSaver, TCustomFormSaver)

 public:
  explicit TFormSaver(vcl::TComponent* owner) : TCustomFormSaver(owner) {}
};

}  // namespace kb
