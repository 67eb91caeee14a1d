/*
 * Assignment tries both sides: a class that does not override Assign asks the source to copy
 * itself through AssignTo, and when that is not overridden either, the destination raises the
 * error naming both classes.
 */
#include "vcl/Persistent.h"

#include "vcl/Exception.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TPersistent, nullptr)

void TPersistent::Assign(TPersistent* source) {
  if (source) source->AssignTo(this);
  else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) {
  if (dest) dest->AssignError(this);
  else throw EConvertError("Cannot assign a " + ClassName() + " to a nil");
}

void TPersistent::AssignError(TPersistent* source) {
  const String src = source ? source->ClassName() : String("nil");
  throw EConvertError("Cannot assign a " + src + " to a " + ClassName());
}

String TPersistent::GetNamePath() { return ClassName(); }

}  // namespace vcl
