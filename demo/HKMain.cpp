#include "demo/HKMain.h"

#include <exception>
#include <utility>

#include "demo/HotKey.h"
#include "vcl/Application.h"
#include "vcl/ShortCut.h"
#include "vcl/TypInfo.h"
#include "win/activation.h"
#include "win/msgbox.h"

namespace kbdemo {

using namespace vcl;

TfrmHotKeysMain* frmHotKeysMain = nullptr;

namespace {

// Runs its action when the scope ends, also by an exception; while an
// exception is on its way out, an error of the action itself is dropped.
template <class F>
class Finally {
 public:
  explicit Finally(F f) : f_(std::move(f)), pending_(std::uncaught_exceptions()) {}
  ~Finally() noexcept(false) {
    if (std::uncaught_exceptions() == pending_) {
      f_();
      return;
    }
    try {
      f_();
    } catch (...) {
    }
  }
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;

 private:
  F f_;
  int pending_;  // the exceptions on their way out when the scope began
};

const char* const kErrorCaption = "Hot Keys Error";

}  // namespace

void TfrmHotKeysMain::FormShow(TObject*) {
  if (!pausedByUser_) cmpHotKeys->SetActive(true);
  if (lsbHotKeys->Items()->Count() > 0) lsbHotKeys->SetItemIndex(0);
}

void TfrmHotKeysMain::btnRegisterClick(TObject*) {
  // While the dialog is open no listed key is registered, so that the
  // dialog's edit hears the listed combinations too.
  const bool wasActive = cmpHotKeys->Active();
  cmpHotKeys->Pause();
  Finally resume([&] {
    if (wasActive) cmpHotKeys->Resume();
    UpdateUnregisterButton();
  });
  TShortCut key = 0;
  {
    auto* dialog = New<TfrmHotKey>(Application);
    Finally freeDialog([&] { dialog->Free(); });
    if (dialog->ShowModal() != mrOk) return;
    key = dialog->htkHotKey->HotKey();
  }
  // The listed keys go back first, so that the session answers for the new
  // one at once: a key that another program holds is reported, not listed.
  if (wasActive) cmpHotKeys->Resume();
  const Integer count = cmpHotKeys->Keys()->Count();
  const Integer selected = lsbHotKeys->ItemIndex();
  if (cmpHotKeys->RegisterShortCut(key)) {
    lsbHotKeys->SetItemIndex(lsbHotKeys->Items()->Count() - 1);
    return;
  }
  if (cmpHotKeys->Keys()->Count() > count) {
    cmpHotKeys->UnregisterShortCut(key);
    lsbHotKeys->SetItemIndex(selected);
  }
  Application->MessageBox("The \"" + ShortCutToText(key) + "\" key cannot be registered.", kErrorCaption,
                          win::MB_ICONERROR | win::MB_OK);
}

void TfrmHotKeysMain::btnUnregisterClick(TObject*) {
  Integer p = lsbHotKeys->ItemIndex();
  if (cmpHotKeys->UnregisterIndexKey(p)) {
    const Integer last = lsbHotKeys->Items()->Count() - 1;
    if (p > last) p = last;
    lsbHotKeys->SetItemIndex(p);
  } else {
    Application->MessageBox("The hot key cannot be unregistered.", kErrorCaption, win::MB_ICONERROR | win::MB_OK);
  }
  UpdateUnregisterButton();
}

void TfrmHotKeysMain::btnPauseResumeClick(TObject*) {
  cmpHotKeys->SetActive(!cmpHotKeys->Active());
  pausedByUser_ = !cmpHotKeys->Active();
  btnPauseResume->SetCaption(cmpHotKeys->Active() ? "Pause" : "Resume");
}

void TfrmHotKeysMain::cmpHotKeysChange(TObject*) {
  TStrings* rows = lsbHotKeys->Items();
  rows->BeginUpdate();
  {
    Finally end([&] { rows->EndUpdate(); });
    rows->Clear();
    kb::THotKeyCollection* keys = cmpHotKeys->Keys();
    for (Integer i = 0; i < keys->Count(); ++i) rows->Add(keys->KeyData(i)->Text());
  }
  btnUnregister->SetEnabled(rows->Count() > 0);
}

void TfrmHotKeysMain::cmpHotKeysHotKey(TObject*, Word key, TShiftState shift) {
  win::SetForegroundWindow(Handle());
  Application->MessageBox("The \"" + ShortCutToText(ShortCut(key, shift)) + "\" hot key is pressed.", "Hot Key",
                          win::MB_ICONINFORMATION | win::MB_OK);
}

void TfrmHotKeysMain::UpdateUnregisterButton() { btnUnregister->SetEnabled(lsbHotKeys->ItemIndex() != -1); }

namespace {

void DeclareHotKeysMain(TMetaClass& meta) {
  using T = TfrmHotKeysMain;
  Publish<T>(meta)
      .Field("lblHotKeys", &T::lblHotKeys)
      .Field("lsbHotKeys", &T::lsbHotKeys)
      .Field("btnRegister", &T::btnRegister)
      .Field("btnUnregister", &T::btnUnregister)
      .Field("btnPauseResume", &T::btnPauseResume)
      .Field("cmpHotKeys", &T::cmpHotKeys)
      .Method("FormShow", &T::FormShow)
      .Method("btnRegisterClick", &T::btnRegisterClick)
      .Method("btnUnregisterClick", &T::btnUnregisterClick)
      .Method("btnPauseResumeClick", &T::btnPauseResumeClick)
      .Method("cmpHotKeysChange", &T::cmpHotKeysChange)
      .Method("cmpHotKeysHotKey", &T::cmpHotKeysHotKey);
}

}  // namespace

KB_IMPLEMENT_CLASS(TfrmHotKeysMain, DeclareHotKeysMain)

}  // namespace kbdemo
