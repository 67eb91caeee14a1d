// The driver's part for files: what another program does to the host files
// the session reports, and what a test reads back.
#pragma once
#include <string>
#include <string_view>

#include "win/path.h"
#include "win/types.h"

namespace win::driver {

// Stores the attributes that the session reports for the host file or
// folder at hostPath (the directory and reparse-point flags still come from
// the file). False when the store cannot be written there.
bool PresetAttributes(const std::string& hostPath, DWORD attributes);
// Stores the creation time that the session reports for it.
bool PresetCreationTime(const std::string& hostPath, const FILETIME& time);

// The number of searches that FindFirstFileW opened and FindClose has not ended.
int LiveFindHandles();

// Reading ahead of a walk (see win/listing.h): workers threads (0: none),
// started once the walk asked for startAfter listings.
void SetReadAhead(unsigned workers, unsigned startAfter);
// Returns once the read-ahead workers have read all they may before the walk moves on.
void SettleReadAhead();
// The read-ahead workers running now.
int ReadAheadWorkers();

// Sets the session's current folder (a Windows path); false when it names no folder.
inline bool SetCurrentFolder(std::u16string_view path) { return win::SetCurrentFolder(path); }

}  // namespace win::driver
