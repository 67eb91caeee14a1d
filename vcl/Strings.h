// TStrings, the list of strings with an object beside each that list boxes,
// memos and string lists share, and TStringList, the one that keeps its own.
//
// TStrings does everything in terms of a few abstract accessors (Get,
// GetCount, Insert, Delete, Clear and the object pair); a descendant that
// shows the strings somewhere else overrides just those.
#pragma once
#include <functional>
#include <vector>

#include "vcl/Persistent.h"

namespace vcl {

class TStream;

class TStrings : public TPersistent {
  KB_CLASS(TStrings, TPersistent)

 public:
  String Strings(Integer index) { return Get(index); }
  void SetStrings(Integer index, const String& s) { Put(index, s); }
  TObject* Objects(Integer index) { return GetObject(index); }
  void SetObjects(Integer index, TObject* obj) { PutObject(index, obj); }
  Integer Count() { return GetCount(); }

  // Add and AddObject give the index the string went to.
  virtual Integer Add(const String& s);
  virtual Integer AddObject(const String& s, TObject* obj);
  virtual void Insert(Integer index, const String& s) = 0;
  virtual void InsertObject(Integer index, const String& s, TObject* obj);
  virtual void Delete(Integer index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(Integer index1, Integer index2);
  // Takes the string at curIndex out and puts it back at newIndex.
  virtual void Move(Integer curIndex, Integer newIndex);
  void AddStrings(TStrings* strings);
  // Copies the strings and objects of another TStrings.
  void Assign(TPersistent* source) override;

  // The first index whose string equals s (CompareStrings), or -1.
  virtual Integer IndexOf(const String& s);
  Integer IndexOfObject(TObject* obj);
  // The first index whose string is name=..., or -1.
  Integer IndexOfName(const String& name);

  // Each string followed by CR LF. Set: the text splits into strings at each
  // CR, LF or CR LF; a line break at the very end starts no further string.
  String Text() { return GetText(); }
  void SetText(const String& text) { SetTextStr(text); }
  // The strings separated by commas; a string that holds a space, a control
  // character, a comma or a double quote is quoted with double quotes (inner
  // ones doubled). Set: strings end at commas and at spaces outside quotes.
  String CommaText();
  void SetCommaText(const String& text);
  // For strings of the form name=value.
  String Names(Integer index);
  String Values(const String& name);
  // An empty value deletes the name's string; another value replaces it, or
  // adds name=value when the name has none.
  void SetValues(const String& name, const String& value);

  // Changes between BeginUpdate and the matching EndUpdate are told once.
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return updateCount_; }

  // The text from the stream's position to its end; the text at the position.
  virtual void LoadFromStream(TStream* stream);
  virtual void SaveToStream(TStream* stream);
  // Loading through a TFileStream (vcl/FileStream.h), with its errors,
  // denying others writing meanwhile; saving replaces the file whole
  // through SaveFileSafely (vcl/SafeSave.h), with its errors.
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

 protected:
  virtual String Get(Integer index) = 0;
  virtual Integer GetCount() = 0;
  virtual TObject* GetObject(Integer index) { return nullptr; }
  // The default replaces the string by Delete and InsertObject.
  virtual void Put(Integer index, const String& s);
  virtual void PutObject(Integer index, TObject* obj) {}
  virtual String GetText();
  virtual void SetTextStr(const String& text);
  // Told when the first BeginUpdate starts (true) and the last EndUpdate ends.
  virtual void SetUpdateState(bool updating) {}
  // The comparison of IndexOf, IndexOfName and sorting: AnsiCompareText.
  virtual Integer CompareStrings(const String& a, const String& b);
  // Raises EStringListError with msg formatted with data.
  [[noreturn]] void Error(const char* msg, Integer data);

  // The form streams store the strings as the property "Strings"; the filer
  // declares it here.
  void DefineProperties(TFiler* filer) override;

 private:
  Integer updateCount_ = 0;  // BeginUpdate calls not yet ended
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  KB_CLASS(TStringList, TStrings)

 public:
  using TNotify = std::function<void(TObject* sender)>;

  TStringList() = default;

  Integer Add(const String& s) override { return AddObject(s, nullptr); }
  // In a sorted list the string goes to its place; an equal one there is
  // dupIgnore: kept alone (the result is its index), dupAccept: added before
  // it, dupError: refused with EStringListError.
  Integer AddObject(const String& s, TObject* obj) override;
  // Insert, Put (SetStrings), Exchange and Move raise EStringListError on a
  // sorted list, before anything changes.
  void Insert(Integer index, const String& s) override { InsertObject(index, s, nullptr); }
  void InsertObject(Integer index, const String& s, TObject* obj) override;
  void Delete(Integer index) override;
  void Clear() override;
  void Exchange(Integer index1, Integer index2) override;
  void Move(Integer curIndex, Integer newIndex) override;
  Integer IndexOf(const String& s) override;

  // Whether s is in the list, with index set to its first place, or where it
  // would go in a sorted list (the end of an unsorted one).
  virtual bool Find(const String& s, Integer& index);
  // Sorts by CompareStrings; strings that compare equal keep their order.
  virtual void Sort();

  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  // Whether comparisons mind case (AnsiCompareStr) or not (AnsiCompareText);
  // a sorted list sorts itself again by the new rule.
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);

  // Before and after each change, unless inside BeginUpdate/EndUpdate; then
  // once at the first BeginUpdate and once at the last EndUpdate.
  const TNotify& OnChange() const { return onChange_; }
  void SetOnChange(TNotify handler) { onChange_ = std::move(handler); }
  const TNotify& OnChanging() const { return onChanging_; }
  void SetOnChanging(TNotify handler) { onChanging_ = std::move(handler); }

 protected:
  virtual void Changed();
  virtual void Changing();
  String Get(Integer index) override;
  Integer GetCount() override { return static_cast<Integer>(items_.size()); }
  TObject* GetObject(Integer index) override;
  void Put(Integer index, const String& s) override;
  void PutObject(Integer index, TObject* obj) override;
  void SetUpdateState(bool updating) override;
  Integer CompareStrings(const String& a, const String& b) override;

 private:
  struct Item {
    String string;
    TObject* object = nullptr;  // not owned
  };
  void CheckIndex(Integer index);
  void InsertItem(Integer index, const String& s, TObject* obj);
  void SortItems();

  std::vector<Item> items_;          // the strings in list order
  bool sorted_ = false;              // kept in CompareStrings order
  bool caseSensitive_ = false;       // CompareStrings minds case
  TDuplicates duplicates_ = dupIgnore;  // what a sorted list does with an equal string
  TNotify onChange_;                 // after a change
  TNotify onChanging_;               // before a change
};

}  // namespace vcl
