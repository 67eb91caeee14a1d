/*
 * Reads the version resource of a file, rewrites it from UTF-16 to an 8-bit layout and looks
 * values up in the result. GetFileVersionInfoSizeA and GetFileVersionInfoA both go through
 * ReadBlock, which finds the resource and hands it to ConvertVersionBlock; ConvertNode then does
 * the work, calling itself for each child. VerQueryValueA walks only the converted layout, whose
 * nodes have a 4-byte header instead of the 6 bytes in the file. Writer and reader must therefore
 * agree on header size, padding and what each length counts.
 */
#include "win/version.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "win/codepage.h"
#include "win/ascii.h"
#include "win/error.h"
#include "win/path.h"
#include "win/pe.h"
#include "win/resource.h"
#include "win/session.h"

namespace win {
namespace {

// The root is at depth 0, so a node at depth 16 still passes and one at 17 fails the whole block.
// This caps the stack that nesting in a file can use.
constexpr int kMaxDepth = 16;

// The caller must have checked that at + 1 lies inside b. The casts to unsigned char keep bytes
// from 0x80 up from turning negative: E4 04 gives 0x04E4, which is 1252.
std::uint16_t U16(std::string_view b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void Put16(std::string& b, size_t at, size_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Rounds up to a multiple of 4: 38 gives 40, and 40 stays 40. It is applied to offsets from the
// block's start, so boundaries are relative to the block and not to memory addresses.
size_t Up4(size_t v) { return (v + 3) & ~size_t{3}; }
void Pad4(std::string& b) { b.resize(Up4(b.size()), '\0'); }

// True when the host converts to code page cp (asked once per code page).
bool HostKnows(UINT cp) {
  static std::map<UINT, bool> known;
  auto it = known.find(cp);
  // An empty conversion of a plain letter is taken to mean that the host does not know the code
  // page.
  if (it == known.end()) it = known.emplace(cp, !WideToAnsi(u"A", cp).empty()).first;
  return it->second;
}

// True when code page cp holds ASCII as ASCII (asked once per code page), so
// that a text of ASCII characters alone is its own conversion.
bool KeepsAscii(UINT cp) {
  static std::map<UINT, bool> known;
  auto it = known.find(cp);
  if (it == known.end()) {
    std::u16string all;
    std::string same;
    for (int c = 1; c < 0x80; ++c) {
      all += static_cast<char16_t>(c);
      same += static_cast<char>(c);
    }
    it = known.emplace(cp, WideToAnsi(all, cp) == same).first;
  }
  return it->second;
}

// Text in code page cp (CP_ACP: the session's).
std::string ToAnsi(const std::u16string& text, UINT cp) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    // CP_ACP is resolved first, so that the answer KeepsAscii remembers belongs to an actual code
    // page.
    const UINT real = cp == CP_ACP ? GetACP() : cp;
    if (KeepsAscii(real)) return std::string(text.begin(), text.end());
  }
  return WideToAnsi(text, cp);
}

// The code page of the texts of a string table named `key` ("LLLLCCCC").
UINT TableCodePage(const std::u16string& key) {
  if (key.size() != 8) return CP_ACP;
  UINT cp = 0;
  // Only the last four digits matter here. For "040904E4" cp goes 0, 4, 78, 1252.
  for (size_t i = 4; i < 8; ++i) {
    const char16_t c = key[i];
    const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    if (d < 0) return CP_ACP;
    cp = cp * 16 + static_cast<UINT>(d);
  }
  if (cp == 0 || cp == 1200 || cp == 1201 || !HostKnows(cp)) return CP_ACP;
  return cp;
}

// Converts the UTF-16 node at `at` of `wide`, which must end by `limit`,
// appending it to out; false when it does not hold together.
bool ConvertNode(std::string_view wide, size_t at, size_t limit, UINT cp, bool inStringFileInfo, int depth,
                 std::string& out) {
  if (depth > kMaxDepth || at + 6 > limit) return false;
  const size_t length = U16(wide, at), valueLength = U16(wide, at + 2), type = U16(wide, at + 4);
  // Comparing with limit - at, which the check above keeps from wrapping, holds the node inside
  // its parent.
  if (length < 6 || length > limit - at) return false;
  const size_t end = at + length;
  std::u16string key;
  size_t p = at + 6;
  for (;; p += 2) {
    if (p + 2 > end) return false;  // the key runs past its node
    const char16_t c = U16(wide, p);
    if (!c) break;
    key += c;
  }
  // Skips the key's zero and the padding. For a root named VS_VERSION_INFO the zero is at 6 + 30 =
  // 36, so the value starts at Up4(38) = 40.
  p = Up4(p + 2);

  const size_t here = out.size();
  // Room for the two lengths, filled in once they are known. The value length stays 0 for a node
  // without a value, and the file's type word is not carried over.
  out.append(4, '\0');
  out += ToAnsi(key, CP_ACP);
  out += '\0';
  Pad4(out);
  size_t valueEnd = p;
  if (type == 1 && valueLength) {
    // Text: valueLength characters, read within the node and up to the first zero.
    std::u16string text;
    for (size_t i = 0, q = p; i < valueLength && q + 2 <= end; ++i, q += 2) {
      const char16_t c = U16(wide, q);
      if (!c) break;
      text += c;
    }
    // A text whose count runs past its node is cut at the node's end, whereas a binary value that
    // does so fails the block.
    valueEnd = std::min(end, p + 2 * valueLength);
    const std::string bytes = ToAnsi(text, cp);
    out += bytes;
    out += '\0';
    // The converted length can differ from the count in the file; it is in bytes and includes the
    // zero.
    Put16(out, here + 2, bytes.size() + 1);
  } else if (valueLength) {
    // p was rounded up and may lie past end, so that is tested first; otherwise end - p would wrap
    // to a huge number.
    if (p > end || valueLength > end - p) return false;
    out.append(wide.substr(p, valueLength));
    valueEnd = p + valueLength;
    Put16(out, here + 2, valueLength);
  }
  // The children: a string table under StringFileInfo gives its texts' code page.
  const bool isStringFileInfo = depth == 1 && key == u"StringFileInfo";
  // inStringFileInfo is set for the string tables themselves, so the table's key picks the code
  // page here and the nodes below inherit it through cp.
  const UINT childCp = inStringFileInfo ? TableCodePage(key) : cp;
  for (size_t c = Up4(valueEnd); c + 6 <= end;) {
    const size_t childLength = U16(wide, c);
    if (childLength == 0) break;  // padding after the last child
    // Padding goes in front of a child and is not counted in the length of the child before it,
    // which is why VerQueryValueA rounds child.end up to find the next one.
    Pad4(out);
    if (!ConvertNode(wide, c, end, childCp, isStringFileInfo, depth + 1, out)) return false;
    c = Up4(c + childLength);
  }
  // The length field has 16 bits. This also rejects a block in which a text's length was too large
  // for Put16 above.
  if (out.size() - here > 0xFFFF) return false;
  Put16(out, here, out.size() - here);
  return true;
}

// The converted block of a file, or 0 with the last error set.
std::optional<std::string> ReadBlock(const char* fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  if (!*fileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  const std::optional<std::string> host = HostPathA(fileName);
  if (!host) return std::nullopt;
  const pe::FileSource file(*host);
  if (!file.Open()) {
    switch (file.Error()) {
      case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
      case ENOTDIR: SetLastError(ERROR_PATH_NOT_FOUND); break;
      case ENAMETOOLONG: SetLastError(ERROR_FILENAME_EXCED_RANGE); break;
      default: SetLastError(ERROR_ACCESS_DENIED); break;
    }
    return std::nullopt;
  }
  std::string wide;
  switch (pe::FindResource(file, RT_VERSION_ID, &wide)) {
    case pe::Found::kResource: break;
    case pe::Found::kNoType: SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND); return std::nullopt;
    default: SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND); return std::nullopt;
  }
  std::optional<std::string> block = ConvertVersionBlock(wide);
  if (!block) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return block;
}

}  // namespace

