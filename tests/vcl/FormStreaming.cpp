// TWriter and TReader on live components: what is written and left out,
// what reading sets up (owners, parents, names, fields, events, references,
// Loaded), and how errors go through Error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Collection.h"
#include "vcl/Exception.h"
#include "vcl/FormConvert.h"
#include "vcl/Reader.h"
#include "vcl/Strings.h"
#include "vcl/TypInfo.h"
#include "vcl/Writer.h"

namespace {

// The enumerators start at 0 without gaps, so each value is an index into the names array given to
// EnumInfo below. Adding or moving one here without the same change there pairs values with wrong
// names. saMiddle and ssWide must stay unknown names, since two error cases further down use them.
enum TSampleAlign : std::uint8_t { saNone, saTop, saClient };
enum TSampleStyle : std::uint8_t { ssBold, ssItalic, ssUnderline };
using TSampleStyles = vcl::TSet<TSampleStyle>;

}  // namespace

// A specialization of a template in vcl has to stand in a namespace that encloses vcl. That is why
// the unnamed namespace is closed above and opened again after the two specializations.
template <>
struct vcl::EnumInfo<TSampleAlign> {
  static constexpr std::string_view name = "TSampleAlign";
  static constexpr std::string_view names[] = {"saNone", "saTop", "saClient"};
};
template <>
struct vcl::EnumInfo<TSampleStyle> {
  static constexpr std::string_view name = "TSampleStyle";
  static constexpr std::string_view names[] = {"ssBold", "ssItalic", "ssUnderline"};
};

namespace {

using namespace vcl;

std::vector<std::string> g_log;  // setters, Loaded and handlers, in the order they ran

// Maps a value to the identifier that stands for it in the text form: the 0xFF that BuildForm
// gives a font appears as clRed. clBlack is 0, which is also the default of Color, so a black font
// leaves no line. clPurple must stay out of the table, because an error case expects it to be
// refused.
constexpr TIdentMapEntry kColors[] = {{0xFF, "clRed"}, {0, "clBlack"}, {-16, "clBtnFace"}};

class TSampleFont : public TPersistent {
  KB_CLASS(TSampleFont, TPersistent)
 public:
  const String& Name() const { return name_; }
  void SetName(const String& v) { name_ = v; }
  Integer Size() const { return size_; }
  void SetSize(Integer v) { size_ = v; }
  Integer Color() const { return color_; }
  void SetColor(Integer v) { color_ = v; }
  TSampleStyles Style() const { return style_; }
  void SetStyle(TSampleStyles v) { style_ = v; }

 private:
  // Name has no Default in DeclareFont, so even this initial value is written, which is why
  // Font.Name = 'Tahoma' recurs in kBuiltText.
  String name_ = "Tahoma";
  // The initial values here must equal the Default values in DeclareFont. A value equal to its
  // default is left out of the stream and comes back as whatever the constructor set. Were this 10
  // with Default(8), a font of size 8 would be written without a Size and read back as 10.
  Integer size_ = 8;
  Integer color_ = 0;
  TSampleStyles style_;
};

// An item has no name of its own, so an error inside one is reported under its class, as in
// TSampleItem.Nope.
class TSampleItem : public TCollectionItem {
  KB_CLASS(TSampleItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  const String& Caption() const { return caption_; }
  void SetCaption(const String& v) { caption_ = v; }
  Integer Width() const { return width_; }
  void SetWidth(Integer v) { width_ = v; }

 private:
  String caption_;
  // Has to agree with Default(64) in DeclareItem, for the same reason as the size of the font.
  Integer width_ = 64;
};

class TSampleWidget;
using TSampleFocus = TEvent<void(TObject* sender, bool& allow)>;

// A control: owned by the form, parented by another widget, holding one
// value of each kind.
class TSampleWidget : public TComponent {
  KB_CLASS(TSampleWidget, TComponent)
 public:
  // Font, items and lines are made here and live as long as the widget. The reader fills these
  // objects in place and the setters copy into them, so the pointers are never replaced.
  explicit TSampleWidget(TComponent* owner) : TComponent(owner) {
    font_ = new TSampleFont;
    items_ = new TCollection(TSampleItem::StaticClass());
    lines_ = new TStringList;
  }
  ~TSampleWidget() override {
    // Taking itself out of the parent's list first keeps the parent from holding a dead pointer.
    // In a destructor this call runs TSampleWidget's own version, not an override in a derived
    // class.
    SetParentComponent(nullptr);
    // parent_ is cleared directly because SetParentComponent would erase from children_ while the
    // loop walks it. Without this, a child destroyed after its parent would erase itself from a
    // list that no longer exists.
    for (TSampleWidget* c : children_) c->parent_ = nullptr;
    font_->Free();
    items_->Free();
    lines_->Free();
  }

  Integer Left() const { return left_; }
  void SetLeft(Integer v) { Log("Left"); left_ = v; }
  Integer Top() const { return top_; }
  void SetTop(Integer v) { Log("Top"); top_ = v; }
  const String& Caption() const { return caption_; }
  void SetCaption(const String& v) { Log("Caption"); caption_ = v; }
  const WideString& Hint() const { return hint_; }
  void SetHint(const WideString& v) { hint_ = v; }
  TSampleAlign Align() const { return align_; }
  void SetAlign(TSampleAlign v) { align_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  Int64 Size() const { return size_; }
  void SetSize(Int64 v) { size_ = v; }
  char Accel() const { return accel_; }
  void SetAccel(char v) { accel_ = v; }
  TSampleFont* Font() const { return font_; }
  // Takes over the name alone. Reading does not depend on it: the stream holds dotted names such
  // as Font.Color, which are set on the existing font object, and the test that rebuilds the form
  // sees color and style come back.
  void SetFont(TSampleFont* v) { font_->SetName(v->Name()); }
  TCollection* Items() const { return items_; }
  void SetItems(TCollection* v) { items_->Assign(v); }
  TStrings* Lines() const { return lines_; }
  void SetLines(TStrings* v) { lines_->Assign(v); }
  TComponent* Buddy() const { return buddy_; }
  void SetBuddy(TComponent* v) {
    Log("Buddy");
    buddy_ = v;
  }
  const String& Secret() const { return secret_; }
  void SetSecret(const String& v) { secret_ = v; }
  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent& v) { onClick_ = v; }
  const TSampleFocus& OnFocus() const { return onFocus_; }
  void SetOnFocus(const TSampleFocus& v) { onFocus_ = v; }

