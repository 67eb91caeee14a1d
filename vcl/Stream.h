// TStream, the byte stream every reader, writer and file goes through, and
// TMemoryStream.
#pragma once
#include <cstddef>
#include <vector>

#include "vcl/Object.h"

namespace vcl {

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream : public TObject {
  KB_CLASS(TStream, TObject)

 public:
  // Moves up to count bytes; the result is how many moved.
  virtual Integer Read(void* buffer, Integer count) = 0;
  virtual Integer Write(const void* buffer, Integer count) = 0;
  // Moves the position; the result is the new position.
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

  // Move exactly count bytes or raise EReadError "Stream read error" /
  // EWriteError "Stream write error"; a count of 0 moves nothing and never
  // fails.
  void ReadBuffer(void* buffer, Integer count);
  void WriteBuffer(const void* buffer, Integer count);
  // Copies exactly count bytes from source's position (count 0: the whole of
  // source, from its start); raises EReadError when fewer are there (or for
  // a negative count), after writing what it could read. The result is the
  // count copied.
  Int64 CopyFrom(TStream* source, Int64 count);

  Int64 Position() { return Seek(0, soCurrent); }
  void SetPosition(Int64 pos) { Seek(pos, soBeginning); }
  virtual Int64 Size();
  virtual void SetSize(Int64 newSize);
};

// A stream over a growable block of memory.
class TMemoryStream : public TStream {
  KB_CLASS(TMemoryStream, TStream)

 public:
  TMemoryStream() = default;
  Integer Read(void* buffer, Integer count) override;
  Integer Write(const void* buffer, Integer count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return static_cast<Int64>(data_.size()); }
  void SetSize(Int64 newSize) override;

  const Byte* Memory() const { return data_.data(); }
  Byte* Memory() { return data_.data(); }
  void Clear();
  // The whole of source, from its start; the position goes to 0.
  void LoadFromStream(TStream* source);
  // The whole of this stream, at dest's position.
  void SaveToStream(TStream* dest);
  // Loading through a TFileStream (vcl/FileStream.h), with its errors;
  // saving through SaveFileSafely (vcl/SafeSave.h), with its.
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

 private:
  std::vector<Byte> data_;  // the stream's bytes; size() is the stream's size
  Int64 position_ = 0;      // may lie past the end (a write there fills the gap with
                            // zeros) or before the start (nothing moves there)
};

}  // namespace vcl
