/*
 * Reads, writes and seeks over a string, with one position shared by the calls. Seek and SetSize
 * hold that position between 0 and the string's length, and Read and Write rely on this: they
 * index the data with no test for a position outside it.
 */
#include "vcl/StringStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "vcl/Consts.h"
#include "vcl/Exception.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TStringStream, nullptr)

Integer TStringStream::Read(void* buffer, Integer count) {
  if (count <= 0) return 0;
  // At the end of the string the difference is 0, so nothing is copied and the result is 0.
  const auto n = static_cast<Integer>(std::min<Int64>(count, Size() - position_));
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

Integer TStringStream::Write(const void* buffer, Integer count) {
  if (count <= 0) return 0;
  if (position_ > std::numeric_limits<Integer>::max() - count) throw EStreamError(SMemoryStreamError);
  const Int64 end = position_ + count;
  if (end > Size()) data_.resize(static_cast<size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

Int64 TStringStream::Seek(Int64 offset, TSeekOrigin origin) {
  const Int64 base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
  Int64 pos;
  if (__builtin_add_overflow(base, offset, &pos)) pos = offset < 0 ? 0 : Size();
  // With 5 bytes and the position at 3, seeking 10 on from there gives 5, and seeking 10 back
  // gives 0.
  position_ = std::clamp<Int64>(pos, 0, Size());
  return position_;
}

void TStringStream::SetSize(Int64 newSize) {
  if (newSize < 0 || newSize > std::numeric_limits<Integer>::max()) throw EStreamError(SMemoryStreamError);
  data_.resize(static_cast<size_t>(newSize));
  position_ = std::min(position_, newSize);
}

}  // namespace vcl
