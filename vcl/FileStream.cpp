/*
 * Opens a host file under the platform's open and share rules and moves bytes through its
 * descriptor. The constructor decodes the mode, opens the file, checks it against the session's
 * list of open streams, empties it when creating, and last adds its own record; the destructor
 * closes the descriptor and takes the record out. Reading, writing and seeking share the
 * descriptor's single position.
 */
#include "vcl/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/SysUtils.h"
#include "win/path.h"
#include "win/session.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TFileStream, nullptr)

namespace {

// The file streams open in the session, for their share modes.
struct OpenFiles : win::session::Service {
  struct Open {
    std::uint64_t id;  // the stream's record number
    dev_t dev;         // the file: device and inode
    ino_t ino;
    bool read, write;              // the access the stream has
    bool shareRead, shareWrite;    // what it lets others have
  };
  std::list<Open> opens;  // every open stream, oldest first
  // Whether a new open with this access and sharing fits every open one.
  bool Fits(const Open& n) const {
    for (const Open& o : opens) {
      // Files are compared by device and inode, so two different paths to one file still conflict.
      if (o.dev != n.dev || o.ino != n.ino) continue;
      // The first test holds the new access against what the open stream lets others do, the
      // second the reverse. Two streams opened with fmOpenRead and fmShareDenyWrite fit together;
      // an fmOpenReadWrite stream beside one of them is refused.
      if ((n.read && !o.shareRead) || (n.write && !o.shareWrite)) return false;
      if ((o.read && !n.shareRead) || (o.write && !n.shareWrite)) return false;
    }
    return true;
  }
};

std::uint64_t g_nextId = 1;  // record numbers, unique in the process

}  // namespace

TFileStream::TFileStream(const String& fileName, Word mode) : fileName_(fileName) {
  const bool create = mode == fmCreate;
  auto fail = [&]() -> void {
    // The destructor does not run for a constructor that throws, so the descriptor must be closed
    // here.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (create) throw EFCreateError(Format(SFCreateError, {fileName}));
    throw EFOpenError(Format(SFOpenError, {fileName}));
  };
  OpenFiles::Open rec{};
  if (create) {
    rec.read = rec.write = true;
  } else {
    // For example, 0x0042 gives access 2 (read and write) and share 4 (deny none).
    const int access = mode & 3, share = (mode & 0xF0) >> 4;
    if (access > 2 || share > 4 || (mode & ~0xF3)) fail();
    rec.read = access != fmOpenWrite;
    rec.write = access != fmOpenRead;
    // Share 2 denies writing and so leaves reading; 3 is the reverse, 4 leaves both, and 0 and 1
    // leave neither.
    rec.shareRead = share == 2 || share == 4;
    rec.shareWrite = share == 3 || share == 4;
  }
  const auto host = win::HostPathA(fileName);
  if (!host || win::session::Fails("CreateFileA")) fail();
  const int flags = (rec.read && rec.write) ? O_RDWR : rec.write ? O_WRONLY : O_RDONLY;
  // O_TRUNC is left out on purpose of order: the contents must survive until the share check below
  // has passed.
  fd_ = ::open(host->c_str(), flags | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd_ < 0) fail();
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) fail();
  // The permission bits are tested as well because a superuser's open succeeds on a read-only
  // file.
  if (rec.write && (st.st_mode & 0222) == 0) fail();  // a read-only file
  rec.dev = st.st_dev;
  rec.ino = st.st_ino;
  OpenFiles& files = win::session::Get<OpenFiles>();
  if (!files.Fits(rec)) fail();
  if (create && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) fail();
  rec.id = id_ = g_nextId++;
  files.opens.push_back(rec);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
  // The record goes by id, since several streams may have the same file open.
  if (win::session::Running()) win::session::Get<OpenFiles>().opens.remove_if([this](const OpenFiles::Open& o) {
    return o.id == id_;
  });
}

Integer TFileStream::Read(void* buffer, Integer count) {
  if (count <= 0 || win::session::Fails("ReadFile")) return 0;
  Integer done = 0;
  // One call may move less than asked, so the loop goes on until count, end of file or an error.
  // An interrupted call is repeated. With 60 bytes left, a request for 100 returns 60.
  while (done < count) {
    const ssize_t r = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
    if (r > 0) done += static_cast<Integer>(r);
    else if (r < 0 && errno == EINTR) continue;
    else break;
  }
  return done;
}

Integer TFileStream::Write(const void* buffer, Integer count) {
  if (count <= 0 || win::session::Fails("WriteFile")) return 0;
  Integer done = 0;
  while (done < count) {
    const ssize_t r = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
    if (r > 0) done += static_cast<Integer>(r);
    else if (r < 0 && errno == EINTR) continue;
    else break;
  }
  return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  return static_cast<Int64>(::lseek(fd_, static_cast<off_t>(offset), whence));
}

Int64 TFileStream::Size() {
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? static_cast<Int64>(st.st_size) : 0;
}

void TFileStream::SetSize(Int64 newSize) {
  if (newSize < 0 || ::ftruncate(fd_, static_cast<off_t>(newSize)) != 0) throw EWriteError(SWriteError);
  // Truncating leaves the position where it was: at 100 in a file cut to 40 it is moved back to
  // 40.
  if (Position() > newSize) Seek(newSize, soBeginning);
}

}  // namespace vcl
