// The non-client area in the platform's classic look: the frame, the caption
// with the system-menu icon, its text and the minimise, maximise and close
// buttons, and the menu bar's band; what lies where in it (WM_NCHITTEST);
// and what a press there does (WM_NCLBUTTONDOWN): a caption button is held
// down while the mouse stays on it and sends WM_SYSCOMMAND when released
// there, and the caption moves its window while the button is held.
//
// The buttons follow the styles: close with WS_SYSMENU; minimise and
// maximise with WS_MINIMIZEBOX or WS_MAXIMIZEBOX (both show when either is
// set, the missing one greyed); a dialog frame or a tool window has close
// only, and no icon. A minimised window shows restore in place of minimise,
// a maximised one in place of maximise. With no shell, minimised top-level
// windows sit as caption bars along the bottom of the desktop, left to right
// and then row above row; a click on one restores it.
#pragma once
#include "win/types.h"

namespace win {

inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;

inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
inline constexpr LRESULT HTBORDER = 18;
inline constexpr LRESULT HTCLOSE = 20;

namespace session {

struct Window;

// Where the caption's parts lie, in window coordinates (the window
// rectangle's top-left corner is 0, 0); an empty rectangle for a part the
// window does not have.
struct CaptionParts {
  RECT caption{};                        // the caption band
  RECT icon{};                           // the system-menu icon
  RECT minimize{}, maximize{}, close{};  // the buttons
  bool minimizeEnabled = false;          // the minimise (or restore) button works
  bool maximizeEnabled = false;          // the maximise (or restore) button works
};
CaptionParts CaptionPartsOf(const Window* w);

// Paints w's non-client area into the screen.
void PaintNonClient(Window* w);
// What lies at a screen point of w: HTCLIENT, HTCAPTION, a button, ...
LRESULT NonClientHit(const Window* w, POINT screen);
// DefWindowProc's WM_NCLBUTTONDOWN with its hit code and screen point.
void NonClientButtonDown(HWND hwnd, WPARAM hit, POINT screen);

// For the mouse: while a press in a non-client area is being tracked, the
// mouse's moves and the left button's release go to it instead of the windows.
bool TrackingNonClient();
void TrackNonClientMove(POINT screen);
void EndNonClientTracking(POINT screen);

// Where a window goes when minimised (its parent's client coordinates).
RECT MinimizedPlace(const Window* w);

}  // namespace session
}  // namespace win
