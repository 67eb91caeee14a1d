// The hot keys component: numbering, listing and registration with the
// session, the presses it hands on, and what its destruction takes back.
#include "components/HotKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/Application.h"
#include "vcl/FormConvert.h"
#include "vcl/ShortCut.h"
#include "vcl/Stream.h"
#include "vcl/TypInfo.h"
#include "win/driver.h"
#include "win/hotkey.h"
#include "win/keyboard.h"
#include "win/process.h"
#include "win/resource.h"
#include "win/window.h"

namespace {

using namespace vcl;
using kb::TCustomHotKeys;
using kb::THotKeys;
namespace driver = win::driver;

const TShiftState kCtrl{ssCtrl};
const TShiftState kShift{ssShift};
const TShiftState kCtrlAlt{ssCtrl, ssAlt};

// "id:modifiers:key" of each registration the program's windows hold, oldest first.
std::vector<std::string> Registered() {
  std::vector<std::string> r;
  for (const auto& k : driver::HotKeys())
    if (k.pid == win::GetCurrentProcessId())
      r.push_back(std::to_string(k.id) + ":" + std::to_string(k.modifiers) + ":" + std::to_string(k.vk));
  return r;
}

std::string Key(int id, win::UINT modifiers, win::UINT vk) {
  return std::to_string(id) + ":" + std::to_string(modifiers) + ":" + std::to_string(vk);
}

// A form whose resource holds a hot keys component with two keys.
class TfrmKeys : public TForm {
  KB_CLASS(TfrmKeys, TForm)
 public:
  using TForm::TForm;
  THotKeys* cmpHotKeys = nullptr;
  int changes = 0;
  void cmpHotKeysChange(TObject*) { ++changes; }
};
void DeclareKeys(TMetaClass& meta) {
  Publish<TfrmKeys>(meta).Field("cmpHotKeys", &TfrmKeys::cmpHotKeys).Method("cmpHotKeysChange", &TfrmKeys::cmpHotKeysChange);
}
KB_IMPLEMENT_CLASS(TfrmKeys, DeclareKeys)

constexpr const char kKeysForm[] =
    "object frmKeys: TfrmKeys\n"
    "  object cmpHotKeys: THotKeys\n"
    "    Keys = <\n"
    "      item\n        ShortCut = 16449\n        Active = True\n      end\n"
    "      item\n        ShortCut = 8312\n        Active = True\n      end>\n"
    "    OnChange = cmpHotKeysChange\n"
    "  end\n"
    "end\n";

class HotKeys : public kbtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Application->CreateForm(TForm::StaticClass(), [this](TComponent* c) { main = static_cast<TForm*>(c); });
  }
  // A component on the main form that counts its OnChange.
  THotKeys* Make() {
    auto* k = new THotKeys(main);
    k->SetOnChange([this](TObject*) { ++changes; });
    return k;
  }
  TForm* main = nullptr;
  int changes = 0;
};

