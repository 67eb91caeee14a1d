/*
 * Reads the resource tree of PE and ELF images through a Source, whose Read either delivers the
 * whole range or fails. OpenLayout picks the format by the first bytes and fills a Layout: which
 * image addresses lie where in the file, and where the resource directory starts. From there both
 * formats share one path, since ReadRva turns addresses into file offsets. FindResource follows a
 * single branch of the type, name and language levels with Entry, while ListResources walks them
 * all with Entries and EntryName. Sizes read from the file are checked against a limit or the
 * file's size before memory is allocated for them.
 */
#include "win/pe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace win::pe {
namespace {

// Values are put together byte by byte, so the host's byte order and the alignment of p do not
// matter. The caller vouches for the bytes being there.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }
std::uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// A run of image addresses that lies in the file: [rva, rva + size) at offset.
struct Span {
  // 64 bits wide, so that sums of the 32-bit header fields cannot wrap.
  std::uint64_t rva, size, offset;
};

// An image's addresses as the file holds them, and where its resource directory begins.
struct Layout {
  std::vector<Span> spans;
  std::uint64_t resources = 0;  // the directory's address
};

// Reads n bytes at image address rva; false unless they lie whole in one span and the file.
bool ReadRva(const Source& s, const Layout& l, std::uint64_t rva, void* out, std::size_t n) {
  // The test subtracts instead of adding, so a huge rva or n cannot wrap round. With a span of
  // 0x200 bytes at 0x1000, 16 bytes at 0x11F8 are refused, since only 8 are left. A read that runs
  // on into a neighbouring span fails too.
  for (const Span& span : l.spans)
    if (rva >= span.rva && rva - span.rva < span.size && n <= span.size - (rva - span.rva))
      return s.Read(span.offset + (rva - span.rva), out, n);
  return false;
}

// The layout of a portable executable (the source starts with "MZ").
Found PeLayout(const Source& s, Layout* l) {
  unsigned char dos[64];
  if (!s.Read(0, dos, sizeof dos)) return Found::kMalformed;
  // The DOS header holds the file offset of the PE header at 0x3C.
  const std::uint64_t pe = U32(dos + 0x3C);
  // Four bytes of signature and the 20-byte file header, whose section count is at 2 and optional
  // header size at 16.
  unsigned char head[24];
  if (!s.Read(pe, head, sizeof head)) return Found::kMalformed;
  if (std::memcmp(head, "PE\0\0", 4) != 0) return Found::kNotAnImage;  // a DOS program, or a file that starts so
  const std::uint16_t sections = U16(head + 4 + 2);
  const std::uint16_t optSize = U16(head + 4 + 16);
  unsigned char opt[240] = {};
  // 240 bytes hold a PE32+ header with its 16 data directories. A longer header is read only this
  // far, but the section table is still found by the full optSize.
  const std::size_t optRead = std::min<std::size_t>(optSize, sizeof opt);
  if (optRead < 2 || !s.Read(pe + 24, opt, optRead)) return Found::kMalformed;
  std::size_t countAt, dirAt;
  switch (U16(opt)) {
    case 0x10B: countAt = 92, dirAt = 96; break;   // PE32
    case 0x20B: countAt = 108, dirAt = 112; break;  // PE32+
    default: return Found::kMalformed;
  }
  const std::size_t resourceAt = dirAt + 2 * 8;  // the third data directory
  // For PE32 the entry lies at 96 + 16 = 112, so at least 120 header bytes are needed. The
  // directory count must also reach the third entry, or the bytes there mean something else.
  if (optRead < resourceAt + 8 || U32(opt + countAt) < 3) return Found::kNoResources;
  const std::uint32_t rva = U32(opt + resourceAt), size = U32(opt + resourceAt + 4);
  if (rva == 0 || size == 0) return Found::kNoResources;
  if (std::uint64_t{sections} * 40 > s.Size()) return Found::kMalformed;
  std::vector<unsigned char> table(std::size_t{sections} * 40);
  if (!s.Read(pe + 24 + optSize, table.data(), table.size())) return Found::kMalformed;
  for (std::size_t i = 0; i < sections; ++i) {
    const unsigned char* h = table.data() + i * 40;
    const std::uint32_t virtualSize = U32(h + 8), address = U32(h + 12), rawSize = U32(h + 16), raw = U32(h + 20);
    std::uint64_t span = rawSize;
    // Bytes past the raw size are not in the file, and bytes past the virtual size are padding
    // outside the image, so the smaller size counts: virtual 0x1234 with raw 0x1400 gives 0x1234.
    // A virtual size of 0 leaves the raw size in force.
    if (virtualSize) span = std::min<std::uint64_t>(span, virtualSize);
    if (span) l->spans.push_back({address, span, raw});
  }
  // The address is not matched against the spans here; a stray one makes the first ReadRva fail.
  l->resources = rva;
  return Found::kResource;
}

// The layout of an ELF file (the source starts with its signature): its
// section ".rsrc", addressed from 0.
Found ElfLayout(const Source& s, Layout* l) {
  unsigned char h[64];
  // 52 bytes are the whole 32-bit header. The 64-byte one is read only once the class is known, so
  // a tiny 32-bit file is not turned away.
  if (!s.Read(0, h, 52)) return Found::kMalformed;
  const bool is64 = h[4] == 2;
  if ((h[4] != 1 && !is64) || h[5] != 1) return Found::kNotAnImage;  // little-endian ELF only
  if (is64 && !s.Read(0, h, 64)) return Found::kMalformed;
  const std::uint64_t shoff = is64 ? U64(h + 0x28) : U32(h + 0x20);
  const std::uint16_t entSize = U16(h + (is64 ? 0x3A : 0x2E));
  const std::uint16_t count = U16(h + (is64 ? 0x3C : 0x30));
  const std::uint16_t names = U16(h + (is64 ? 0x3E : 0x32));
  if (count == 0) return Found::kNoResources;
  // Entries may be longer than the fields read here, never shorter; sec steps by entSize for that
  // reason.
  if (entSize < (is64 ? 64 : 40) || names >= count) return Found::kMalformed;
  const std::uint64_t tableSize = std::uint64_t{count} * entSize;
  if (shoff > s.Size() || tableSize > s.Size() - shoff) return Found::kMalformed;
  std::vector<unsigned char> table(static_cast<std::size_t>(tableSize));
  if (!s.Read(shoff, table.data(), table.size())) return Found::kMalformed;
  struct Sec {
    std::uint32_t name, type;
    std::uint64_t offset, size;
  };
  auto sec = [&](std::size_t i) {
    const unsigned char* p = table.data() + i * entSize;
    return is64 ? Sec{U32(p), U32(p + 4), U64(p + 24), U64(p + 32)} : Sec{U32(p), U32(p + 4), U32(p + 16), U32(p + 20)};
  };
  const Sec strings = sec(names);
  static constexpr char kName[] = ".rsrc";
  for (std::size_t i = 0; i < count; ++i) {
    const Sec x = sec(i);
    char name[sizeof kName] = {};
    // A name starting fewer than six bytes before the table's end cannot be the one sought, so the
    // section is passed over instead of failing the file.
    if (x.name >= strings.size || strings.size - x.name < sizeof name) continue;
    if (!s.Read(strings.offset + x.name, name, sizeof name)) return Found::kMalformed;
    // The comparison includes the terminator, so ".rsrc1" does not match.
    if (std::memcmp(name, kName, sizeof kName) != 0) continue;
    if (x.type == 8 /* no bits in the file */ || x.size == 0) return Found::kNoResources;
    if (x.offset > s.Size() || x.size > s.Size() - x.offset) return Found::kMalformed;
    // With the span starting at 0, an address is simply an offset into the section, and ReadRva
    // needs no special case for ELF.
    l->spans.push_back({0, x.size, x.offset});
    l->resources = 0;
    return Found::kResource;
  }
  return Found::kNoResources;
}

// The first entry of the directory at offset `dir` of the resource
// directory that is a subdirectory (or, for leaf, a data entry) and, when
// id is given, has that number; its offset field. kNoType when none.
Found Entry(const Source& s, const Layout& l, std::uint32_t dir, const std::uint16_t* id, bool leaf,
            std::uint32_t* out) {
  unsigned char head[16];
  if (!ReadRva(s, l, l.resources + dir, head, sizeof head)) return Found::kMalformed;
  // The directory header counts its named entries at 12 and its numbered ones at 14; the entries
  // of 8 bytes follow it.
  const std::size_t named = U16(head + 12), total = named + U16(head + 14);
  if (total == 0) return Found::kNoType;
  // With a number asked, only the numbered entries, which follow the named ones.
  const std::size_t first = id ? named : 0;
  if (first >= total) return Found::kNoType;
  if ((total - first) * 8 > s.Size()) return Found::kMalformed;
  std::vector<unsigned char> entries((total - first) * 8);
  if (!ReadRva(s, l, l.resources + dir + 16 + first * 8, entries.data(), entries.size())) return Found::kMalformed;
  for (std::size_t i = 0; i < total - first; ++i) {
    const unsigned char* e = entries.data() + i * 8;
    const std::uint32_t name = U32(e), offset = U32(e + 4);
    if (id && ((name & 0x80000000u) || (name & 0xFFFF) != *id || name > 0xFFFF)) continue;
    // The top bit of the offset field marks a subdirectory. With leaf false, 0x80000030 passes and
    // yields 0x30, while 0x30 is malformed.
    if (leaf == ((offset & 0x80000000u) != 0)) return Found::kMalformed;  // a leaf where a directory belongs, or back
    *out = offset & 0x7FFFFFFFu;
    return Found::kResource;
  }
  return Found::kNoType;
}

// The layout of the image whose first four bytes are magic.
Found OpenLayout(const Source& source, const unsigned char* magic, Layout* layout) {
  if (magic[0] == 'M' && magic[1] == 'Z') return PeLayout(source, layout);
  if (std::memcmp(magic, "\x7F" "ELF", 4) == 0) return ElfLayout(source, layout);
  return Found::kNotAnImage;
}

// The entries of the directory at offset dir: (name field, offset field) pairs.
bool Entries(const Source& s, const Layout& l, std::uint32_t dir, std::vector<std::pair<std::uint32_t, std::uint32_t>>* out) {
  unsigned char head[16];
  if (!ReadRva(s, l, l.resources + dir, head, sizeof head)) return false;
  // The fields are handed on raw, top bits included, so the caller must check and strip them.
  const std::size_t total = std::size_t{U16(head + 12)} + U16(head + 14);
  if (total > kMaxResources) return false;
  std::vector<unsigned char> entries(total * 8);
  // An empty directory may end exactly where its span ends, and there ReadRva would refuse even a
  // read of no bytes.
  if (total && !ReadRva(s, l, l.resources + dir + 16, entries.data(), entries.size())) return false;
  out->clear();
  for (std::size_t i = 0; i < total; ++i) out->emplace_back(U32(&entries[i * 8]), U32(&entries[i * 8 + 4]));
  return true;
}

// A directory entry's name: a number, or the counted UTF-16 string it points at.
bool EntryName(const Source& s, const Layout& l, std::uint32_t field, std::uint16_t* id, std::string* name) {
  // On success either name is filled and the id is 0, or name is empty and the id holds the
  // number.
  name->clear();
  if (!(field & 0x80000000u)) {
    if (field > 0xFFFF) return false;
    *id = static_cast<std::uint16_t>(field);
    return true;
  }
  unsigned char len[2];
  const std::uint64_t at = l.resources + (field & 0x7FFFFFFFu);
  if (!ReadRva(s, l, at, len, 2)) return false;
  // The length counts UTF-16 units, not bytes: 5 means 10 bytes after the two of the length
  // itself.
  std::vector<unsigned char> text(std::size_t{U16(len)} * 2);
  if (!text.empty() && !ReadRva(s, l, at + 2, text.data(), text.size())) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const std::uint16_t c = U16(&text[i]);
    // Units outside ASCII become '?', a surrogate pair two of them, so different names can come
    // out alike.
    name->push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  *id = 0;
  return !name->empty();
}

}  // namespace

