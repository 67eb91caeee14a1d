// A cursor's look for tests that compare cursors by their pictures.
#pragma once
#include <string>

#include "win/cursor.h"
#include "win/gdi.h"

namespace kbtest {

// The cursor as DrawIconEx puts it on grey, 32 by 32: one character per
// pixel, row by row; empty when it cannot be drawn.
inline std::string Look(win::HCURSOR cursor) {
  const win::HDC dc = win::CreateCompatibleDC(0);
  const win::HBITMAP b = win::CreateCompatibleBitmap(dc, 32, 32);
  win::SelectObject(dc, b);
  const win::RECT all{0, 0, 32, 32};
  const win::HBRUSH grey = win::CreateSolidBrush(win::RGB(128, 128, 128));
  win::FillRect(dc, &all, grey);
  std::string look;
  if (win::DrawIconEx(dc, 0, 0, cursor, 0, 0, 0, 0, win::DI_NORMAL))
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) look += static_cast<char>('0' + (win::GetPixel(dc, x, y) & 0xF));
  win::DeleteDC(dc);
  win::DeleteObject(b);
  win::DeleteObject(grey);
  return look;
}

}  // namespace kbtest
