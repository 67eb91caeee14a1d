// The window manager's state, shared by the session's window services
// (window.cpp, geometry.cpp, winpos.cpp, activation.cpp, message.cpp, ...).
// Not for use outside win/.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/session.h"
#include "win/types.h"
#include "win/winclass.h"

namespace win::session {

struct WindowClass {
  std::string name;            // name as registered
  std::string key;             // name in upper case, for lookup
  DWORD pid = 0;               // registering process; 0 for the session's own classes
  ATOM atom = 0;               // its atom
  UINT style = 0;              // CS_ styles
  WNDPROC proc;                // the procedure its windows start with
  DWORD procId = 0;            // the number GCL_WNDPROC answers for proc
  int wndExtra = 0;            // extra bytes of each window
  HINSTANCE instance = 0;      // registering module
  HICON icon = 0;              // GCL_HICON
  HICON iconSm = 0;            // GCL_HICONSM
  HCURSOR cursor = 0;          // GCL_HCURSOR
  HBRUSH background = 0;       // GCL_HBRBACKGROUND
  std::string menuName;        // menu resource name
  std::vector<BYTE> extra;     // class extra bytes
  int windows = 0;             // live windows of the class
};

struct Classes : Service {
  std::vector<std::unique_ptr<WindowClass>> classes;  // registered classes, oldest first
  ATOM nextAtom = 0xC000;                             // next class atom

  Classes();
  void ProcessEnded(DWORD pid) override;
};

// The class a process finds by name (or atom): its own, else the session's.
WindowClass* FindClass(const char* name, DWORD pid);
// Registers one of the session's own classes.
WindowClass* AddSessionClass(Classes& s, const char* name, UINT style, WNDPROC proc, int wndExtra);
// Registers the session's own classes beside the desktop's: "#32770",
// "Button", "Static", "Edit" (dialog.cpp, controls.cpp).
void RegisterControlClasses(Classes& s);

struct Window {
  HWND hwnd = 0;                  // its handle
  WindowClass* cls = nullptr;     // its class; a class with windows is never freed
  DWORD tid = 0;                  // the thread that made it
  DWORD pid = 0;                  // that thread's process
  HWND parent = 0;                // parent window; the desktop for a top-level window
  HWND owner = 0;                 // owning top-level window, or 0
  std::vector<HWND> children;     // child windows in z-order, top first
  DWORD style = 0;                // WS_ styles
  DWORD exStyle = 0;              // WS_EX_ styles
  UINT_PTR menu = 0;              // control id of a child, menu handle of a top-level window
  RECT rect{};                    // window rectangle in the parent's client coordinates
  RECT normal{};                  // restore rectangle while minimized or maximized
  bool restoreMaximized = false;  // minimized from the maximized state
  std::string text;               // window text, bytes in the ANSI code page
  WNDPROC proc;                   // its window procedure
  DWORD procId = 0;               // the number GWL_WNDPROC answers for proc
  HINSTANCE instance = 0;         // module given at creation
  LONG userData = 0;              // GWL_USERDATA
  std::vector<BYTE> extra;        // window extra bytes
  int calls = 0;                  // calls of its procedure running now
  bool destroying = false;        // DestroyWindow has begun
  bool dead = false;              // gone from the session; freed when its last call returns
};

// The most windows one process may have; CreateWindowEx fails beyond it.
inline constexpr int kWindowLimit = 10000;

struct WindowManager : Service {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;  // live windows by handle
  std::vector<std::unique_ptr<Window>> zombies;  // destroyed while their procedure ran; freed when it returns
  HWND desktop = 0;                              // the desktop window, parent of top-level windows
  HWND foreground = 0;                           // the active (foreground) window, or 0
  int cascade = 0;                               // next CW_USEDEFAULT position step
  std::unordered_map<DWORD, int> perProcess;     // live windows of each process
  WNDPROC nextProc;                              // the driver's procedure for the next window made
  HWND lastHwnd = 0;                             // the handle Find answered last...
  Window* lastWindow = nullptr;                  // ...and its window (cleared when it dies)

  WindowManager();
  void ThreadEnded(DWORD tid) override;
};

WindowManager& Windows();
// The live window of a handle, or null.
Window* Find(HWND hwnd);
// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* Need(HWND hwnd);
// Runs the window's procedure as its thread; the record outlives the call.
LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

// True for the desktop window.
inline bool IsDesktop(const Window* w) { return w->parent == 0; }
// True for a window directly below the desktop.
bool IsTopLevel(const Window* w);
// The window's top-level ancestor (itself when top-level).
Window* TopLevelOf(Window* w);
// WS_VISIBLE on the window and every ancestor.
bool Visible(const Window* w);
// The frame's width on each side of the client area for these styles.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu);
RECT FrameInsets(const Window* w);
// The window rectangle in screen coordinates.
RECT ScreenRect(const Window* w);
// The screen point of the client area's top-left corner.
POINT ClientOrigin(const Window* w);
// The same in the parent's client coordinates (what WM_MOVE reports).
POINT ClientOriginInParent(const Window* w);
// The client rectangle as (0, 0, width, height).
RECT ClientRect(const Window* w);

// The four extra bytes (of a window or a class) at index, read into *value
// or written from value; false, with ERROR_INVALID_INDEX, when they do not
// lie wholly inside.
bool ReadExtra(const std::vector<BYTE>& extra, int index, DWORD* value);
bool WriteExtra(std::vector<BYTE>& extra, int index, DWORD value);

// Z-order: takes hwnd out of its parent's list / puts it at position pos.
void Unlink(Window* w);
void LinkAt(Window* parent, HWND hwnd, size_t pos);
// The place at the top of w's band among its siblings.
size_t TopOfBand(const Window* parent, const Window* w);
// Puts w on top of its band and its owned windows above it.
void RaiseToTop(Window* w);

}  // namespace win::session