bool MemorySource::Read(std::uint64_t offset, void* out, std::size_t n) const {
  // The offset is checked first, so the subtraction cannot wrap.
  if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
  if (n) std::memcpy(out, bytes_.data() + offset, n);
  return true;
}

FileSource::FileSource(const std::string& hostPath) {
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. Both are then refused as not regular files.
  fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // The size is taken once: later growth stays unseen, and a file that shrinks makes Read fail.
  size_ = static_cast<std::uint64_t>(st.st_size);
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

// Although const, this moves the window, so two threads must not read through one object at the
// same time.
bool FileSource::Read(std::uint64_t offset, void* out, std::size_t n) const {
  if (fd_ < 0 || offset > size_ || n > size_ - offset) return false;
  if (n == 0) return true;
  auto fill = [this](std::uint64_t at, char* p, std::size_t count) {
    // pread may deliver less than asked or be interrupted, so it is repeated until count is used
    // up.
    while (count > 0) {
      const ssize_t got = ::pread(fd_, p, count, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;  // an error, or the file became shorter
      p += got;
      at += static_cast<std::uint64_t>(got);
      count -= static_cast<std::size_t>(got);
    }
    return true;
  };
  if (offset >= windowAt_ && offset - windowAt_ + n <= window_.size()) {
    std::memcpy(out, window_.data() + (offset - windowAt_), n);
    return true;
  }
  // A read larger than the window goes straight to the caller's buffer and leaves the window as it
  // was.
  if (n > kWindow) return fill(offset, static_cast<char*>(out), n);
  // Move the window here and serve the read from it.
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size_ - offset));
  // count is at least n, since n exceeds neither kWindow nor what is left of the file.
  window_.resize(count);
  if (!fill(offset, window_.data(), count)) {
    // The old bytes may be partly overwritten while windowAt_ still names their place, so the
    // window must not serve another read.
    window_.clear();
    return false;
  }
  windowAt_ = offset;
  std::memcpy(out, window_.data(), n);
  return true;
}

