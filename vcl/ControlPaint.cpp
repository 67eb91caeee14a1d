/*
 * Draws the controls through a DC and an origin held in the per-thread CurrentPaint().
 * TWinControl::WMPaint opens the paint cycle, sets that canvas, fills the background, runs the
 * window's own Paint, then sends WM_PAINT to each visible graphic child with the origin moved to
 * the child's corner. The Paint methods work in their control's own coordinates, and the helpers
 * add the origin just before they call GDI. PaintFill, PaintText and PaintFocusRect draw nothing
 * while the DC is 0.
 */
#include "vcl/ControlPaint.h"

#include <algorithm>
#include <cstring>

#include "vcl/Bitmap.h"
#include "vcl/Buttons.h"
#include "vcl/Canvas.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinControl.h"
#include "win/keyboard.h"
#include "win/message.h"
#include "win/scopeexit.h"
#include "win/syscolor.h"

namespace vcl {
namespace {

// Control to DC coordinates: with the origin at (10, 20), {0, 0, 5, 5} becomes {10, 20, 15, 25}.
win::RECT At(const TRect& r) {
  const win::POINT o = CurrentPaint().origin;
  return {r.Left + o.x, r.Top + o.y, r.Right + o.x, r.Bottom + o.y};
}

win::COLORREF Sys(int index) { return win::GetSysColor(index); }

// The painting canvas moved to a control for as long as it lives.
[[nodiscard]] auto PaintAt(win::HDC dc, win::POINT origin) {
  // Copied by value, because the next line overwrites what CurrentPaint() refers to. The caller
  // must keep the returned guard in a named variable, or the old canvas comes back at once.
  const PaintCanvas saved = CurrentPaint();
  CurrentPaint() = {dc, origin};
  return win::ScopeExit([saved] { CurrentPaint() = saved; });
}

// Button text: embossed grey when disabled.
void ButtonText(const String& text, const TRect& r, TFont* font, bool enabled, win::UINT format) {
  if (enabled) {
    PaintText(text, r, font, Sys(win::COLOR_BTNTEXT), format);
    return;
  }
  // The highlight copy goes first, so that the grey text lies on top of it.
  PaintText(text, {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1}, font, Sys(win::COLOR_BTNHIGHLIGHT), format);
  PaintText(text, r, font, Sys(win::COLOR_GRAYTEXT), format);
}

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr win::UINT kCentred = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;

}  // namespace

PaintCanvas& CurrentPaint() {
  static thread_local PaintCanvas canvas;
  return canvas;
}

void PaintFill(const TRect& r, win::COLORREF color) {
  const win::HDC dc = CurrentPaint().dc;
  if (!dc) return;
  // The brush lives for this one call and must be deleted below, or each fill would leak a GDI
  // handle. FillRect leaves out the right and bottom edges, which is why one-pixel lines are given
  // as n to n + 1.
  const win::HBRUSH brush = win::CreateSolidBrush(color);
  const win::RECT at = At(r);
  win::FillRect(dc, &at, brush);
  win::DeleteObject(brush);
}

void PaintFrame(const TRect& r, win::COLORREF color) {
  PaintFill({r.Left, r.Top, r.Right, r.Top + 1}, color);
  PaintFill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
  PaintFill({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
  PaintFill({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
}

// The light lines stop a pixel short, so the top-right and bottom-left corners belong to the dark
// sides. A sunken edge swaps the two colours passed to side, so its "light" is then the shadow. A
// deep edge draws a second ring one pixel further in.
void PaintEdge(const TRect& r, bool raised, bool deep) {
  const auto side = [](const TRect& q, win::COLORREF light, win::COLORREF dark) {
    PaintFill({q.Left, q.Top, q.Right - 1, q.Top + 1}, light);
    PaintFill({q.Left, q.Top, q.Left + 1, q.Bottom - 1}, light);
    PaintFill({q.Left, q.Bottom - 1, q.Right, q.Bottom}, dark);
    PaintFill({q.Right - 1, q.Top, q.Right, q.Bottom}, dark);
  };
  const win::COLORREF hi = Sys(win::COLOR_BTNHIGHLIGHT), shadow = Sys(win::COLOR_BTNSHADOW);
  if (!deep) {
    raised ? side(r, hi, shadow) : side(r, shadow, hi);
    return;
  }
  const TRect in{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  if (raised) {
    side(r, Sys(win::COLOR_3DLIGHT), Sys(win::COLOR_3DDKSHADOW));
    side(in, hi, shadow);
  } else {
    side(r, shadow, hi);
    side(in, Sys(win::COLOR_3DDKSHADOW), Sys(win::COLOR_3DLIGHT));
  }
}

namespace {

// A session font made of a TFont.
win::HFONT FontOf(TFont* font) {
  win::LOGFONTA lf;
  if (font) {
    lf.lfHeight = font->Height();
    lf.lfWeight = font->Style().Contains(fsBold) ? win::FW_BOLD : win::FW_NORMAL;
    lf.lfItalic = font->Style().Contains(fsItalic);
    lf.lfUnderline = font->Style().Contains(fsUnderline);
    // Cuts a long face name so that the copy stays inside the fixed array.
    const size_t n = std::min<size_t>(font->Name().size(), win::LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, font->Name().data(), n);
  }
  // The caller owns the handle and has to delete it.
  return win::CreateFontIndirectA(&lf);
}

}  // namespace

void PaintText(const String& text, const TRect& r, TFont* font, win::COLORREF color, win::UINT format) {
  const win::HDC dc = CurrentPaint().dc;
  if (!dc || text.empty()) return;
  const win::HFONT f = FontOf(font);
  const win::HGDIOBJ old = win::SelectObject(dc, f);
  win::SetTextColor(dc, color);
  // Without this the second copy of embossed text would paint its background over the first.
  win::SetBkMode(dc, win::TRANSPARENT);
  win::RECT at = At(r);
  win::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &at, format);
  // The old font goes back first, since a font must not be deleted while a DC has it selected.
  win::SelectObject(dc, old);
  win::DeleteObject(f);
}

win::SIZE PaintTextExtent(const String& text, TFont* font, win::UINT format) {
  if (text.empty()) return {0, 0};
  // A memory DC of its own lets text be measured outside painting too. DT_CALCRECT only sizes the
  // rectangle and draws nothing, and of the caller's flags just DT_NOPREFIX is used.
  const win::HDC dc = win::CreateCompatibleDC(0);
  if (!dc) return {0, 0};
  const win::HFONT f = FontOf(font);
  const win::HGDIOBJ old = win::SelectObject(dc, f);
  win::RECT r{0, 0, 0, 0};
  win::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
                 win::DT_CALCRECT | win::DT_SINGLELINE | (format & win::DT_NOPREFIX));
  win::SelectObject(dc, old);
  win::DeleteObject(f);
  win::DeleteDC(dc);
  return {r.right - r.left, r.bottom - r.top};
}

void PaintFocusRect(const TRect& r) {
  const PaintCanvas& pc = CurrentPaint();
  if (!pc.dc || r.Right - r.Left < 2 || r.Bottom - r.Top < 2) return;
  // Every other pixel, starting at the top-left corner, as the platform's dotted pen does.
  const win::COLORREF c = Sys(win::COLOR_BTNTEXT);
  const auto dot = [&](Integer x, Integer y) {
    // Parity counts from the control's origin, so the pattern does not depend on where the control
    // lies. TButton's corner (4, 4) sums to 8 and gets a dot.
    if ((x + y) % 2 == 0) win::SetPixel(pc.dc, pc.origin.x + x, pc.origin.y + y, c);
  };
  for (Integer x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    dot(x, r.Bottom - 1);
  }
  // The corners are left out, as the loop above has done them.
  for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    dot(r.Right - 1, y);
  }
}

// --- The wiring. ---

void TWinControl::WMPaint(TMessage& message) {
  win::PAINTSTRUCT ps;
  const win::HDC dc = win::BeginPaint(handle_, &ps);
  if (!dc) return;
  const win::ScopeExit end([&] { win::EndPaint(handle_, &ps); });  // also when a Paint throws
  {
    // The order matters: background, then the window's own drawing, then the children over both.
    const auto at = PaintAt(dc, {0, 0});
    PaintFill(ClientRect(), ColorToRGB(Color()));
    Paint();
    for (size_t i = 0; i < controls_.size(); ++i) {  // the graphic children
      TControl* g = controls_[i];
      if (!g->Visible()) continue;
      // This guard ends with each pass, which puts the window's origin back before the next child.
      // The message carries no DC, so the child draws through CurrentPaint().
      const auto child = PaintAt(dc, {g->Left(), g->Top()});
      g->Perform(win::WM_PAINT, 0, 0);
    }
  }
  message.Result = 0;
}

// --- The controls. ---

void TLabel::Paint() {
  const TRect r{0, 0, Width(), Height()};
  const win::UINT align = alignment_ == taCenter ? win::DT_CENTER : alignment_ == taRightJustify ? win::DT_RIGHT : win::DT_LEFT;
  if (!Enabled()) {
    PaintText(Caption(), {1, 1, r.Right + 1, r.Bottom + 1}, Font(), Sys(win::COLOR_BTNHIGHLIGHT), align);
    PaintText(Caption(), r, Font(), Sys(win::COLOR_GRAYTEXT), align);
    return;
  }
  // Enabled text may run past the label's bounds, while the disabled copies above are clipped to
  // their rectangles.
  PaintText(Caption(), r, Font(), ColorToRGB(Font()->Color()), align | win::DT_NOCLIP);
}

void TButton::Paint() {
  TRect r{0, 0, Width(), Height()};
  PaintFill(r, Sys(win::COLOR_BTNFACE));
  // The dark default frame: on the focused button, or, while the focus is on
  // a control that is no button, on the form's default button.
  TWinControl* focus = FindControl(win::GetFocus());
  const bool focused = focus == this;
  // If OK is the default button and an edit has the focus, OK gets the frame; once the focus moves
  // to Cancel, only Cancel does.
  if (Cast<TButton>(focus) ? focused : Default()) {
    PaintFrame(r, Sys(win::COLOR_WINDOWFRAME));
    // Shrinks r so that the edge is drawn inside the frame and does not cover it.
    r = {1, 1, r.Right - 1, r.Bottom - 1};
  }
  if (Pressed()) {
    // Held down: a dark frame over a flat shadow, the caption a pixel down and right.
    PaintFrame(r, Sys(win::COLOR_WINDOWFRAME));
    PaintFrame({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, Sys(win::COLOR_BTNSHADOW));
    ButtonText(Caption(), {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1}, Font(), Enabled(), kCentred);
  } else {
    PaintEdge(r, true, true);
    ButtonText(Caption(), r, Font(), Enabled(), kCentred);
  }
  // Measured from the whole control, not from r, so it stays put when the frame or the pressed
  // state changes. A button under 10 pixels wide or high leaves less than 2 pixels here, and
  // nothing is drawn.
  if (focused) PaintFocusRect({4, 4, Width() - 4, Height() - 4});
}

void TSpeedButton::Paint() {
  const TRect r{0, 0, Width(), Height()};
  PaintFill(r, Sys(win::COLOR_BTNFACE));
  // Held down it sinks, flat or not, and its glyph and caption move a pixel
  // down and right; a flat one shows a raised edge while the mouse is over it.
  const Integer d = Pressed() ? 1 : 0;
  if (d) PaintEdge(r, false, false);
  else if (!Flat()) PaintEdge(r, true, true);
  else if (mouseInControl_ && Enabled()) PaintEdge(r, true, false);
  const Integer gw = glyph_ ? glyph_->Width() : 0, gh = glyph_ ? glyph_->Height() : 0;
  // Measured with "&" as a prefix, just as ButtonText draws it below, so the width given to LayOut
  // matches.
  const win::SIZE text = PaintTextExtent(Caption(), Font());
  const Layout at = LayOut(r.Right, gw > 0 && gh > 0 ? gw : 0, text.cx, margin_, spacing_);
  if (gw > 0 && gh > 0) {
    // A glyph 16 pixels high on a button of 22 starts at 3, or at 4 while held down.
    const Integer gx = at.glyphLeft + d, gy = (r.Bottom - gh) / 2 + d;
    const win::HDC src = glyph_->Canvas()->Handle();
    const win::COLORREF clear = win::GetPixel(src, 0, gh - 1);  // the bottom-left pixel is see-through
    const PaintCanvas& pc = CurrentPaint();
    for (Integer y = 0; y < gh; ++y)
      for (Integer x = 0; x < gw; ++x) {
        const win::COLORREF c = win::GetPixel(src, x, y);
        if (c != clear) win::SetPixel(pc.dc, pc.origin.x + gx + x, pc.origin.y + gy + y, c);
      }
  }
  ButtonText(Caption(), {at.textLeft + d, d, r.Right + d, r.Bottom + d}, Font(), Enabled(),
             win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE);
}

void TBevel::Paint() {
  const TRect r{0, 0, Width(), Height()};
  const bool raised = style_ == bsRaised;
  // first colours the upper or left line of each pair, second the lower or right one.
  const win::COLORREF first = Sys(raised ? win::COLOR_BTNHIGHLIGHT : win::COLOR_BTNSHADOW);
  const win::COLORREF second = Sys(raised ? win::COLOR_BTNSHADOW : win::COLOR_BTNHIGHLIGHT);
  switch (shape_) {
    case bsBox: PaintEdge(r, raised, false); break;
    case bsFrame:
      // Two frames one pixel apart make a groove or a ridge. The second must come last, as it wins
      // where they cross.
      PaintFrame({0, 0, r.Right - 1, r.Bottom - 1}, first);
      PaintFrame({1, 1, r.Right, r.Bottom}, second);
      break;
    case bsTopLine:
      PaintFill({0, 0, r.Right, 1}, first);
      PaintFill({0, 1, r.Right, 2}, second);
      break;
    case bsBottomLine:
      PaintFill({0, r.Bottom - 2, r.Right, r.Bottom - 1}, first);
      PaintFill({0, r.Bottom - 1, r.Right, r.Bottom}, second);
      break;
    case bsLeftLine:
      PaintFill({0, 0, 1, r.Bottom}, first);
      PaintFill({1, 0, 2, r.Bottom}, second);
      break;
    case bsRightLine:
      PaintFill({r.Right - 2, 0, r.Right - 1, r.Bottom}, first);
      PaintFill({r.Right - 1, 0, r.Right, r.Bottom}, second);
      break;
    case bsSpacer: break;
  }
}

void TListBox::Paint() {
  const TRect r = ClientRect();
  PaintFill(r, ColorToRGB(Color()));
  PaintEdge({0, 0, Width(), Height()}, false, true);
  // At least 1, because a height of 0 would never move the loop down to its r.Bottom limit.
  const Integer h = std::max<Integer>(itemHeight_, 1);
  // Stops at the first row that would start at or below the bottom. With r.Bottom 50 and h 16 the
  // rows start at 2, 18 and 34; a row that fits only in part is still drawn.
  for (Integer i = 0; i < items_->Count() && 2 + i * h < r.Bottom; ++i) {
    const TRect row{2, 2 + i * h, r.Right - 2, 2 + (i + 1) * h};
    const bool selected = i == itemIndex_;
    if (selected) PaintFill(row, Sys(win::COLOR_HIGHLIGHT));
    PaintText(items_->Strings(i), {row.Left + 2, row.Top, row.Right, row.Bottom}, Font(),
              selected ? Sys(win::COLOR_HIGHLIGHTTEXT) : ColorToRGB(Font()->Color()),
              win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
  }
}

void THotKey::Paint() {
  PaintFill(ClientRect(), Sys(win::COLOR_WINDOW));
  PaintEdge({0, 0, Width(), Height()}, false, true);
  // DT_NOPREFIX keeps an "&" in the text visible instead of underlining the next letter.
  PaintText(Text(), {4, 0, Width() - 2, Height()}, Font(), Sys(win::COLOR_WINDOWTEXT),
            win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
}

}  // namespace vcl
