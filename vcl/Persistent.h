// TPersistent: an object that can be assigned and streamed.
#pragma once
#include "vcl/Object.h"

namespace vcl {

class TFiler;  // vcl/Filer.h

class TPersistent : public TObject {
  KB_CLASS(TPersistent, TObject)

 public:
  // Copies source into this object; without a conversion of either class
  // raises EConvertError "Cannot assign a <source> to a <this>".
  virtual void Assign(TPersistent* source);
  // The owner in the streaming sense (the component of a collection).
  virtual TPersistent* GetOwner() { return nullptr; }
  // The dotted path that the designer and error texts name this object by.
  virtual String GetNamePath();

 protected:
  // Copies this object into dest; the default raises the conversion error.
  virtual void AssignTo(TPersistent* dest);
  // Declares properties that are streamed by hand (TStrings' "Strings").
  virtual void DefineProperties(TFiler* filer) {}
  // Raises "Cannot assign a <source or nil> to a <this>".
  [[noreturn]] void AssignError(TPersistent* source);

  friend class TFiler;
  friend class TWriter;
  friend class TReader;
};

}  // namespace vcl