TEST_F(HotKeys, KeysOfTheFormFileAreNumberedByLoadedAndReachTheSessionOnActivation) {
  TMemoryStream text, image;
  text.WriteBuffer(kKeysForm, sizeof kKeysForm - 1);
  text.SetPosition(0);
  ObjectTextToBinary(&text, &image);
  ASSERT_TRUE(win::RegisterResource(0, win::RT_RCDATA, "TFRMKEYS",
                                    std::string_view(reinterpret_cast<const char*>(image.Memory()), image.Size())));
  auto* form = New<TfrmKeys>(Application);
  THotKeys* k = form->cmpHotKeys;
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(form->changes, 1);
  EXPECT_EQ(k->KeyID('A', kCtrl), 1);
  EXPECT_EQ(k->KeyID(win::VK_F9, kShift), 2);
  EXPECT_TRUE(k->Keys()->KeyData(0)->Active());
  EXPECT_EQ(k->Keys()->KeyData(1)->Text(), "Shift+F9");
  EXPECT_FALSE(k->Active());
  EXPECT_TRUE(Registered().empty());
  EXPECT_EQ(k->Host()->Parent(), main);

  k->SetActive(true);
  EXPECT_EQ(Registered(), (std::vector<std::string>{Key(1, win::MOD_CONTROL, 'A'), Key(2, win::MOD_SHIFT, win::VK_F9)}));
  // Identifiers only grow: emptying the list does not start them again.
  k->UnregisterAllKeys();
  EXPECT_TRUE(k->Active());
  EXPECT_TRUE(Registered().empty());
  EXPECT_TRUE(k->RegisterKey('B', kCtrl));
  EXPECT_EQ(Registered(), (std::vector<std::string>{Key(3, win::MOD_CONTROL, 'B')}));
  EXPECT_TRUE(k->UnregisterKey('B', kCtrl));
  EXPECT_TRUE(k->RegisterKey('B', kCtrl));
  EXPECT_EQ(k->KeyID('B', kCtrl), 4);
  form->Free();
  EXPECT_TRUE(Registered().empty());
}

TEST_F(HotKeys, RegisterKeyListsOnceAndTellsWhetherTheSessionTookIt) {
  const driver::Program other = driver::StartProgram("other.exe");
  ASSERT_TRUE(driver::HoldHotKey(other.tid, win::MOD_CONTROL | win::MOD_ALT, 'K'));
  THotKeys* k = Make();
  struct Step {
    const char* what;
    bool activeBefore;
    vcl::Word key;
    TShiftState shift;
    bool result;
    int changes;  // OnChange calls of the step
    Integer count;
  };
  const Step steps[] = {
      {"inactive: only listed", false, 'A', kCtrl, true, 1, 1},
      {"inactive duplicate", false, 'A', kCtrl, false, 0, 1},
      {"active: registered", true, 'B', kCtrl, true, 1, 2},
      {"held by another program: listed all the same", true, 'K', kCtrlAlt, false, 1, 3},
      {"duplicate of a refused key", true, 'K', kCtrlAlt, false, 0, 3},
      {"same key, other shift", true, 'A', kShift, true, 1, 4},
  };
  for (const Step& s : steps) {
    k->SetActive(s.activeBefore);
    changes = 0;
    EXPECT_EQ(k->RegisterKey(s.key, s.shift), s.result) << s.what;
    EXPECT_EQ(changes, s.changes) << s.what;
    EXPECT_EQ(k->Keys()->Count(), s.count) << s.what;
  }
  // The inactive key went to the session at the Resume; the refused one never.
  EXPECT_EQ(Registered(), (std::vector<std::string>{Key(1, win::MOD_CONTROL, 'A'), Key(2, win::MOD_CONTROL, 'B'),
                                                    Key(4, win::MOD_SHIFT, 'A')}));
  EXPECT_EQ(k->AddKey('A', kCtrl), -1);
  EXPECT_EQ(k->AddKey('C', kCtrl), 5);
  EXPECT_EQ(Registered().size(), 3u);  // AddKey only lists
}

TEST_F(HotKeys, UnregisteringReportsWhatTheSessionHeld) {
  THotKeys* k = Make();
  k->RegisterKey('A', kCtrl);
  k->RegisterKey('B', kCtrl);
  k->RegisterKey('C', kCtrl);
  changes = 0;
  // Positions outside the list, and keys not listed, change nothing.
  for (Integer bad : {-1, 3, 1000}) EXPECT_FALSE(k->UnregisterIndexKey(bad)) << bad;
  EXPECT_FALSE(k->UnregisterKey('Z', kCtrl));
  EXPECT_FALSE(k->UnregisterShortCut(ShortCut('A', kShift)));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(k->Keys()->Count(), 3);

  // Inactive, the host never had a window: the key goes, and the session held none.
  EXPECT_FALSE(k->Host()->HandleAllocated());
  EXPECT_FALSE(k->UnregisterIndexKey(2));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(k->KeyIndex('C', kCtrl), -1);

  k->SetActive(true);
  EXPECT_TRUE(k->UnregisterShortCut(ShortCut('A', kCtrl)));
  EXPECT_EQ(Registered(), (std::vector<std::string>{Key(2, win::MOD_CONTROL, 'B')}));
  k->Pause();
  EXPECT_FALSE(k->UnregisterIndexKey(0));  // paused: the session holds nothing
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(k->Keys()->Count(), 0);
}

