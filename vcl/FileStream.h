// TFileStream: a stream over a file, named by a Windows path (or a host path
// that starts with /, or a name relative to the current folder).
//
// Open modes and share modes combine as on the platform: one of fmOpenRead,
// fmOpenWrite, fmOpenReadWrite with one of the fmShare flags; fmCreate alone
// makes a new file or empties an existing one, opened for reading and
// writing and shared with nobody. The session keeps the share modes of every
// open file stream, so a second stream on a file is refused when either one
// denies what the other does.
#pragma once
#include <cstdint>

#include "vcl/Stream.h"

namespace vcl {

inline constexpr Word fmCreate = 0xFFFF;
inline constexpr Word fmOpenRead = 0x0000;
inline constexpr Word fmOpenWrite = 0x0001;
inline constexpr Word fmOpenReadWrite = 0x0002;
inline constexpr Word fmShareCompat = 0x0000;  // as fmShareExclusive
inline constexpr Word fmShareExclusive = 0x0010;
inline constexpr Word fmShareDenyWrite = 0x0020;
inline constexpr Word fmShareDenyRead = 0x0030;
inline constexpr Word fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
  KB_CLASS(TFileStream, TStream)

 public:
  // Raises EFCreateError "Cannot create file <name>" for fmCreate, else
  // EFOpenError "Cannot open file <name>": for a name no drive maps, a
  // missing file or folder, a folder, a read-only file opened for writing, a
  // share conflict, an unknown mode, or a refused CreateFileA. An existing
  // file is emptied only once it is known to be free.
  TFileStream(const String& fileName, Word mode);
  ~TFileStream() override;

  // A read or write the host refuses (or the driver fails as ReadFile or
  // WriteFile) moves what it could; writing to a stream opened for reading
  // moves nothing.
  Integer Read(void* buffer, Integer count) override;
  Integer Write(const void* buffer, Integer count) override;
  // The new position, or -1 (the position unchanged) for one before the start.
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override;
  // Raises EWriteError when the file cannot take the size.
  void SetSize(Int64 newSize) override;

  const String& FileName() const { return fileName_; }

 private:
  String fileName_;       // as given
  int fd_ = -1;           // the host file
  std::uint64_t id_ = 0;  // the session's record of this open (share modes)
};

}  // namespace vcl
