// TStringStream: a stream over a string that it holds, read back as
// DataString.
#pragma once
#include "vcl/Stream.h"

namespace vcl {

class TStringStream : public TStream {
  KB_CLASS(TStringStream, TStream)

 public:
  explicit TStringStream(String data = {}) : data_(std::move(data)) {}

  Integer Read(void* buffer, Integer count) override;
  // Writes over the string at the position and lengthens it as needed.
  Integer Write(const void* buffer, Integer count) override;
  // The position stays within the string: 0 to its length.
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return static_cast<Int64>(data_.size()); }
  void SetSize(Int64 newSize) override;

  const String& DataString() const { return data_; }

 private:
  String data_;         // the stream's bytes
  Int64 position_ = 0;  // 0 to data_.size()
};

}  // namespace vcl
