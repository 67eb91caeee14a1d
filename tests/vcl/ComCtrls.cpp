// The common controls as the user drives them: the list view's rows and
// their change notifications, the tree view's nodes, the page control's
// tabs; and their published properties through a form stream.
#include "vcl/ComCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/FormConvert.h"
#include "vcl/ImgList.h"
#include "vcl/Reader.h"
#include "vcl/Stream.h"
#include "vcl/Writer.h"
#include "win/driver.h"
#include "win/gdi.h"
#include "win/keyboard.h"
#include "win/winclass.h"

namespace {

using namespace vcl;
namespace driver = win::driver;

std::string ClassOf(win::HWND h) {
  char buf[64] = {};
  win::GetClassNameA(h, buf, sizeof buf);
  return buf;
}

class ComCtrls : public kbtest::FormTest {
 protected:
  ComCtrls() : FormTest(400, 300) {}
  void ClickAt(TControl* c, Integer x, Integer y) {
    const TPoint p = c->ClientToScreen({x, y});
    driver::Click(p.X, p.Y);
    driver::ProcessMessages();
  }
};

TEST_F(ComCtrls, TheListViewTellsEveryChangeOfARowAndItsSelection) {
  auto* lsv = Place<TListView>(8, 8, 300, 200);
  lsv->SetViewStyle(vsReport);
  for (const char* c : {"Name", "Size"}) lsv->Columns()->Add()->SetCaption(c);
  std::vector<std::string> told;
  lsv->SetOnChange([&](TObject*, TListItem* item, TItemChange change) {
    const char* kinds[] = {"text", "image", "state"};
    told.push_back(item->Caption() + " " + kinds[change] +
                   (lsv->Selected() ? " sel=" + lsv->Selected()->Caption() : ""));
  });
  for (const char* name : {"a", "b", "c"}) {
    TListItem* row = lsv->Items()->Add();
    row->SetCaption(name);
    row->SubItems()->SetText(String(name) + "1\r" + name + "2");
    row->SetImageIndex(1);
  }
  EXPECT_EQ(told, (std::vector<std::string>{"a text", "a text", "a image", "b text", "b text", "b image", "c text",
                                            "c text", "c image"}));
  EXPECT_EQ(lsv->Items()->Item(2)->SubItems()->Strings(1), "c2");
  form->Show();
  driver::ProcessMessages();
  EXPECT_EQ(ClassOf(lsv->Handle()), "TListView");

  // A click on the second row selects it; Down the third; Home the first.
  told.clear();
  const TRect second = lsv->ItemRect(1);
  ClickAt(lsv, second.Left + 10, (second.Top + second.Bottom) / 2);
  EXPECT_EQ(lsv->ItemIndex(), 1);
  driver::PressKey(win::VK_DOWN);
  driver::PressKey(win::VK_HOME);
  driver::ProcessMessages();
  EXPECT_EQ(lsv->ItemIndex(), 0);
  EXPECT_EQ(told, (std::vector<std::string>{"b state sel=b", "b state sel=c", "c state sel=c", "c state sel=a",
                                            "a state sel=a"}));
  // A click below the rows keeps the selection.
  ClickAt(lsv, 20, 190);
  EXPECT_EQ(lsv->ItemIndex(), 0);

  // Clearing the rows: the selected row leaves the selection first, while it is still there.
  told.clear();
  lsv->Items()->Clear();
  EXPECT_EQ(told, (std::vector<std::string>{"a state"}));
  EXPECT_EQ(lsv->Selected(), nullptr);
  EXPECT_EQ(lsv->Items()->Count(), 0);
  EXPECT_THROW(lsv->Items()->Item(0), EListError);
}

TEST_F(ComCtrls, TheTreeViewInsertsExpandsAndSelectsNodes) {
  auto* trv = Place<TTreeView>(8, 8, 300, 200);
  std::vector<std::string> told;
  trv->SetOnChange([&](TObject*, TTreeNode* node) { told.push_back(node ? node->Text() : "nil"); });
  int data = 7;
  TTreeNode* root = trv->Items()->AddObject(nullptr, "Desktop", nullptr);
  TTreeNode* one = trv->Items()->AddChildObjectFirst(root, "one", &data);
  TTreeNode* two = trv->Items()->AddChildObjectFirst(root, "two", nullptr);
  trv->Items()->AddChildObjectFirst(one, "one.a", nullptr);
  // First-child insertion: the later node stands first.
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Item(0), two);
  EXPECT_EQ(root->Item(1), one);
  EXPECT_EQ(one->Data(), &data);
  EXPECT_EQ(trv->Items()->Count(), 4);
  EXPECT_EQ(trv->Items()->Item(3)->Text(), "one.a");
  EXPECT_EQ(one->Level(), 1);
  EXPECT_EQ(trv->VisibleNodes().size(), 1u);
  root->Expand(false);
  EXPECT_EQ(trv->VisibleNodes().size(), 3u);
  EXPECT_FALSE(one->Expanded());