  TSampleWidget* ParentWidget() const { return parent_; }
  const std::vector<TSampleWidget*>& Children() const { return children_; }

  // True even while parent_ is null. The form uses this to tell controls from its other
  // components, so a widget that has an owner but no parent is written by neither of the two
  // GetChildren methods.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return parent_; }
  // Leaves the old parent's list before joining the new one, so a widget is listed once even if
  // the same parent is set again; it then moves to the end. Null just detaches. The list does not
  // own the widgets, as their lifetime belongs to the Owner.
  void SetParentComponent(TComponent* value) override {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = Cast<TSampleWidget>(value);
    if (parent_) parent_->children_.push_back(this);
  }
  // Controls are written under their parents; the form's other components after them.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    // Children owned by something other than root are passed over, since they belong to another
    // root's stream.
    for (TSampleWidget* c : children_)
      if (c->Owner() == root) proc(c);
  }
  // Moves a child to a position in the writing order. The child is erased first, so order counts
  // in the shortened list, and positions past the end are clamped. With A, B, C and order 5 for A,
  // the list becomes B, C, the index min(5, 2) = 2, and the result B, C, A. A negative order
  // becomes a huge size_t and also ends up last.
  void SetChildOrder(TComponent* child, Integer order) override {
    auto* w = Cast<TSampleWidget>(child);
    if (!w) return;
    std::erase(children_, w);
    children_.insert(children_.begin() + std::min<size_t>(static_cast<size_t>(order), children_.size()), w);
  }

  bool wasLoadingInSetter = false;
  bool buddyAtLoaded = false;

 protected:
  void Loaded() override {
    TComponent::Loaded();
    // Records whether the reference was already there when Loaded ran. The test cannot ask later,
    // because by then Buddy is set whichever came first.
    buddyAtLoaded = buddy_ != nullptr;
    Log("Loaded");
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Drops the reference when the component it points to goes away; otherwise buddy_ would
    // dangle. A form's components can refer to each other and be destroyed in any order.
    if (op == opRemove && c == buddy_) buddy_ = nullptr;
  }

 private:
  // Called first in the logged setters. The entry begins with the component's name at that moment,
  // so "frmMain.Caption" also shows that the name was set before the properties.
  // wasLoadingInSetter is never reset: one call during loading is enough to keep it true.
  void Log(const char* what) {
    if (ComponentState().Contains(csLoading)) wasLoadingInSetter = true;
    g_log.push_back(Name() + "." + what);
  }

  Integer left_ = 0, top_ = 0;
  String caption_;
  WideString hint_;
  TSampleAlign align_ = saNone;
  bool enabled_ = true;
  double ratio_ = 0;
  Int64 size_ = 0;
  char accel_ = 0;
  TSampleFont* font_;
  TCollection* items_;
  TStringList* lines_;
  TComponent* buddy_ = nullptr;
  String secret_;
  TNotifyEvent onClick_;
  TSampleFocus onFocus_;
  TSampleWidget* parent_ = nullptr;
  std::vector<TSampleWidget*> children_;
};

// A non-visual component with a binary property of its own.
class TSampleTimer : public TComponent {
  KB_CLASS(TSampleTimer, TComponent)
 public:
  using TComponent::TComponent;
  Integer Interval() const { return interval_; }
  void SetInterval(Integer v) { interval_ = v; }
  std::string blob;

 protected:
  // Blob is not a published property but a pair of functions that the filer calls to read or write
  // raw bytes. The last argument says whether there is anything to write, so a timer with an empty
  // blob has no Blob in its stream.
  void DefineProperties(TFiler* filer) override {
    TComponent::DefineProperties(filer);
    // The reading function takes the whole size of the stream it is handed as the size of the
    // value, and makes room before ReadBuffer copies into the string. For the three bytes 00 01 FF
    // the blob is first three zeros, then overwritten.
    filer->DefineBinaryProperty(
        "Blob", [this](TStream* s) { blob.assign(static_cast<size_t>(s->Size()), '\0'); s->ReadBuffer(blob.data(), static_cast<Integer>(blob.size())); },
        [this](TStream* s) { s->WriteBuffer(blob.data(), static_cast<Integer>(blob.size())); }, !blob.empty());
  }

 private:
  // Has to agree with Default(1000) in DeclareTimer.
  Integer interval_ = 1000;
};

// Must not become the type of a published field of TSampleForm, and must not be registered for
// good: one test relies on the reader not finding this class until it is registered.
class TSampleLabel : public TSampleWidget {
  KB_CLASS(TSampleLabel, TSampleWidget)
 public:
  using TSampleWidget::TSampleWidget;
};

// The form: its controls written under it, then its other components.
class TSampleForm : public TSampleWidget {
  KB_CLASS(TSampleForm, TSampleWidget)
 public:
  // Without an owner, nobody else frees the form, so each test that makes one calls Free on it.
  // The components made with the form as owner go with it.
  explicit TSampleForm(TComponent* owner = nullptr) : TSampleWidget(owner) {}
  bool HasParent() const override { return false; }
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    TSampleWidget::GetChildren(proc, root);
    // The HasParent test keeps controls from being written twice, since they were already passed
    // on above or are reached through their own parents.
    for (Integer i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) proc(Components(i));
  }

