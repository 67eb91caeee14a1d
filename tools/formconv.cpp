// formconv text2bin|bin2text|text2res|res2text IN OUT
// formconv classname IN OUT
//
// Converts one form image between the text form, the binary stream and the
// resource-wrapped binary form. The build runs it on the demo's text forms.
// classname writes the class name of a binary image's root object to OUT
// (the build names each form's resource after it).
//
// IN and OUT are host paths. Every error (an input that cannot be read, a
// folder, bad form data, an output that cannot be written) is one line on
// standard error and exit status 1; OUT is then as it was before. The output
// is written whole beside OUT and renamed over it, so a failed write never
// leaves a part of it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "vcl/Exception.h"
#include "vcl/FormBinary.h"
#include "vcl/FormConvert.h"
#include "win/atomicfile.h"

namespace {

// The most bytes an input may hold: far more than any form, and a bound on
// what a device or a pipe that never ends can make us allocate.
constexpr size_t kMaxInput = size_t{256} << 20;

int Usage() {
  std::fprintf(stderr, "usage: formconv text2bin|bin2text|text2res|res2text|classname IN OUT\n");
  return 2;
}

int Fail(const char* path, const std::string& why) {
  std::fprintf(stderr, "formconv: %s: %s\n", path, why.c_str());
  return 1;
}

// The whole of the file at path into data; the system's reason when it cannot be read.
bool ReadWhole(const char* path, std::string& data, std::string& reason) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  char buffer[65536];
  while (!err) {
    const ssize_t r = ::read(fd, buffer, sizeof buffer);
    if (r == 0) break;
    if (r < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    if (data.size() + static_cast<size_t>(r) > kMaxInput) err = EFBIG;
    else data.append(buffer, static_cast<size_t>(r));
  }
  ::close(fd);
  if (err) reason = std::strerror(err);
  return !err;
}

// The class name of the root object of a binary image.
void RootClassName(vcl::TStream* input, vcl::TStream* output) {
  vcl::TFormInput in(input);
  in.ReadSignature();
  vcl::TFilerFlags flags;
  vcl::Integer childPos = 0;
  in.ReadPrefix(flags, childPos);
  const vcl::String name = in.ReadStr();
  output->WriteBuffer(name.data(), static_cast<vcl::Integer>(name.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  void (*convert)(vcl::TStream*, vcl::TStream*) = nullptr;
  const char* mode = argv[1];
  if (!std::strcmp(mode, "text2bin")) convert = vcl::ObjectTextToBinary;
  else if (!std::strcmp(mode, "bin2text")) convert = vcl::ObjectBinaryToText;
  else if (!std::strcmp(mode, "text2res")) convert = vcl::ObjectTextToResource;
  else if (!std::strcmp(mode, "res2text")) convert = vcl::ObjectResourceToText;
  else if (!std::strcmp(mode, "classname")) convert = RootClassName;
  else return Usage();

  std::string data, reason;
  if (!ReadWhole(argv[2], data, reason)) return Fail(argv[2], "cannot read: " + reason);
  auto* input = new vcl::TMemoryStream;
  auto* output = new vcl::TMemoryStream;
  int rc = 0;
  try {
    input->WriteBuffer(data.data(), static_cast<vcl::Integer>(data.size()));
    input->SetPosition(0);
    convert(input, output);
    const std::string_view bytes(reinterpret_cast<const char*>(output->Memory()), static_cast<size_t>(output->Size()));
    if (!win::session::WriteFileWhole(argv[3], bytes, &reason)) rc = Fail(argv[3], "cannot write: " + reason);
  } catch (const vcl::Exception& e) {
    rc = Fail(argv[2], std::string(e.ClassName()) + ": " + e.Message());
  } catch (const std::bad_alloc&) {
    rc = Fail(argv[2], "out of memory");
  } catch (const std::exception& e) {
    rc = Fail(argv[2], e.what());
  }
  input->Free();
  output->Free();
  return rc;
}
