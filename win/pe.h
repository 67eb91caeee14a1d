// Reading the resources of an image file, bounded everywhere.
//
// An image is a portable executable (DOS header "MZ", then at the offset it
// names the signature "PE\0\0", the file header, the optional header of
// PE32 or PE32+, the section table) whose resource directory the optional
// header names; or one of this system's own programs, an ELF file that
// carries the same resource directory in its section ".rsrc", with
// addresses relative to the section's start.
//
// Every offset, count and size read from the file is checked against the
// file and against the structure that holds it before it is used, reads go
// only to what a check allowed, and a directory is walked to a bounded
// depth and width: a malformed file is reported as such, never read past.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win::pe {

// Where an image's bytes come from.
class Source {
 public:
  virtual ~Source() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies n bytes at offset into out; false when they do not all lie in the source.
  virtual bool Read(std::uint64_t offset, void* out, std::size_t n) const = 0;
};

// Bytes in memory (the caller keeps them alive).
class MemorySource : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool Read(std::uint64_t offset, void* out, std::size_t n) const override;

 private:
  std::string_view bytes_;
};

// A host file, read in place (never whole): through one window of 4 KiB
// that a read outside it moves; one descriptor while it lives.
class FileSource : public Source {
 public:
  explicit FileSource(const std::string& hostPath);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  // False when the file could not be opened or is no regular file; errno
  // tells why (ENOENT, EACCES, EISDIR, ...).
  bool Open() const { return fd_ >= 0; }
  int Error() const { return error_; }
  std::uint64_t Size() const override { return size_; }
  bool Read(std::uint64_t offset, void* out, std::size_t n) const override;

 private:
  static constexpr std::size_t kWindow = 4096;
  int fd_ = -1;                   // the open file; -1 when it could not be opened
  int error_ = 0;                 // errno of the failed open
  std::uint64_t size_ = 0;        // its size when opened
  mutable std::string window_;    // the bytes last read ahead
  mutable std::uint64_t windowAt_ = 0;  // their offset in the file
};

enum class Found {
  kResource,    // found; the bytes are given
  kNotAnImage,  // neither signature: no image at all
  kMalformed,   // an image whose headers or directory do not hold together, or are cut off
  kNoResources, // an image without a resource directory
  kNoType,      // resources, but none of the type
};

// The largest resource read: a version block's length is a 16-bit number.
inline constexpr std::uint32_t kMaxVersionBlock = 0xFFFF;

// The data of the image's first resource of the type (a 16-bit number): the
// first entry of the type's directory (its first name) and the first entry
// of that (its first language), at most maxBytes of it.
Found FindResource(const Source& source, std::uint16_t type, std::string* data,
                   std::uint32_t maxBytes = kMaxVersionBlock);

// One resource of an image: its type and name (a number, or a string when
// typeName / name is not empty), its language and its data.
struct Resource {
  std::uint16_t typeId = 0;
  std::string typeName;
  std::uint16_t nameId = 0;
  std::string name;  // a string name, in ASCII (other characters become '?')
  std::uint16_t lang = 0;
  std::string data;
};

// The most resources ListResources reads, and the most bytes of them in all.
inline constexpr std::size_t kMaxResources = 4096;
inline constexpr std::uint64_t kMaxResourceBytes = 64u << 20;

// Every resource of the image, in the directory's order (type, name,
// language), into out; kResource when there was at least one. A directory
// deeper or wider than the limits allow is kMalformed, and out is then empty.
Found ListResources(const Source& source, std::vector<Resource>* out);

}  // namespace win::pe