  void FormClick(TObject* sender) { g_log.push_back("FormClick " + As<TComponent>(sender)->Name()); }
  void btnOKClick(TObject* sender) { g_log.push_back("btnOKClick"); }
  // Differs from TNotifyEvent in its parameters, so it fits OnFocus but is refused for OnClick.
  // Clearing allow lets a test see that the reference reaches the handler.
  void edtFocus(TObject*, bool& allow) { allow = false; }

  // Filled by name when a component called btnOK or tmrTick is read; the form owns the components,
  // not these pointers. The field types also tell the reader which classes it may create, so
  // TSampleWidget and TSampleTimer need no registration. Changing a type here can make kBuiltText
  // unreadable.
  TSampleWidget* btnOK = nullptr;
  TSampleTimer* tmrTick = nullptr;
};

void DeclareFont(TMetaClass& meta) {
  Publish<TSampleFont>(meta)
      .Property("Name", &TSampleFont::Name, &TSampleFont::SetName)
      .Property("Size", &TSampleFont::Size, &TSampleFont::SetSize).Default(8)
      .Property("Color", &TSampleFont::Color, &TSampleFont::SetColor).Default(0).Idents(kColors)
      .Property("Style", &TSampleFont::Style, &TSampleFont::SetStyle).Default(TSampleStyles{});
}
void DeclareItem(TMetaClass& meta) {
  Publish<TSampleItem>(meta)
      .Property("Caption", &TSampleItem::Caption, &TSampleItem::SetCaption)
      .Property("Width", &TSampleItem::Width, &TSampleItem::SetWidth).Default(64);
}
// The writer follows this order, so moving a line changes the expected text and bytes. Left has no
// Default and is written even as 0, while Top is left out at 0. Ratio and Size have no Default
// either, yet a zero is not written for them, nor is an empty string. Secret is never written,
// because Stored(false) holds whatever its value.
void DeclareWidget(TMetaClass& meta) {
  Publish<TSampleWidget>(meta)
      .Property("Left", &TSampleWidget::Left, &TSampleWidget::SetLeft)
      .Property("Top", &TSampleWidget::Top, &TSampleWidget::SetTop).Default(0)
      .Property("Caption", &TSampleWidget::Caption, &TSampleWidget::SetCaption)
      .Property("Hint", &TSampleWidget::Hint, &TSampleWidget::SetHint)
      .Property("Align", &TSampleWidget::Align, &TSampleWidget::SetAlign).Default(saNone)
      .Property("Enabled", &TSampleWidget::Enabled, &TSampleWidget::SetEnabled).Default(true)
      .Property("Ratio", &TSampleWidget::Ratio, &TSampleWidget::SetRatio)
      .Property("Size", &TSampleWidget::Size, &TSampleWidget::SetSize)
      .Property("Accel", &TSampleWidget::Accel, &TSampleWidget::SetAccel).Default('\0')
      .Property("Font", &TSampleWidget::Font, &TSampleWidget::SetFont)
      .Property("Items", &TSampleWidget::Items, &TSampleWidget::SetItems)
      .Property("Lines", &TSampleWidget::Lines, &TSampleWidget::SetLines)
      .Property("Buddy", &TSampleWidget::Buddy, &TSampleWidget::SetBuddy)
      .Property("Secret", &TSampleWidget::Secret, &TSampleWidget::SetSecret).Stored(false)
      .Property("OnClick", &TSampleWidget::OnClick, &TSampleWidget::SetOnClick)
      .Property("OnFocus", &TSampleWidget::OnFocus, &TSampleWidget::SetOnFocus);
}
void DeclareTimer(TMetaClass& meta) {
  Publish<TSampleTimer>(meta).Property("Interval", &TSampleTimer::Interval, &TSampleTimer::SetInterval).Default(1000);
}
// Only what the form adds is declared; Left, Caption and the rest come from TSampleWidget. The
// method names are what event properties hold in the stream, so a handler missing here cannot be
// bound when reading.
void DeclareForm(TMetaClass& meta) {
  Publish<TSampleForm>(meta)
      .Field("btnOK", &TSampleForm::btnOK)
      .Field("tmrTick", &TSampleForm::tmrTick)
      .Method("FormClick", &TSampleForm::FormClick)
      .Method("btnOKClick", &TSampleForm::btnOKClick)
      .Method("edtFocus", &TSampleForm::edtFocus);
}

// nullptr stands for a class that publishes nothing beyond its base.
KB_IMPLEMENT_CLASS(TSampleFont, DeclareFont)
KB_IMPLEMENT_CLASS(TSampleItem, DeclareItem)
KB_IMPLEMENT_CLASS(TSampleWidget, DeclareWidget)
KB_IMPLEMENT_CLASS(TSampleTimer, DeclareTimer)
KB_IMPLEMENT_CLASS(TSampleLabel, nullptr)
KB_IMPLEMENT_CLASS(TSampleForm, DeclareForm)

// --- helpers --------------------------------------------------------------

std::string Bytes(TMemoryStream& m) { return std::string(reinterpret_cast<const char*>(m.Memory()), m.Size()); }

std::string ToText(const std::string& bin) {
  TMemoryStream in, out;
  in.WriteBuffer(bin.data(), static_cast<Integer>(bin.size()));
  // Writing left the position at the end, so without going back the conversion would find nothing
  // to read.
  in.SetPosition(0);
  ObjectBinaryToText(&in, &out);
  return Bytes(out);
}

std::string ToBinary(const std::string& text) {
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  in.SetPosition(0);
  ObjectTextToBinary(&in, &out);
  return Bytes(out);
}

