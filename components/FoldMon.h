// FoldMon: reports changes in one folder, and optionally in all of its
// subfolders, through the shell's change notification.
//
// While the monitor is active, the shell posts WM_USER to the monitor's
// hidden host window for each change it reports for the folder, and each
// such message fires OnChange once; what changed is not told. The unit takes
// the shell's desktop folder, which parses Folder, and looks up the shell's
// two change-notification entry points by name when it starts.
//
// Active is true only while a registration is live, except in the designer,
// which stores the setting and never registers: a folder the shell cannot
// parse raises EOleSysError and leaves the monitor inactive; a registration
// that the shell refuses, or missing entry points, leave it inactive too.
#pragma once
#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/HostWindow.h"
#include "vcl/Messages.h"
#include "vcl/WinControl.h"
#include "win/shell.h"

namespace kb {

using vcl::String;

using TSHChangeNotifyRegister = win::ULONG (*)(win::HWND window, int sources, win::LONG events, win::UINT message,
                                               int entries, const win::SHChangeNotifyEntry* entry);
using TSHChangeNotifyDeregister = win::BOOL (*)(win::ULONG id);

// The unit's start-up: the desktop folder (EOleSysError when the shell
// refuses it) and the two entry points, nil when the shell does not export
// them. Called once, before any monitor is made.
void InitializeFoldMon();
// The unit's end: gives the desktop folder back. The entry points stay.
void FinalizeFoldMon();

// What the start-up found.
win::IShellFolder* DesktopFolder();
TSHChangeNotifyRegister SHChangeNotifyRegisterProc();
TSHChangeNotifyDeregister SHChangeNotifyDeregisterProc();

// The hidden window that receives the shell's messages for the monitor
// that owns it.
class TMonitorHost : public vcl::THostWindow {
  KB_CLASS(TMonitorHost, vcl::THostWindow)

 public:
  explicit TMonitorHost(vcl::TComponent* owner) : vcl::THostWindow(owner) {}

  // The shell's message: Change of the owner, a folder monitor (EInvalidCast
  // for any other owner); nothing without an owner.
  void WMUser(vcl::TMessage& message);
};

class TCustomFolderMonitor : public vcl::TComponent {
  KB_CLASS(TCustomFolderMonitor, vcl::TComponent)

 public:
  // Inactive, with its host window under the application's main form (none
  // while there is no main form), hidden.
  explicit TCustomFolderMonitor(vcl::TComponent* owner);

  bool Active() const { return FActive; }
  // True registers (Resume), False takes the registration back (Pause).
  void SetActive(bool value);
  // The folder, as a path or any name the desktop folder parses. Changing it
  // (compared exactly) while active registers again for the new folder;
  // when that raises, the new folder is kept and the monitor is inactive.
  const String& Folder() const { return FFolder; }
  void SetFolder(const String& value);
  // Also every folder below Folder. Changing it while active registers again.
  bool RecurseSubfolders() const { return FRecurseSubfolders; }
  void SetRecurseSubfolders(bool value);
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent handler) { FOnChange = std::move(handler); }

  // Registers for the shell's notifications of Folder, at run time, when
  // inactive, the entry point is there and the host has not gone with its
  // parent. Raises EOleSysError for a folder the shell cannot parse and
  // EInvalidOperation when there is no main form to hold the host window;
  // nothing is registered then.
  void Resume();
  // Takes the registration back, when active.
  void Pause();
  // Fires OnChange.
  virtual void Change();

 protected:
  ~TCustomFolderMonitor() override;

  vcl::THostLink<TMonitorHost> FHost;  // the host window; nil once freed with its parent
  win::ULONG FNotifyHandle = 0;     // the last registration's identifier; 0 before the first
  bool FActive = false;
  String FFolder;
  bool FRecurseSubfolders = false;
  vcl::TNotifyEvent FOnChange;
};

// What the designer places: publishes Folder, RecurseSubfolders (stored also
// when false) and OnChange.
class TFolderMonitor : public TCustomFolderMonitor {
  KB_CLASS(TFolderMonitor, TCustomFolderMonitor)

 public:
  explicit TFolderMonitor(vcl::TComponent* owner) : TCustomFolderMonitor(owner) {}
};

}  // namespace kb
