#include "package/QKReg.h"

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
#include "vcl/Component.h"

namespace kb::qkreg {

void Register() {
  vcl::RegisterComponents("Knackbox", {THotKeys::StaticClass(), TSystemMouse::StaticClass(),
                                       TFileSearch::StaticClass(), TFileVersion::StaticClass(),
                                       TWindowInformation::StaticClass(), TFolderMonitor::StaticClass(),
                                       TClipboardHistory::StaticClass(), TFormSaver::StaticClass(),
                                       TDesktopSettings::StaticClass(), TWindowsShutdown::StaticClass(),
                                       TWinEvent::StaticClass()});
}

}  // namespace kb::qkreg
