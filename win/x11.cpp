/*
 * Links the session's screen to an X11 window through two wait sources that ShowScreen sets up.
 * ReadEvents drains the X connection, has HandleEvent turn events into driver input or chords, and
 * marks the screen due. Tick runs off a timer and has Present copy the pixels to the window, so
 * the effect of input appears only at the next tick. Both share the Presenter that State returns,
 * whose sources Close removes before their descriptors are closed.
 */
#include "win/x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "win/activation.h"
#include "win/driver_input.h"
#include "win/message.h"
#include "win/screen.h"
#include "win/session.h"
#include "win/wait.h"
#include "win/window.h"
#include "win/x11_chords.h"

namespace win::session {
namespace {

// Null and -1 mark what is not open. Close and Release test for them, so both also work after a
// partial opening or a second time.
struct Presenter : Service {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Atom deleteWindow = 0;
  int xSource = -1, tickSource = -1;  // wait sources
  int tickFd = -1;                    // the refresh timer
  std::string screenshotPath;
  unsigned ticks = 0;                 // refreshes so far
  UINT chordKey = 0;                  // the key of the chord being held

  // At the session's end the waiting may be gone already: only the
  // connection and the timer close.
  ~Presenter() override { Release(); }

  // The sources go first: Release forgets their numbers and closes the descriptors they wait on.
  void Close() {
    if (xSource >= 0) RemoveWaitSource(xSource);
    if (tickSource >= 0) RemoveWaitSource(tickSource);
    Release();
  }