  form->Show();
  driver::ProcessMessages();
  EXPECT_EQ(ClassOf(trv->Handle()), "TTreeView");
  // A click on a node's button opens it; a click on its text selects it.
  const Integer row = trv->RowOf(one);
  const TRect button = trv->ButtonRect(one, row);
  ClickAt(trv, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  EXPECT_TRUE(one->Expanded());
  EXPECT_EQ(trv->Selected(), nullptr);
  ClickAt(trv, button.Right + 40, (button.Top + button.Bottom) / 2);
  EXPECT_EQ(trv->Selected(), one);
  // Right goes to the first child of an open node, Left back to the parent, Left again closes it.
  driver::PressKey(win::VK_RIGHT);
  driver::PressKey(win::VK_LEFT);
  driver::PressKey(win::VK_LEFT);
  driver::ProcessMessages();
  EXPECT_FALSE(one->Expanded());
  EXPECT_EQ(told, (std::vector<std::string>{"one", "one.a", "one"}));
  // The selected node goes: the selection is nil.
  told.clear();
  trv->Items()->Delete(one);
  EXPECT_EQ(told, (std::vector<std::string>{"nil"}));
  EXPECT_EQ(root->Count(), 1);
  trv->SetSelected(two);
  told.clear();
  trv->Items()->Clear();
  EXPECT_EQ(told, (std::vector<std::string>{"nil"}));
  EXPECT_EQ(trv->Items()->GetFirstNode(), nullptr);
}

TEST_F(ComCtrls, ATabShowsItsPageAndHidesTheOthers) {
  auto* pgc = Place<TPageControl>(0, 0, 380, 260);
  TTabSheet* sheets[3];
  for (int i = 0; i < 3; ++i) {
    sheets[i] = new TTabSheet(form);
    sheets[i]->SetPageControl(pgc);
    sheets[i]->SetCaption(i == 0 ? "First" : i == 1 ? "Second" : "Third");
  }
  int changes = 0;
  pgc->SetOnChange([&](TObject*) { ++changes; });
  EXPECT_EQ(pgc->PageCount(), 3);
  EXPECT_EQ(pgc->ActivePage(), sheets[0]);
  EXPECT_EQ(sheets[2]->PageIndex(), 2);
  form->Show();
  driver::ProcessMessages();
  const TRect d = pgc->DisplayRect();
  EXPECT_EQ(sheets[0]->BoundsRect(), d);
  EXPECT_TRUE(sheets[0]->Visible());
  EXPECT_FALSE(sheets[1]->Visible());
  const TRect tab = pgc->TabRect(2);
  ClickAt(pgc, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
  EXPECT_EQ(pgc->ActivePage(), sheets[2]);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(sheets[2]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_EQ(sheets[2]->BoundsRect(), d);
  // The program's change fires nothing; a page that goes hands over to its neighbour.
  pgc->SetActivePageIndex(1);
  EXPECT_EQ(changes, 1);
  sheets[1]->Free();
  EXPECT_EQ(pgc->PageCount(), 2);
  EXPECT_EQ(pgc->ActivePage(), sheets[2]);
}

TEST_F(ComCtrls, ThePublishedPropertiesGoThroughAFormStream) {
  auto* pgc = Place<TPageControl>(0, 0, 380, 260);
  pgc->SetName("pgcMain");
  auto* tsh = new TTabSheet(form);
  tsh->SetName("tshOne");
  tsh->SetPageControl(pgc);
  auto* tsh2 = new TTabSheet(form);
  tsh2->SetName("tshTwo");
  tsh2->SetPageControl(pgc);
  pgc->SetActivePage(tsh2);
  auto* iml = new TImageList(form);
  iml->SetName("imlImages");
  iml->SetWidth(4);
  iml->SetHeight(2);
  auto* picture = new TBitmap;
  picture->SetSize(8, 2);
  win::SetPixel(picture->Canvas()->Handle(), 5, 0, win::RGB(200, 0, 0));
  EXPECT_EQ(iml->Add(picture), 0);
  picture->Free();
  EXPECT_EQ(iml->Count(), 2);
  auto* lsv = new TListView(form);
  lsv->SetName("lsvRows");
  lsv->SetParent(tsh);
  lsv->SetViewStyle(vsReport);
  lsv->SetRowSelect(true);
  lsv->SetSmallImages(iml);
  TListColumn* col = lsv->Columns()->Add();
  col->SetCaption("Size");
  col->SetWidth(80);
  col->SetAlignment(taRightJustify);
  auto* trv = new TTreeView(form);
  trv->SetName("trvNodes");
  trv->SetParent(tsh2);
  trv->SetIndent(21);
  trv->SetImages(iml);

  TMemoryStream m;
  {
    TWriter w(&m, 1024);
    w.WriteRootComponent(form);
  }
  m.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(&m, &text);
  const std::string t(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  for (const char* line :
       {"ActivePage = tshTwo", "PageControl = pgcMain", "ViewStyle = vsReport", "SmallImages = imlImages",
        "Alignment = taRightJustify", "Indent = 21", "Images = imlImages", "Bitmap = {"})
    EXPECT_NE(t.find(line), std::string::npos) << line;

  // A plain form has no fields that name the classes.
  RegisterClasses({TPageControl::StaticClass(), TTabSheet::StaticClass(), TListView::StaticClass(),
                   TTreeView::StaticClass(), TImageList::StaticClass()});
  auto* copy = New<TForm>(Application, CreateNew);
  m.SetPosition(0);
  {
    TReader r(&m, 1024);
    r.ReadRootComponent(copy);
  }
  auto* pgc2 = As<TPageControl>(copy->FindComponent("pgcMain"));
  EXPECT_EQ(pgc2->PageCount(), 2);
  EXPECT_EQ(pgc2->ActivePage(), copy->FindComponent("tshTwo"));
  auto* lsv2 = As<TListView>(copy->FindComponent("lsvRows"));
  EXPECT_EQ(lsv2->Parent(), copy->FindComponent("tshOne"));
  ASSERT_EQ(lsv2->Columns()->Count(), 1);
  EXPECT_EQ(lsv2->Columns()->Items(0)->Caption(), "Size");
  EXPECT_EQ(lsv2->Columns()->Items(0)->Width(), 80);
  EXPECT_EQ(lsv2->Columns()->Items(0)->Alignment(), taRightJustify);
  EXPECT_TRUE(lsv2->RowSelect());
  auto* iml2 = As<TImageList>(copy->FindComponent("imlImages"));
  EXPECT_EQ(lsv2->SmallImages(), iml2);
  EXPECT_EQ(iml2->Count(), 2);
  EXPECT_EQ(iml2->Width(), 4);
  EXPECT_EQ(As<TTreeView>(copy->FindComponent("trvNodes"))->Indent(), 21);
  // The image list draws its second image, the see-through colour left alone.
  auto* target = new TBitmap;
  target->SetSize(4, 2);
  const win::HDC dc = target->Canvas()->Handle();
  win::SetPixel(dc, 0, 0, win::RGB(1, 2, 3));
  iml2->Draw(dc, 0, 0, 1);
  EXPECT_EQ(win::GetPixel(dc, 1, 0), win::RGB(200, 0, 0));
  EXPECT_EQ(win::GetPixel(dc, 0, 0), win::RGB(1, 2, 3));
  target->Free();
  // A freed image list is no longer referred to.
  iml2->Free();
  EXPECT_EQ(lsv2->SmallImages(), nullptr);
}

TEST_F(ComCtrls, TheUpDownOffersEachChangeFirstAndKeepsToItsLimits) {
  auto* edit = Place<TEdit>(8, 8, 80, 21);
  auto* udn = Place<TUpDown>(0, 0, 16, 10);
  udn->SetMin(-5);
  udn->SetMax(5);
  udn->SetAssociate(edit);
  // It stands at the edit's right, as tall as the edit, which shows the position.
  EXPECT_EQ(udn->Left(), 88);
  EXPECT_EQ(udn->Top(), 8);
  EXPECT_EQ(udn->Height(), 21);
  EXPECT_EQ(edit->Text(), "0");
  std::vector<std::string> offered;
  bool allow = true;
  udn->SetOnChanging([&](TObject*, bool& allowChange, SmallInt next) {
    offered.push_back(std::to_string(udn->Position()) + ">" + std::to_string(next));
    allowChange = allow;
  });
  udn->SetPosition(3);
  udn->Step(true);
  udn->Step(true);  // already at Max: nothing to offer
  udn->SetPosition(-40);  // held to Min
  EXPECT_EQ(offered, (std::vector<std::string>{"0>3", "3>4", "4>5", "5>-5"}));
  EXPECT_EQ(edit->Text(), "-5");
  // A refused change leaves the position.
  allow = false;
  udn->Step(true);
  EXPECT_EQ(udn->Position(), -5);
  allow = true;
  // Wrap goes round at the ends; no 16-bit number raises.
  udn->SetWrap(true);
  udn->Step(false);
  EXPECT_EQ(udn->Position(), 5);
  EXPECT_THROW(udn->SetPosition(40000), ERangeError);
  EXPECT_EQ(udn->Position(), 5);
  // Digit groups, or not.
  udn->SetMax(20000);
  udn->SetPosition(12345);
  EXPECT_EQ(edit->Text(), "12,345");
  udn->SetThousands(false);
  EXPECT_EQ(edit->Text(), "12345");
  // A form is no associate; a freed edit is forgotten, and its keys with it.
  EXPECT_THROW(udn->SetAssociate(form), EInvalidOperation);
  edit->Free();
  EXPECT_EQ(udn->Associate(), nullptr);
  udn->Step(false);
  EXPECT_EQ(udn->Position(), 12344);
}

}  // namespace
