// Saving a file so that a failed save loses nothing.
//
// Every file the class library and the components write whole goes through
// SaveFileSafely: the bytes are made in memory first, then written beside
// the file, flushed and renamed over it (win/atomicfile.h). A failure leaves
// the old file as it was and no partial file behind.
#pragma once
#include <functional>

#include "vcl/Stream.h"

namespace vcl {

// Calls write with an empty memory stream, then replaces the file fileName
// (a session path: the drive table maps it; one starting with / is a host
// path) with what write put there. An exception write raises passes through
// and nothing is written. Raises EFCreateError 'Cannot create file "<name>".
// <reason>' when the name maps to no host file or the host refuses any step,
// the reason being the system's own text (as "No space left on device").
void SaveFileSafely(const String& fileName, const std::function<void(TStream&)>& write);

}  // namespace vcl
