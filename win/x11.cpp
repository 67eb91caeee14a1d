#include "win/x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "win/activation.h"
#include "win/driver_input.h"
#include "win/geometry.h"
#include "win/message.h"
#include "win/mouse.h"
#include "win/screen.h"
#include "win/session.h"
#include "win/wait.h"
#include "win/window.h"
#include "win/winpos.h"
#include "win/x11_chords.h"

namespace win::session {
namespace {

struct Presenter : Service {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Atom deleteWindow = 0;
  int xSource = -1, prepareSource = -1;  // wait sources: the connection, the step before each wait
  std::string screenshotPath;            // where F12 writes
  std::string readyPath;                 // created once ready
  std::function<void()> close;           // closing the X window
  bool shotDue = false;                  // F12 was pressed: write once the input before it is handled
  bool ready = false;                    // readyPath was created
  ScreenPixels shown;                    // the last frame put (for Expose)
  ScreenWindowCounts counts;             // what was done so far
  UINT chordKey = 0;                     // the key of the chord being held

  // At the session's end the waiting may be gone already: only the
  // connection closes.
  ~Presenter() override { Release(); }

  void Close() {
    if (xSource >= 0) RemoveWaitSource(xSource);
    if (prepareSource >= 0) RemoveWaitSource(prepareSource);
    Release();
  }

  void Release() {
    xSource = prepareSource = -1;
    if (display) {
      if (gc) XFreeGC(display, gc);
      XCloseDisplay(display);
    }
    display = nullptr;
    gc = nullptr;
    shown = {};
  }
};

Presenter& State() { return Get<Presenter>(); }

// The virtual key of an X key, or 0 for one the session has no key for.
UINT VirtualKey(KeySym k) {
  // Both letter cases give the same key: XK_c is 'A' + 2, which is 'C', and so is XK_C.
  if (k >= XK_a && k <= XK_z) return static_cast<UINT>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<UINT>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<UINT>('0' + (k - XK_0));
  // Function keys are consecutive on both sides: XK_F5 gives 0x70 + 4 = 0x74.
  if (k >= XK_F1 && k <= XK_F24) return static_cast<UINT>(0x70 + (k - XK_F1));
  switch (k) {
    case XK_BackSpace: return 0x08;
    case XK_Tab: return 0x09;
    case XK_Return: case XK_KP_Enter: return 0x0D;
    case XK_Shift_L: case XK_Shift_R: return 0x10;
    case XK_Control_L: case XK_Control_R: return 0x11;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: return 0x12;
    case XK_Pause: return 0x13;
    case XK_Escape: return 0x1B;
    case XK_space: return 0x20;
    case XK_Prior: return 0x21;
    case XK_Next: return 0x22;
    case XK_End: return 0x23;
    case XK_Home: return 0x24;
    case XK_Left: return 0x25;
    case XK_Up: return 0x26;
    case XK_Right: return 0x27;
    case XK_Down: return 0x28;
    case XK_Insert: return 0x2D;
    case XK_Delete: return 0x2E;
    case XK_Super_L: return 0x5B;
    case XK_Super_R: return 0x5C;
    default: return 0;
  }
}

// Puts the areas of pixels into the window.
void Put(const ScreenPixels& px, const std::vector<RECT>& areas) {
  Presenter& p = State();
  if (!p.display || px.width <= 0 || px.height <= 0 || areas.empty()) return;
  XImage* image = XCreateImage(p.display, DefaultVisual(p.display, DefaultScreen(p.display)), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(px.data), static_cast<unsigned>(px.width),
                               static_cast<unsigned>(px.height), 32, px.stride);
  if (!image) return;
  for (const RECT& r : areas) {
    XPutImage(p.display, p.window, p.gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top));
    p.counts.pixels += static_cast<unsigned long>(r.right - r.left) * static_cast<unsigned long>(r.bottom - r.top);
  }
  image->data = nullptr;  // the pixels are the screen's
  XDestroyImage(image);
  XFlush(p.display);
}

// Paints what is due and puts what changed.
void Present() {
  Presenter& p = State();
  if (!p.display) return;
  const PresentedFrame f = PresentFrame();
  p.shown = f.pixels;
  if (f.changed.empty()) return;
  Put(f.pixels, f.changed);
  ++p.counts.frames;
}

void Screenshot() {
  Presenter& p = State();
  if (p.screenshotPath.empty() || !p.shown.data) return;
  // Written aside and renamed, so the path never holds half a picture.
  const std::string part = p.screenshotPath + ".part";
  if (WritePixels(p.shown, part) && std::rename(part.c_str(), p.screenshotPath.c_str()) == 0)
    std::printf("%s\n", p.screenshotPath.c_str());
  else std::fprintf(stderr, "cannot write %s\n", p.screenshotPath.c_str());
  std::fflush(stdout);
}

// True when a top-level window shows.
bool AnyWindowShown() {
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h)) return true;
  return false;
}

// A person's input may change what any window of the foreground window or
// of the window under the cursor shows: both are looked at again (the frame
// puts only what really changed).
void InputMayChangeLooks() {
  RECT r;
  if (const HWND fg = GetForegroundWindow(); fg && GetWindowRect(fg, &r)) InvalidateScreen(r);
  POINT at;
  if (GetCursorPos(&at))
    if (const HWND under = WindowFromPoint(at))
      if (const HWND top = GetAncestor(under, GA_ROOT); top && GetWindowRect(top, &r)) InvalidateScreen(r);
}