std::string WriteRoot(TComponent* root) {
  TMemoryStream m;
  TWriter w(&m, 1024);
  w.WriteRootComponent(root);
  // The writer still exists when the bytes are taken, so this relies on WriteRootComponent leaving
  // nothing behind in its buffer.
  return Bytes(m);
}

// The text with "\n" as the CRLF the text form has.
std::string Crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    // Expects bare "\n" input; a "\r\n" already present would become "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The binary image of a text form, in m from its start.
void LoadImage(TMemoryStream& m, const std::string& text) {
  const std::string bin = ToBinary(Crlf(text));
  // Lets a test load a second form into the same stream. Bytes takes the whole memory, so remains
  // of a longer earlier image would otherwise show.
  m.Clear();
  m.WriteBuffer(bin.data(), static_cast<Integer>(bin.size()));
  m.SetPosition(0);
}

// A form built in code with one of everything.
TSampleForm* BuildForm() {
  // The caller frees the form. Names are set before other values so that the entries in g_log
  // carry them, and the order in which children get their parent decides the order in the text.
  auto* f = new TSampleForm;
  f->SetName("frmMain");
  f->SetLeft(100);
  f->SetCaption("Main");
  f->SetOnClick(TNotifyEvent(f, &TSampleForm::FormClick));
  auto* panel = new TSampleWidget(f);
  panel->SetName("pnlTop");
  panel->SetParentComponent(f);
  panel->SetAlign(saTop);
  panel->Font()->SetName("Arial");
  panel->Font()->SetColor(0xFF);
  panel->Font()->SetStyle({ssBold, ssUnderline});
  auto* ok = new TSampleWidget(f);
  ok->SetName("btnOK");
  // Owner and parent differ on purpose of the test: the form owns the button, the panel holds it.
  // The text nests it under pnlTop, and reading must restore both relations.
  ok->SetParentComponent(panel);
  ok->SetLeft(8);
  ok->SetTop(-3);
  ok->SetCaption("&OK");
  ok->SetHint(u"\u041E\u041A");
  ok->SetEnabled(false);
  ok->SetRatio(0.5);
  // Too large for 32 bits, so it needs the Int64 path.
  ok->SetSize(10000000000);
  ok->SetAccel('K');
  ok->SetSecret("not written");
  ok->SetOnClick(TNotifyEvent(f, &TSampleForm::btnOKClick));
  ok->SetOnFocus(TSampleFocus(f, &TSampleForm::edtFocus));
  auto* list = new TSampleWidget(f);
  list->SetName("lsbNames");
  list->SetParentComponent(f);
  list->Lines()->Add("one");
  list->Lines()->Add("it's");
  // The first item keeps the default width and the second an empty caption, so each writes exactly
  // one property.
  static_cast<TSampleItem*>(list->Items()->Add())->SetCaption("Name");
  static_cast<TSampleItem*>(list->Items()->Add())->SetWidth(120);
  list->SetBuddy(ok);
  // A reference to the root itself is written as Owner, not as frmMain.
  panel->SetBuddy(f);
  auto* timer = new TSampleTimer(f);
  timer->SetName("tmrTick");
  timer->SetInterval(250);
  // The length is given because the first byte is zero; without it the string would end at once
  // and be empty.
  timer->blob = std::string("\x00\x01\xFF", 3);
  return f;
}

// Has to match BuildForm line by line. Properties come before nested objects, pnlTop's whole
// subtree comes before lsbNames, and the timer, which has no parent, comes last. Characters
// outside ASCII appear as decimal codes: U+041E is #1054 and U+041A is #1050. The quote in "it's"
// becomes #39. Line ends are bare here, so users pass the text through Crlf or LoadImage.
const char kBuiltText[] = R"(object frmMain: TSampleForm
  Left = 100
  Caption = 'Main'
  Font.Name = 'Tahoma'
  Items = <>
  OnClick = FormClick
  object pnlTop: TSampleWidget
    Left = 0
    Align = saTop
    Font.Name = 'Arial'
    Font.Color = clRed
    Font.Style = [ssBold, ssUnderline]
    Items = <>
    Buddy = Owner
    object btnOK: TSampleWidget
      Left = 8
      Top = -3
      Caption = '&OK'
      Hint = #1054#1050
      Enabled = False
      Ratio = 0.5
      Size = 10000000000
      Accel = 'K'
      Font.Name = 'Tahoma'
      Items = <>
      OnClick = btnOKClick
      OnFocus = edtFocus
    end
  end
  object lsbNames: TSampleWidget
    Left = 0
    Font.Name = 'Tahoma'
    Items = <
      item
        Caption = 'Name'
      end
      item
        Width = 120
      end>
    Lines.Strings = (
      'one'
      'it'#39's')
    Buddy = btnOK
  end
  object tmrTick: TSampleTimer
    Interval = 250
    Blob = {
      0001FF}
  end
end
)";

class FormStreaming : public ::testing::Test {
 protected:
  // g_log is shared by the whole program, while the fixture is made anew for each test, so
  // leftovers of an earlier test have to go.
  void SetUp() override { g_log.clear(); }
};

TEST_F(FormStreaming, WriterLeavesOutDefaultsAndNestsChildrenUnderTheirParents) {
  TSampleForm* f = BuildForm();
  EXPECT_EQ(ToText(WriteRoot(f)), Crlf(kBuiltText));
  f->Free();
}

