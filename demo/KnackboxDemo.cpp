#include "demo/KnackboxDemo.h"

#include <functional>
#include <vector>

#include "components/DeskSets.h"
#include "components/FoldMon.h"
#include "components/WinEvent.h"
#include "demo/CHMain.h"
#include "demo/FMMain.h"
#include "demo/DSMain.h"
#include "demo/FRMSMain.h"
#include "demo/FSMain.h"
#include "demo/FVMain.h"
#include "demo/HKMain.h"
#include "demo/KnackboxMain.h"
#include "demo/SMMain.h"
#include "demo/WEMain.h"
#include "demo/WIMain.h"
#include "demo/WSDMain.h"
#include "vcl/Application.h"

// Generated from the text forms and the resource script (demo/CMakeLists.txt).
void RegisterKnackboxDemoForms();
void RegisterKnackboxDemoResources();

namespace kbdemo {

namespace {

// Makes a form owned by the application into its unit's reference, and
// remembers to clear the reference once the application has freed it.
template <class T>
void Create(T*& reference, std::vector<std::function<void()>>& made) {
  vcl::Application->CreateForm(reference);
  made.push_back([&reference] { reference = nullptr; });
}

}  // namespace

void KnackboxDemo() {
  RegisterKnackboxDemoForms();
  RegisterKnackboxDemoResources();
  // The units, in the platform's order.
  kb::InitializeWinEvent();
  kb::InitializeFoldMon();
  kb::InitializeDeskSets();
  vcl::InitApplication();

  vcl::Application->Initialize();
  vcl::Application->SetTitle("Quillon Knackbox Demo");
  std::vector<std::function<void()>> made;
  // The launcher first (it becomes the main form), then the demo forms,
  // hidden, in the launcher's order of buttons (the WinEvent demo last).
  Create(frmKnackboxDemo, made);
  Create(frmHotKeysMain, made);
  Create(frmSysMouseMain, made);
  Create(frmFSearchMain, made);
  Create(frmFileVerMain, made);
  Create(frmWinInfoMain, made);
  Create(frmFoldMonMain, made);
  Create(frmClipHistMain, made);
  Create(frmFormSaveMain, made);
  Create(frmDeskSetsMain, made);
  Create(frmShutdownMain, made);
  Create(frmWinEventMain, made);
  vcl::Application->Run();

  vcl::DoneApplication();
  for (const auto& forget : made) forget();
  kb::FinalizeFoldMon();
  kb::FinalizeWinEvent();
}

}  // namespace kbdemo
