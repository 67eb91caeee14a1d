/*
 * Runs a program's message loop, owns its hidden-size top window, and shows errors and message
 * boxes for it. InitApplication makes the two globals, CreateForm picks the main form, and Run
 * then handles messages until WM_QUIT has been taken from the queue. The window belongs to the
 * session's ApplicationWindow, which links it to the TApplication in both directions; either side
 * may end first, so each clears the other's link. Exceptions caught in the window procedure or in
 * Run end up in HandleException.
 */
#include "vcl/Application.h"

#include <exception>
#include <vector>

#include "vcl/ComObj.h"
#include "vcl/Consts.h"
#include "vcl/Reader.h"
#include "vcl/Screen.h"
#include "vcl/SysUtils.h"
#include "vcl/WinControl.h"
#include "win/activation.h"
#include "win/error.h"
#include "win/metrics.h"
#include "win/module.h"
#include "win/mouse.h"
#include "win/msgbox.h"
#include "win/session.h"
#include "win/window.h"

namespace vcl {

TApplication* Application = nullptr;

// The session's part of the application: its window. It ends with the
// session; the application then forgets the window and makes a new one on
// next use.
struct ApplicationWindow : win::session::Service {
  TApplication* app = nullptr;  // whose window hwnd is
  win::HWND hwnd = 0;           // the application's window, or 0
  bool registered = false;      // the class "TApplication" is registered

  // The handle is cleared only while it still names this window; Handle() then sees 0 and creates
  // another.
  ~ApplicationWindow() override {
    if (app && app->handle_ == hwnd) app->handle_ = 0;
  }
  void WindowDestroyed(win::HWND h) override {
    if (h != hwnd) return;
    if (app && app->handle_ == hwnd) app->handle_ = 0;
    hwnd = 0;
    app = nullptr;
  }
};

namespace {

ApplicationWindow& State() { return win::session::Get<ApplicationWindow>(); }

// Messages sent while CreateWindowExA is still running come before s.hwnd is set, so they take the
// default path. After an exception the result is whatever WndProc had stored, 0 at the start.
win::LRESULT ApplicationWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  ApplicationWindow& s = State();
  if (hwnd != s.hwnd || !s.app) return win::DefWindowProcA(hwnd, msg, wParam, lParam);
  TApplication* app = s.app;
  TMessage m{msg, wParam, lParam, 0};
  try {
    app->WndProc(m);
  } catch (const std::exception&) {
    app->HandleException(app);
  }
  return m.Result;
}

}  // namespace

KB_IMPLEMENT_CLASS(TApplication, nullptr)

TApplication::TApplication(TComponent* owner) : TComponent(owner) { CreateHandle(); }

TApplication::~TApplication() {
  if (handle_ && win::session::Running()) {
    ApplicationWindow& s = State();
    if (s.hwnd == handle_ && s.app == this) {
      // Unlinked before DestroyWindow, so the messages it sends go to DefWindowProcA and not to an
      // object halfway through its destructor.
      s.app = nullptr;
      win::DestroyWindow(handle_);
      s.hwnd = 0;
    }
  }
  handle_ = 0;
  if (initialized_) DoneComObj();
}

void TApplication::CreateHandle() {
  ApplicationWindow& s = State();
  if (!s.registered) {
    win::WNDCLASSA wc;
    wc.lpfnWndProc = &ApplicationWindowProc;
    wc.lpszClassName = "TApplication";
    wc.hInstance = win::HInstance;
    // A class that already exists counts as registered, since the window can be created from it
    // all the same.
    s.registered = win::RegisterClassA(&wc) != 0 || win::GetLastError() == win::ERROR_CLASS_ALREADY_EXISTS;
  }
  const String title = Title();
  const win::HWND h = win::CreateWindowExA(
      0, "TApplication", title.c_str(),
      win::WS_POPUP | win::WS_CAPTION | win::WS_CLIPSIBLINGS | win::WS_SYSMENU | win::WS_MINIMIZEBOX,
      win::GetSystemMetrics(win::SM_CXSCREEN) / 2, win::GetSystemMetrics(win::SM_CYSCREEN) / 2, 0, 0, 0, 0,
      win::HInstance, nullptr);
  // Thrown before handle_ and the session's state change, so a later Handle() tries again.
  if (!h) throw EOSError(Format(SOSError, {static_cast<Integer>(win::GetLastError()), ""}));
  handle_ = h;
  s.app = this;
  s.hwnd = h;
}

win::HWND TApplication::Handle() {
  if (!handle_) CreateHandle();
  return handle_;
}

void TApplication::WndProc(TMessage& m) {
  // With a main form, closing this window means closing that form; the window itself stays.
  if (m.Msg == win::WM_CLOSE && mainForm_) {
    mainForm_->Close();
    return;
  }
  m.Result = win::DefWindowProcA(handle_, m.Msg, m.WParam, m.LParam);
}

void TApplication::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  InitComObj();
}

// Without a set title, the program's file name minus its extension: "Demo.exe" has 8 characters,
// ".exe" has 4, so the first 4 give "Demo".
String TApplication::Title() const {
  if (!title_.empty()) return title_;
  const String name = ExtractFileName(ExeName());
  const String ext = ExtractFileExt(name);
  return name.substr(0, name.size() - ext.size());
}

void TApplication::SetTitle(const String& value) {
  title_ = value;
  if (handle_) win::SetWindowTextA(handle_, Title().c_str());
}

