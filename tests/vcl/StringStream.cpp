#include "vcl/StringStream.h"

#include <gtest/gtest.h>

#include "vcl/Exception.h"

namespace {

using namespace vcl;

TEST(StringStream, ReadsAndWritesItsString) {
  TStringStream* s = new TStringStream("abcdef");
  char buf[4] = {};
  s->ReadBuffer(buf, 2);
  EXPECT_EQ(std::string(buf, 2), "ab");
  s->WriteBuffer("X", 1);  // over the string: the rest stays
  EXPECT_EQ(s->DataString(), "abXdef");
  s->Seek(-1, soEnd);
  s->WriteBuffer("YZ", 2);  // lengthens it
  EXPECT_EQ(s->DataString(), "abXdeYZ");
  EXPECT_THROW(s->ReadBuffer(buf, 1), EReadError);

  EXPECT_EQ(s->Seek(100, soBeginning), 7);  // the position stays within the string
  EXPECT_EQ(s->Seek(-100, soCurrent), 0);
  s->SetPosition(5);
  s->SetSize(3);
  EXPECT_EQ(s->DataString(), "abX");
  EXPECT_EQ(s->Position(), 3);
  s->Free();
}

}  // namespace
