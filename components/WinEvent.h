// WinEvent: the accessibility events of the whole desktop.
//
// Each active TCustomWinEvent owns one out-of-context WinEvent hook. Every
// hook calls the unit's one callback, on the thread that set it while that
// thread retrieves messages; the callback finds the instances that own the
// calling hook in ActiveWinEvents and hands each the raw event (HookProc).
// HookProc offers the event to OnWinEvent, which may veto the rest, then to
// one of 32 typed methods that decode it and fire their own event.
//
// Handlers may pump messages (a message box shows), and so see further
// events before they return; they may also deactivate or free any instance,
// their own included: the walk over the list and HookProc stay sound.
#pragma once
#include <utility>

#include "vcl/Component.h"
#include "vcl/Dialogs.h"
#include "vcl/Event.h"
#include "vcl/List.h"
#include "win/types.h"

namespace kb {

using vcl::Cardinal;
using vcl::Integer;
using vcl::String;
using vcl::TMsgDlgButtons;
using vcl::TObject;

// The kind of a system alert: the low byte of the alert's child id. Bytes
// above saSystem pass through as they are.
enum TSystemAlert : vcl::Byte { saUnknown, saInformation, saWarning, saError, saQuestion, saCritical, saSystem };
enum TMenuType { mtUnknown, mtSystem, mtWindow, mtContext };
enum TScrollingType { stVertical, stHorizontal };

// Handles and the event constant travel as signed 32-bit values, bit for bit.
using TWinEventHookEvent = vcl::TEvent<void(TObject* sender, Integer event, Integer window, Integer objectId,
                                            Integer childId, Cardinal threadId, Cardinal eventTime, bool& enable)>;
using TSystemAlertEvent = vcl::TEvent<void(TObject* sender, TSystemAlert alert, Integer mbHandle,
                                           const String& boxCaption, const String& messageText,
                                           TMsgDlgButtons buttons)>;
using TWindowEvent = vcl::TEvent<void(TObject* sender, Integer windowHandle)>;
using TMenuEvent = vcl::TEvent<void(TObject* sender, Integer windowHandle, TMenuType menuType)>;
using TMenuPopupEvent = vcl::TEvent<void(TObject* sender, Integer menuHandle)>;
using TScrollingEvent = vcl::TEvent<void(TObject* sender, Integer windowHandle, TScrollingType scrollingType)>;
using TObjectEvent = vcl::TEvent<void(TObject* sender, Integer objectHandle, Integer objectId, Integer childId)>;

// The unit's start-up: makes ActiveWinEvents. Called once, before any
// instance becomes active (activation makes the list itself when it is not
// there yet).
void InitializeWinEvent();
// The unit's end. Instances still listed keep their hooks; the list stays
// until the last of them leaves it, so that one freed later still finds it.
void FinalizeWinEvent();
// The instances active now (hooked at run time), in the order they became
// active; nil before start-up. It only refers to them.
const vcl::TList* ActiveWinEvents();

// An event handler's field with its reader and writer.
#define KB_WINEVENT_EVENT(Type, Name)                                 \
 public:                                                              \
  const Type& On##Name() const { return FOn##Name; }                  \
  void SetOn##Name(Type handler) { FOn##Name = std::move(handler); }  \
                                                                      \
 protected:                                                           \
  Type FOn##Name;

class TCustomWinEvent : public vcl::TComponent {
  KB_CLASS(TCustomWinEvent, vcl::TComponent)

 public:
  // Inactive, hooking the whole range of every process and thread.
  explicit TCustomWinEvent(vcl::TComponent* owner);

  // True hooks (at run time) and lists the instance; False unlists and
  // unhooks it. A refused hook leaves it active with hook 0: it hears nothing.
  bool Active() const { return FActive; }
  void SetActive(bool value);
  // The parameters of the hook. Changing one of an active instance sets a
  // new hook with it (and moves the instance to the end of the list).
  bool SkipOwnProcess() const { return FSkipOwnProcess; }  // wins over SkipOwnThread
  void SetSkipOwnProcess(bool value);
  bool SkipOwnThread() const { return FSkipOwnThread; }
  void SetSkipOwnThread(bool value);
  Cardinal Process() const { return FProcess; }  // 0: every process
  void SetProcess(Cardinal value);
  Cardinal Thread() const { return FThread; }  // 0: every thread
  void SetThread(Cardinal value);
  Cardinal EventMin() const { return FEventMin; }
  void SetEventMin(Cardinal value);
  Cardinal EventMax() const { return FEventMax; }
  void SetEventMax(Cardinal value);

  // One event of this instance's hook: OnWinEvent first (its Enable = False
  // stops the event there), then the typed method of the event constant.
  virtual void HookProc(Cardinal event, win::HWND window, Integer objectId, Integer childId, Cardinal threadId,
                        Cardinal eventTime);

 protected:
  ~TCustomWinEvent() override;

