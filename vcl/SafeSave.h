// Saving a file whole or not at all.
#pragma once
#include <functional>

#include "vcl/Stream.h"

namespace vcl {

// write fills a memory stream; the whole is then written to a new file
// beside fileName (a session path) and put in its place, so a failure at any
// point leaves the old file as it was. A failure raises EFCreateError naming
// the file and the system's reason; an exception from write passes on and
// nothing is written.
void SaveFileSafely(const String& fileName, const std::function<void(TStream&)>& write);

}  // namespace vcl
