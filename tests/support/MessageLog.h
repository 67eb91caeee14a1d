// A log of the messages and WinEvents that windows and hooks see, and the
// check of a whole step against an expected sequence given as data.
#pragma once
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "win/message.h"
#include "win/winclass.h"
#include "win/winevent.h"

namespace kbtest {

using win::HWND;
using win::LPARAM;
using win::UINT;
using win::WPARAM;

// Flags of an expected entry.
enum : unsigned {
  kMsg = 0,           // a message to a window
  kEvent = 1,         // a WinEvent seen by a hook
  kWParam = 2,        // compare wParam (for an event: idObject)
  kLParam = 4,        // compare lParam (for an event: idChild)
  kOptional = 8,      // may be missing
  kAnyWindow = 16,    // any window (default: the step's window)
  kPosted = 32,       // came through the queue (dispatched by Pump)
  kSent = 64,         // came straight from a call
};

struct Expected {
  UINT code;           // message number or event constant
  unsigned flags = 0;  // the k* flags
  WPARAM wParam = 0;   // or idObject
  LPARAM lParam = 0;   // or idChild
};

struct Seen {
  bool event;
  HWND hwnd;
  UINT code;
  WPARAM wParam;
  LPARAM lParam;
  bool posted = false;  // a message dispatched from the queue by Pump
};

class MessageLog {
 public:
  // A window procedure that logs every message, then hands it to next;
  // WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED are logged with the
  // WINDOWPOS flags as wParam.
  win::WNDPROC Proc(win::WNDPROC next = win::DefWindowProcA);
  // A WinEvent callback that logs every event.
  win::WINEVENTPROC Hook();
  // Runs the calling thread's loop until its queue is empty, telling posted
  // messages from sent ones (the events queued for hooks are delivered too).
  void Pump();
  void Clear() { seen_.clear(); }
  const std::vector<Seen>& Entries() const { return seen_; }
  // The messages (not events) of code seen by hwnd.
  int Count(win::HWND hwnd, UINT code) const;
  // Checks the whole log since the last Clear against expected for window
  // hwnd (entries of other windows and of messages not named in expected are
  // ignored when onlyListed), then clears it.
  void Check(win::HWND hwnd, std::span<const Expected> expected, const char* step, bool onlyListed = false);

 private:
  std::vector<Seen> seen_;
  const win::MSG* dispatching_ = nullptr;  // the message Pump is dispatching, until its window sees it
};

// The name of a message or event number, for failure output.
std::string CodeName(bool event, UINT code);

}  // namespace kbtest
