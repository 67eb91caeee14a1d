// File search: a component that walks a folder tree inside one call to
// Search and reports every matching folder and file through its events.
//
// The walk is depth first, folders before files. At each level the folder
// phase lists Path + FolderMask and, for every folder there that passes the
// folder attribute filter (soFolderAttributes) and is not skipped by
// OnFolderSkip, counts it, reports it and enters it (the first level always,
// deeper ones with soRecurseSubfolders); the file phase then lists Path +
// FileMask and counts and reports every file that passes the file attribute
// filter (soFileAttributes). Without soFolders no folder is reported or
// entered; without soFiles no file is reported. A level keeps one listing
// open at a time, so a walk holds one per level of the folders it is in.
//
// Abort, or a handler setting its Abort argument, stops the walk at the next
// entry. OnFinished fires after every Search, also after an abort and when a
// handler raises; the exception then goes on to the caller, every listing
// closed. The options, the masks and the filters are read where the walk
// uses them, so a handler's change takes effect at once; the search path is
// read once, when Search starts.
//
// Times are local, by the offset from UTC in force now, in the MS-DOS
// format's 2-second steps. A time that format cannot hold (before 1980,
// after 2107, or none at all) reads as 1980-01-01 00:00:00, the format's
// first moment.
#pragma once
#include <string_view>

#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/Set.h"
#include "vcl/TypInfo.h"
#include "win/filesearch.h"

namespace kb {

using vcl::Integer;
using vcl::String;
using vcl::TDateTime;
using vcl::WideString;

enum TAttribute { atArchive, atReadOnly, atHidden, atSystem, atVolumeID, atCompressed, atOffline, atTemporary };
using TAttributes = vcl::TSet<TAttribute>;

enum TSearchOption { soFiles, soFileAttributes, soFolders, soFolderAttributes, soRecurseSubfolders };
using TSearchOptions = vcl::TSet<TSearchOption>;

inline constexpr TSearchOptions kDefaultSearchOptions{soFiles, soFolders, soRecurseSubfolders};

// What the events tell of one entry. Built for the one call.
struct TFileInfo {
  bool IsFolder = false;        // the entry is a folder
  TAttributes Attributes;       // its attribute flags, as FlagsToFileAttributes maps them
  WideString AttributesText;    // AttributesToText(Attributes)
  TDateTime CreationTime = 0;   // local times, see FileTimeToDateTime
  TDateTime LastAccessTime = 0;
  TDateTime LastWriteTime = 0;
  Integer FileSize = 0;         // the low 32 bits of the size, read as signed
  WideString FolderPath;        // the folder that holds it, as the walk addressed it
  WideString LongName;          // its name
  WideString ShortName;         // its 8.3 name; empty when there is none
};

using TFoundEvent = vcl::TEvent<void(vcl::TObject* sender, const TFileInfo& fileInfo, bool& abort)>;
using TFolderSkipEvent = vcl::TEvent<void(vcl::TObject* sender, const TFileInfo& fileInfo, bool& skip)>;

class TCustomFileSearch : public vcl::TComponent {
  KB_CLASS(TCustomFileSearch, vcl::TComponent)

 public:
  // SearchPath "C:\", both masks "*", the default options, no filters.
  explicit TCustomFileSearch(vcl::TComponent* owner);

  TAttributes FileAttributes() const { return FFileAttributes; }
  void SetFileAttributes(TAttributes value) { FFileAttributes = value; }
  TAttributes FolderAttributes() const { return FFolderAttributes; }
  void SetFolderAttributes(TAttributes value) { FFolderAttributes = value; }
  const WideString& SearchPath() const { return FSearchPath; }
  // Stores value with a final backslash added when it lacks one; "" stays "".
  void SetSearchPath(const WideString& value);
  const WideString& FolderMask() const { return FFolderMask; }
  // Stores value; "" stores "*".
  void SetFolderMask(const WideString& value);
  const WideString& FileMask() const { return FFileMask; }
  void SetFileMask(const WideString& value);
  TSearchOptions Options() const { return FOptions; }
  void SetOptions(TSearchOptions value) { FOptions = value; }