TEST_F(HotKeys, UnregisteringWithoutAMainFormReturnsFalse) {
  // A component made before any main form: its host has no parent and no window.
  DoneApplication();
  InitApplication();
  auto* k = new THotKeys(nullptr);
  EXPECT_EQ(k->Host()->Parent(), nullptr);
  EXPECT_TRUE(k->RegisterKey('A', kCtrl));
  EXPECT_FALSE(k->UnregisterKey('A', kCtrl));
  EXPECT_TRUE(k->RegisterKey('A', kCtrl));
  EXPECT_FALSE(k->UnregisterIndexKey(0));
  EXPECT_EQ(k->Keys()->Count(), 0);
  k->Free();
}

TEST_F(HotKeys, PauseAndResumeTakeTheKeysOffAndPutThemBack) {
  THotKeys* k = Make();
  k->RegisterKey('A', kCtrl);
  k->RegisterKey(win::VK_F9, kShift);
  k->Pause();  // inactive: nothing
  EXPECT_FALSE(k->Active());
  k->Resume();
  EXPECT_EQ(Registered().size(), 2u);
  // Resume on an active component changes nothing but the host's parent.
  k->Host()->SetParent(nullptr);
  k->Resume();
  EXPECT_EQ(k->Host()->Parent(), main);
  k->Pause();
  EXPECT_TRUE(Registered().empty());
  EXPECT_EQ(k->Keys()->Count(), 2);
  k->SetActive(true);
  EXPECT_EQ(Registered().size(), 2u);
  EXPECT_EQ(changes, 2);  // the two RegisterKey calls only
}

TEST_F(HotKeys, ModifiersMapToShiftStatesBothWays) {
  struct Case {
    TShiftState shift;
    vcl::Cardinal modifiers;
  };
  const Case cases[] = {
      {{}, 0},
      {{ssAlt}, win::MOD_ALT},
      {{ssCtrl}, win::MOD_CONTROL},
      {{ssShift}, win::MOD_SHIFT},
      {{ssShift, ssCtrl, ssAlt}, win::MOD_SHIFT | win::MOD_CONTROL | win::MOD_ALT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TCustomHotKeys::ShiftStateToModifier(c.shift), c.modifiers);
    EXPECT_EQ(TCustomHotKeys::ModifierToShiftState(c.modifiers), c.shift);
    // The Windows key has no shift member and is dropped.
    EXPECT_EQ(TCustomHotKeys::ModifierToShiftState(c.modifiers | win::MOD_WIN), c.shift);
  }
  // Mouse buttons and double clicks make no modifier.
  EXPECT_EQ(TCustomHotKeys::ShiftStateToModifier({ssLeft, ssDouble, ssCtrl}), win::MOD_CONTROL);
}