TEST_F(FormStreaming, ReadingRebuildsTheFormAndWritesBackTheSameBytes) {
  TMemoryStream m;
  LoadImage(m, kBuiltText);
  auto* f = new TSampleForm;
  {
    TReader r(&m, 1024);
    EXPECT_EQ(r.ReadRootComponent(f), f);
  }
  // Checked after the reader is gone, so the position shows what was consumed and not how far its
  // buffer had read ahead.
  EXPECT_EQ(m.Position(), m.Size());
  EXPECT_EQ(f->Name(), "frmMain");
  // Asserted because the casts below index these components. The order is that of the objects in
  // the stream: btnOK follows its parent and precedes lsbNames.
  ASSERT_EQ(f->ComponentCount(), 4);
  auto* panel = As<TSampleWidget>(f->Components(0));
  auto* ok = As<TSampleWidget>(f->Components(1));
  auto* list = As<TSampleWidget>(f->Components(2));
  auto* timer = As<TSampleTimer>(f->Components(3));
  EXPECT_EQ(panel->Name() + " " + ok->Name() + " " + list->Name() + " " + timer->Name(),
            "pnlTop btnOK lsbNames tmrTick");
  // Owned by the root, parented as nested, published fields set.
  EXPECT_EQ(panel->ParentWidget(), f);
  EXPECT_EQ(ok->ParentWidget(), panel);
  EXPECT_EQ(list->ParentWidget(), f);
  EXPECT_EQ(f->btnOK, ok);
  EXPECT_EQ(f->tmrTick, timer);
  // Every kind of value.
  EXPECT_EQ(ok->Left(), 8);
  EXPECT_EQ(ok->Top(), -3);
  EXPECT_EQ(ok->Caption(), "&OK");
  EXPECT_EQ(ok->Hint(), u"\u041E\u041A");
  EXPECT_FALSE(ok->Enabled());
  EXPECT_EQ(ok->Ratio(), 0.5);
  EXPECT_EQ(ok->Size(), 10000000000);
  EXPECT_EQ(ok->Accel(), 'K');
  EXPECT_EQ(ok->Secret(), "");
  EXPECT_EQ(panel->Align(), saTop);
  EXPECT_EQ(panel->Font()->Name(), "Arial");
  EXPECT_EQ(panel->Font()->Color(), 0xFF);
  EXPECT_EQ(panel->Font()->Style(), (TSampleStyles{ssBold, ssUnderline}));
  EXPECT_EQ(panel->Buddy(), f);
  EXPECT_EQ(list->Buddy(), ok);
  ASSERT_EQ(list->Items()->Count(), 2);
  EXPECT_EQ(As<TSampleItem>(list->Items()->Items(0))->Caption(), "Name");
  EXPECT_EQ(As<TSampleItem>(list->Items()->Items(1))->Width(), 120);
  EXPECT_EQ(list->Lines()->Text(), "one\r\nit's\r\n");
  EXPECT_EQ(timer->Interval(), 250);
  EXPECT_EQ(timer->blob, std::string("\x00\x01\xFF", 3));
  // Events are bound to the root's methods.
  g_log.clear();
  ok->OnClick()(ok);
  f->OnClick()(f);
  bool allow = true;
  ok->OnFocus()(ok, allow);
  EXPECT_FALSE(allow);
  EXPECT_EQ(g_log, (std::vector<std::string>{"btnOKClick", "FormClick frmMain"}));
  for (Integer i = 0; i < f->ComponentCount(); ++i) EXPECT_FALSE(f->Components(i)->ComponentState().Contains(csLoading));
  EXPECT_FALSE(f->ComponentState().Contains(csLoading));
  EXPECT_FALSE(f->ComponentState().Contains(csReading));

  m.SetPosition(0);
  // Equal bytes also mean that TWriter and the text conversion choose the same encoding for each
  // value.
  EXPECT_EQ(WriteRoot(f), Bytes(m));
  f->Free();
}

TEST_F(FormStreaming, SettersRunInStreamOrderAndLoadedComesLast) {
  TMemoryStream m;
  LoadImage(m, R"(object frmMain: TSampleForm
  Caption = 'x'
  Left = 1
  object lsbFirst: TSampleWidget
    Buddy = edtLater
    Top = 2
  end
  object edtLater: TSampleWidget
    Left = 3
  end
end
)");
  auto* f = new TSampleForm;
  TReader(&m, 1024).ReadRootComponent(f);
  // The stream has Caption before Left, the reverse of the published order, so the log shows that
  // the stream decides. Buddy comes first in lsbFirst but is set after edtLater.Left, because
  // edtLater does not exist when the name is read. The Loaded calls follow once references are
  // set, root first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"frmMain.Caption", "frmMain.Left", "lsbFirst.Top", "edtLater.Left",
                                             "lsbFirst.Buddy", "frmMain.Loaded", "lsbFirst.Loaded",
                                             "edtLater.Loaded"}));
  auto* first = As<TSampleWidget>(f->FindComponent("lsbFirst"));
  EXPECT_TRUE(first->wasLoadingInSetter);
  EXPECT_TRUE(first->buddyAtLoaded) << "references are resolved before Loaded";
  EXPECT_EQ(first->Buddy(), f->FindComponent("edtLater"));
  f->Free();
}

