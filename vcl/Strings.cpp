#include "vcl/Strings.h"

#include <algorithm>

#include "vcl/Consts.h"
#include "vcl/Exception.h"
#include "vcl/FileStream.h"
#include "vcl/Reader.h"
#include "vcl/SafeSave.h"
#include "vcl/Stream.h"
#include "vcl/SysUtils.h"
#include "vcl/Writer.h"
#include "win/scopeexit.h"

namespace vcl {

KB_IMPLEMENT_CLASS(TStrings, nullptr)
KB_IMPLEMENT_CLASS(TStringList, nullptr)

namespace {

// Compares as unsigned, so bytes from 0x80 up are not blanks even where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// --- TStrings -------------------------------------------------------------------

Integer TStrings::Add(const String& s) {
  const Integer index = GetCount();
  Insert(index, s);
  return index;
}

Integer TStrings::AddObject(const String& s, TObject* obj) {
  const Integer index = Add(s);
  PutObject(index, obj);
  return index;
}

void TStrings::InsertObject(Integer index, const String& s, TObject* obj) {
  Insert(index, s);
  PutObject(index, obj);
}

void TStrings::Put(Integer index, const String& s) {
  // Fetched before Delete, after which the index no longer names this string.
  TObject* obj = GetObject(index);
  Delete(index);
  InsertObject(index, s, obj);
}

void TStrings::Exchange(Integer index1, Integer index2) {
  BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
  const String s1 = Get(index1);
  TObject* o1 = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s1);
  PutObject(index2, o1);
}

void TStrings::Move(Integer curIndex, Integer newIndex) {
  if (curIndex == newIndex) return;
  // Both places are checked first, so that a bad one loses nothing.
  if (newIndex < 0 || newIndex >= GetCount()) Error(SListIndexError, newIndex);
  BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
  const String s = Get(curIndex);
  TObject* obj = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, obj);
}

void TStrings::AddStrings(TStrings* strings) {
  BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
  const Integer n = strings->GetCount();
  for (Integer i = 0; i < n; ++i) AddObject(strings->Get(i), strings->GetObject(i));
}

void TStrings::Assign(TPersistent* source) {
  if (auto* other = Cast<TStrings>(source)) {
    if (other == this) return;
    BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
    Clear();
    AddStrings(other);
    return;
  }
  TPersistent::Assign(source);
}

Integer TStrings::IndexOf(const String& s) {
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfObject(TObject* obj) {
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& name) {
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i) {
    const String s = Get(i);
    // Only the first '=' splits, so "a=b=c" has the name a; a string with no '=' never matches.
    const size_t eq = s.find('=');
    if (eq != String::npos && CompareStrings(s.substr(0, eq), name) == 0) return i;
  }
  return -1;
}

String TStrings::GetText() {
  String text;
  const Integer n = GetCount();
  for (Integer i = 0; i < n; ++i) {
    text += Get(i);
    text += sLineBreak;
  }
  return text;
}