TEST_F(HotKeys, APressFiresTheKeysHandlerThenTheComponents) {
  THotKeys* k = Make();
  std::vector<std::string> log;
  k->SetOnHotKey([&](TObject* sender, vcl::Word key, TShiftState shift) {
    log.push_back(std::string(sender == k ? "component " : "? ") + ShortCutToText(ShortCut(key, shift)));
  });
  k->RegisterKey('A', kCtrl);
  k->RegisterKey('B', kCtrl);
  k->Keys()->KeyData(0)->SetOnHotKey([&](TObject* sender, vcl::Word key, TShiftState shift) {
    log.push_back(std::string(sender == k->Keys()->KeyData(0) ? "item " : "? ") + ShortCutToText(ShortCut(key, shift)));
  });
  k->SetActive(true);
  driver::PressKey('A', win::MOD_CONTROL);
  driver::ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"item Ctrl+A", "component Ctrl+A"}));

  // A key changed while active keeps its old registration: the press finds no item.
  log.clear();
  k->Keys()->KeyData(1)->SetShortCut(ShortCut('C', kCtrl));
  driver::PressKey('B', win::MOD_CONTROL);
  driver::ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"component Ctrl+B"}));

  // The Windows key in the message is dropped before the lookup.
  log.clear();
  win::PostMessageA(k->Host()->Handle(), win::WM_HOTKEY, 1, win::MAKELPARAM(win::MOD_CONTROL | win::MOD_WIN, 'A'));
  driver::ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"item Ctrl+A", "component Ctrl+A"}));
}

TEST_F(HotKeys, DestroyingAnActiveComponentTakesBackEveryKeyWithoutOnChange) {
  THotKeys* k = Make();
  k->RegisterKey('A', kCtrl);
  k->RegisterKey('B', kCtrl);
  k->SetActive(true);
  const win::HWND host = k->Host()->Handle();
  changes = 0;
  k->Free();
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(Registered().empty());
  EXPECT_FALSE(win::IsWindow(host));
  EXPECT_EQ(main->ControlCount(), 0);
}

TEST_F(HotKeys, ItemsAddedToTheCollectionDirectlyKeepIdentifierZero) {
  THotKeys* k = Make();
  auto* item = static_cast<kb::TKeyData*>(k->Keys()->Add());
  item->SetShortCut(ShortCut('A', kCtrl));
  EXPECT_EQ(k->KeyID('A', kCtrl), 0);
  EXPECT_EQ(changes, 0);
  // A duplicate made this way is found second: the lookups find the first.
  auto* twin = static_cast<kb::TKeyData*>(k->Keys()->Add());
  twin->SetShortCut(ShortCut('A', kCtrl));
  EXPECT_EQ(k->KeyIndex('A', kCtrl), 0);
  EXPECT_EQ(k->Keys()->KeyData(1)->Text(), "Ctrl+A");
}

TEST_F(HotKeys, AtDesignTimeKeysAreListedButNeverRegistered) {
  THotKeys* k = Make();
  k->SetActive(true);
  k->SetDesigning(true);
  EXPECT_TRUE(k->RegisterKey('A', kCtrl));
  EXPECT_EQ(k->KeyID('A', kCtrl), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(Registered().empty());
}

TEST_F(HotKeys, AssigningKeysCopiesTheItemsUnderNewIdentifiers) {
  THotKeys* source = Make();
  source->RegisterKey('A', kCtrl);
  source->RegisterKey('B', kShift);
  source->Keys()->KeyData(1)->SetActive(true);
  THotKeys* k = Make();
  k->RegisterKey('Z', kCtrl);
  k->SetActive(true);
  changes = 0;
  k->SetKeys(source->Keys());
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(k->Keys()->Count(), 2);
  EXPECT_EQ(k->Keys()->KeyData(0)->Text(), "Ctrl+A");
  EXPECT_TRUE(k->Keys()->KeyData(1)->Active());
  // The copies are numbered after the keys the component had, and replace
  // them in the session.
  EXPECT_EQ(k->KeyID('A', kCtrl), 2);
  EXPECT_EQ(k->KeyID('B', kShift), 3);
  EXPECT_EQ(Registered(), (std::vector<std::string>{Key(2, win::MOD_CONTROL, 'A'), Key(3, win::MOD_SHIFT, 'B')}));
  EXPECT_EQ(source->Keys()->Count(), 2);  // the source keeps its own
}

}  // namespace
