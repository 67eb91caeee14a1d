// The package's entry points. A host finds them by name (GetProcAddress):
// "Initialize" and "Finalize" start and end the package's units, in the
// order of its unit list and in reverse; each unit's registration routine
// is exported under the unit's name, "<Unit>.Register", and hands that
// unit's palette class to vcl::RegisterComponents.
#include "components/ClipHist.h"
#include "components/DeskSets.h"
#include "components/FSearch.h"
#include "components/FileVer.h"
#include "components/FoldMon.h"
#include "components/FormSave.h"
#include "components/HotKeys.h"
#include "components/Shutdown.h"
#include "components/SysMouse.h"
#include "components/WinEvent.h"
#include "components/WinInfo.h"
#include "package/QKReg.h"
#include "vcl/Component.h"

#define KB_EXPORT(name) __asm__(name) __attribute__((visibility("default")))

extern "C" {
void PackageInitialize() KB_EXPORT("Initialize");
void PackageFinalize() KB_EXPORT("Finalize");
void RegisterQKReg() KB_EXPORT("QKReg.Register");
void RegisterWinEvent() KB_EXPORT("WinEvent.Register");
void RegisterShutdown() KB_EXPORT("Shutdown.Register");
void RegisterDeskSets() KB_EXPORT("DeskSets.Register");
void RegisterSysMouse() KB_EXPORT("SysMouse.Register");
void RegisterFoldMon() KB_EXPORT("FoldMon.Register");
void RegisterFormSave() KB_EXPORT("FormSave.Register");
void RegisterClipHist() KB_EXPORT("ClipHist.Register");
void RegisterWinInfo() KB_EXPORT("WinInfo.Register");
void RegisterFileVer() KB_EXPORT("FileVer.Register");
void RegisterFSearch() KB_EXPORT("FSearch.Register");
void RegisterHotKeys() KB_EXPORT("HotKeys.Register");
}

namespace {
constexpr const char* kPage = "Knackbox";
constexpr const char* kMousePage = "Quillon Knackbox";
}  // namespace

// The units that have a start or an end: the WinEvent unit's list of active
// instances, the desktop host's form, the folder monitor's shell entry points.
void PackageInitialize() {
  kb::InitializeWinEvent();
  kb::InitializeDeskSets();
  kb::InitializeFoldMon();
}

void PackageFinalize() {
  kb::FinalizeFoldMon();
  kb::FinalizeWinEvent();
}

void RegisterQKReg() { kb::qkreg::Register(); }
void RegisterWinEvent() { vcl::RegisterComponents(kPage, {kb::TWinEvent::StaticClass()}); }
void RegisterShutdown() { vcl::RegisterComponents(kPage, {kb::TWindowsShutdown::StaticClass()}); }
void RegisterDeskSets() { vcl::RegisterComponents(kPage, {kb::TDesktopSettings::StaticClass()}); }
void RegisterSysMouse() { vcl::RegisterComponents(kMousePage, {kb::TSystemMouse::StaticClass()}); }
void RegisterFoldMon() { vcl::RegisterComponents(kPage, {kb::TFolderMonitor::StaticClass()}); }
void RegisterFormSave() { vcl::RegisterComponents(kPage, {kb::TFormSaver::StaticClass()}); }
void RegisterClipHist() { vcl::RegisterComponents(kPage, {kb::TClipboardHistory::StaticClass()}); }
void RegisterWinInfo() { vcl::RegisterComponents(kPage, {kb::TWindowInformation::StaticClass()}); }
void RegisterFileVer() { vcl::RegisterComponents(kPage, {kb::TFileVersion::StaticClass()}); }
void RegisterFSearch() { vcl::RegisterComponents(kPage, {kb::TFileSearch::StaticClass()}); }
void RegisterHotKeys() { vcl::RegisterComponents(kPage, {kb::THotKeys::StaticClass()}); }
