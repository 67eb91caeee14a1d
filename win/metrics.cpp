/*
 * Answers metrics from fixed frame sizes and the desktop window's rectangle, which is read on each
 * call so that a changed screen size shows at once.
 */
#include "win/metrics.h"

#include "win/window_internal.h"

namespace win {

int GetSystemMetrics(int index) {
  const RECT& s = session::Find(session::Windows().desktop)->rect;
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return s.right - s.left;
    case SM_CYSCREEN: return s.bottom - s.top;
    // The screen less one caption: 768 high gives 749.
    case SM_CYFULLSCREEN: return s.bottom - s.top - 19;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CYMENU: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 31;
    // Larger than the screen: 1024 wide gives 1032.
    case SM_CXMAXIMIZED: return s.right - s.left + 8;
    case SM_CYMAXIMIZED: return s.bottom - s.top + 8;
    default: return 0;
  }
}

}  // namespace win
