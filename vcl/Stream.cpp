#include "vcl/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/FileStream.h"
#include "vcl/SafeSave.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TStream, nullptr)
KB_IMPLEMENT_CLASS(TMemoryStream, nullptr)

void TStream::ReadBuffer(void* buffer, Integer count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, Integer count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

Int64 TStream::CopyFrom(TStream* source, Int64 count) {
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  if (count < 0) throw EReadError(SReadError);
  const Int64 total = count;
  // At most 61440 bytes are held at once: a count of 100000 goes as 61440 and then 38560.
  std::vector<Byte> buf(static_cast<size_t>(std::min<Int64>(count, 0xF000)));
  while (count > 0) {
    const auto n = static_cast<Integer>(std::min<Int64>(count, static_cast<Int64>(buf.size())));
    const Integer got = source->Read(buf.data(), n);
    if (got > 0) WriteBuffer(buf.data(), got);
    if (got != n) throw EReadError(SReadError);
    count -= n;
  }
  return total;
}

// Seeks to the end to learn the size, then back, so the caller's position survives.
Int64 TStream::Size() {
  const Int64 pos = Seek(0, soCurrent);
  const Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(Int64) {}

Integer TMemoryStream::Read(void* buffer, Integer count) {
  const Int64 size = Size();
  if (count <= 0 || position_ < 0 || position_ >= size) return 0;
  const auto n = static_cast<Integer>(std::min<Int64>(count, size - position_));
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

Integer TMemoryStream::Write(const void* buffer, Integer count) {
  if (count <= 0 || position_ < 0) return 0;
  // Taking count from the limit, rather than adding it to the position, cannot overflow even when
  // Seek left the position at the Int64 maximum.
  if (position_ > std::numeric_limits<Integer>::max() - count) throw EStreamError(SMemoryStreamError);
  const Int64 end = position_ + count;
  if (end > static_cast<Int64>(data_.size())) {
    try {
      data_.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
      throw EStreamError(SMemoryStreamError);
    }
  }
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = 0;
  if (origin == soCurrent) base = position_;
  else if (origin == soEnd) base = Size();
  // A sum that does not fit Int64 becomes -1 or the largest value, so the position still counts as
  // outside the data.
  if (__builtin_add_overflow(base, offset, &position_)) position_ = offset < 0 ? -1 : std::numeric_limits<Int64>::max();
  return position_;
}

void TMemoryStream::SetSize(Int64 newSize) {
  if (newSize < 0 || newSize > std::numeric_limits<Integer>::max()) throw EStreamError(SMemoryStreamError);
  try {
    data_.resize(static_cast<size_t>(newSize));
  } catch (const std::bad_alloc&) {
    throw EStreamError(SMemoryStreamError);
  }
  position_ = std::min(position_, newSize);
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear() alone would keep the capacity.
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* source) {
  source->SetPosition(0);
  const Int64 n = source->Size();
  // Sized first, since ReadBuffer writes straight into data_; a size beyond Integer raises here,
  // before the cast below.
  SetSize(n);
  if (n) source->ReadBuffer(data_.data(), static_cast<Integer>(n));
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream* dest) {
  if (!data_.empty()) dest->WriteBuffer(data_.data(), static_cast<Integer>(data_.size()));
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  const TOwned<TFileStream> f(new TFileStream(fileName, fmOpenRead | fmShareDenyWrite));
  LoadFromStream(f.get());
}

void TMemoryStream::SaveToFile(const String& fileName) {
  SaveFileSafely(fileName, [this](TStream& s) { SaveToStream(&s); });
}

}  // namespace vcl