Found FindResource(const Source& source, std::uint16_t type, std::string* data, std::uint32_t maxBytes) {
  unsigned char magic[4] = {};
  const bool whole = source.Read(0, magic, sizeof magic);
  // The second, shorter read tells a file cut off after "MZ", which is malformed, from one that is
  // no image at all.
  if (!whole && !source.Read(0, magic, 2)) return Found::kNotAnImage;
  const bool pe = magic[0] == 'M' && magic[1] == 'Z';
  if (!whole) return pe ? Found::kMalformed : Found::kNotAnImage;
  Layout layout;
  Found f = OpenLayout(source, magic, &layout);
  if (f != Found::kResource) return f;

  std::uint32_t names = 0, langs = 0, leaf = 0;
  if ((f = Entry(source, layout, 0, &type, false, &names)) != Found::kResource) return f;
  // Only the type is matched; the first name and then the first language under it are taken.
  if ((f = Entry(source, layout, names, nullptr, false, &langs)) != Found::kResource) return f;
  if ((f = Entry(source, layout, langs, nullptr, true, &leaf)) != Found::kResource)
    return f == Found::kNoType ? Found::kMalformed : f;  // a name without a language
  unsigned char entry[16];
  if (!ReadRva(source, layout, layout.resources + leaf, entry, sizeof entry)) return Found::kMalformed;
  // A resource longer than maxBytes is cut, not refused: 5000 bytes with a limit of 1000 yield the
  // first 1000 and still kResource.
  const std::uint32_t at = U32(entry), size = std::min(U32(entry + 4), maxBytes);
  data->resize(size);
  // The data's address is the image's (for the ELF section, the section's own).
  if (!ReadRva(source, layout, at, data->data(), size)) {
    data->clear();
    return Found::kMalformed;
  }
  return Found::kResource;
}

