/*
 * Keeps the list of existing forms and turns cursor numbers into handles. Cursors builds the whole
 * table on first use through MakeCursors, which loads the system's cursors and has Draw make the
 * library's own from rows of text. The table is tied to the session generation it was made in:
 * under another generation it is built anew, and the destructor frees the drawn cursors only while
 * their own session runs.
 */
#include "vcl/Screen.h"

#include <algorithm>
#include <string_view>

#include "vcl/Cursors.h"
#include "vcl/List.h"
#include "win/cursor.h"
#include "win/gdi.h"
#include "win/metrics.h"
#include "win/session.h"

namespace vcl {

TScreen* Screen = nullptr;

KB_IMPLEMENT_CLASS(TScreen, nullptr)

namespace {

// The library's own cursors, drawn here: X black, o white, blank see-through.
struct OwnCursor {
  TCursor number;
  // The point that counts as the cursor's position, in pixels from the top left of the rows.
  win::POINT hot;
  std::initializer_list<std::string_view> rows;
};

const OwnCursor kOwn[] = {
    {crDrag, {0, 0}, {"X          ", "XX         ", "XoX        ", "XooX       ", "XoooX      ", "XooooX     ",
                      "XoooooX    ", "XooooooX   ", "XoooXXXX   ", "XooX       ", "XoX XXXXXX ", "XX  XooooX ",
                      "X   XooooX ", "    XooooX ", "    XXXXXX "}},
    {crNoDrop, {7, 7}, {"    XXXXXX    ", "  XXooooooXX  ", " XooXXXXXXooX ", " XoXX    XooX ", "XoX     XoXoX ",
                        "XoX    XoX XoX", "XoX   XoX  XoX", "XoX  XoX   XoX", "XoX XoX    XoX", "XoXXoX     XoX",
                        " XooX    XXoX ", " XooXXXXXXooX ", "  XXooooooXX  ", "    XXXXXX    "}},
    {crHSplit, {8, 7}, {"      XXXXX      ", "      XoXoX      ", "   X  XoXoX  X   ", "  XX  XoXoX  XX  ",
                        " XoXXXXoXoXXXXoX ", "XoooooooXoooooooX", " XoXXXXoXoXXXXoX ", "  XX  XoXoX  XX  ",
                        "   X  XoXoX  X   ", "      XoXoX      ", "      XXXXX      "}},
    {crVSplit, {7, 8}, {"      X      ", "     XoX     ", "    XoooX    ", "   XXXoXXX   ", "     XoX     ",
                        "XXXXXXoXXXXXX", "Xoooooooooo X", "XXXXXXXXXXXXX", "Xoooooooooo X", "XXXXXXoXXXXXX",
                        "     XoX     ", "   XXXoXXX   ", "    XoooX    ", "     XoX     ", "      X      "}},
    {crMultiDrag, {0, 0}, {"X           ", "XX          ", "XoX         ", "XooX        ", "XoooX       ",
                           "XooooX      ", "XoooooX     ", "XooooooX    ", "XoooXXXX    ", "XooX XXXXXX ",
                           "XoX  XooooXX", "XX   XooooXo", "X    XooooXo", "     XXXXXXo", "      ooooo "}},
    {crSQLWait, {5, 7}, {"XXXXXXXXXXX", "XoooooooooX", " XoooooooX ", "  XoooooX  ", "   XoooX   ", "    XoX    ",
                         "     X     ", "    XoX    ", "   XoooX   ", "  XoooooX  ", " XoooooooX ", "XoooooooooX",
                         "XXXXXXXXXXX", "           ", "XXX XXX X  ", "X   X X X  ", "XXX X X X  ", "  X XXX X  ",
                         "XXX   X XXX"}},
};

// Draws the rows into a colour and a mask bitmap and joins them into a cursor, which the caller
// has to destroy. The longest row gives the width; shorter ones are filled up with blanks.
win::HCURSOR Draw(const OwnCursor& c) {
  int w = 0, h = 0;
  for (std::string_view r : c.rows) w = std::max(w, static_cast<int>(r.size()));
  h = static_cast<int>(c.rows.size());
  const win::HDC dc = win::CreateCompatibleDC(0);
  const win::HBITMAP color = win::CreateCompatibleBitmap(dc, w, h), mask = win::CreateCompatibleBitmap(dc, w, h);
  for (const win::HBITMAP b : {color, mask}) {
    win::SelectObject(dc, b);
    int y = 0;
    for (std::string_view r : c.rows) {
      for (int x = 0; x < w; ++x) {
        const char ch = x < static_cast<int>(r.size()) ? r[static_cast<size_t>(x)] : ' ';
        // White in the mask keeps the screen and black covers it. A blank is white in the mask and
        // black in the colour bitmap, so it changes nothing on the screen; X is black in both, and
        // o is black in the mask but white in the colour bitmap.
        const win::COLORREF px = b == mask ? (ch == ' ' ? win::RGB(255, 255, 255) : win::RGB(0, 0, 0))
                                           : (ch == 'o' ? win::RGB(255, 255, 255) : win::RGB(0, 0, 0));
        win::SetPixel(dc, x, y, px);
      }
      ++y;
    }
  }
  // The mask is still selected into dc, and GDI does not delete a bitmap that a device context
  // holds, so dc has to go before the bitmaps do.
  win::DeleteDC(dc);
  win::ICONINFO info;
  // FALSE asks for a cursor instead of an icon; only then does the hot spot count.
  info.fIcon = win::FALSE;
  info.xHotspot = static_cast<win::DWORD>(c.hot.x);
  info.yHotspot = static_cast<win::DWORD>(c.hot.y);
  info.hbmColor = color;
  info.hbmMask = mask;
  const win::HCURSOR cursor = win::CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so these two are done with.
  win::DeleteObject(color);
  win::DeleteObject(mask);
  return cursor;
}

// The system's cursors by number.
struct SystemEntry {
  TCursor number;
  const char* id;
};

}  // namespace

TScreen::~TScreen() {
  // Handles of an earlier session mean nothing in a later one, so they are destroyed only while
  // the generation that made them is running. The system's cursors are shared and never enter
  // ownCursors_.
  if (!cursors_.empty() && win::session::Running() && cursorSession_ == win::session::detail::generation)
    for (const win::HCURSOR c : ownCursors_) win::DestroyCursor(c);
}

Integer TScreen::Width() const { return win::GetSystemMetrics(win::SM_CXSCREEN); }
Integer TScreen::Height() const { return win::GetSystemMetrics(win::SM_CYSCREEN); }

TCustomForm* TScreen::Forms(Integer index) const {
  if (index < 0 || index >= FormCount()) ListIndexError(index);
  return forms_[static_cast<size_t>(index)];
}

void TScreen::RemoveForm(TCustomForm* form) { std::erase(forms_, form); }

void TScreen::MakeCursors() const {
  const SystemEntry system[] = {
      {crArrow, win::IDC_ARROW},       {crCross, win::IDC_CROSS},     {crIBeam, win::IDC_IBEAM},
      {-5, win::IDC_SIZE},             {crSizeNESW, win::IDC_SIZENESW}, {crSizeNS, win::IDC_SIZENS},
      {crSizeNWSE, win::IDC_SIZENWSE}, {crSizeWE, win::IDC_SIZEWE},   {crUpArrow, win::IDC_UPARROW},
      {crHourGlass, win::IDC_WAIT},    {crNo, win::IDC_NO},           {crAppStart, win::IDC_APPSTARTING},
      {crHelp, win::IDC_HELP},         {crHandPoint, win::IDC_HAND},  {crSizeAll, win::IDC_SIZEALL},
  };
  // The handles are dropped without being destroyed: Cursors calls this only when the table is
  // empty or belongs to another session.
  cursors_.clear();
  ownCursors_.clear();
  for (const SystemEntry& e : system) cursors_[e.number] = win::LoadCursorA(0, e.id);
  for (const OwnCursor& c : kOwn) {
    const win::HCURSOR h = Draw(c);
    cursors_[c.number] = h;
    ownCursors_.push_back(h);
  }
  defaultCursor_ = win::LoadCursorA(0, win::IDC_ARROW);
  cursors_[crDefault] = defaultCursor_;
  cursorSession_ = win::session::detail::generation;
}

win::HCURSOR TScreen::Cursors(Integer index) const {
  // This check precedes each lookup, so a handle from an earlier session is not given out.
  if (cursors_.empty() || cursorSession_ != win::session::detail::generation) MakeCursors();
  if (index == crNone) return 0;
  const auto it = cursors_.find(index);
  return it != cursors_.end() ? it->second : defaultCursor_;
}

}  // namespace vcl
