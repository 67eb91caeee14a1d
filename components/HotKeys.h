// HotKeys: system-wide hot keys.
//
// THotKeys keeps a collection of keys, each a virtual key with Shift, Ctrl
// and Alt, registers them with the session as global hot keys on a hidden
// window of its own (THotKeyHost, parented to the main form) and fires an
// event when one is pressed anywhere: the key's own OnHotKey, then the
// component's.
//
// Keys are listed by RegisterKey/AddKey, or stored in the form file through
// the Keys collection, whose items the component numbers in Loaded. An
// inactive component only lists its keys; Resume (Active = true) hands every
// listed key to the session and Pause takes them all back. Identifiers are
// handed out from a counter that only grows, so none is used twice. Freeing
// the component takes back every registration without firing OnChange.
#pragma once
#include "vcl/Collection.h"
#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/HostWindow.h"
#include "vcl/ShiftState.h"
#include "vcl/WinControl.h"

namespace kb {

using vcl::Cardinal;
using vcl::Integer;
using vcl::String;
using vcl::TObject;
using vcl::TShiftState;
using vcl::TShortCut;
using vcl::Word;

class TCustomHotKeys;

using THotKeyEvent = vcl::TEvent<void(TObject* sender, Word key, TShiftState shift)>;

// The hidden window the session posts WM_HOTKEY to; owned by the component.
class THotKeyHost : public vcl::THostWindow {
  KB_CLASS(THotKeyHost, vcl::THostWindow)

 public:
  using vcl::THostWindow::THostWindow;

  // Hands the key and the shift state of the message to the owner.
  void WMHotKey(vcl::TMessage& message);
};

// One hot key of the collection.
class TKeyData : public vcl::TCollectionItem {
  KB_CLASS(TKeyData, vcl::TCollectionItem)

 public:
  using vcl::TCollectionItem::TCollectionItem;

  // The key and shift as a short cut; writing it changes neither the
  // identifier nor the session's registration (that follows at the next
  // Pause and Resume).
  TShortCut ShortCut() const;
  void SetShortCut(const TShortCut& value);
  // Stored with the key; the component does not consult it.
  bool Active() const { return FActive; }
  void SetActive(const bool& value) { FActive = value; }
  const THotKeyEvent& OnHotKey() const { return FOnHotKey; }
  void SetOnHotKey(const THotKeyEvent& value) { FOnHotKey = value; }
  // The short cut's display text.
  String Text() const;
  // Copies the key, shift, Active and OnHotKey of another item (not its identifier).
  void Assign(vcl::TPersistent* source) override;

 private:
  Integer FKeyID = 0;  // the registration's identifier; 0 until the component numbers the item
  Word FKey = 0;       // the virtual key
  TShiftState FShift;  // Shift, Ctrl and Alt
  bool FActive = false;
  THotKeyEvent FOnHotKey;

  friend class TCustomHotKeys;
};

class THotKeyCollection : public vcl::TCollection {
  KB_CLASS(THotKeyCollection, vcl::TCollection)

 public:
  explicit THotKeyCollection(TCustomHotKeys* owner);

  // The item at index; the list-index error outside the collection.
  TKeyData* KeyData(Integer index) const;
  // The component, whose Keys property this collection is.
  vcl::TPersistent* GetOwner() override;

 private:
  TCustomHotKeys* FOwner;
};

class TCustomHotKeys : public vcl::TComponent {
  KB_CLASS(TCustomHotKeys, vcl::TComponent)

 public:
  // Inactive, with no keys; the host is parented to the main form when
  // there is one already.
  explicit TCustomHotKeys(vcl::TComponent* owner);

  // Lists the key and, when active at run time, registers it: false when it
  // is listed already (nothing else happens) or the session refused it (the
  // key stays listed). OnChange fires whenever the key was listed.
  bool RegisterKey(Word key, TShiftState shift);
  bool RegisterShortCut(TShortCut shortCut);
  // Takes the key off the session and out of the list: false when it is not
  // listed, or when the session held no registration for it (the key is
  // removed all the same and OnChange fires).
  bool UnregisterKey(Word key, TShiftState shift);
  bool UnregisterShortCut(TShortCut shortCut);
  // The same for the key at index; false outside the collection.
  bool UnregisterIndexKey(Integer index);
  // Takes every key off the session (when active) and empties the list;
  // Active stays as it is.
  void UnregisterAllKeys();
  // Takes every key off the session, keeping them listed; nothing when inactive.
  void Pause();
  // Parents the host to the main form; when inactive, hands every listed
  // key to the session (refusals pass silently) and becomes active.
  void Resume();

  bool Active() const { return FActive; }
  void SetActive(bool value);

  // Lists the key with the next identifier; -1 when it is listed already.
  // Neither the session nor OnChange hear of it.
  Integer AddKey(Word key, TShiftState shift);
  // The identifier and position of the first item of that key and shift; -1 for none.
  Integer KeyID(Word key, TShiftState shift) const;
  Integer KeyIndex(Word key, TShiftState shift) const;
  // Frees the first item of that key and shift, if any; nothing else.
  void DeleteKey(Word key, TShiftState shift);

  // Shift, Ctrl and Alt to MOD_SHIFT, MOD_CONTROL and MOD_ALT and back;
  // other members and MOD_WIN are dropped.
  static Cardinal ShiftStateToModifier(TShiftState shift);
  static TShiftState ModifierToShiftState(Cardinal modifiers);

  // The host calls this for every WM_HOTKEY: the matching item's OnHotKey,
  // then the component's (also when no item matches).
  virtual void HotKeyPressed(Word key, TShiftState shift);

  THotKeyCollection* Keys() const { return FKeys; }
  // Copies the items of value into the one collection the component owns
  // and numbers them; an active component registers the copies instead.
  void SetKeys(THotKeyCollection* const& value);
  const THotKeyEvent& OnHotKey() const { return FOnHotKey; }
  void SetOnHotKey(const THotKeyEvent& value) { FOnHotKey = value; }
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& value) { FOnChange = value; }

  // The hidden window; nil once it went with its parent.
  THotKeyHost* Host() const { return FHost.get(); }

 protected:
  ~TCustomHotKeys() override;
  // Numbers the items read from the form file and fires OnChange.
  void Loaded() override;
  // Fires OnChange.
  virtual void Change();

 private:
  // Parents the host to the main form (nil while there is none).
  void ParentHost();
  // The session's unregistration of id; false when the host never had a window.
  bool Unregister(Integer id);

  vcl::THostLink<THotKeyHost> FHost;  // the host; nil once freed with its parent
  Integer FNextID = 0;         // the last identifier handed out
  bool FActive = false;        // the listed keys are registered with the session
  THotKeyCollection* FKeys;    // owned
  THotKeyEvent FOnHotKey;
  vcl::TNotifyEvent FOnChange;
};

// The palette class: publishes Keys, OnHotKey and OnChange.
class THotKeys : public TCustomHotKeys {
  KB_CLASS(THotKeys, TCustomHotKeys)

 public:
  using TCustomHotKeys::TCustomHotKeys;
};

}  // namespace kb