std::optional<std::string> ConvertVersionBlock(std::string_view wide) {
  if (wide.size() < 6) return std::nullopt;
  const size_t length = U16(wide, 0);
  if (length > wide.size()) return std::nullopt;  // cut off
  std::string out;
  // The root's own length is the limit, so bytes after it in the resource are ignored.
  if (!ConvertNode(wide, 0, length, CP_ACP, false, 0, out)) return std::nullopt;
  // The 16 characters include the zero, so a longer key that merely begins this way is refused.
  if (out.size() < 4 || out.compare(4, 16, std::string("VS_VERSION_INFO\0", 16)) != 0) return std::nullopt;
  return out;
}

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle) {
  if (handle) *handle = 0;
  if (session::Fails("GetFileVersionInfoSizeA")) return 0;
  // The size is known only after conversion, so the whole block is built here and built again by
  // GetFileVersionInfoA.
  const std::optional<std::string> block = ReadBlock(fileName);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(const char* fileName, DWORD, DWORD len, void* data) {
  if (session::Fails("GetFileVersionInfoA")) return FALSE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::optional<std::string> block = ReadBlock(fileName);
  if (!block) return FALSE;
  // The file is read afresh on each call, so its block may have grown since the caller asked for
  // the size.
  if (len < block->size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block->data(), block->size());
  return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* len) {
  if (!block || !subBlock || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* base = static_cast<const char*>(block);
  if (std::memcmp(base + 4, "VS_VERSION_INFO", 16) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The caller passes no size, so the block's own length word becomes the bound that read checks
  // against.
  const std::string_view b(base, U16(std::string_view(base, 4), 0));
  // A node's parts: its end, its key's end, its value's start and length.
  struct Node {
    size_t at = 0, end = 0, value = 0, valueLength = 0;
    std::string_view key;
  };
  auto read = [&b](size_t at, size_t limit, Node* n) {
    if (at + 4 > limit) return false;
    const size_t length = U16(b, at);
    // The smallest node is 4 bytes of header and the zero of an empty key.
    if (length < 5 || length > limit - at) return false;
    n->at = at;
    n->end = at + length;
    const size_t keyEnd = b.find('\0', at + 4);
    if (keyEnd == std::string_view::npos || keyEnd >= n->end) return false;
    n->key = b.substr(at + 4, keyEnd - at - 4);
    n->value = Up4(keyEnd + 1);
    n->valueLength = U16(b, at + 2);
    // ConvertNode pads after the key even when no value follows, so a converted node's value
    // offset never exceeds its end.
    if (n->value > n->end || n->valueLength > n->end - n->value) return false;
    return true;
  };
  Node node;
  if (!read(0, b.size(), &node)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string_view path(subBlock);
  // Backslashes are skipped wherever they stand, so leading, doubled and trailing ones make no
  // difference. A path of nothing else leaves node at the root.
  for (size_t i = 0; i < path.size();) {
    if (path[i] == '\\') {
      ++i;
      continue;
    }
    const size_t stop = std::min(path.find('\\', i), path.size());
    const std::string_view want = path.substr(i, stop - i);
    i = stop;
    bool found = false;
    Node child;
    // The first child with a matching key wins. A child that read refuses ends the search, and the
    // path then counts as not found.
    for (size_t c = Up4(node.value + node.valueLength); c + 4 <= node.end && read(c, node.end, &child);
         c = Up4(child.end)) {
      if (SameAscii(child.key, want)) {
        found = true;
        break;
      }
    }
    if (!found) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return FALSE;
    }
    node = child;
  }
  *buffer = const_cast<char*>(base + node.value);
  // The value stays in the caller's block, so the pointer is good only as long as that buffer is.
  if (len) *len = static_cast<UINT>(node.valueLength);
  return TRUE;
}

}  // namespace win