void HandleEvent(XEvent& e) {
  Presenter& p = State();
  switch (e.type) {
    case MotionNotify: driver::MoveMouse(e.xmotion.x, e.xmotion.y); break;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned b = e.xbutton.button;
      if (b < 1 || b > 3) break;
      const driver::Button button = b == 1 ? driver::Button::Left : b == 3 ? driver::Button::Right : driver::Button::Middle;
      driver::MoveMouse(e.xbutton.x, e.xbutton.y);
      if (e.type == ButtonPress) driver::ButtonDown(button);
      else driver::ButtonUp(button);
      InputMayChangeLooks();
      break;
    }
    case KeyPress:
    case KeyRelease: {
      const KeySym k = XLookupKeysym(&e.xkey, 0);
      if (k == XK_F12) {
        if (e.type == KeyPress) p.shotDue = true;
        break;
      }
      const UINT vk = VirtualKey(k);
      if (!vk) break;
      // The chords of win/x11_chords.h: neither the press nor its release reaches the session.
      if (e.type == KeyPress && (e.xkey.state & ControlMask) && (e.xkey.state & Mod1Mask) && RunChord(vk)) {
        p.chordKey = vk;
        break;
      }
      if (e.type == KeyRelease && vk == p.chordKey) {
        p.chordKey = 0;
        break;
      }
      if (e.type == KeyPress) driver::KeyDown(vk);
      else driver::KeyUp(vk);
      InputMayChangeLooks();
      break;
    }
    case Expose:
      p.counts.mapped = true;
      if (p.shown.data) {
        const RECT r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
        RECT in;
        const RECT all{0, 0, p.shown.width, p.shown.height};
        if (IntersectRect(&in, &r, &all)) Put(p.shown, {in});
      }
      break;
    case ClientMessage:
      if (static_cast<Atom>(e.xclient.data.l[0]) == p.deleteWindow) {
        if (p.close) p.close();
        else PostQuitMessage(0);
      }
      break;
    default: break;
  }
}

// Handles every event the X library has queued or can read now; true when
// there was any.
bool Drain() {
  Presenter& p = State();
  bool any = false;
  while (p.display && XPending(p.display)) {
    XEvent e;
    XNextEvent(p.display, &e);
    ++p.counts.events;
    HandleEvent(e);
    any = true;
  }
  return any;
}

void ReadEvents(short) { Drain(); }

// The host's own pointer is blank over the window: the frame draws the
// cursor the session shows (its shape, whether it is hidden, and where the
// clip holds it), and nothing else should point.
void BlankHostPointer(Display* d, ::Window w) {
  static const char kClear[1] = {0};
  const Pixmap empty = XCreateBitmapFromData(d, w, kClear, 1, 1);
  XColor black{};
  const Cursor blank = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
  XDefineCursor(d, w, blank);
  XFreeCursor(d, blank);
  XFreePixmap(d, empty);
}

// Before each wait: put what changed, then handle what the X library read
// meanwhile (the loop then runs before waiting); with nothing left, the
// screenshot asked for and the ready signal.
bool Prepare() {
  Presenter& p = State();
  if (!p.display) return false;
  Present();
  if (Drain()) return true;
  if (p.shotDue) {
    p.shotDue = false;
    Screenshot();
  }
  if (!p.ready && !p.readyPath.empty() && p.counts.mapped && AnyWindowShown()) {
    p.ready = true;
    if (FILE* f = std::fopen(p.readyPath.c_str(), "w")) std::fclose(f);
  }
  return false;
}

}  // namespace

bool ShowScreen(const ScreenWindow& how) {
  Presenter& p = State();
  p.Close();
  p.display = XOpenDisplay(how.display.empty() ? nullptr : how.display.c_str());
  if (!p.display) return false;
  p.screenshotPath = how.screenshotPath;
  p.readyPath = how.readyPath;
  p.close = how.close;
  p.ready = p.shotDue = false;
  p.counts = {};
  const ScreenPixels s = ScreenSurface();
  const int screen = DefaultScreen(p.display);
  p.window = XCreateSimpleWindow(p.display, RootWindow(p.display, screen), 0, 0, static_cast<unsigned>(s.width),
                                 static_cast<unsigned>(s.height), 0, BlackPixel(p.display, screen),
                                 BlackPixel(p.display, screen));
  XStoreName(p.display, p.window, "Knackbox");
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = s.width;
  hints.min_height = hints.max_height = s.height;
  XSetWMNormalHints(p.display, p.window, &hints);
  XSelectInput(p.display, p.window,
               ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask);
  p.deleteWindow = XInternAtom(p.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(p.display, p.window, &p.deleteWindow, 1);
  p.gc = XCreateGC(p.display, p.window, 0, nullptr);
  BlankHostPointer(p.display, p.window);
  XMapWindow(p.display, p.window);
  XFlush(p.display);
  p.xSource = AddWaitSource(ConnectionNumber(p.display), POLLIN, ReadEvents);
  p.prepareSource = AddWaitPrepare(Prepare);
  return true;
}

bool ShowScreen(const std::string& display, const std::string& screenshotPath) {
  ScreenWindow how;
  how.display = display;
  how.screenshotPath = screenshotPath;
  return ShowScreen(how);
}

ScreenWindowCounts ScreenCounts() { return State().counts; }

void HideScreen() { State().Close(); }

}  // namespace win::session
