/*
 * Opens, reads, writes and shares files through TFileStream, then does the same for whole files
 * through memory streams and string lists. The fixture maps a name on drive C: to its host path,
 * and its helpers write and read that file with the standard library, so results are judged
 * without the streams under test. Streams live on the heap and are released with Free before the
 * host's view is compared. Failures come from real conditions such as a missing or read-only file,
 * or are injected into a named system call.
 */
#include "vcl/FileStream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "SessionTest.h"
#include "vcl/Exception.h"
#include "vcl/Strings.h"
#include "win/driver.h"
#include "win/error.h"

namespace {

using namespace vcl;

class FileStreams : public kbtest::SessionTest {
 protected:
  // The host path of a file on drive C:.
  std::string Host(const std::string& name) { return win::session::ProfilePath() + "/drive_c/" + name; }
  // The temporary stream closes at the end of the statement, so the bytes are in the file on
  // return. Binary mode keeps line ends as given.
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(Host(name), std::ios::binary) << bytes; }
  // A file that cannot be opened also gives "", so an empty result alone does not prove that the
  // file exists.
  std::string Contents(const std::string& name) {
    std::ifstream in(Host(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The message the stream raised, or "" when it opened.
  template <class E>
  std::string OpenError(const String& name, Word mode) {
    // Only class E is caught: an error of another class leaves the helper and fails the test, so
    // the caller checks the class along with the message.
    try {
      (new TFileStream(name, mode))->Free();
    } catch (const E& e) {
      return e.Message();
    }
    return "";
  }
};

// Reads from the current position, not from the start, so a caller that has just written must go
// back first.
std::string ReadAll(TStream* s) {
  std::string out(static_cast<size_t>(s->Size() - s->Position()), '\0');
  s->ReadBuffer(out.data(), static_cast<Integer>(out.size()));
  return out;
}

TEST_F(FileStreams, OpenModes) {
  TFileStream* f = new TFileStream("C:\\data.bin", fmCreate);
  f->WriteBuffer("hello world", 11);
  EXPECT_EQ(f->Size(), 11);
  // Writing left the position at 11, the end, where nothing would remain to be read.
  f->SetPosition(0);
  EXPECT_EQ(ReadAll(f), "hello world");  // fmCreate reads too
  f->Free();
  EXPECT_EQ(Contents("data.bin"), "hello world");

  f = new TFileStream("C:\\data.bin", fmOpenRead);
  EXPECT_EQ(f->FileName(), "C:\\data.bin");
  EXPECT_EQ(ReadAll(f), "hello world");
  // Write reports the refusal by its count of 0, while WriteBuffer turns a short count into an
  // exception.
  EXPECT_EQ(f->Write("x", 1), 0);
  EXPECT_THROW(f->WriteBuffer("x", 1), EWriteError);
  EXPECT_THROW(f->SetSize(0), EWriteError);
  f->Free();

  f = new TFileStream("C:\\data.bin", fmOpenWrite);
  char c;
  EXPECT_EQ(f->Read(&c, 1), 0);
  f->Seek(6, soBeginning);
  f->WriteBuffer("W", 1);  // over the file, nothing cut
  f->Free();
  EXPECT_EQ(Contents("data.bin"), "hello World");

  f = new TFileStream("C:\\data.bin", fmOpenReadWrite | fmShareDenyNone);
  // Five back from the end of 11 bytes is position 6.
  EXPECT_EQ(f->Seek(-5, soEnd), 6);
  EXPECT_EQ(f->Seek(-100, soCurrent), -1);  // before the start: refused, the position kept
  EXPECT_EQ(f->Position(), 6);
  // Cutting the file to 5 bytes pulls the position back from 6 to the new end, so the "!" lands
  // right after "hello".
  f->SetSize(5);
  EXPECT_EQ(f->Position(), 5);
  f->WriteBuffer("!", 1);
  f->Free();
  EXPECT_EQ(Contents("data.bin"), "hello!");

  f = new TFileStream("C:\\data.bin", fmCreate);  // an existing file is emptied
  EXPECT_EQ(f->Size(), 0);
  f->Free();
  EXPECT_EQ(Contents("data.bin"), "");

  // A host path, and the host's view of the same file.
  f = new TFileStream(Host("data.bin"), fmOpenReadWrite);
  f->WriteBuffer("host", 4);
  f->Free();
  EXPECT_EQ(Contents("data.bin"), "host");
}

TEST_F(FileStreams, OpenAndCreateErrorsNameTheFile) {
  Put("plain.txt", "keep");
  Put("locked.txt", "keep");
  ::chmod(Host("locked.txt").c_str(), 0444);
  struct Row {
    const char* name;
    Word mode;
    const char* message;
  };
  const Row rows[] = {
      {"C:\\missing.txt", fmOpenRead, "Cannot open file C:\\missing.txt"},
      {"C:\\no\\such\\x.txt", fmCreate, "Cannot create file C:\\no\\such\\x.txt"},
      {"Q:\\plain.txt", fmOpenRead, "Cannot open file Q:\\plain.txt"},
      {"C:\\", fmOpenRead, "Cannot open file C:\\"},
      {"C:\\", fmCreate, "Cannot create file C:\\"},
      {"C:\\plain.txt", 3, "Cannot open file C:\\plain.txt"},     // no such access
      {"C:\\plain.txt", 0x50, "Cannot open file C:\\plain.txt"},  // no such sharing
      {"C:\\locked.txt", fmOpenWrite, "Cannot open file C:\\locked.txt"},
      {"C:\\locked.txt", fmCreate, "Cannot create file C:\\locked.txt"},
      {"", fmOpenRead, "Cannot open file "},
  };
  for (const Row& r : rows) {
    // A failed create and a failed open raise different classes, so the mode picks which one is
    // expected.
    const std::string got = r.mode == fmCreate ? OpenError<EFCreateError>(r.name, r.mode)
                                               : OpenError<EFOpenError>(r.name, r.mode);
    EXPECT_EQ(got, r.message) << r.name << " mode " << r.mode;
  }
  // The refused create must fail before it empties the file.
  EXPECT_EQ(Contents("locked.txt"), "keep");
  EXPECT_EQ(OpenError<EFOpenError>("C:\\locked.txt", fmOpenRead), "");

  // The file could be created otherwise, so the injected error alone causes the failure, and the
  // old contents must survive it.
  win::driver::FailCall("CreateFileA", win::ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenError<EFCreateError>("C:\\plain.txt", fmCreate), "Cannot create file C:\\plain.txt");
  EXPECT_EQ(Contents("plain.txt"), "keep");
  // Both kinds are stream errors.
  EXPECT_THROW(new TFileStream("C:\\missing.txt", fmOpenRead), EStreamError);
}

TEST_F(FileStreams, ShareModes) {
  Put("shared.txt", "data");
  struct Row {
    Word first, second;
    bool opens;
  };
  // Sharing is checked both ways: the first stream must allow the second's access, and the second
  // must allow the access the first already has. A writer that denies nothing still blocks a
  // reader that denies writing.
  const Row rows[] = {
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
      {fmOpenReadWrite | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true},
      {fmOpenReadWrite | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead, fmOpenRead | fmShareDenyNone, false},  // no sharing flag: nobody else
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyNone, fmOpenRead, false},  // the second shares with nobody
      {fmOpenRead | fmShareDenyNone, fmCreate, false},
  };
  for (const Row& r : rows) {
    TFileStream* a = new TFileStream("C:\\shared.txt", r.first);
    std::string err;
    try {
      TFileStream* b = new TFileStream(Host("shared.txt"), r.second);  // the same file by another name
      b->Free();
    } catch (const EStreamError& e) {
      // The common base class is caught because the rows raise open errors as well as a create
      // error. An empty text then stands for success.
      err = e.Message();
    }
    EXPECT_EQ(err.empty(), r.opens) << std::hex << r.first << " then " << r.second << ": " << err;
    a->Free();
    EXPECT_EQ(Contents("shared.txt"), "data") << "a refused create empties nothing";
  }
  // Once the first stream is gone the file is free again.
  TFileStream* a = new TFileStream("C:\\shared.txt", fmOpenRead);
  a->Free();
  // A create shares with nobody, so its success shows that the freed stream left no handle open.
  TFileStream* b = new TFileStream("C:\\shared.txt", fmCreate);
  b->Free();
  EXPECT_EQ(Contents("shared.txt"), "");
}

TEST_F(FileStreams, FailedReadsAndWrites) {
  Put("f.txt", "0123456789");
  TFileStream* f = new TFileStream("C:\\f.txt", fmOpenReadWrite);
  char buf[4];
  // The injected failure is used up by one call: the plain Read further down works again.
  win::driver::FailCall("ReadFile", win::ERROR_ACCESS_DENIED);
  EXPECT_THROW(f->ReadBuffer(buf, 4), EReadError);
  win::driver::FailCall("WriteFile", win::ERROR_ACCESS_DENIED);
  EXPECT_THROW(f->WriteBuffer("ab", 2), EWriteError);
  // From position 8 only two of the ten bytes are left, so a request for four returns 2 without an
  // error.
  f->SetPosition(8);
  EXPECT_EQ(f->Read(buf, 4), 2);  // the end comes first
  f->Free();
  EXPECT_EQ(Contents("f.txt"), "0123456789");
}

TEST_F(FileStreams, WholeFilesOfMemoryStreamsAndStringLists) {
  TMemoryStream* m = new TMemoryStream;
  // The zero in the middle shows that length, not a terminator, decides what is saved; the
  // comparison gives the length 3 for the same reason.
  m->WriteBuffer("a\0b", 3);
  m->SaveToFile("C:\\m.bin");
  // Emptied first, so that the bytes compared below can only come from the file.
  m->Clear();
  m->LoadFromFile("C:\\m.bin");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->Memory()), 3), std::string("a\0b", 3));
  EXPECT_THROW(m->LoadFromFile("C:\\none.bin"), EFOpenError);
  EXPECT_EQ(m->Size(), 3);  // a failed load changes nothing
  m->Free();

  TStringList* list = new TStringList;
  list->SetText("one\ntwo");
  list->SaveToFile("C:\\list.txt");
  // Saving ends every line with CR LF, the last one too, though the text had a bare LF and no
  // final line end.
  EXPECT_EQ(Contents("list.txt"), "one\r\ntwo\r\n");
  list->Clear();
  list->LoadFromFile("C:\\list.txt");
  // The line end after "two" closes that line and does not begin a third.
  EXPECT_EQ(list->Count(), 2);
  EXPECT_THROW(list->SaveToFile("C:\\no\\list.txt"), EFCreateError);
  EXPECT_EQ(list->Count(), 2);
  list->Free();
}

}  // namespace