  // The folders and files the last search reported, and whether it was aborted.
  Integer FolderCount() const { return FFolderCount; }
  Integer FileCount() const { return FFileCount; }
  bool Aborted() const { return FAborted; }

  const TFolderSkipEvent& OnFolderSkip() const { return FOnFolderSkip; }
  void SetOnFolderSkip(const TFolderSkipEvent& value) { FOnFolderSkip = value; }
  const TFoundEvent& OnFound() const { return FOnFound; }
  void SetOnFound(const TFoundEvent& value) { FOnFound = value; }
  const vcl::TNotifyEvent& OnStarted() const { return FOnStarted; }
  void SetOnStarted(const vcl::TNotifyEvent& value) { FOnStarted = value; }
  const vcl::TNotifyEvent& OnFinished() const { return FOnFinished; }
  void SetOnFinished(const vcl::TNotifyEvent& value) { FOnFinished = value; }

  // Runs a whole search; returns when it is over.
  void Search();
  // Stops a running search at its next step.
  void Abort() { FAborted = true; }

  // True for "." and "..".
  static bool UpDir(std::u16string_view name);
  // The platform's attribute flags as a set: empty when FILE_ATTRIBUTE_NORMAL
  // is set, else one value per flag of the table; other flags count for nothing.
  static TAttributes FlagsToFileAttributes(win::DWORD flags);
  // The flags of a set; atVolumeID has none.
  static win::DWORD FileAttributesToFlags(TAttributes attributes);
  // Whether flags, without the directory and normal flags, hold any flag of attributes.
  static bool CompareAttributes(TAttributes attributes, win::DWORD flags);
  // The letters of the set in the order V A R S H C O T, separated by spaces.
  static String AttributesToText(TAttributes attributes);
  // A file time (UTC) as local time, through the MS-DOS format (see the top).
  static TDateTime FileTimeToDateTime(const win::FILETIME& fileTime);
  // Fills every field of fileInfo but FolderPath from findData.
  static void FindDataToFileInfo(const win::WIN32_FIND_DATAW& findData, TFileInfo& fileInfo);

 protected:
  // Fire the events when they are assigned; the record is built only then.
  virtual void FolderSkip(const WideString& path, const win::WIN32_FIND_DATAW& findData, bool& skip);
  virtual void Found(const WideString& path, const win::WIN32_FIND_DATAW& findData, bool& abort);
  virtual void Started();
  virtual void Finished();

 private:
  // Walks one level: path is the folder as the walk addresses it.
  void ScanFolder(const WideString& path, bool topLevel);

  TAttributes FFileAttributes;                     // filter of files with soFileAttributes
  TAttributes FFolderAttributes;                   // filter of folders with soFolderAttributes
  WideString FSearchPath;                          // where the walk starts
  WideString FFolderMask;                          // last element of the folder phase's listing
  WideString FFileMask;                            // last element of the file phase's listing
  TSearchOptions FOptions = kDefaultSearchOptions;
  Integer FFolderCount = 0;                        // folders reported by the last search
  Integer FFileCount = 0;                          // files reported by the last search
  bool FAborted = false;                           // the last or running search was aborted
  TFolderSkipEvent FOnFolderSkip;
  TFoundEvent FOnFound;
  vcl::TNotifyEvent FOnStarted;
  vcl::TNotifyEvent FOnFinished;
};

// The published file search.
class TFileSearch : public TCustomFileSearch {
  KB_CLASS(TFileSearch, TCustomFileSearch)

 public:
  using TCustomFileSearch::TCustomFileSearch;
};

}  // namespace kb

template <>
struct vcl::EnumInfo<kb::TAttribute> {
  static constexpr std::string_view name = "TAttribute";
  static constexpr std::string_view names[] = {"atArchive",    "atReadOnly", "atHidden",  "atSystem",
                                               "atVolumeID",   "atCompressed", "atOffline", "atTemporary"};
};

template <>
struct vcl::EnumInfo<kb::TSearchOption> {
  static constexpr std::string_view name = "TSearchOption";
  static constexpr std::string_view names[] = {"soFiles", "soFileAttributes", "soFolders", "soFolderAttributes",
                                               "soRecurseSubfolders"};
};
