// What the resource tools share: version blocks in the platform's layout and
// the resource directory of an image (the tree of types, names and
// languages that an image's resource section holds).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rsrc {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set16(Bytes& b, size_t at, size_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Set32(Bytes& b, size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
inline void Align(Bytes& b, size_t n) {
  while (b.size() % n) b.push_back(0);
}

// UTF-8 to UTF-16 (the scripts and fixtures are UTF-8; a bad byte becomes U+FFFD).
inline std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<size_t>(n);
  }
  return out;
}

inline void PutWide(Bytes& b, const std::u16string& s) {
  for (char16_t c : s) Put16(b, c);
  Put16(b, 0);
}

// One node of a version block: header (length, value length, type), key,
// value, then the children, each on a 32-bit boundary; the length counts it all.
inline Bytes Node(const std::string& key, int type, const Bytes& value, size_t valueLength,
                  const std::vector<Bytes>& children) {
  Bytes b;
  Put16(b, 0);
  Put16(b, static_cast<std::uint32_t>(valueLength));
  Put16(b, static_cast<std::uint32_t>(type));
  PutWide(b, Utf16(key));
  Align(b, 4);
  b.insert(b.end(), value.begin(), value.end());
  for (const Bytes& c : children) {
    Align(b, 4);
    b.insert(b.end(), c.begin(), c.end());
  }
  Set16(b, 0, b.size());
  return b;
}

// One string table of a version block: its language, code page and strings
// (UTF-8 here, UTF-16 in the block).
struct StringTable {
  unsigned lang = 0, codePage = 0;
  std::vector<std::pair<std::string, std::string>> strings;
};

// A version block: the fixed part with the file and product version, the
// string tables in order, and the translation entries in order (when none
// are given, one per string table).
struct Version {
  std::uint16_t part[4] = {};
  std::vector<StringTable> tables;
  std::vector<std::pair<unsigned, unsigned>> translations;
  bool withVarFileInfo = true;
};

inline Bytes VersionBlock(const Version& v) {
  Bytes fixed;
  const std::uint32_t ms = static_cast<std::uint32_t>(v.part[0]) << 16 | v.part[1];
  const std::uint32_t ls = static_cast<std::uint32_t>(v.part[2]) << 16 | v.part[3];
  for (std::uint32_t x : {0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0u, 0x00040004u, 1u, 0u, 0u, 0u})
    Put32(fixed, x);
  std::vector<Bytes> tables;
  for (const StringTable& t : v.tables) {
    std::vector<Bytes> strings;
    for (const auto& [key, value] : t.strings) {
      const std::u16string wide = Utf16(value);
      Bytes text;
      PutWide(text, wide);
      strings.push_back(Node(key, 1, text, wide.size() + 1, {}));
    }
    char name[9];
    std::snprintf(name, sizeof name, "%04X%04X", t.lang & 0xFFFF, t.codePage & 0xFFFF);
    tables.push_back(Node(name, 1, {}, 0, strings));
  }
  std::vector<Bytes> children;
  if (!tables.empty()) children.push_back(Node("StringFileInfo", 1, {}, 0, tables));
  if (v.withVarFileInfo) {
    auto translations = v.translations;
    if (translations.empty())
      for (const StringTable& t : v.tables) translations.emplace_back(t.lang, t.codePage);
    Bytes entries;
    for (const auto& [lang, cp] : translations) {
      Put16(entries, lang);
      Put16(entries, cp);
    }
    children.push_back(Node("VarFileInfo", 1, {}, 0, {Node("Translation", 0, entries, entries.size(), {})}));
  }
  return Node("VS_VERSION_INFO", 0, fixed, fixed.size(), children);
}

// A resource type or name: a 16-bit number or a string.
using Id = std::variant<std::uint16_t, std::string>;

// A resource of an image: type, name, language and data.
struct Resource {
  Id type;
  Id name;
  std::uint16_t lang = 0;
  Bytes data;
};

// The order the directory keeps: strings first (by their characters), then numbers.
inline bool IdLess(const Id& a, const Id& b) {
  if (a.index() != b.index()) return a.index() > b.index();
  return a < b;
}