Found ListResources(const Source& source, std::vector<Resource>* out) {
  out->clear();
  unsigned char magic[4];
  if (!source.Read(0, magic, sizeof magic)) return Found::kNotAnImage;
  Layout layout;
  Found f = OpenLayout(source, magic, &layout);
  if (f != Found::kResource) return f;
  std::uint64_t bytes = 0;
  // The list is all or nothing: one bad entry drops what was gathered before it.
  auto fail = [&] {
    out->clear();
    return Found::kMalformed;
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> types, names, langs;
  if (!Entries(source, layout, 0, &types)) return fail();
  for (const auto& [typeField, typeDir] : types) {
    Resource r;
    // Types and names must lead to subdirectories and languages to data, so the walk is three
    // levels deep even when a directory points back at itself.
    if (!(typeDir & 0x80000000u) || !EntryName(source, layout, typeField, &r.typeId, &r.typeName)) return fail();
    if (!Entries(source, layout, typeDir & 0x7FFFFFFFu, &names)) return fail();
    for (const auto& [nameField, nameDir] : names) {
      if (!(nameDir & 0x80000000u) || !EntryName(source, layout, nameField, &r.nameId, &r.name)) return fail();
      if (!Entries(source, layout, nameDir & 0x7FFFFFFFu, &langs)) return fail();
      for (const auto& [langField, leaf] : langs) {
        // Entries limits each directory, whereas this limits the number of resources in the whole
        // image.
        if ((leaf & 0x80000000u) || langField > 0xFFFF || out->size() >= kMaxResources) return fail();
        r.lang = static_cast<std::uint16_t>(langField);
        unsigned char entry[16];
        if (!ReadRva(source, layout, layout.resources + leaf, entry, sizeof entry)) return fail();
        const std::uint32_t at = U32(entry), size = U32(entry + 4);
        // Several entries may point at the same bytes, so the file's size does not bound the
        // total; the running sum does. It never exceeds the limit, so the subtraction cannot wrap.
        if (size > kMaxResourceBytes - bytes) return fail();
        bytes += size;
        r.data.resize(size);
        if (size && !ReadRva(source, layout, at, r.data.data(), size)) return fail();
        // A copy is stored, because r keeps its type and name for the next language.
        out->push_back(r);
      }
    }
  }
  // A sound tree without any data entry counts as kNoType, not as malformed.
  return out->empty() ? Found::kNoType : Found::kResource;
}

}  // namespace win::pe
