/*
 * Draws the contents of push buttons, static fields and edit fields from solid fills, single
 * pixels and text. Each painter hands a lambda to PaintClient, which has filled the background by
 * the time the lambda runs and closes the paint afterwards. The lambdas read style, text and focus
 * afresh from the window, so no state is kept here between paints; only a button's pressed state
 * comes from the caller.
 */
#include "win/paint_controls.h"

#include <string>
#include <utility>

#include "win/controls.h"
#include "win/gdi.h"
#include "win/geometry.h"
#include "win/keyboard.h"
#include "win/syscolor.h"
#include "win/window.h"
#include "win/window_internal.h"

namespace win::session {
namespace {

// FillRect takes a system colour's index plus one as a brush; the one keeps index 0 from looking
// like a null brush.
HBRUSH Sys(int index) { return static_cast<HBRUSH>(index + 1); }

void Line(HDC dc, int l, int t, int r, int b, int index) {
  const RECT rect{l, t, r, b};
  FillRect(dc, &rect, Sys(index));
}

// An edge around r: outer light and dark colours, then inner ones.
void Edge(HDC dc, RECT r, int outerLight, int outerDark, int innerLight, int innerDark) {
  // Each pass draws a ring one pixel wide and shrinks r for the next. The dark lines run full
  // length and own the top right and bottom left corners: in a 10 by 10 box the light top covers x
  // 0 to 8 and the dark right side x 9.
  for (const auto& [light, dark] : {std::pair{outerLight, outerDark}, std::pair{innerLight, innerDark}}) {
    Line(dc, r.left, r.top, r.right - 1, r.top + 1, light);
    Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, light);
    Line(dc, r.left, r.bottom - 1, r.right, r.bottom, dark);
    Line(dc, r.right - 1, r.top, r.right, r.bottom, dark);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
}

std::string TextOf(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w ? w->text : std::string();
}

void Text(HDC dc, HWND hwnd, RECT r, int color, UINT format) {
  const std::string text = TextOf(hwnd);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(color));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// Paints hwnd: its client area r filled with the system colour, then
// paint(dc, r), between BeginPaint and EndPaint; nothing when there is
// nothing to paint.
template <class Paint>
void PaintClient(HWND hwnd, int color, Paint paint) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, Sys(color));
  paint(dc, r);
  EndPaint(hwnd, &ps);
}

}  // namespace

void PaintButton(HWND hwnd, bool pressed) {
  PaintClient(hwnd, COLOR_BTNFACE, [&](HDC dc, RECT r) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (style & BS_DEFPUSHBUTTON) {
      Edge(dc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_BTNFACE, COLOR_BTNFACE);
      // Only one pixel is taken off, so the edge drawn next covers the inner ring of this frame.
      r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (pressed) {
      Edge(dc, r, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
      // The edge is already drawn, so only the label moves down and right.
      OffsetRect(&r, 1, 1);
    } else {
      Edge(dc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    }
    Text(dc, hwnd, r, (style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == hwnd) {
      // The dotted focus rectangle, every other pixel, inside the edge.
      RECT c;
      GetClientRect(hwnd, &c);
      InflateRect(&c, -4, -4);
      const COLORREF dot = GetSysColor(COLOR_BTNTEXT);
      for (LONG x = c.left; x < c.right; ++x)
        for (const LONG y : {c.top, c.bottom - 1})
          if ((x + y) % 2 == 0) SetPixel(dc, x, y, dot);
      // The rows above drew the corners, so the columns leave out both ends.
      for (LONG y = c.top + 1; y < c.bottom - 1; ++y)
        for (const LONG x : {c.left, c.right - 1})
          if ((x + y) % 2 == 0) SetPixel(dc, x, y, dot);
    }
  });
}

void PaintStatic(HWND hwnd) {
  PaintClient(hwnd, COLOR_BTNFACE, [&](HDC dc, RECT r) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if ((style & 0x1F) == SS_ICON) {
      if (const auto icon = static_cast<HICON>(static_cast<DWORD>(GetWindowLongA(hwnd, 0))))
        DrawIconEx(dc, 0, 0, icon, 0, 0, 0, 0, DI_NORMAL);
    } else {
      Text(dc, hwnd, r, COLOR_WINDOWTEXT, DT_LEFT | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    }
  });
}

void PaintEdit(HWND hwnd) {
  PaintClient(hwnd, COLOR_WINDOW, [&](HDC dc, RECT r) {
    Edge(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    // Two pixels on each side belong to the edge, and the third on the left is a gap before the
    // text. Top and bottom stay, as the text is centred vertically.
    r = {r.left + 3, r.top, r.right - 2, r.bottom};
    Text(dc, hwnd, r, COLOR_WINDOWTEXT, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  });
}

}  // namespace win::session
