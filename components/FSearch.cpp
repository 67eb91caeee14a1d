#include "components/FSearch.h"

#include "vcl/DateTime.h"
#include "win/filetime.h"

namespace kb {
namespace {

using vcl::Publish;
using vcl::TMetaClass;

// The platform flag of each attribute, by ordinal; atVolumeID has none.
constexpr win::DWORD kFlags[] = {
    win::FILE_ATTRIBUTE_ARCHIVE,    win::FILE_ATTRIBUTE_READONLY, win::FILE_ATTRIBUTE_HIDDEN,
    win::FILE_ATTRIBUTE_SYSTEM,     0,                            win::FILE_ATTRIBUTE_COMPRESSED,
    win::FILE_ATTRIBUTE_OFFLINE,    win::FILE_ATTRIBUTE_TEMPORARY,
};

// The letters in the order the text shows them.
constexpr struct {
  TAttribute attribute;
  char letter;
} kLetters[] = {
    {atVolumeID, 'V'}, {atArchive, 'A'},    {atReadOnly, 'R'}, {atSystem, 'S'},
    {atHidden, 'H'},   {atCompressed, 'C'}, {atOffline, 'O'},  {atTemporary, 'T'},
};

// A listing that closes itself, however the walk leaves its level.
class FindHandle {
 public:
  FindHandle(const WideString& pattern, win::WIN32_FIND_DATAW& data)
      : FHandle(win::FindFirstFileW(pattern.c_str(), &data)) {}
  ~FindHandle() {
    if (FHandle != win::INVALID_HANDLE_VALUE) win::FindClose(FHandle);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;

  bool Open() const { return FHandle != win::INVALID_HANDLE_VALUE; }
  bool Next(win::WIN32_FIND_DATAW& data) const { return win::FindNextFileW(FHandle, &data) != win::FALSE; }

 private:
  win::HANDLE FHandle;
};

// Stops at the first null or at the end of the array, so a field filled to its last character is
// not read past its end.
WideString NameOf(const win::WCHAR* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  return WideString(field, n);
}

void DeclareFileSearch(TMetaClass& meta) {
  Publish<TFileSearch>(meta)
      .Property("FileAttributes", &TFileSearch::FileAttributes, &TFileSearch::SetFileAttributes)
      .Default(TAttributes{})
      .Property("FolderAttributes", &TFileSearch::FolderAttributes, &TFileSearch::SetFolderAttributes)
      .Default(TAttributes{})
      .Property("SearchPath", &TFileSearch::SearchPath, &TFileSearch::SetSearchPath)
      .NoDefault()
      .Property("FileMask", &TFileSearch::FileMask, &TFileSearch::SetFileMask)
      .NoDefault()
      .Property("FolderMask", &TFileSearch::FolderMask, &TFileSearch::SetFolderMask)
      .NoDefault()
      .Property("Options", &TFileSearch::Options, &TFileSearch::SetOptions)
      .Default(kDefaultSearchOptions)
      .Property("OnFolderSkip", &TFileSearch::OnFolderSkip, &TFileSearch::SetOnFolderSkip)
      .Property("OnFound", &TFileSearch::OnFound, &TFileSearch::SetOnFound)
      .Property("OnStarted", &TFileSearch::OnStarted, &TFileSearch::SetOnStarted)
      .Property("OnFinished", &TFileSearch::OnFinished, &TFileSearch::SetOnFinished);
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomFileSearch, nullptr)
KB_IMPLEMENT_CLASS(TFileSearch, DeclareFileSearch)

TCustomFileSearch::TCustomFileSearch(vcl::TComponent* owner)
    : TComponent(owner), FSearchPath(u"C:\\"), FFolderMask(u"*"), FFileMask(u"*") {}

void TCustomFileSearch::SetSearchPath(const WideString& value) {
  if (value != FSearchPath) FSearchPath = value;
  if (!FSearchPath.empty() && FSearchPath.back() != u'\\') FSearchPath += u'\\';
}

void TCustomFileSearch::SetFolderMask(const WideString& value) {
  if (value != FFolderMask) FFolderMask = value;
  if (FFolderMask.empty()) FFolderMask = u"*";
}

void TCustomFileSearch::SetFileMask(const WideString& value) {
  if (value != FFileMask) FFileMask = value;
  if (FFileMask.empty()) FFileMask = u"*";
}

bool TCustomFileSearch::UpDir(std::u16string_view name) { return name == u"." || name == u".."; }

TAttributes TCustomFileSearch::FlagsToFileAttributes(win::DWORD flags) {
  TAttributes result;
  if (flags & win::FILE_ATTRIBUTE_NORMAL) return result;
  // The index is both the ordinal of TAttribute and the position in kFlags, so enum and table must
  // keep the same order and length. The 0 entry for atVolumeID can never match.
  for (int i = 0; i < 8; ++i)
    if (kFlags[i] & flags) result.Include(static_cast<TAttribute>(i));
  return result;
}

win::DWORD TCustomFileSearch::FileAttributesToFlags(TAttributes attributes) {
  win::DWORD flags = 0;
  for (int i = 0; i < 8; ++i)
    if (attributes.Contains(static_cast<TAttribute>(i))) flags |= kFlags[i];
  return flags;
}

bool TCustomFileSearch::CompareAttributes(TAttributes attributes, win::DWORD flags) {
  const win::DWORD own = flags & ~(win::FILE_ATTRIBUTE_DIRECTORY | win::FILE_ATTRIBUTE_NORMAL);
  // One common flag is enough: a filter of atHidden and atSystem accepts a file that is only
  // hidden. An empty filter set accepts nothing, nor does an entry without attributes pass any
  // filter.
  return (FileAttributesToFlags(attributes) & own) != 0;
}

String TCustomFileSearch::AttributesToText(TAttributes attributes) {
  String text;
  // The order follows kLetters and not the enum: atArchive, atReadOnly and atHidden together give
  // "A R H".
  for (const auto& l : kLetters) {
    if (!attributes.Contains(l.attribute)) continue;
    if (!text.empty()) text += ' ';
    text += l.letter;
  }
  return text;
}

TDateTime TCustomFileSearch::FileTimeToDateTime(const win::FILETIME& fileTime) {
  win::FILETIME local{};
  // Converted to local time first, because the MS-DOS format carries no time zone.
  win::FileTimeToLocalFileTime(&fileTime, &local);
  win::WORD date = 0, time = 0;
  if (!win::FileTimeToDosDateTime(&local, &date, &time)) return vcl::EncodeDate(1980, 1, 1);
  // The packed form has the date in its high word and the time in its low word, hence time as the
  // first argument of MAKELONG.
  return vcl::FileDateToDateTime(static_cast<Integer>(win::MAKELONG(time, date)));
}

void TCustomFileSearch::FindDataToFileInfo(const win::WIN32_FIND_DATAW& findData, TFileInfo& fileInfo) {
  fileInfo.IsFolder = (findData.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
  fileInfo.Attributes = FlagsToFileAttributes(findData.dwFileAttributes);
  const String text = AttributesToText(fileInfo.Attributes);
  fileInfo.AttributesText.assign(text.begin(), text.end());  // letters only: widening is a copy
  fileInfo.CreationTime = FileTimeToDateTime(findData.ftCreationTime);
  fileInfo.LastAccessTime = FileTimeToDateTime(findData.ftLastAccessTime);
  fileInfo.LastWriteTime = FileTimeToDateTime(findData.ftLastWriteTime);
  fileInfo.FileSize = static_cast<Integer>(findData.nFileSizeLow);
  fileInfo.LongName = NameOf(findData.cFileName, std::size(findData.cFileName));
  fileInfo.ShortName = NameOf(findData.cAlternateFileName, std::size(findData.cAlternateFileName));
}

void TCustomFileSearch::FolderSkip(const WideString& path, const win::WIN32_FIND_DATAW& findData, bool& skip) {
  if (!FOnFolderSkip) return;
  const TFolderSkipEvent handler = FOnFolderSkip;  // a handler may replace itself
  TFileInfo info;
  FindDataToFileInfo(findData, info);
  info.FolderPath = path;
  handler(this, info, skip);
}

void TCustomFileSearch::Found(const WideString& path, const win::WIN32_FIND_DATAW& findData, bool& abort) {
  if (!FOnFound) return;
  const TFoundEvent handler = FOnFound;
  TFileInfo info;
  FindDataToFileInfo(findData, info);
  info.FolderPath = path;
  handler(this, info, abort);
}

void TCustomFileSearch::Started() {
  const vcl::TNotifyEvent handler = FOnStarted;
  handler(this);
}

void TCustomFileSearch::Finished() {
  const vcl::TNotifyEvent handler = FOnFinished;
  handler(this);
}

void TCustomFileSearch::Search() {
  FAborted = false;
  FFolderCount = 0;
  FFileCount = 0;
  Started();
  const WideString path = FSearchPath;
  try {
    ScanFolder(path, true);
  } catch (...) {
    Finished();
    throw;
  }
  Finished();
}

void TCustomFileSearch::ScanFolder(const WideString& path, bool topLevel) {
  if (FAborted) return;
  win::WIN32_FIND_DATAW data;
  if (FOptions.Contains(soFolders)) {
    const FindHandle find(path + FFolderMask, data);
    if (find.Open()) {
      do {
        if (!(data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (UpDir(data.cFileName)) continue;
        if (FOptions.Contains(soFolderAttributes) && !CompareAttributes(FFolderAttributes, data.dwFileAttributes))
          continue;
        bool skip = false;
        FolderSkip(path, data, skip);
        if (skip) continue;
        ++FFolderCount;
        Found(path, data, FAborted);
        if (FAborted) return;
        if (topLevel || FOptions.Contains(soRecurseSubfolders)) {
          ScanFolder(path + NameOf(data.cFileName, std::size(data.cFileName)) + u'\\', false);
          if (FAborted) return;
        }
      } while (find.Next(data));
    }
  }
  if (FOptions.Contains(soFiles)) {
    const FindHandle find(path + FFileMask, data);
    if (!find.Open()) return;
    do {
      if (data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) continue;
      if (FOptions.Contains(soFileAttributes) && !CompareAttributes(FFileAttributes, data.dwFileAttributes)) continue;
      ++FFileCount;
      Found(path, data, FAborted);
      if (FAborted) return;
    } while (find.Next(data));
  }
}

}  // namespace kb