TEST_F(FormStreaming, ReferencesByNamePathOwnerAndOtherRoot) {
  auto* other = new TSampleForm;
  other->SetName("frmOther");
  auto* far = new TSampleWidget(other);
  far->SetName("btnFar");
  // The finder captures nothing, so it reaches the local form through this static pointer.
  static TSampleForm* s_other;
  s_other = other;
  const TFindGlobalComponent finder = [](std::string_view name) -> TComponent* {
    return detail::SameName(name, "frmOther") ? s_other : nullptr;
  };
  RegisterFindGlobalComponentProc(finder);
  TMemoryStream m;
  LoadImage(m, R"(object frmMain: TSampleForm
  Buddy = frmOther.btnFar
  object pnlA: TSampleWidget
    Buddy = Owner
  end
  object pnlB: TSampleWidget
    Buddy = pnlA
  end
end
)");
  auto* f = new TSampleForm;
  TReader(&m, 1024).ReadRootComponent(f);
  EXPECT_EQ(f->Buddy(), far);
  EXPECT_EQ(As<TSampleWidget>(f->FindComponent("pnlA"))->Buddy(), f);
  EXPECT_EQ(As<TSampleWidget>(f->FindComponent("pnlB"))->Buddy(), f->FindComponent("pnlA"));
  // Written back, the other root's component keeps its root's name.
  const std::string text = ToText(WriteRoot(f));
  EXPECT_NE(text.find("Buddy = frmOther.btnFar"), std::string::npos) << text;

  // A root of a name another root has takes the next free one.
  m.SetPosition(0);
  LoadImage(m, "object frmOther: TSampleForm\nend\n");
  auto* g = new TSampleForm;
  TReader(&m, 1024).ReadRootComponent(g);
  EXPECT_EQ(g->Name(), "frmOther_1");
  // Done before the forms are freed, as the finder would otherwise hand out a pointer to a
  // destroyed form.
  UnregisterFindGlobalComponentProc(finder);
  g->Free();
  f->Free();
  other->Free();
}

TEST_F(FormStreaming, ARootOfTheStreamsClassIsMadeWhenNoneIsGiven) {
  TMemoryStream m;
  LoadImage(m, "object frmMade: TSampleForm\n  Left = 5\nend\n");
  // The class is neither given nor registered at this point. The failed attempt has consumed part
  // of the stream, hence the SetPosition(0) before the second one.
  EXPECT_THROW(TReader(&m, 1024).ReadRootComponent(nullptr), EClassNotFound);
  RegisterClass(TSampleForm::StaticClass());
  m.SetPosition(0);
  TComponent* made = TReader(&m, 1024).ReadRootComponent(nullptr);
  // Comes before the assertion, which would leave the test early and keep the class registered for
  // later tests.
  UnRegisterClass(TSampleForm::StaticClass());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType(), TSampleForm::StaticClass());
  EXPECT_EQ(made->Name(), "frmMade");
  EXPECT_EQ(made->Owner(), nullptr);
  EXPECT_EQ(As<TSampleForm>(made)->Left(), 5);
  made->Free();
}

// A reader that names components itself and counts the errors it skips.
class TRenamingReader : public TReader {
 public:
  using TReader::TReader;
  std::vector<std::string> names, errors;

 protected:
  // Records the name as it stands in the stream, then appends "2" if the owner already has such a
  // component: a second btnOK becomes btnOK2. The component needs an owner, so this suits
  // components read under a root and not a root itself.
  void SetName(TComponent* component, String& name) override {
    names.push_back(name);
    component->SetName(component->Owner()->FindComponent(name) ? name + "2" : name);
  }
  bool Error(const String& message) override {
    errors.push_back(message);
    // True means the error is dealt with and reading goes on.
    return true;
  }
};

TEST_F(FormStreaming, OneComponentIsWrittenAndReadRelativeToTheRoot) {
  TSampleForm* f = BuildForm();
  auto* panel = As<TSampleWidget>(f->FindComponent("pnlTop"));
  TMemoryStream m;
  {
    TWriter w(&m, 1024);
    // The root is what references and handlers are written against. With f as root, the panel's
    // Buddy becomes Owner and the button's handler is found by name.
    w.SetRoot(f);
    w.WriteSignature();
    w.WriteComponent(panel);
  }
  const std::string text = ToText(Bytes(m));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "object pnlTop: TSampleWidget");
  EXPECT_NE(text.find("Buddy = Owner"), std::string::npos);
  EXPECT_NE(text.find("OnClick = btnOKClick"), std::string::npos);

  // Read back into the same panel: it keeps its name, its child comes anew.
  panel->SetAlign(saClient);
  m.SetPosition(0);
  TRenamingReader r(&m, 1024);
  // ReadRootComponent takes care of references and Loaded by itself; for a single component the
  // caller brackets the read. References wait until FixupReferences, and until then the components
  // stay in csLoading.
  r.BeginReferences();
  r.SetRoot(f);
  r.ReadSignature();
  EXPECT_EQ(r.ReadComponent(panel), panel);
  EXPECT_EQ(panel->Align(), saTop);
  EXPECT_TRUE(panel->ComponentState().Contains(csLoading)) << "Loaded waits for FixupReferences";
  r.FixupReferences();
  r.EndReferences();
  EXPECT_FALSE(panel->ComponentState().Contains(csLoading));
  EXPECT_EQ(r.names, (std::vector<std::string>{"pnlTop", "btnOK"}));
  EXPECT_TRUE(r.errors.empty());
  auto* copy = As<TSampleWidget>(f->FindComponent("btnOK2"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Owner(), f);
  EXPECT_EQ(copy->ParentWidget(), panel);
  // The button that was there before and the copy just read.
  EXPECT_EQ(panel->Children().size(), 2u);
  EXPECT_EQ(copy->Caption(), "&OK");
  f->Free();
}

TEST_F(FormStreaming, TheDefaultSetNameRefusesATakenName) {
  TSampleForm* f = BuildForm();
  const Integer before = f->ComponentCount();
  TMemoryStream m;
  LoadImage(m, "object x: TSampleWidget\n  object btnOK: TSampleWidget\n  end\nend\n");
  TReader r(&m, 1024);
  r.SetRoot(f);
  r.ReadSignature();
  // x is new and its child wants the name btnOK, which f already uses. The failure comes with x
  // half built, so the count below shows that both new components are destroyed.
  EXPECT_THROW(r.ReadComponent(nullptr), EComponentError);
  EXPECT_EQ(f->ComponentCount(), before) << "what was made for the failed read is gone";
  f->Free();
}

