// TApplication and the global Application: the program's message loop, its
// forms and its default error handling.
//
// Start-up and end, as a program block does them:
//
//   vcl::InitApplication();            // Screen and Application
//   Application->Initialize();         // COM on the GUI thread
//   Application->SetTitle("...");
//   Application->CreateForm(frmMain);  // the first form becomes the main form
//   Application->CreateForm(frmOther);
//   Application->Run();                // until the main form closes
//   vcl::DoneApplication();            // the forms go, newest first
//
// The application owns the forms that CreateForm makes; DoneApplication
// frees them, the most recently made first, without asking them to close
// (no OnClose), then the application and the screen.
//
// The application has a window of its own (Handle, class "TApplication",
// hidden, its text the title) that owns the forms' windows.
//
// An exception that escapes the handling of a message, in the main loop or
// a modal one, goes to HandleException: EAbort is passed over silently; any
// other exception's message is shown in a message box with the error icon
// and an OK button, captioned with the title, with a "." added when the
// message is not empty and its last character sorts after "."; the loop
// then goes on.
#pragma once
#include <functional>
#include <string_view>

#include "vcl/Component.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "win/message.h"

namespace vcl {

class TApplication : public TComponent {
  KB_CLASS(TApplication, TComponent)

 public:
  // Makes the application's window.
  explicit TApplication(TComponent* owner);

  // Initialises COM on the GUI thread (once); the application's end takes it back.
  void Initialize();

  // The title: the application window's text and the caption of the error
  // boxes; the program's file name without its extension until one is set.
  String Title() const;
  void SetTitle(const String& value);
  // The first form CreateForm made, once its construction was complete; nil
  // before (while the first form itself is being made) and after it is gone.
  TForm* MainForm() const { return mainForm_; }
  // The application's window (made again on first use in a new session).
  win::HWND Handle();
  // The full path of the program's file.
  String ExeName() const;

  // Makes a form (or another component) of class cls owned by the
  // application. reference is given the new object before its resource is
  // read and OnCreate runs, and nil again when that raises (the object is
  // freed, the exception passes on). The first form made this way becomes
  // the main form, with its window, once its construction is complete.
  TComponent* CreateForm(TClass cls, const std::function<void(TComponent*)>& reference = {});
  template <class T>
  void CreateForm(T*& reference) {
    CreateForm(T::StaticClass(), [&reference](TComponent* c) { reference = static_cast<T*>(c); });
  }

  // Shows the main form and handles messages until the application is
  // terminated; returns at once without a main form.
  void Run();
  // Ends the loop: WM_QUIT is posted, Terminated turns true once it is retrieved.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles every message in the queue, then returns; never waits.
  void ProcessMessages();
  // Handles one message, waiting for one when there is none.
  void HandleMessage();
  // Called from a catch block: shows the exception in hand (see above).
  void HandleException(TObject* sender);
  // The default error box for e.
  void ShowException(const std::exception& e);
  // A message box owned by the application's window, with the program's
  // other windows disabled while it runs; the button chosen (IDOK ...).
  Integer MessageBox(const String& text, const String& caption, win::UINT flags = 0);

  // The message handling of the application's window.
  void WndProc(TMessage& message);

 protected:
  ~TApplication() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Retrieves and handles one message; false when the queue is empty.
  bool ProcessMessage(win::MSG& msg);
  void CreateHandle();

  win::HWND handle_ = 0;
  String title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool initialized_ = false;  // Initialize took COM

  friend struct ApplicationWindow;
  friend class TCustomForm;
};

// Made by InitApplication; nil before and after.
extern TApplication* Application;

// Makes Screen and Application (each once).
void InitApplication();
// Frees the application's forms (newest first), then Application and Screen.
void DoneApplication();

}  // namespace vcl