void TStrings::SetTextStr(const String& text) {
  BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
  Clear();
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of("\r\n", i);
    if (end == String::npos) {
      Add(text.substr(i));
      break;
    }
    Add(text.substr(i, end - i));
    i = end;
    if (text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
}

String TStrings::CommaText() {
  const Integer n = GetCount();
  // Plain joining would give an empty text, which SetCommaText reads back as no strings at all.
  if (n == 1 && Get(0).empty()) return "\"\"";
  String out;
  for (Integer i = 0; i < n; ++i) {
    const String s = Get(i);
    if (i) out += ',';
    if (std::none_of(s.begin(), s.end(), [](char c) { return IsBlank(c) || c == '"' || c == ','; })) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      // The string a"b comes out as "a""b", which SetCommaText turns back into a"b.
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TStrings::SetCommaText(const String& text) {
  BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
  Clear();
  size_t i = 0;
  const size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    String s;
    if (text[i] == '"') {
      // A quoted string runs to its closing quote (or the end); "" is one quote.
      for (++i; i < n; ++i) {
        if (text[i] != '"') {
          s += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          s += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      const size_t start = i;
      while (i < n && !IsBlank(text[i]) && text[i] != ',') ++i;
      s = text.substr(start, i - start);
    }
    Add(s);
    skipBlanks();
    if (i < n && text[i] == ',') {
      if (i + 1 == n) Add("");  // a comma at the very end ends an empty string
      ++i;
      skipBlanks();
    }
  }
}

String TStrings::Names(Integer index) {
  const String s = Get(index);
  const size_t eq = s.find('=');
  return eq == String::npos ? String() : s.substr(0, eq);
}

String TStrings::Values(const String& name) {
  const Integer i = IndexOfName(name);
  if (i < 0) return String();
  const String s = Get(i);
  // IndexOfName matched, so an '=' is there; "a=b=c" yields b=c.
  return s.substr(s.find('=') + 1);
}

void TStrings::SetValues(const String& name, const String& value) {
  const Integer i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(name + "=" + value);
  } else {
    Put(i, name + "=" + value);
  }
}

// The state change is told while the count is still 0, because TStringList's Changing stays silent
// at any other count.
void TStrings::BeginUpdate() {
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

// The count drops to 0 before the state change is told, so that Changed gets through. A call with
// no BeginUpdate to match is ignored.
void TStrings::EndUpdate() {
  if (updateCount_ == 0) return;
  --updateCount_;
  if (updateCount_ == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream* stream) {
  BeginUpdate();
  const win::ScopeExit end([this] { EndUpdate(); });
  const Int64 left = stream->Size() - stream->Position();
  String text;
  if (left > 0) {
    text.resize(static_cast<size_t>(std::min<Int64>(left, 0x7FFFFFFF)));
    text.resize(static_cast<size_t>(std::max(0, stream->Read(text.data(), static_cast<Integer>(text.size())))));
  }
  SetTextStr(text);
}

void TStrings::SaveToStream(TStream* stream) {
  const String text = GetText();
  stream->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

void TStrings::LoadFromFile(const String& fileName) {
  const TOwned<TFileStream> f(new TFileStream(fileName, fmOpenRead | fmShareDenyWrite));
  LoadFromStream(f.get());
}

void TStrings::SaveToFile(const String& fileName) {
  SaveFileSafely(fileName, [this](TStream& s) { SaveToStream(&s); });
}

Integer TStrings::CompareStrings(const String& a, const String& b) { return AnsiCompareText(a, b); }

void TStrings::Error(const char* msg, Integer data) { throw EStringListError(Format(msg, {data})); }

void TStrings::DefineProperties(TFiler* filer) {
  // The update is ended on both ways out, so a read that raises cannot leave the list silenced;
  // the strings added before it stay.
  const auto read = [this](TReader* reader) {
    reader->ReadListBegin();
    BeginUpdate();
    try {
      Clear();
      while (!reader->EndOfList()) Add(reader->ReadString());
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    reader->ReadListEnd();
  };
  const auto write = [this](TWriter* writer) {
    writer->WriteListBegin();
    for (Integer i = 0; i < GetCount(); ++i) writer->WriteString(Get(i));
    writer->WriteListEnd();
  };
  filer->DefineProperty("Strings", read, write, GetCount() > 0);
}

// --- TStringList ------------------------------------------------------------

void TStringList::CheckIndex(Integer index) {
  if (index < 0 || index >= GetCount()) Error(SListIndexError, index);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && onChanging_) onChanging_(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && onChange_) onChange_(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) Changing();
  else Changed();
}

// Callers have already checked or worked out index, which runs from 0 to the count; the count
// itself appends.
void TStringList::InsertItem(Integer index, const String& s, TObject* obj) {
  Changing();
  items_.insert(items_.begin() + index, Item{s, obj});
  Changed();
}

// Find sets index even when it returns false, to the place that keeps the order: adding b to a, c
// gives 1. With dupIgnore the obj passed in is dropped and the kept string keeps its own. An
// unsorted list appends, whatever duplicates_ says.
Integer TStringList::AddObject(const String& s, TObject* obj) {
  Integer index = GetCount();
  if (sorted_ && Find(s, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) Error(SDuplicateString, 0);
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::InsertObject(Integer index, const String& s, TObject* obj) {
  if (sorted_) Error(SSortedListError, 0);
  if (index < 0 || index > GetCount()) Error(SListIndexError, index);
  InsertItem(index, s, obj);
}

void TStringList::Delete(Integer index) {
  // Checked before Changing, so a bad index raises without firing a handler.
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(Integer index1, Integer index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  if (sorted_) Error(SSortedListError, 0);
  Changing();
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Move(Integer curIndex, Integer newIndex) {
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  // This comes before the sorted check, so moving a string to its own place passes even in a
  // sorted list.
  if (curIndex == newIndex) return;
  if (sorted_) Error(SSortedListError, 0);
  Changing();
  const Item item = items_[static_cast<size_t>(curIndex)];
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, item);
  Changed();
}

Integer TStringList::IndexOf(const String& s) {
  if (!sorted_) return TStrings::IndexOf(s);
  Integer index;
  return Find(s, index) ? index : -1;
}

bool TStringList::Find(const String& s, Integer& index) {
  if (!sorted_) {
    index = TStrings::IndexOf(s);
    if (index >= 0) return true;
    index = GetCount();
    return false;
  }
  // Looks for the first string not less than s: strings before lo are less, those from hi on are
  // not. For b in a, b, b, d, hi goes 4, 2, 1 and lo ends at 1, the first b.
  Integer lo = 0, hi = GetCount();
  while (lo < hi) {
    const Integer mid = lo + (hi - lo) / 2;
    if (CompareStrings(items_[static_cast<size_t>(mid)].string, s) < 0) lo = mid + 1;
    else hi = mid;
  }
  index = lo;
  return lo < GetCount() && CompareStrings(items_[static_cast<size_t>(lo)].string, s) == 0;
}

void TStringList::SortItems() {
  if (items_.size() < 2) return;
  Changing();
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.string, b.string) < 0; });
  Changed();
}

void TStringList::Sort() {
  if (!sorted_) SortItems();
}

void TStringList::SetSorted(bool value) {
  if (value == sorted_) return;
  // Done before the flag is set, so handlers fired by the sort still see an unsorted list, and a
  // sort that raises leaves the flag off. Setting false keeps the present order.
  if (value) SortItems();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == caseSensitive_) return;
  caseSensitive_ = value;
  // Binary search needs the order to follow the new comparison. SortItems is called directly,
  // since Sort does nothing on a sorted list.
  if (sorted_) SortItems();
}

String TStringList::Get(Integer index) {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].string;
}

TObject* TStringList::GetObject(Integer index) {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

void TStringList::Put(Integer index, const String& s) {
  if (sorted_) Error(SSortedListError, 0);
  CheckIndex(index);
  Changing();
  items_[static_cast<size_t>(index)].string = s;
  Changed();
}

// Allowed on a sorted list, since the object plays no part in the order.
void TStringList::PutObject(Integer index, TObject* obj) {
  CheckIndex(index);
  Changing();
  items_[static_cast<size_t>(index)].object = obj;
  Changed();
}

Integer TStringList::CompareStrings(const String& a, const String& b) {
  return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

}  // namespace vcl