  // The typed methods: each returns at once when its event is unassigned,
  // else decodes its arguments and fires it.
  //
  // SystemAlert reads the alert box: its caption, the text of its first
  // "Static" child with text, and its "Button" children's ids as buttons.
  virtual void SystemAlert(TSystemAlert alert, win::HWND mbHandle, Cardinal eventTime);
  virtual void ForegroundWindow(win::HWND window, Cardinal eventTime);
  virtual void MenuStart(win::HWND window, Integer objectId, Cardinal eventTime);
  virtual void MenuEnd(win::HWND window, Integer objectId, Cardinal eventTime);
  virtual void MenuPopupStart(win::HWND window, Cardinal eventTime);
  virtual void MenuPopupEnd(win::HWND window, Cardinal eventTime);
  virtual void CaptureStart(win::HWND window, Cardinal eventTime);
  virtual void CaptureEnd(win::HWND window, Cardinal eventTime);
  virtual void MoveSizeStart(win::HWND window, Cardinal eventTime);
  virtual void MoveSizeEnd(win::HWND window, Cardinal eventTime);
  virtual void ContextHelpStart(win::HWND window, Cardinal eventTime);
  virtual void ContextHelpEnd(win::HWND window, Cardinal eventTime);
  virtual void ScrollingStart(win::HWND window, Integer objectId, Cardinal eventTime);
  virtual void ScrollingEnd(win::HWND window, Integer objectId, Cardinal eventTime);
  virtual void SwitchStart(win::HWND window, Cardinal eventTime);
  virtual void SwitchEnd(win::HWND window, Cardinal eventTime);
  virtual void MinimizeStart(win::HWND window, Cardinal eventTime);
  virtual void MinimizeEnd(win::HWND window, Cardinal eventTime);
  virtual void ObjectCreate(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectDestroy(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectShow(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectHide(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectReorder(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectFocus(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectSelection(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectSelectionAdd(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectSelectionRemove(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectSelectionWithin(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectStateChange(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectLocationChange(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectNameChange(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);
  virtual void ObjectValueChange(win::HWND window, Integer objectId, Integer childId, Cardinal eventTime);

  // The handle of the last hook set; kept when the hook is taken down.
  win::HWINEVENTHOOK FHook = 0;
  bool FActive = false;
  Cardinal FProcess = 0;
  Cardinal FThread = 0;
  Cardinal FEventMin;
  Cardinal FEventMax;
  bool FSkipOwnProcess = false;
  bool FSkipOwnThread = false;

  KB_WINEVENT_EVENT(TWinEventHookEvent, WinEvent)
  KB_WINEVENT_EVENT(TSystemAlertEvent, SystemAlert)
  KB_WINEVENT_EVENT(TWindowEvent, ForegroundWindow)
  KB_WINEVENT_EVENT(TMenuEvent, MenuStart)
  KB_WINEVENT_EVENT(TMenuEvent, MenuEnd)
  KB_WINEVENT_EVENT(TMenuPopupEvent, MenuPopupStart)
  KB_WINEVENT_EVENT(TMenuPopupEvent, MenuPopupEnd)
  KB_WINEVENT_EVENT(TWindowEvent, CaptureStart)
  KB_WINEVENT_EVENT(TWindowEvent, CaptureEnd)
  KB_WINEVENT_EVENT(TWindowEvent, MoveSizeStart)
  KB_WINEVENT_EVENT(TWindowEvent, MoveSizeEnd)
  KB_WINEVENT_EVENT(TWindowEvent, ContextHelpStart)
  KB_WINEVENT_EVENT(TWindowEvent, ContextHelpEnd)
  KB_WINEVENT_EVENT(TScrollingEvent, ScrollingStart)
  KB_WINEVENT_EVENT(TScrollingEvent, ScrollingEnd)
  KB_WINEVENT_EVENT(TWindowEvent, SwitchStart)
  KB_WINEVENT_EVENT(TWindowEvent, SwitchEnd)
  KB_WINEVENT_EVENT(TWindowEvent, MinimizeStart)
  KB_WINEVENT_EVENT(TWindowEvent, MinimizeEnd)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectCreate)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectDestroy)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectShow)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectHide)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectReorder)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectFocus)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectSelection)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectSelectionAdd)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectSelectionRemove)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectSelectionWithin)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectStateChange)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectLocationChange)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectNameChange)
  KB_WINEVENT_EVENT(TObjectEvent, ObjectValueChange)

 private:
  // One running HookProc of this instance; the destructor marks them all,
  // so that a HookProc whose handler freed the instance stops at once.
  struct Frame {
    bool gone = false;
    Frame* outer = nullptr;
  };
  // Takes the hook down and sets it again, around a change of a parameter.
  template <class V>
  void Rehook(V& field, V value);

  Frame* FFrames = nullptr;

  // The unit's hook callback: it compares FHook.
  friend void WinEventCallback(win::HWINEVENTHOOK hook, win::DWORD event, win::HWND window, win::LONG objectId,
                               win::LONG childId, win::DWORD threadId, win::DWORD eventTime);
};

#undef KB_WINEVENT_EVENT

// What the designer places: publishes Active, SkipOwnProcess,
// SkipOwnThread and the 33 events, in that order.
class TWinEvent : public TCustomWinEvent {
  KB_CLASS(TWinEvent, TCustomWinEvent)

 public:
  explicit TWinEvent(vcl::TComponent* owner) : TCustomWinEvent(owner) {}
};

}  // namespace kb