  void Release() {
    xSource = tickSource = -1;
    if (tickFd >= 0) close(tickFd);
    tickFd = -1;
    // The graphics context needs a live connection to be freed. The window needs no call of its
    // own, since closing the connection destroys it.
    if (display) {
      if (gc) XFreeGC(display, gc);
      XCloseDisplay(display);
    }
    display = nullptr;
    gc = nullptr;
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

// Paints what is due and shows the whole screen in the window.
void Present() {
  Presenter& p = State();
  if (!p.display) return;
  const ScreenPixels s = PresentScreen();
  if (s.width <= 0 || s.height <= 0) return;
  // The image wraps the screen's own pixels without copying them: depth 24 in 32-bit units, with
  // rows s.stride bytes apart.
  XImage* image = XCreateImage(p.display, DefaultVisual(p.display, DefaultScreen(p.display)), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(s.data), static_cast<unsigned>(s.width),
                               static_cast<unsigned>(s.height), 32, s.stride);
  if (!image) return;
  XPutImage(p.display, p.window, p.gc, image, 0, 0, 0, 0, static_cast<unsigned>(s.width),
            static_cast<unsigned>(s.height));
  // XDestroyImage frees the data along with the image unless the pointer is cleared first.
  image->data = nullptr;  // the pixels are the screen's
  XDestroyImage(image);
  XFlush(p.display);
}

void Screenshot() {
  const std::string& path = State().screenshotPath;
  if (path.empty()) return;
  // Written aside and renamed, so the path never holds half a picture.
  const std::string part = path + ".part";
  if (PresentedScreenshot(part) && std::rename(part.c_str(), path.c_str()) == 0) std::printf("%s\n", path.c_str());
  else std::fprintf(stderr, "cannot write %s\n", path.c_str());
  // Stdout is buffered when it is a pipe, so without the flush a reader would get the path late.
  std::fflush(stdout);
}

void HandleEvent(XEvent& e) {
  Presenter& p = State();
  switch (e.type) {
    case MotionNotify: driver::MoveMouse(e.xmotion.x, e.xmotion.y); break;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned b = e.xbutton.button;
      // Higher numbers, such as 4 and 5 for the wheel, are dropped.
      if (b < 1 || b > 3) break;
      const driver::Button button = b == 1 ? driver::Button::Left : b == 3 ? driver::Button::Right : driver::Button::Middle;
      // The move comes first so that the button acts at the event's own position.
      driver::MoveMouse(e.xbutton.x, e.xbutton.y);
      if (e.type == ButtonPress) driver::ButtonDown(button);
      else driver::ButtonUp(button);
      break;
    }
    case KeyPress:
    case KeyRelease: {
      // Index 0 is the unshifted symbol, so Shift+1 still gives XK_1; Shift reaches the session
      // through its own key events.
      const KeySym k = XLookupKeysym(&e.xkey, 0);
      if (k == XK_F12) {
        if (e.type == KeyPress) Screenshot();
        break;
      }
      const UINT vk = VirtualKey(k);
      if (!vk) break;
      // The chords of win/x11_chords.h: neither the press nor its release reaches the session.
      if (e.type == KeyPress && (e.xkey.state & ControlMask) && (e.xkey.state & Mod1Mask) && RunChord(vk)) {
        p.chordKey = vk;
        break;
      }
      // Matched by key alone, so the release is swallowed even if Ctrl or Alt was let go first. As
      // vk is nonzero here, an idle chordKey of 0 matches nothing.
      if (e.type == KeyRelease && vk == p.chordKey) {
        p.chordKey = 0;
        break;
      }
      if (e.type == KeyPress) driver::KeyDown(vk);
      else driver::KeyUp(vk);
      break;
    }
    case ClientMessage:
      // The request is only posted to the foreground window; the X window stays open.
      if (static_cast<Atom>(e.xclient.data.l[0]) == p.deleteWindow)
        if (const HWND fg = GetForegroundWindow()) PostMessageA(fg, WM_CLOSE, 0, 0);
      break;
    default: break;
  }
}

// The whole screen is due after input and every half second: what the
// controls change in their own windows tells the screen nothing.
void InvalidateAll() {
  const ScreenPixels s = ScreenSurface();
  InvalidateScreen({0, 0, s.width, s.height});
}

void ReadEvents(short) {
  Presenter& p = State();
  bool input = false;
  // Xlib may have queued several events from one read, and poll would not report those left
  // behind, so the queue is emptied. The display is tested each round in case it has been closed
  // meanwhile.
  while (p.display && XPending(p.display)) {
    XEvent e;
    XNextEvent(p.display, &e);
    HandleEvent(e);
    // Set for events without a case too: an Expose gets the screen repainted this way.
    input = true;
  }
  if (input) InvalidateAll();
}

void Tick(short) {
  std::uint64_t n = 0;
  Presenter& p = State();
  // Reading resets the timer's count, without which the descriptor would stay readable. The count
  // in n is ignored, so several missed expirations make one refresh.
  if (read(p.tickFd, &n, sizeof n) < 0) return;
  // Ten ticks of 50 ms make the half second. Marking comes before Present, so this same tick shows
  // it.
  if (++p.ticks % 10 == 0) InvalidateAll();
  Present();
}

}  // namespace

bool ShowScreen(const std::string& display, const std::string& screenshotPath) {
  Presenter& p = State();
  // A second call replaces the window of the first; if the new display fails to open, nothing is
  // left showing.
  p.Close();
  p.display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (!p.display) return false;
  p.screenshotPath = screenshotPath;
  const ScreenPixels s = PaintScreen();
  const int screen = DefaultScreen(p.display);
  p.window = XCreateSimpleWindow(p.display, RootWindow(p.display, screen), 0, 0, static_cast<unsigned>(s.width),
                                 static_cast<unsigned>(s.height), 0, BlackPixel(p.display, screen),
                                 BlackPixel(p.display, screen));
  XStoreName(p.display, p.window, "Knackbox");
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  // Equal minimum and maximum ask the window manager for a fixed size, which keeps the picture at
  // 1:1.
  hints.min_width = hints.max_width = s.width;
  hints.min_height = hints.max_height = s.height;
  XSetWMNormalHints(p.display, p.window, &hints);
  XSelectInput(p.display, p.window,
               ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask);
  // With this protocol the close button arrives as a ClientMessage instead of the window manager
  // cutting the connection.
  p.deleteWindow = XInternAtom(p.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(p.display, p.window, &p.deleteWindow, 1);
  p.gc = XCreateGC(p.display, p.window, 0, nullptr);
  XMapWindow(p.display, p.window);
  XFlush(p.display);
  p.xSource = AddWaitSource(ConnectionNumber(p.display), POLLIN, ReadEvents);
  p.tickFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (p.tickFd >= 0) {
    // Interval and first expiry are both 50 ms; a first expiry of zero would leave the timer
    // disarmed.
    itimerspec every{{0, 50'000'000}, {0, 50'000'000}};
    timerfd_settime(p.tickFd, 0, &every, nullptr);
    p.tickSource = AddWaitSource(p.tickFd, POLLIN, Tick);
  }
  return true;
}

void HideScreen() { State().Close(); }

}  // namespace win::session
