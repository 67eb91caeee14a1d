#include "components/WinEvent.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "vcl/TypInfo.h"
#include "win/window.h"
#include "win/winclass.h"
#include "win/winevent.h"
#include "win/scopeexit.h"

namespace kb {

using namespace win;

namespace {

// Neither this list nor gWalks is locked, so the instances must be switched on and off in the
// thread in which their callbacks run. Out-of-context hooks call back in the thread that set them,
// while it fetches messages.
vcl::TList* gActive = nullptr;  // ActiveWinEvents; nil before start-up
bool gFinalized = false;        // the unit has ended: the list goes once it is empty

// One running walk of the callback over the list (walks nest when a handler
// pumps messages): the position it calls next and the end of the entries it
// took when it started. Unlisting an entry moves both, so that a walk never
// reads past the list's end and never skips or repeats an instance.
struct Walk {
  // Index of the entry to call next, already past the one being called.
  Integer next;
  // One past the last entry this walk may call; never beyond the list's count.
  Integer end;
  // The walk this one interrupted, or nil for the outermost.
  Walk* outer;
};
Walk* gWalks = nullptr;  // the innermost walk

// Creates the list when needed, so that an instance can also start before InitializeWinEvent or
// after FinalizeWinEvent.
void List(TCustomWinEvent* e) {
  if (!gActive) gActive = new vcl::TList;
  gActive->Add(e);
}

// Takes e out of the list; false when it was not in it.
bool Unlist(TCustomWinEvent* e) {
  if (!gActive) return false;
  const Integer i = gActive->IndexOf(e);
  if (i < 0) return false;
  gActive->Delete(i);
  // With A, B, C listed and B being called, next is 2 and end is 3. Taking out A (index 0) makes
  // them 1 and 2, so the walk goes on with C, now at index 1. Taking out C (index 2) leaves next
  // at 2 and makes end 2, so the walk stops.
  for (Walk* w = gWalks; w; w = w->outer) {
    if (i < w->next) --w->next;
    if (i < w->end) --w->end;
  }
  // This may happen inside a walk: an empty list means that the end of every walk has come down to
  // 0, so no loop reads gActive again.
  if (gFinalized && gActive->Count() == 0) vcl::FreeAndNil(gActive);
  return true;
}

// The size of the buffers that class names and texts are read into.
constexpr int kTextSize = 32768;

// What a read of n characters left in buffer, up to the first NUL; nothing
// when the read failed (the buffer then still holds an earlier read).
std::string_view ReadOf(const char* buffer, int n) {
  if (n <= 0) return {};
  // The result points into buffer and holds only until the next read into it.
  return std::string_view(buffer, strnlen(buffer, static_cast<size_t>(n)));
}

// Maps a button's control id to the dialog button it stands for: a box with ids 6 and 7 yields
// mbYes and mbNo. An id without a counterpart, such as 8, yields nothing and is left out of the
// set.
std::optional<vcl::TMsgDlgBtn> ButtonOf(LONG id) {
  switch (id) {
    case 1: return vcl::mbOK;
    case 2: return vcl::mbCancel;
    case 3: return vcl::mbAbort;
    case 4: return vcl::mbRetry;
    case 5: return vcl::mbIgnore;
    case 6: return vcl::mbYes;
    case 7: return vcl::mbNo;
    case 9: return vcl::mbHelp;
    default: return std::nullopt;
  }
}

// The object id tells which part of the window the menu belongs to; one that is not listed here is
// reported as mtUnknown rather than dropped.
TMenuType MenuTypeOf(Integer objectId) {
  switch (objectId) {
    case OBJID_WINDOW: return mtContext;
    case OBJID_SYSMENU: return mtSystem;
    case OBJID_MENU: return mtWindow;
    default: return mtUnknown;
  }
}

// Only OBJID_VSCROLL counts as vertical; any other object id is reported as horizontal.
TScrollingType ScrollingTypeOf(Integer objectId) { return objectId == OBJID_VSCROLL ? stVertical : stHorizontal; }

// A handle as the events pass it.
Integer H(HWND h) { return static_cast<Integer>(h); }

void DeclareWinEvent(vcl::TMetaClass& meta) {
  using T = TWinEvent;
  // The process, thread and event range are not published here, so they are set from code.
  vcl::Publish<T>(meta)
      .Property("Active", &T::Active, &T::SetActive).Default(false)
      .Property("SkipOwnProcess", &T::SkipOwnProcess, &T::SetSkipOwnProcess)
      .Property("SkipOwnThread", &T::SkipOwnThread, &T::SetSkipOwnThread)
      .Property("OnWinEvent", &T::OnWinEvent, &T::SetOnWinEvent)
      .Property("OnSystemAlert", &T::OnSystemAlert, &T::SetOnSystemAlert)
      .Property("OnForegroundWindow", &T::OnForegroundWindow, &T::SetOnForegroundWindow)
      .Property("OnMenuStart", &T::OnMenuStart, &T::SetOnMenuStart)
      .Property("OnMenuEnd", &T::OnMenuEnd, &T::SetOnMenuEnd)
      .Property("OnMenuPopupStart", &T::OnMenuPopupStart, &T::SetOnMenuPopupStart)
      .Property("OnMenuPopupEnd", &T::OnMenuPopupEnd, &T::SetOnMenuPopupEnd)
      .Property("OnCaptureStart", &T::OnCaptureStart, &T::SetOnCaptureStart)
      .Property("OnCaptureEnd", &T::OnCaptureEnd, &T::SetOnCaptureEnd)
      .Property("OnMoveSizeStart", &T::OnMoveSizeStart, &T::SetOnMoveSizeStart)
      .Property("OnMoveSizeEnd", &T::OnMoveSizeEnd, &T::SetOnMoveSizeEnd)
      .Property("OnContextHelpStart", &T::OnContextHelpStart, &T::SetOnContextHelpStart)
      .Property("OnContextHelpEnd", &T::OnContextHelpEnd, &T::SetOnContextHelpEnd)
      .Property("OnScrollingStart", &T::OnScrollingStart, &T::SetOnScrollingStart)
      .Property("OnScrollingEnd", &T::OnScrollingEnd, &T::SetOnScrollingEnd)
      .Property("OnSwitchStart", &T::OnSwitchStart, &T::SetOnSwitchStart)
      .Property("OnSwitchEnd", &T::OnSwitchEnd, &T::SetOnSwitchEnd)
      .Property("OnMinimizeStart", &T::OnMinimizeStart, &T::SetOnMinimizeStart)
      .Property("OnMinimizeEnd", &T::OnMinimizeEnd, &T::SetOnMinimizeEnd)
      .Property("OnObjectCreate", &T::OnObjectCreate, &T::SetOnObjectCreate)
      .Property("OnObjectDestroy", &T::OnObjectDestroy, &T::SetOnObjectDestroy)
      .Property("OnObjectShow", &T::OnObjectShow, &T::SetOnObjectShow)
      .Property("OnObjectHide", &T::OnObjectHide, &T::SetOnObjectHide)
      .Property("OnObjectReorder", &T::OnObjectReorder, &T::SetOnObjectReorder)
      .Property("OnObjectFocus", &T::OnObjectFocus, &T::SetOnObjectFocus)
      .Property("OnObjectSelection", &T::OnObjectSelection, &T::SetOnObjectSelection)
      .Property("OnObjectSelectionAdd", &T::OnObjectSelectionAdd, &T::SetOnObjectSelectionAdd)
      .Property("OnObjectSelectionRemove", &T::OnObjectSelectionRemove, &T::SetOnObjectSelectionRemove)
      .Property("OnObjectSelectionWithin", &T::OnObjectSelectionWithin, &T::SetOnObjectSelectionWithin)
      .Property("OnObjectStateChange", &T::OnObjectStateChange, &T::SetOnObjectStateChange)
      .Property("OnObjectLocationChange", &T::OnObjectLocationChange, &T::SetOnObjectLocationChange)
      .Property("OnObjectNameChange", &T::OnObjectNameChange, &T::SetOnObjectNameChange)
      .Property("OnObjectValueChange", &T::OnObjectValueChange, &T::SetOnObjectValueChange);
}

}  // namespace

KB_IMPLEMENT_CLASS(TCustomWinEvent, nullptr)
KB_IMPLEMENT_CLASS(TWinEvent, DeclareWinEvent)

void InitializeWinEvent() {
  // Cleared so that, after an earlier FinalizeWinEvent, the list is not freed again as soon as it
  // runs empty.
  gFinalized = false;
  if (!gActive) gActive = new vcl::TList;
}

void FinalizeWinEvent() {
  gFinalized = true;
  // Instances still running keep the list alive; Unlist frees it when the last of them goes.
  if (gActive && gActive->Count() == 0) vcl::FreeAndNil(gActive);
}

// The unit keeps ownership and may free the list, so the pointer should be fetched anew rather
// than kept.
const vcl::TList* ActiveWinEvents() { return gActive; }

void WinEventCallback(HWINEVENTHOOK hook, DWORD event, HWND window, LONG objectId, LONG childId, DWORD threadId,
                      DWORD eventTime) {
  if (!gActive) return;
  // Instances listed meanwhile are not called: the end is taken now.
  Walk walk{0, gActive->Count(), gWalks};
  gWalks = &walk;
  const win::ScopeExit pop([&walk] { gWalks = walk.outer; });
  while (walk.next < walk.end) {
    auto* e = static_cast<TCustomWinEvent*>(gActive->Items(walk.next++));
    if (e->FHook == hook) e->HookProc(event, window, objectId, childId, threadId, eventTime);
  }
}

TCustomWinEvent::TCustomWinEvent(vcl::TComponent* owner)
    : vcl::TComponent(owner), FEventMin(EVENT_MIN), FEventMax(EVENT_MAX) {}

TCustomWinEvent::~TCustomWinEvent() {
  SetActive(false);
  // Listed before it came into the designer: nothing may call it any more.
  if (Unlist(this)) UnhookWinEvent(FHook);
  // Every HookProc still running for this instance has its frame on the stack; the mark tells each
  // of them not to touch the instance on return.
  for (Frame* f = FFrames; f; f = f->outer) f->gone = true;
}

void TCustomWinEvent::SetActive(bool value) {
  if (value == FActive) return;
  // Set before the designer check, so that the designer shows and stores the value without a hook
  // being set.
  FActive = value;
  if (ComponentState().Contains(vcl::csDesigning)) return;
  if (value) {
    // The two flags are not combined: skipping the own process already covers its threads, so it
    // wins when both are set.
    const DWORD skip = FSkipOwnProcess ? WINEVENT_SKIPOWNPROCESS : FSkipOwnThread ? WINEVENT_SKIPOWNTHREAD : 0;
    // Out of context, the callback runs in this process and needs no DLL, but events arrive only
    // while this thread fetches messages. Listing the instance after this call therefore loses
    // none.
    FHook = SetWinEventHook(FEventMin, FEventMax, 0, &WinEventCallback, FProcess, FThread,
                            WINEVENT_OUTOFCONTEXT | skip);
    List(this);
  } else {
    // Unlisted first, so that no walk can call the instance any more. FHook keeps its old value,
    // which does no harm since only listed instances are compared with it.
    Unlist(this);
    UnhookWinEvent(FHook);
  }
}

// The hook takes its settings once, in SetWinEventHook, so an active instance has to be stopped
// and started again for a new value to count. An unchanged value returns early and keeps the hook.
// An inactive instance only stores the value, as both SetActive calls then do nothing.
template <class V>
void TCustomWinEvent::Rehook(V& field, V value) {
  if (field == value) return;
  const bool was = FActive;
  SetActive(false);
  field = value;
  SetActive(was);
}

void TCustomWinEvent::SetSkipOwnProcess(bool value) { Rehook(FSkipOwnProcess, value); }
void TCustomWinEvent::SetSkipOwnThread(bool value) { Rehook(FSkipOwnThread, value); }
void TCustomWinEvent::SetProcess(Cardinal value) { Rehook(FProcess, value); }
void TCustomWinEvent::SetThread(Cardinal value) { Rehook(FThread, value); }
// Each setter hooks again by itself, so changing both ends of the range on an active instance does
// so twice; switching it off around the changes avoids that.
void TCustomWinEvent::SetEventMin(Cardinal value) { Rehook(FEventMin, value); }
void TCustomWinEvent::SetEventMax(Cardinal value) { Rehook(FEventMax, value); }

void TCustomWinEvent::HookProc(Cardinal event, HWND window, Integer objectId, Integer childId, Cardinal threadId,
                               Cardinal eventTime) {
  if (FOnWinEvent) {
    // The handler may free this instance: then nothing of it is touched again.
    struct Running {
      // Puts a frame on the instance's chain for the length of the handler call. Calls nest when
      // the handler pumps messages, and each keeps the previous frame in outer.
      TCustomWinEvent* self;
      Frame frame;
      explicit Running(TCustomWinEvent* s) : self(s), frame{false, s->FFrames} { s->FFrames = &frame; }
      ~Running() {
        // The chain's head lives in the instance, so it is restored only while the instance still
        // exists.
        if (!frame.gone) self->FFrames = frame.outer;
      }
    } running(this);
    // Passed to the handler, which can clear it to suppress the specific event below.
    bool enable = true;
    FOnWinEvent(this, static_cast<Integer>(event), H(window), objectId, childId, threadId, eventTime, enable);
    // gone is tested first, and the frame lies on this stack, so the test is valid even when the
    // instance has been freed.
    if (running.frame.gone || !enable) return;
  }
  switch (event) {
    // The alert is the low byte of the child id: 0x0130 becomes 0x30.
    case EVENT_SYSTEM_ALERT: SystemAlert(static_cast<TSystemAlert>(childId & 0xFF), window, eventTime); break;
    case EVENT_SYSTEM_FOREGROUND: ForegroundWindow(window, eventTime); break;
    case EVENT_SYSTEM_MENUSTART: MenuStart(window, objectId, eventTime); break;
    case EVENT_SYSTEM_MENUEND: MenuEnd(window, objectId, eventTime); break;
    case EVENT_SYSTEM_MENUPOPUPSTART: MenuPopupStart(window, eventTime); break;
    case EVENT_SYSTEM_MENUPOPUPEND: MenuPopupEnd(window, eventTime); break;
    case EVENT_SYSTEM_CAPTURESTART: CaptureStart(window, eventTime); break;
    case EVENT_SYSTEM_CAPTUREEND: CaptureEnd(window, eventTime); break;
    case EVENT_SYSTEM_MOVESIZESTART: MoveSizeStart(window, eventTime); break;
    case EVENT_SYSTEM_MOVESIZEEND: MoveSizeEnd(window, eventTime); break;
    case EVENT_SYSTEM_CONTEXTHELPSTART: ContextHelpStart(window, eventTime); break;
    case EVENT_SYSTEM_CONTEXTHELPEND: ContextHelpEnd(window, eventTime); break;
    case EVENT_SYSTEM_SCROLLINGSTART: ScrollingStart(window, objectId, eventTime); break;
    case EVENT_SYSTEM_SCROLLINGEND: ScrollingEnd(window, objectId, eventTime); break;
    case EVENT_SYSTEM_SWITCHSTART: SwitchStart(window, eventTime); break;
    case EVENT_SYSTEM_SWITCHEND: SwitchEnd(window, eventTime); break;
    case EVENT_SYSTEM_MINIMIZESTART: MinimizeStart(window, eventTime); break;
    case EVENT_SYSTEM_MINIMIZEEND: MinimizeEnd(window, eventTime); break;
    case EVENT_OBJECT_CREATE: ObjectCreate(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_DESTROY: ObjectDestroy(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_SHOW: ObjectShow(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_HIDE: ObjectHide(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_REORDER: ObjectReorder(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_FOCUS: ObjectFocus(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_SELECTION: ObjectSelection(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_SELECTIONADD: ObjectSelectionAdd(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_SELECTIONREMOVE: ObjectSelectionRemove(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_SELECTIONWITHIN: ObjectSelectionWithin(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_STATECHANGE: ObjectStateChange(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_LOCATIONCHANGE: ObjectLocationChange(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_NAMECHANGE: ObjectNameChange(window, objectId, childId, eventTime); break;
    case EVENT_OBJECT_VALUECHANGE: ObjectValueChange(window, objectId, childId, eventTime); break;
    default: break;  // OnWinEvent's alone
  }
}

void TCustomWinEvent::SystemAlert(TSystemAlert alert, HWND mbHandle, Cardinal eventTime) {
  // Checked before anything else, so that without a handler neither the buffer is allocated nor
  // the windows read.
  if (!FOnSystemAlert) return;
  String messageText;
  TMsgDlgButtons buttons;
  // On the heap, because 32 KB per call would weigh on the stack when callbacks nest.
  std::vector<char> buffer(kTextSize);
  char* b = buffer.data();
  // Without a window there is nothing to read (a walk from 0 would list the desktop's windows).
  if (mbHandle) {
    // Each search starts after the child found before, which visits the direct children one by one
    // until none is left.
    for (HWND child = FindWindowExA(mbHandle, 0, nullptr, nullptr); child;
         child = FindWindowExA(mbHandle, child, nullptr, nullptr)) {
      // cls points into the shared buffer, so it must be compared before the next read overwrites
      // it.
      const std::string_view cls = ReadOf(b, GetClassNameA(child, b, kTextSize));
      if (cls == "Button") {
        if (const auto button = ButtonOf(GetWindowLongA(child, GWL_ID))) buttons.Include(*button);
      } else if (messageText.empty() && cls == "Static") {
        // Taken from the first Static that has a text; one that reads as empty, such as a
        // picture's, leaves messageText empty and the search goes on.
        messageText = ReadOf(b, GetWindowTextA(child, b, kTextSize));
      }
    }
  }
  // The caption is read last, into the same buffer; messageText is a String by then and does not
  // depend on it.
  const String boxCaption(mbHandle ? ReadOf(b, GetWindowTextA(mbHandle, b, kTextSize)) : std::string_view());
  FOnSystemAlert(this, alert, H(mbHandle), boxCaption, messageText, buttons);
}

// Writes the methods whose event carries only the window: KB_WINDOW_METHOD(CaptureStart) defines
// CaptureStart, which calls FOnCaptureStart when it is assigned. The event time is not passed on.
#define KB_WINDOW_METHOD(Name)                                          \
  void TCustomWinEvent::Name(HWND window, Cardinal eventTime) {         \
    if (FOn##Name) FOn##Name(this, H(window));                          \
  }
// The same for events about an object in a window, which also pass the object and child ids
// unchanged.
#define KB_OBJECT_METHOD(Name)                                                                    \
  void TCustomWinEvent::Name(HWND window, Integer objectId, Integer childId, Cardinal eventTime) { \
    if (FOn##Name) FOn##Name(this, H(window), objectId, childId);                                 \
  }

// Each name must match both a method and an FOn field of the class, since the macro builds the two
// from it.
KB_WINDOW_METHOD(ForegroundWindow)
KB_WINDOW_METHOD(CaptureStart)
KB_WINDOW_METHOD(CaptureEnd)
KB_WINDOW_METHOD(MoveSizeStart)
KB_WINDOW_METHOD(MoveSizeEnd)
KB_WINDOW_METHOD(ContextHelpStart)
KB_WINDOW_METHOD(ContextHelpEnd)
KB_WINDOW_METHOD(SwitchStart)
KB_WINDOW_METHOD(SwitchEnd)
KB_WINDOW_METHOD(MinimizeStart)
KB_WINDOW_METHOD(MinimizeEnd)
// A popup menu's event passes the window reported with it as the menu's handle.
KB_WINDOW_METHOD(MenuPopupStart)
KB_WINDOW_METHOD(MenuPopupEnd)

KB_OBJECT_METHOD(ObjectCreate)
KB_OBJECT_METHOD(ObjectDestroy)
KB_OBJECT_METHOD(ObjectShow)
KB_OBJECT_METHOD(ObjectHide)
KB_OBJECT_METHOD(ObjectReorder)
KB_OBJECT_METHOD(ObjectFocus)
KB_OBJECT_METHOD(ObjectSelection)
KB_OBJECT_METHOD(ObjectSelectionAdd)
KB_OBJECT_METHOD(ObjectSelectionRemove)
KB_OBJECT_METHOD(ObjectSelectionWithin)
KB_OBJECT_METHOD(ObjectStateChange)
KB_OBJECT_METHOD(ObjectLocationChange)
KB_OBJECT_METHOD(ObjectNameChange)
KB_OBJECT_METHOD(ObjectValueChange)

#undef KB_WINDOW_METHOD
#undef KB_OBJECT_METHOD

void TCustomWinEvent::MenuStart(HWND window, Integer objectId, Cardinal eventTime) {
  // Written out rather than made by a macro because the object id is turned into a menu type for
  // the handler.
  if (FOnMenuStart) FOnMenuStart(this, H(window), MenuTypeOf(objectId));
}
void TCustomWinEvent::MenuEnd(HWND window, Integer objectId, Cardinal eventTime) {
  if (FOnMenuEnd) FOnMenuEnd(this, H(window), MenuTypeOf(objectId));
}
void TCustomWinEvent::ScrollingStart(HWND window, Integer objectId, Cardinal eventTime) {
  // The handler receives the direction worked out from the object id, not the id itself;
  // OnWinEvent still gets the raw value.
  if (FOnScrollingStart) FOnScrollingStart(this, H(window), ScrollingTypeOf(objectId));
}
void TCustomWinEvent::ScrollingEnd(HWND window, Integer objectId, Cardinal eventTime) {
  if (FOnScrollingEnd) FOnScrollingEnd(this, H(window), ScrollingTypeOf(objectId));
}

}  // namespace kb
