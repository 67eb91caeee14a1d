#include "demo/KnackboxDemo.h"

#include "components/DeskSets.h"
#include "components/FoldMon.h"
#include "components/WinEvent.h"
#include "demo/HKMain.h"
#include "demo/KnackboxMain.h"
#include "vcl/Application.h"

// Generated from the text forms and the resource script (demo/CMakeLists.txt).
void RegisterKnackboxDemoForms();
void RegisterKnackboxDemoResources();

namespace kbdemo {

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
  vcl::Application->CreateForm(frmKnackboxDemo);
  vcl::Application->CreateForm(frmHotKeysMain);
  vcl::Application->Run();

  vcl::DoneApplication();
  frmKnackboxDemo = nullptr;
  frmHotKeysMain = nullptr;
  kb::FinalizeFoldMon();
  kb::FinalizeWinEvent();
}

}  // namespace kbdemo