// The resource directory for a section whose first byte lies at the image
// address `base`: the directories (each with its named entries first, then
// the numbered ones, both in order), the data entries, the names (length
// and UTF-16 characters), then the data, each on an 8-byte boundary.
inline Bytes ResourceDirectory(const std::vector<Resource>& resources, std::uint32_t base) {
  struct Cmp {
    bool operator()(const Id& a, const Id& b) const { return IdLess(a, b); }
  };
  std::map<Id, std::map<Id, std::map<std::uint16_t, const Bytes*>, Cmp>, Cmp> tree;
  for (const Resource& r : resources) tree[r.type][r.name][r.lang] = &r.data;

  Bytes b;
  struct Fix {
    size_t at;     // where the offset goes
    size_t which;  // the index of the thing it points at
    int kind;      // 0 a directory, 1 a data entry, 2 a name
  };
  std::vector<Fix> fixes;
  std::vector<size_t> dirAt, dataEntryAt, nameAt;
  std::vector<const Bytes*> datas;
  std::vector<std::u16string> names;

  auto directory = [&](size_t named, size_t numbered) {
    dirAt.push_back(b.size());
    for (int i = 0; i < 3; ++i) Put32(b, 0);
    Put16(b, static_cast<std::uint32_t>(named));
    Put16(b, static_cast<std::uint32_t>(numbered));
  };
  auto entry = [&](const Id& id, int kind, size_t which) {
    if (id.index() == 0) {
      Put32(b, std::get<0>(id));
    } else {
      fixes.push_back({b.size(), names.size(), 2});
      names.push_back(Utf16(std::get<1>(id)));
      Put32(b, 0);
    }
    fixes.push_back({b.size(), which, kind});
    Put32(b, 0);
  };
  auto counts = [](const auto& m) {
    size_t named = 0;
    for (const auto& [id, _] : m) named += id.index() == 1;
    return std::pair<size_t, size_t>(named, m.size() - named);
  };

  // Level by level: the root, one directory per type, one per name.
  size_t nextDir = 1;
  auto [tn, ti] = counts(tree);
  directory(tn, ti);
  for (const auto& [type, names2] : tree) entry(type, 0, nextDir++);
  for (const auto& [type, byName] : tree) {
    auto [nn, ni] = counts(byName);
    directory(nn, ni);
    for (const auto& [name, langs] : byName) entry(name, 0, nextDir++);
  }
  for (const auto& [type, byName] : tree)
    for (const auto& [name, langs] : byName) {
      directory(0, langs.size());
      for (const auto& [lang, data] : langs) {
        entry(Id(lang), 1, datas.size());
        datas.push_back(data);
      }
    }
  for (size_t i = 0; i < datas.size(); ++i) {
    dataEntryAt.push_back(b.size());
    for (int k = 0; k < 4; ++k) Put32(b, 0);
  }
  for (const std::u16string& n : names) {
    nameAt.push_back(b.size());
    Put16(b, static_cast<std::uint32_t>(n.size()));
    for (char16_t c : n) Put16(b, c);
    Align(b, 2);
  }
  for (size_t i = 0; i < datas.size(); ++i) {
    Align(b, 8);
    Set32(b, dataEntryAt[i], base + static_cast<std::uint32_t>(b.size()));
    Set32(b, dataEntryAt[i] + 4, static_cast<std::uint32_t>(datas[i]->size()));
    b.insert(b.end(), datas[i]->begin(), datas[i]->end());
  }
  Align(b, 8);
  for (const Fix& f : fixes) {
    if (f.kind == 0) Set32(b, f.at, 0x80000000u | static_cast<std::uint32_t>(dirAt[f.which]));
    if (f.kind == 1) Set32(b, f.at, static_cast<std::uint32_t>(dataEntryAt[f.which]));
    if (f.kind == 2) Set32(b, f.at, 0x80000000u | static_cast<std::uint32_t>(nameAt[f.which]));
  }
  return b;
}

}  // namespace rsrc
