// Form resources: a form class's binary image, kept in the program's
// resource table as the RCDATA resource named after the class in capitals
// (cmake/FormResources.cmake puts the text forms there at build time).
#pragma once
#include "vcl/Component.h"

namespace vcl {

// Reads into instance the form resource of each class from the one below
// rootAncestor down to instance's own, base class first, each with
// ReadRootComponent: properties streamed in order, handlers bound to the
// instance's published methods, Loaded once each resource is in. A class
// without a resource is passed over; false when none has one. A form's
// constructor calls it with the class of TForm as rootAncestor.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);

}  // namespace vcl