String TApplication::ExeName() const {
  std::vector<char> buffer(260);
  for (;;) {
    const win::DWORD n = win::GetModuleFileNameA(0, buffer.data(), static_cast<win::DWORD>(buffer.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles (260,
    // 520, ...) until the path fits with room to spare.
    if (n < buffer.size()) return String(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == mainForm_) mainForm_ = nullptr;
}

// --- Forms. ---

TComponent* TApplication::CreateForm(TClass cls, const std::function<void(TComponent*)>& reference) {
  if (!cls || !cls->InheritsFrom(TComponent::StaticClass()))
    throw EInvalidCast(SInvalidCast);
  if (!cls->factory) throw EInvalidOperation("Cannot create an instance of abstract class " + cls->name);
  TObject* obj = cls->factory(this);
  if (!obj) throw EInvalidOperation("Cannot create an instance of class " + cls->name);
  auto* c = static_cast<TComponent*>(obj);
  // The caller's variable is set before construction completes, so code run by that step can
  // already use it; if the step throws, it is set back to null.
  if (reference) reference(c);
  try {
    CompleteConstruction(c);
  } catch (...) {
    if (reference) reference(nullptr);
    throw;
  }
  if (!mainForm_)
    if (auto* f = Cast<TForm>(c)) {
      // The handle comes first: if creating it throws, mainForm_ stays null and a later form can
      // still become the main one.
      f->HandleNeeded();
      mainForm_ = f;
    }
  return c;
}

// --- The loop. ---

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->SetVisible(true);
  do {
    try {
      HandleMessage();
    } catch (const std::exception&) {
      HandleException(this);
    }
  } while (!terminated_);
}

// Only posts WM_QUIT; terminated_ turns true when ProcessMessage takes it.
void TApplication::Terminate() { win::PostQuitMessage(0); }

bool TApplication::ProcessMessage(win::MSG& msg) {
  if (!win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) return false;
  if (msg.message == win::WM_QUIT) {
    terminated_ = true;
    return true;
  }
  win::TranslateMessage(&msg);
  win::DispatchMessageA(&msg);
  return true;
}

// A WM_QUIT taken here is not lost: terminated_ stays set, and Run stops once its current
// HandleMessage returns.
void TApplication::ProcessMessages() {
  win::MSG msg;
  while (ProcessMessage(msg)) {
  }
}

// Handles at most one message per call; only an empty queue leads to the idle work and the wait.
void TApplication::HandleMessage() {
  win::MSG msg;
  if (ProcessMessage(msg)) return;
  detail::MouseIdle();
  win::WaitMessage();
}

// --- Errors and message boxes. ---

void TApplication::HandleException(TObject* sender) {
  // Works only inside a catch block, where there is a current exception; elsewhere it returns at
  // once. The rethrow below sorts by type: EAbort ends silently, other standard exceptions are
  // shown.
  const std::exception_ptr e = std::current_exception();
  if (!e) return;
  if (const win::HWND capture = win::GetCapture()) win::SendMessageA(capture, win::WM_CANCELMODE, 0, 0);
  try {
    std::rethrow_exception(e);
  } catch (const EAbort&) {
  } catch (const std::exception& x) {
    ShowException(x);
  }
}

void TApplication::ShowException(const std::exception& e) {
  String text = e.what();
  // Adds a full stop after letters and digits, but not after '.' or ')', which do not sort above
  // '.'. The unsigned cast makes bytes from 0x80 up count as letters too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  MessageBox(text, Title(), win::MB_OK | win::MB_ICONSTOP);
}

Integer TApplication::MessageBox(const String& text, const String& caption, win::UINT flags) {
  const win::HWND active = win::GetActiveWindow();
  // The list holds what this call disabled, so restore enables just those windows. It does so
  // before activating the earlier window, which may be among them, and runs on the exception path
  // too.
  const std::vector<win::HWND> disabled = DisableTaskWindows(0);
  auto restore = [&] {
    EnableTaskWindows(disabled);
    if (active && win::IsWindow(active)) win::SetActiveWindow(active);
  };
  Integer result = 0;
  try {
    result = win::MessageBoxA(Handle(), text.c_str(), caption.c_str(), flags);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

// --- Start-up and end. ---

namespace {

// The forms are the global components that form streams may refer to by name.
TComponent* FindGlobalForm(std::string_view name) {
  // An empty name finds nothing; otherwise it would match the first form without a name.
  if (!Screen || name.empty()) return nullptr;
  for (Integer i = 0; i < Screen->FormCount(); ++i)
    if (TComponent* f = Screen->Forms(i); SameText(f->Name(), name)) return f;
  return nullptr;
}

}  // namespace

void InitApplication() {
  if (!Screen) {
    Screen = new TScreen(nullptr);
    RegisterFindGlobalComponentProc(&FindGlobalForm);
  }
  if (!Application) Application = new TApplication(nullptr);
}

// Undoes InitApplication in reverse: the components are destroyed while Application and Screen
// still exist, and Screen goes last because the forms' destruction may still need it.
void DoneApplication() {
  UnregisterFindGlobalComponentProc(&FindGlobalForm);
  if (Application) {
    Application->Destroying();
    Application->DestroyComponents();
    FreeAndNil(Application);
  }
  FreeAndNil(Screen);
}

}  // namespace vcl
