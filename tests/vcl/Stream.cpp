#include "vcl/Stream.h"

#include <gtest/gtest.h>

#include <string>

#include "vcl/Exception.h"

namespace {

using namespace vcl;

std::string Bytes(TMemoryStream* m) {
  return std::string(reinterpret_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
}

// A memory stream that takes at most limit bytes in all, as a full disk does.
class TLimitedStream : public TMemoryStream {
 public:
  explicit TLimitedStream(Int64 limit) : limit_(limit) {}
  Integer Write(const void* buffer, Integer count) override {
    const auto n = static_cast<Integer>(std::min<Int64>(count, limit_ - Size()));
    return n > 0 ? TMemoryStream::Write(buffer, n) : 0;
  }

 private:
  Int64 limit_;
};

// Frees what a test made, also when an expectation fails.
struct Streams {
  TMemoryStream* src = new TMemoryStream;
  TMemoryStream* dst = new TMemoryStream;
  ~Streams() {
    src->Free();
    dst->Free();
  }
};

TEST(Stream, ShortMovesRaise) {
  Streams s;
  s.src->WriteBuffer("abc", 3);
  s.src->SetPosition(0);
  char buf[8] = {};
  EXPECT_EQ(s.src->Read(buf, 8), 3);  // Read tells how many moved
  s.src->SetPosition(0);
  try {
    s.src->ReadBuffer(buf, 4);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_NO_THROW(s.src->ReadBuffer(buf, 0));  // nothing to move never fails
  EXPECT_THROW(s.src->ReadBuffer(buf, -1), EReadError);

  TLimitedStream* full = new TLimitedStream(4);
  full->WriteBuffer("abc", 3);
  EXPECT_EQ(full->Write("de", 2), 1);
  try {
    full->WriteBuffer("f", 1);
    ADD_FAILURE();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
  EXPECT_NO_THROW(full->WriteBuffer("", 0));
  EXPECT_EQ(Bytes(full), "abcd");
  full->Free();
}

TEST(Stream, CopyFromMovesExactlyCount) {
  Streams s;
  std::string data(200000, '\0');  // more than one round of the copy buffer
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  s.src->WriteBuffer(data.data(), static_cast<Integer>(data.size()));

  s.src->SetPosition(3);
  EXPECT_EQ(s.dst->CopyFrom(s.src, 150000), 150000);
  EXPECT_EQ(Bytes(s.dst), data.substr(3, 150000));
  EXPECT_EQ(s.src->Position(), 150003);

  // Count 0: the whole source from its start, wherever it stood.
  s.dst->Clear();
  EXPECT_EQ(s.dst->CopyFrom(s.src, 0), 200000);
  EXPECT_EQ(Bytes(s.dst), data);

  // Asking for more than is there raises after copying what there was.
  s.dst->Clear();
  s.src->SetPosition(199990);
  EXPECT_THROW(s.dst->CopyFrom(s.src, 11), EReadError);
  EXPECT_EQ(Bytes(s.dst), data.substr(199990));
  EXPECT_THROW(s.dst->CopyFrom(s.src, -1), EReadError);

  // A destination that takes too little raises the write error.
  TLimitedStream* full = new TLimitedStream(10);
  s.src->SetPosition(0);
  EXPECT_THROW(full->CopyFrom(s.src, 11), EWriteError);
  full->Free();
}

TEST(MemoryStream, Positions) {
  Streams s;
  TMemoryStream* m = s.src;
  EXPECT_EQ(m->Seek(4, soBeginning), 4);
  m->WriteBuffer("x", 1);  // the gap fills with zeros
  EXPECT_EQ(Bytes(m), std::string("\0\0\0\0x", 5));
  EXPECT_EQ(m->Seek(-2, soEnd), 3);
  EXPECT_EQ(m->Seek(1, soCurrent), 4);
  EXPECT_EQ(m->Size(), 5);

  // Before the start nothing moves.
  EXPECT_EQ(m->Seek(-10, soCurrent), -6);
  char c = 0;
  EXPECT_EQ(m->Read(&c, 1), 0);
  EXPECT_THROW(m->WriteBuffer("y", 1), EWriteError);
  EXPECT_EQ(Bytes(m), std::string("\0\0\0\0x", 5));

  m->SetPosition(5);
  m->SetSize(2);
  EXPECT_EQ(m->Position(), 2);
  EXPECT_THROW(m->SetSize(-1), EStreamError);
  EXPECT_EQ(m->Seek(INT64_MAX, soEnd), INT64_MAX);  // no overflow
  EXPECT_THROW(m->WriteBuffer("z", 1), EStreamError);
  EXPECT_EQ(m->Size(), 2);
}

TEST(MemoryStream, LoadAndSaveWholeStreams) {
  Streams s;
  s.src->WriteBuffer("0123456789", 10);  // position at the end
  s.dst->LoadFromStream(s.src);
  EXPECT_EQ(Bytes(s.dst), "0123456789");
  EXPECT_EQ(s.dst->Position(), 0);
  s.dst->SetPosition(9);
  s.dst->SaveToStream(s.src);  // the whole of it, at src's position
  EXPECT_EQ(Bytes(s.src), "01234567890123456789");
}

}  // namespace