// The form every error case is read into: a property line comes before
// "Left = 77", an object before the child that follows.
std::string ErrorForm(const std::string& line) {
  // rfind with position 0 can match only at the start, so this asks whether the line begins with
  // "object".
  const bool object = line.rfind("object", 0) == 0;
  return "object frmMain: TSampleForm\n  " + (object ? "" : line + "\n  ") + "Left = 77\n  " +
         (object ? line + "\n  " : "") + "object btnOK: TSampleWidget\n    Caption = 'after'\n  end\nend\n";
}

TEST_F(FormStreaming, ErrorsGoThroughErrorWhichSkipsOrRaises) {
  // The offsets count bytes of the binary image. The signature takes 4, the class name 1 + 11 and
  // the object name 1 + 7, so the first property starts at 24. "Left" with its length byte puts
  // the value at 29, "Buddy" at 30. "Lines.Strings" puts the list at 38 and its first element at
  // 39. Renaming the class or form in ErrorForm shifts them.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"Nothing = 1", "Error reading frmMain.Nothing: Property Nothing does not exist"},
      {"Left = 'x'", "Error reading frmMain.Left: Invalid property value: an integer expected but vaString found "
                     "at offset 29"},
      {"Top = 3000000000", "Error reading frmMain.Top: Range check error"},
      {"Align = saMiddle", "Error reading frmMain.Align: Invalid property value"},
      {"Accel = 'ab'", "Error reading frmMain.Accel: Invalid property value"},
      {"Font.Style = [ssBold, ssWide]", "Error reading frmMain.Font.Style: Invalid property element: ssWide"},
      {"Font.Nope = 1", "Error reading frmMain.Font.Nope: Property Nope does not exist"},
      {"Caption.Length = 1", "Error reading frmMain.Caption.Length: Invalid property path"},
      {"Font.Color = clPurple", "Error reading frmMain.Font.Color: Invalid property value"},
      {"OnClick = NoSuchMethod", "Error reading frmMain.OnClick: Method NoSuchMethod not found"},
      {"OnClick = edtFocus", "Error reading frmMain.OnClick: Invalid property value"},
      {"Buddy = nobody", "Error reading frmMain.Buddy: Unresolved reference to 'nobody'"},
      {"Buddy = 5", "Error reading frmMain.Buddy: Invalid property value: an identifier expected but vaInt8 found "
                    "at offset 30"},
      {"Items = <item Nope = 1 end>", "Error reading TSampleItem.Nope: Property Nope does not exist"},
      {"Lines.Strings = (1)", "Error reading frmMain.Lines.Strings: Invalid property value: a string expected but "
                              "vaInt8 found at offset 39"},
      {"object x: TNoSuchClass\n    Left = 1\n    object y: TSampleWidget\n    end\n  end",
       "Class TNoSuchClass not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TMemoryStream m;
    LoadImage(m, ErrorForm(c.line));
    // Skipped: the rest is read.
    std::vector<std::string> seen;
    auto* f = new TSampleForm;
    {
      TReader r(&m, 1024);
      r.SetOnError([&](TReader*, const String& message, bool& handled) {
        seen.push_back(message);
        handled = true;
      });
      r.ReadRootComponent(f);
    }
    // Exactly one message per case, also for the unknown class that has a property and a child of
    // its own. Left and btnOK, read afterwards, show that the reader skipped the whole value or
    // object and resumed at the right byte.
    EXPECT_EQ(seen, std::vector<std::string>{c.message});
    EXPECT_EQ(f->Left(), 77);
    ASSERT_NE(f->btnOK, nullptr);
    EXPECT_EQ(f->btnOK->Caption(), "after");
    f->Free();
    // Not skipped: the read ends with it.
    m.SetPosition(0);
    // The form is made outside the try, so it can be freed whether or not the read throws.
    f = new TSampleForm;
    try {
      TReader(&m, 1024).ReadRootComponent(f);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    f->Free();
  }
}

TEST_F(FormStreaming, ABrokenStreamIsNeverOfferedToError) {
  const std::string image = ToBinary(Crlf(ErrorForm("Caption = 'a long enough caption'")));
  // The search is case-sensitive, so it finds the property name and not the "caption" inside the
  // value. The name's length byte is at 24 and its seven letters end at 31, which puts the tag at
  // 32 and the length at 33.
  const size_t tag = image.find("Caption") + 7;  // the value's tag, then its length
  ASSERT_EQ(tag, 32u);
  std::string badTag = image, badLength = image;
  badTag[tag] = '\x63';
  badLength[tag + 1] = '\xFF';
  // The first case keeps the tag, the length 21 and three characters. The second ends just before
  // the tag. The third replaces the tag with 0x63, which is 99, and the fourth the length with
  // 0xFF, which is 255 and more than the image still holds.
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {image.substr(0, tag + 5), "Invalid stream format: length 21 runs past the end of the stream at offset 33"},
      {image.substr(0, tag), "Stream read error: unexpected end of stream at offset 32"},
      {badTag, "Invalid stream format: unknown value tag 99 at offset 32"},
      {badLength, "Invalid stream format: length 255 runs past the end of the stream at offset 33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TMemoryStream m;
    m.WriteBuffer(c.bytes.data(), static_cast<Integer>(c.bytes.size()));
    m.SetPosition(0);
    auto* f = new TSampleForm;
    int offered = 0;
    TReader r(&m, 1024);
    // Would accept any error it was offered, so a count of 0 together with the exception shows
    // that the handler was not asked at all.
    r.SetOnError([&](TReader*, const String&, bool& handled) { handled = ++offered > 0; });
    try {
      r.ReadRootComponent(f);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(offered, 0);
    f->Free();
  }
}

TEST_F(FormStreaming, AStoredCollectionReplacesTheItemsThereWereEvenWhenEmpty) {
  auto* f = new TSampleForm;
  f->Items()->Add();
  f->Items()->Add();
  TMemoryStream m;
  LoadImage(m, "object frmMain: TSampleForm\n  Items = <>\nend\n");
  TReader(&m, 1024).ReadRootComponent(f);
  EXPECT_EQ(f->Items()->Count(), 0);
  LoadImage(m, "object frmMain: TSampleForm\n  Items = <\n    item\n      Width = 1\n    end>\nend\n");
  // Two items are present again before a stream with one is read. Appending would give three; a
  // count of 1 shows that the old ones are removed first.
  f->Items()->Add();
  f->Items()->Add();
  TReader(&m, 1024).ReadRootComponent(f);
  ASSERT_EQ(f->Items()->Count(), 1);
  EXPECT_EQ(As<TSampleItem>(f->Items()->Items(0))->Width(), 1);
  f->Free();
}

TEST_F(FormStreaming, ComponentClassesComeFromTheRootsFieldsOrTheRegistry) {
  // TSampleTimer is the class of a published field of the form; TSampleLabel
  // is known only once it is registered.
  TMemoryStream m;
  LoadImage(m, "object frmMain: TSampleForm\n  object tmrTick: TSampleTimer\n  end\n"
               "  object lblName: TSampleLabel\n  end\nend\n");
  // The unregistered pass has to come first, as the class stays registered until after the loop.
  // The checks inside are EXPECTs, so a failed one does not skip the unregistering.
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered);
    if (registered) RegisterClass(TSampleLabel::StaticClass());
    m.SetPosition(0);
    auto* f = new TSampleForm;
    std::vector<std::string> seen;
    {
      TReader r(&m, 1024);
      r.SetOnError([&](TReader*, const String& message, bool& handled) {
        seen.push_back(message);
        handled = true;
      });
      r.ReadRootComponent(f);
    }
    EXPECT_NE(f->tmrTick, nullptr);
    EXPECT_EQ(seen, registered ? std::vector<std::string>{} : std::vector<std::string>{"Class TSampleLabel not found"});
    EXPECT_EQ(f->FindComponent("lblName") != nullptr, registered);
    f->Free();
  }
  UnRegisterClass(TSampleLabel::StaticClass());
}

