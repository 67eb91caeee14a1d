// The hidden host window of a non-visual component: under the main form,
// refusing without one, forgotten when it goes with its parent, and freed
// with its component otherwise.
#include "vcl/HostWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "AppTest.h"
#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "win/window.h"
#include "win/winpos.h"

namespace {

using namespace vcl;

bool g_ownerWholeAtEnd = false;  // the last host to go still saw its component

class TProbeHost : public THostWindow {
  KB_CLASS(TProbeHost, THostWindow)
 public:
  using THostWindow::THostWindow;

 protected:
  void BeforeDestruction() override;
};

class TProbeUser : public TComponent {
  KB_CLASS(TProbeUser, TComponent)
 public:
  explicit TProbeUser(TComponent* owner) : TComponent(owner) { FHost.Make(this); }
  TProbeHost* Host() const { return FHost.get(); }

 private:
  THostLink<TProbeHost> FHost;
};

void TProbeHost::BeforeDestruction() {
  g_ownerWholeAtEnd = Cast<TProbeUser>(Owner()) != nullptr;
  THostWindow::BeforeDestruction();
}

KB_IMPLEMENT_CLASS(TProbeHost, nullptr)
KB_IMPLEMENT_CLASS(TProbeUser, nullptr)

class HostWindow : public kbtest::AppTest {};

// The error a host without a main form gives when asked for its window.
std::string RefusalOf(THostWindow* host) {
  try {
    host->HostHandle();
  } catch (const EInvalidOperation& e) {
    return e.Message();
  }
  return "";
}

TEST_F(HostWindow, LivesHiddenUnderTheMainFormAndRefusesWithoutOne) {
  auto* early = new TProbeUser(nullptr);  // before any main form
  EXPECT_EQ(early->Host()->Parent(), nullptr);
  EXPECT_EQ(RefusalOf(early->Host()), "Control '' has no parent window");
  EXPECT_FALSE(early->Host()->HandleAllocated()) << "nothing made";

  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  auto* late = new TProbeUser(nullptr);
  EXPECT_EQ(late->Host()->Parent(), main);
  EXPECT_FALSE(late->Host()->HandleAllocated()) << "joining a shown form makes no window";
  for (TProbeUser* user : {early, late}) {
    const win::HWND h = user->Host()->HostHandle();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(user->Host()->Parent(), main) << "follows the main form when asked";
    EXPECT_EQ(win::GetParent(h), main->Handle());
    EXPECT_FALSE(win::IsWindowVisible(h));
    char cls[32] = "";
    win::GetClassNameA(h, cls, sizeof cls);
    EXPECT_STREQ(cls, "TProbeHost");
  }
  early->Free();
  late->Free();
}

TEST_F(HostWindow, GoesWithTheMainFormAndIsForgotten) {
  TForm* main = nullptr;
  TForm* second = nullptr;
  Application->CreateForm(main);
  Application->CreateForm(second);
  auto* onSecond = new TProbeUser(second);
  auto* ownerless = new TProbeUser(nullptr);
  const win::HWND h = onSecond->Host()->HostHandle();
  main->Free();
  EXPECT_EQ(onSecond->Host(), nullptr);
  EXPECT_EQ(ownerless->Host(), nullptr);
  EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(onSecond->ComponentCount(), 0) << "no longer among the component's own";
  onSecond->Free();  // frees nothing twice
  ownerless->Free();
}

TEST_F(HostWindow, EndsWithItsComponentWhileThatIsWhole) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  auto* user = new TProbeUser(main);
  const win::HWND h = user->Host()->HostHandle();
  g_ownerWholeAtEnd = false;
  user->Free();
  EXPECT_TRUE(g_ownerWholeAtEnd);
  EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(main->ControlCount(), 0);

  // The same when the component goes with the form that owns it.
  user = new TProbeUser(main);
  user->Host()->HostHandle();
  g_ownerWholeAtEnd = false;
  main->Free();
  EXPECT_TRUE(g_ownerWholeAtEnd);
}

TEST_F(HostWindow, WithoutAnApplicationThereIsNoParent) {
  DoneApplication();
  auto* user = new TProbeUser(nullptr);
  EXPECT_EQ(user->Host()->Parent(), nullptr);
  EXPECT_EQ(RefusalOf(user->Host()), "Control '' has no parent window");
  user->Free();
  InitApplication();
}

}  // namespace
