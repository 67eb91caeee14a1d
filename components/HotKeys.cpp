#include "components/HotKeys.h"

#include "vcl/ShortCut.h"
#include "vcl/TypInfo.h"
#include "win/hotkey.h"
#include "win/message.h"

namespace kb {

using namespace vcl;

// --- THotKeyHost ---

void THotKeyHost::WMHotKey(TMessage& message) {
  if (!Owner()) return;
  auto* keys = As<TCustomHotKeys>(Owner());
  // LParam carries the virtual key in its high word and the MOD_ flags in its low word: 0x004B0003
  // is key 0x4B (K) with MOD_ALT (1) and MOD_CONTROL (2).
  const auto lParam = static_cast<win::DWORD>(message.LParam);
  keys->HotKeyPressed(win::HIWORD(lParam), TCustomHotKeys::ModifierToShiftState(win::LOWORD(lParam)));
}

// --- TKeyData ---

TShortCut TKeyData::ShortCut() const { return vcl::ShortCut(FKey, FShift); }

// No duplicate check is made here, unlike in AddKey, so two items can come to hold the same
// combination; KeyIndex then finds the one listed first.
void TKeyData::SetShortCut(const TShortCut& value) { ShortCutToKey(value, FKey, FShift); }

String TKeyData::Text() const { return ShortCutToText(ShortCut()); }

// FKeyID stays behind because an identifier stands for one registration; SetKeys gives the copies
// identifiers of their own.
void TKeyData::Assign(TPersistent* source) {
  auto* other = Cast<TKeyData>(source);
  if (!other) {
    inherited::Assign(source);
    return;
  }
  FKey = other->FKey;
  FShift = other->FShift;
  FActive = other->FActive;
  FOnHotKey = other->FOnHotKey;
}

// --- THotKeyCollection ---

THotKeyCollection::THotKeyCollection(TCustomHotKeys* owner) : TCollection(TKeyData::StaticClass()), FOwner(owner) {}

// The cast holds because the collection is constructed with TKeyData as its item class.
TKeyData* THotKeyCollection::KeyData(Integer index) const { return static_cast<TKeyData*>(Items(index)); }

TPersistent* THotKeyCollection::GetOwner() { return FOwner; }

// --- TCustomHotKeys ---

TCustomHotKeys::TCustomHotKeys(TComponent* owner) : TComponent(owner) {
  FKeys = new THotKeyCollection(this);
  FHost.Make(this);
}

TCustomHotKeys::~TCustomHotKeys() {
  UnregisterAllKeys();
  FKeys->Free();
}

void TCustomHotKeys::ParentHost() {
  // A host gone with its parent took its window, and the registrations on
  // it, along.
  if (FHost) FHost->FollowMainForm();
}

bool TCustomHotKeys::Unregister(Integer id) {
  // A host that never had a window, or is gone, holds no registration.
  if (!FHost || !FHost->HandleAllocated()) return false;
  return win::UnregisterHotKey(FHost->Handle(), id) != win::FALSE;
}

// Ctrl with Shift gives MOD_CONTROL (2) | MOD_SHIFT (4) = 6, and ModifierToShiftState turns 6 back
// into the same set.
Cardinal TCustomHotKeys::ShiftStateToModifier(TShiftState shift) {
  Cardinal m = 0;
  if (shift.Contains(ssAlt)) m |= win::MOD_ALT;
  if (shift.Contains(ssCtrl)) m |= win::MOD_CONTROL;
  if (shift.Contains(ssShift)) m |= win::MOD_SHIFT;
  return m;
}

TShiftState TCustomHotKeys::ModifierToShiftState(Cardinal modifiers) {
  TShiftState s;
  if (modifiers & win::MOD_ALT) s.Include(ssAlt);
  if (modifiers & win::MOD_CONTROL) s.Include(ssCtrl);
  if (modifiers & win::MOD_SHIFT) s.Include(ssShift);
  return s;
}

// The shift sets must be equal: a search for Ctrl+K passes over an item for Ctrl+Shift+K.
Integer TCustomHotKeys::KeyIndex(Word key, TShiftState shift) const {
  for (Integer i = 0; i < FKeys->Count(); ++i) {
    const TKeyData* item = FKeys->KeyData(i);
    if (item->FKey == key && item->FShift == shift) return i;
  }
  return -1;
}

Integer TCustomHotKeys::KeyID(Word key, TShiftState shift) const {
  const Integer i = KeyIndex(key, shift);
  return i < 0 ? -1 : FKeys->KeyData(i)->FKeyID;
}

void TCustomHotKeys::DeleteKey(Word key, TShiftState shift) {
  const Integer i = KeyIndex(key, shift);
  if (i >= 0) FKeys->KeyData(i)->Free();
}

Integer TCustomHotKeys::AddKey(Word key, TShiftState shift) {
  if (KeyIndex(key, shift) != -1) return -1;
  // Counted up only once the key is known to be new; the first identifier is 1, which leaves 0 for
  // items not yet numbered.
  ++FNextID;
  auto* item = static_cast<TKeyData*>(FKeys->Add());
  item->FKeyID = FNextID;
  item->FKey = key;
  item->FShift = shift;
  return FNextID;
}

bool TCustomHotKeys::RegisterKey(Word key, TShiftState shift) {
  const Integer id = AddKey(key, shift);
  if (id == -1) return false;
  bool result = true;
  if (FActive && !ComponentState().Contains(csDesigning)) {
    result = FHost && win::RegisterHotKey(FHost->HostHandle(), id, ShiftStateToModifier(shift), key) != win::FALSE;
  }
  Change();
  return result;
}

bool TCustomHotKeys::RegisterShortCut(TShortCut shortCut) {
  Word key;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  return RegisterKey(key, shift);
}

bool TCustomHotKeys::UnregisterKey(Word key, TShiftState shift) {
  const Integer id = KeyID(key, shift);
  if (id == -1) return false;
  const bool result = Unregister(id);
  DeleteKey(key, shift);
  Change();
  return result;
}

bool TCustomHotKeys::UnregisterShortCut(TShortCut shortCut) {
  Word key;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  return UnregisterKey(key, shift);
}

bool TCustomHotKeys::UnregisterIndexKey(Integer index) {
  if (index < 0 || index >= FKeys->Count()) return false;
  TKeyData* item = FKeys->KeyData(index);
  // The identifier is read before Free, since it goes with the item.
  const bool result = Unregister(item->FKeyID);
  item->Free();
  Change();
  return result;
}

void TCustomHotKeys::UnregisterAllKeys() {
  if (FActive)
    for (Integer i = 0; i < FKeys->Count(); ++i) Unregister(FKeys->KeyData(i)->FKeyID);
  FKeys->Clear();
  // A component being destroyed no longer calls out to its owner's handler.
  if (!ComponentState().Contains(csDestroying)) Change();
}

void TCustomHotKeys::Pause() {
  if (!FActive) return;
  FActive = false;
  for (Integer i = 0; i < FKeys->Count(); ++i) Unregister(FKeys->KeyData(i)->FKeyID);
}

void TCustomHotKeys::Resume() {
  ParentHost();
  if (FActive || !FHost) return;
  const win::HWND host = FHost->HostHandle();
  for (Integer i = 0; i < FKeys->Count(); ++i) {
    const TKeyData* item = FKeys->KeyData(i);
    win::RegisterHotKey(host, item->FKeyID, ShiftStateToModifier(item->FShift), item->FKey);
  }
  FActive = true;
}

void TCustomHotKeys::SetActive(bool value) {
  if (value == FActive) return;
  if (value) Resume();
  else Pause();
  FActive = value;
}

void TCustomHotKeys::SetKeys(THotKeyCollection* const& value) {
  if (value == FKeys) return;
  // Remembered because Pause clears FActive.
  const bool active = FActive;
  // Pause needs the old identifiers, so it runs before Assign replaces the items, and Resume needs
  // the new ones, so the numbering comes between. With FNextID at 3, two copies get 4 and 5.
  Pause();
  FKeys->Assign(value);
  for (Integer i = 0; i < FKeys->Count(); ++i) FKeys->KeyData(i)->FKeyID = ++FNextID;
  if (active) Resume();
  Change();
}

void TCustomHotKeys::Loaded() {
  inherited::Loaded();
  // FKeyID is not published, so items read from the form file arrive with 0 and would otherwise
  // all share one identifier.
  for (Integer i = 0; i < FKeys->Count(); ++i) FKeys->KeyData(i)->FKeyID = ++FNextID;
  Change();
}

void TCustomHotKeys::HotKeyPressed(Word key, TShiftState shift) {
  const Integer i = KeyIndex(key, shift);
  if (i != -1) {
    // Called through a copy, so that a handler which removes its own key or replaces OnHotKey does
    // not destroy the event while it runs.
    const THotKeyEvent handler = FKeys->KeyData(i)->FOnHotKey;
    if (handler) handler(FKeys->KeyData(i), key, shift);
  }
  if (FOnHotKey) FOnHotKey(this, key, shift);
}

void TCustomHotKeys::Change() {
  if (FOnChange) FOnChange(this);
}

namespace {

void DeclareHost(TMetaClass& meta) { Messages<THotKeyHost>(meta).On(win::WM_HOTKEY, &THotKeyHost::WMHotKey); }

void DeclareKeyData(TMetaClass& meta) {
  using T = TKeyData;
  Publish<T>(meta)
      .Property("ShortCut", &T::ShortCut, &T::SetShortCut)
      .Property("Active", &T::Active, &T::SetActive)
      .Property("OnHotKey", &T::OnHotKey, &T::SetOnHotKey);
}

void DeclareHotKeys(TMetaClass& meta) {
  using T = THotKeys;
  // The component's Active is not published, so keys from the form file wait until code calls
  // Resume or SetActive.
  Publish<T>(meta)
      .Property("Keys", &T::Keys, &T::SetKeys)
      .Property("OnHotKey", &T::OnHotKey, &T::SetOnHotKey)
      .Property("OnChange", &T::OnChange, &T::SetOnChange);
}

}  // namespace

KB_IMPLEMENT_CLASS(THotKeyHost, DeclareHost)
KB_IMPLEMENT_CLASS(TKeyData, DeclareKeyData)
KB_IMPLEMENT_CLASS(THotKeyCollection, nullptr)
KB_IMPLEMENT_CLASS(TCustomHotKeys, nullptr)
KB_IMPLEMENT_CLASS(THotKeys, DeclareHotKeys)

}  // namespace kb
