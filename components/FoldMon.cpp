#include "components/FoldMon.h"

#include "vcl/Application.h"
#include "vcl/ComObj.h"
#include "vcl/Form.h"
#include "vcl/TypInfo.h"
#include "win/codepage.h"
#include "win/library.h"
#include "win/message.h"

namespace kb {

using namespace win;

namespace {

IShellFolder* gDesktopFolder = nullptr;            // parses Folder; nil outside the unit's life
TSHChangeNotifyRegister gRegister = nullptr;       // SHChangeNotifyRegister; nil when not found
TSHChangeNotifyDeregister gDeregister = nullptr;   // SHChangeNotifyDeregister; nil when not found

constexpr int kSources = SHCNRF_InterruptLevel | SHCNRF_ShellLevel;
constexpr LONG kEvents = SHCNE_RENAMEITEM | SHCNE_CREATE | SHCNE_DELETE | SHCNE_MKDIR | SHCNE_RMDIR |
                         SHCNE_ATTRIBUTES | SHCNE_UPDATEDIR | SHCNE_UPDATEITEM | SHCNE_RENAMEFOLDER;

// An item list the shell made, freed with the shell's allocator when it goes.
class ItemList {
 public:
  ItemList() = default;
  ~ItemList() {
    // The list belongs to the shell's allocator, so it cannot go through delete. The allocator is
    // itself a counted reference and needs its Release.
    IMalloc* heap = nullptr;
    if (list && SUCCEEDED(SHGetMalloc(&heap))) {
      heap->Free(list);
      heap->Release();
    }
  }
  // A copy would free the same list twice.
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  LPITEMIDLIST list = nullptr;
};

void DeclareMonitorHost(vcl::TMetaClass& meta) {
  // This must be the message number Resume registers with; otherwise notifications reach the
  // window but not the monitor.
  vcl::Messages<TMonitorHost>(meta).On(WM_USER, &TMonitorHost::WMUser);
}

void DeclareFolderMonitor(vcl::TMetaClass& meta) {
  using T = TFolderMonitor;
  vcl::Publish<T>(meta)
      .Property("Folder", &T::Folder, &T::SetFolder)
      .Property("RecurseSubfolders", &T::RecurseSubfolders, &T::SetRecurseSubfolders)
      .Property("OnChange", &T::OnChange, &T::SetOnChange);
}

}  // namespace

KB_IMPLEMENT_CLASS(TMonitorHost, DeclareMonitorHost)
KB_IMPLEMENT_CLASS(TCustomFolderMonitor, nullptr)
KB_IMPLEMENT_CLASS(TFolderMonitor, DeclareFolderMonitor)

void InitializeFoldMon() {
  IShellFolder* folder = nullptr;
  // The new folder is fetched before the old one is released, so a failure raises with the
  // previous pointer still valid, and a repeated call loses no reference.
  vcl::OleCheck(SHGetDesktopFolder(&folder));
  if (gDesktopFolder) gDesktopFolder->Release();
  gDesktopFolder = folder;
  // The shell stays loaded for the program's life (the unit uses it
  // directly), so the addresses outlive the handle.
  const HMODULE shell = LoadLibraryA("shell32.dll");
  // Looked up by name, so a shell without the function gives nil here and Resume then registers
  // nothing.
  gRegister = reinterpret_cast<TSHChangeNotifyRegister>(GetProcAddress(shell, "SHChangeNotifyRegister"));
  gDeregister = reinterpret_cast<TSHChangeNotifyDeregister>(GetProcAddress(shell, "SHChangeNotifyDeregister"));
  FreeLibrary(shell);
}

void FinalizeFoldMon() {
  if (gDesktopFolder) gDesktopFolder->Release();
  // Resume tests this pointer, so no monitor registers after this point.
  gDesktopFolder = nullptr;
}

IShellFolder* DesktopFolder() { return gDesktopFolder; }
TSHChangeNotifyRegister SHChangeNotifyRegisterProc() { return gRegister; }
TSHChangeNotifyDeregister SHChangeNotifyDeregisterProc() { return gDeregister; }

void TMonitorHost::WMUser(vcl::TMessage&) {
  // The message's parameters are not read, so OnChange says that something changed but not what.
  if (Owner()) vcl::As<TCustomFolderMonitor>(Owner())->Change();
}

TCustomFolderMonitor::TCustomFolderMonitor(vcl::TComponent* owner) : vcl::TComponent(owner) {
  FHost.Make(this);
}

TCustomFolderMonitor::~TCustomFolderMonitor() { Pause(); }

void TCustomFolderMonitor::SetActive(bool value) {
  if (value == FActive) return;
  if (!value) {
    Pause();
  } else if (ComponentState().Contains(vcl::csDesigning)) {
    FActive = true;  // the designer keeps the setting; nothing registers there
  } else {
    // Resume sets FActive itself, from the outcome of the registration.
    Resume();
  }
}

void TCustomFolderMonitor::SetFolder(const String& value) {
  if (value == FFolder) return;
  // A registration is bound to the item list it was made with, so a new folder needs a new one. If
  // the new name cannot be parsed, the exception leaves the new value stored and the monitor
  // inactive.
  const bool was = FActive;
  SetActive(false);
  FFolder = value;
  SetActive(was);
}

void TCustomFolderMonitor::SetRecurseSubfolders(bool value) {
  if (value == FRecurseSubfolders) return;
  // The depth is fixed at registration too, hence the same stop, store and restart.
  const bool was = FActive;
  SetActive(false);
  FRecurseSubfolders = value;
  SetActive(was);
}

void TCustomFolderMonitor::Resume() {
  if (ComponentState().Contains(vcl::csDesigning) || FActive || !gRegister || !gDesktopFolder) return;
  // A host that went with its parent form is gone for good: nothing to register.
  if (!FHost) return;
  FHost->FollowMainForm();
  const vcl::WideString name = AnsiToWide(FFolder);
  ULONG eaten = static_cast<ULONG>(FFolder.size());
  ULONG attributes = 0;
  ItemList parsed;
  const HWND owner = vcl::Application ? vcl::Application->Handle() : 0;
  vcl::OleCheck(gDesktopFolder->ParseDisplayName(owner, nullptr, name.c_str(), &eaten,
                                                 &parsed.list, &attributes));
  const SHChangeNotifyEntry entry{parsed.list, FRecurseSubfolders ? -1 : 0};
  const int sources = kSources | (FRecurseSubfolders ? SHCNRF_RecursiveInterrupt : 0);
  FNotifyHandle = gRegister(FHost->HostHandle(), sources, kEvents, WM_USER, 1, &entry);
  // A refused registration hears nothing: the monitor is not active then.
  FActive = FNotifyHandle != 0;
}

void TCustomFolderMonitor::Pause() {
  // Keeps a second Pause from ending the same registration twice.
  if (!FActive) return;
  if (gDeregister) gDeregister(FNotifyHandle);
  FActive = false;
}

void TCustomFolderMonitor::Change() {
  if (FOnChange) FOnChange(this);
}

}  // namespace kb