// A class whose name is one character too long for an object header.
class TLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx : public TComponent {
  KB_CLASS(TLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx, TComponent)
 public:
  using TComponent::TComponent;
};
KB_IMPLEMENT_CLASS(TLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx, nullptr)

TEST_F(FormStreaming, AClassNameTheReaderWouldTakeForAPrefixIsRefused) {
  // An object header may begin with a byte of flags whose upper four bits are all set. 240 is
  // 0xF0, so the length byte of this name would look like such a prefix; 239, or 0xEF, is the
  // longest that does not.
  ASSERT_EQ(TLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx::StaticClass()->name.size(), 240u);
  TSampleForm* f = BuildForm();
  // Owned by the form and without a parent, so the form's GetChildren passes it to the writer
  // after the controls.
  auto* odd = new TLongxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx(f);
  odd->SetName("cmpOdd");
  TMemoryStream m;
  try {
    TWriter w(&m, 1024);
    w.WriteRootComponent(f);
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& e) {
    // The first 40 characters take in the fixed wording and the T that starts the class name.
    EXPECT_EQ(e.Message().substr(0, 40), "Class name longer than 239 characters: T");
  }
  // Without it the form is written and reads back.
  odd->Free();
  const std::string bin = WriteRoot(f);
  EXPECT_EQ(ToText(bin), Crlf(kBuiltText));
  f->Free();
}

// A control that no parent takes.
class TSampleFussy : public TSampleWidget {
  KB_CLASS(TSampleFussy, TSampleWidget)
 public:
  using TSampleWidget::TSampleWidget;
  // Null is accepted without effect. The base method is not called, so parent_ stays null and no
  // widget ever lists this one as a child.
  void SetParentComponent(TComponent* value) override {
    if (value) throw EInvalidOperation("Control has no place here");
  }
};
KB_IMPLEMENT_CLASS(TSampleFussy, nullptr)

TEST_F(FormStreaming, AComponentItsParentRefusesIsOfferedToErrorAndSkipped) {
  // Without registration the reader would fail on the unknown class and never get as far as
  // setting a parent.
  RegisterClass(TSampleFussy::StaticClass());
  TMemoryStream m;
  LoadImage(m, ErrorForm("object odd: TSampleFussy\n    Left = 1\n    object inner: TSampleWidget\n    end\n  end"));
  for (bool handled : {true, false}) {
    SCOPED_TRACE(handled);
    m.SetPosition(0);
    auto* f = new TSampleForm;
    std::vector<std::string> seen;
    TReader r(&m, 1024);
    r.SetOnError([&](TReader*, const String& message, bool& h) {
      seen.push_back(message);
      h = handled;
    });
    try {
      r.ReadRootComponent(f);
      EXPECT_TRUE(handled);
    } catch (const EReadError& e) {
      EXPECT_FALSE(handled);
      // The text of the original EInvalidOperation is kept without an "Error reading" prefix, but
      // it arrives as an EReadError.
      EXPECT_EQ(e.Message(), "Control has no place here");
    }
    EXPECT_EQ(seen, std::vector<std::string>{"Control has no place here"});
    EXPECT_EQ(f->FindComponent("odd"), nullptr);
    EXPECT_EQ(f->FindComponent("inner"), nullptr) << "its children are skipped with it";
    // btnOK follows the refused object in the stream, so it exists only if reading went on.
    EXPECT_EQ(f->btnOK != nullptr, handled);
    f->Free();
  }
  UnRegisterClass(TSampleFussy::StaticClass());
}

}  // namespace
