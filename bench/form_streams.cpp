// Form stream throughput on a large generated form (10,000 components):
// text -> binary, binary -> text, reading the binary into live components
// and writing them back, and beside them Free Pascal's converter on the same
// text when it was built (build/fpc-oracle/fpcconv, or the path in
// $KB_FPC_ORACLE). It prints us_per_component_read=N for reading the form
// into components, and last ratio_vs_fpc=N.NN: our time over theirs for
// text -> binary.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vcl/Collection.h"
#include "vcl/FormConvert.h"
#include "vcl/Reader.h"
#include "vcl/Strings.h"
#include "vcl/TypInfo.h"
#include "vcl/Writer.h"

// Enumerators count up from 0, and the EnumInfo names below stand in the same order, so a value's
// ordinal is also the index of its name: akRight is 2 and names[2] is "akRight". Add or move an
// enumerator only together with its name.
enum TBenchAlign : std::uint8_t { alNone, alTop, alClient };
enum TBenchStyle : std::uint8_t { fsBold, fsItalic };
enum TBenchAnchor : std::uint8_t { akLeft, akTop, akRight, akBottom };
template <>
struct vcl::EnumInfo<TBenchAlign> {
  static constexpr std::string_view name = "TAlign";
  static constexpr std::string_view names[] = {"alNone", "alTop", "alClient"};
};
template <>
struct vcl::EnumInfo<TBenchStyle> {
  static constexpr std::string_view name = "TFontStyle";
  static constexpr std::string_view names[] = {"fsBold", "fsItalic"};
};
template <>
struct vcl::EnumInfo<TBenchAnchor> {
  static constexpr std::string_view name = "TAnchorKind";
  static constexpr std::string_view names[] = {"akLeft", "akTop", "akRight", "akBottom"};
};

namespace {

namespace fs = std::filesystem;
using namespace vcl;
using Clock = std::chrono::steady_clock;

// Stand-ins for the controls of the generated form: one class with the
// properties they use, under the names the form gives.
constexpr TIdentMapEntry kCharsets[] = {{0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}};

// The initial charset of 1 equals the default that DeclareFont publishes. The two must stay equal,
// because a property left out of a stream keeps the value the constructor gave it.
class TBenchFont : public TPersistent {
  KB_CLASS(TBenchFont, TPersistent)
 public:
  Integer Charset() const { return charset_; }
  void SetCharset(Integer v) { charset_ = v; }
  const String& Name() const { return name_; }
  void SetName(const String& v) { name_ = v; }
  TSet<TBenchStyle> Style() const { return style_; }
  void SetStyle(TSet<TBenchStyle> v) { style_ = v; }

 private:
  Integer charset_ = 1;
  String name_;
  TSet<TBenchStyle> style_;
};

class TBenchColumn : public TCollectionItem {
  KB_CLASS(TBenchColumn, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  Integer Width() const { return width_; }
  void SetWidth(Integer v) { width_ = v; }

 private:
  Integer width_ = 0;
};

class TBenchControl : public TComponent {
  KB_CLASS(TBenchControl, TComponent)
 public:
  explicit TBenchControl(TComponent* owner) : TComponent(owner) {}
  // Frees only the three helper objects the control made for itself. The controls in children are
  // not freed here, since that list merely refers to them.
  ~TBenchControl() override {
    font_->Free();
    items_->Free();
    columns_->Free();
  }
  Integer Left() const { return left_; }
  void SetLeft(Integer v) { left_ = v; }
  Integer Top() const { return top_; }
  void SetTop(Integer v) { top_ = v; }
  Integer Width() const { return width_; }
  void SetWidth(Integer v) { width_ = v; }
  Integer Height() const { return height_; }
  void SetHeight(Integer v) { height_ = v; }
  Integer TabOrder() const { return tabOrder_; }
  void SetTabOrder(Integer v) { tabOrder_ = v; }
  Integer ItemHeight() const { return itemHeight_; }
  void SetItemHeight(Integer v) { itemHeight_ = v; }
  TBenchAlign Align() const { return align_; }
  void SetAlign(TBenchAlign v) { align_ = v; }
  TSet<TBenchAnchor> Anchors() const { return anchors_; }
  void SetAnchors(TSet<TBenchAnchor> v) { anchors_ = v; }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  const String& Caption() const { return caption_; }
  void SetCaption(const String& v) { caption_ = v; }
  const String& Text() const { return text_; }
  void SetText(const String& v) { text_ = v; }
  TBenchFont* Font() const { return font_; }
  // Assignment is ignored, so font_ stays the object made with the control. The form text sets it
  // through dotted names such as Font.Name, which go by way of the getter.
  void SetFont(TBenchFont*) {}
  TStrings* Items() const { return items_; }
  // Copies the contents and keeps the pointer, so the destructor still frees exactly the list this
  // control created. SetColumns works the same way.
  void SetItems(TStrings* v) { items_->Assign(v); }
  TCollection* Columns() const { return columns_; }
  void SetColumns(TCollection* v) { columns_->Assign(v); }
  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent& v) { onClick_ = v; }
  const TNotifyEvent& OnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& v) { onChange_ = v; }
  const TNotifyEvent& OnCreate() const { return onCreate_; }
  void SetOnCreate(const TNotifyEvent& v) { onCreate_ = v; }

  // Children are the components this one created while it was read.
  TComponent* GetChildOwner() override { return nullptr; }
  // Hands out the children in the order they were attached, so a form is written back in the order
  // it was read.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    for (TBenchControl* c : children) proc(c);
  }
  bool HasParent() const override { return true; }
  // This is how children gets filled: the new control adds itself to its parent's list. A null
  // value or one of another class adds nothing. Nothing is ever taken out of the list, so a second
  // call would make the control appear twice.
  void SetParentComponent(TComponent* value) override {
    if (auto* p = Cast<TBenchControl>(value)) p->children.push_back(this);
  }
  std::vector<TBenchControl*> children;

 private:
  // These starting values must agree with the defaults in DeclareControl, for example -1 for
  // TabOrder, and akLeft with akTop for Anchors.
  Integer left_ = 0, top_ = 0, width_ = 0, height_ = 0, tabOrder_ = -1, itemHeight_ = 0;
  TBenchAlign align_ = alNone;
  TSet<TBenchAnchor> anchors_{akLeft, akTop};
  bool default_ = false;
  double ratio_ = 0;
  String caption_, text_;
  // Every control, even a plain label, gets its own font, string list and collection, so the
  // reading time includes making these three for each component.
  TBenchFont* font_ = new TBenchFont;
  TStringList* items_ = new TStringList;
  // The collection is told its item class here, so the items in the form text become TBenchColumn
  // objects with a Width.
  TCollection* columns_ = new TCollection(TBenchColumn::StaticClass());
  TNotifyEvent onClick_, onChange_, onCreate_;
};

// Each of these classes adds nothing but a name of its own, so that a line such as "object pnl0:
// TPanel" finds a class. All properties come from TBenchControl, which is why they are implemented
// below with nullptr in place of a declaring function.
#define BENCH_CONTROL(Name)                   \
  class Name : public TBenchControl {         \
    KB_CLASS(Name, TBenchControl)             \
   public:                                    \
    using TBenchControl::TBenchControl;       \
  };
BENCH_CONTROL(TPanel)
BENCH_CONTROL(TLabel)
BENCH_CONTROL(TEdit)
BENCH_CONTROL(TButton)
BENCH_CONTROL(TListBox)

class TfrmBig : public TBenchControl {
  KB_CLASS(TfrmBig, TBenchControl)
 public:
  TfrmBig() : TBenchControl(nullptr) {}
  // The form is the root of the tree, so it undoes the answer its base class gives for child
  // controls.
  bool HasParent() const override { return false; }
  // The handlers do nothing; they exist so that event values in the text, such as OnCreate =
  // FormCreate, have a method to refer to. DeclareForm publishes them under exactly these names.
  void FormCreate(TObject*) {}
  void edtChange(TObject*) {}
  void btnClick(TObject*) {}
};

// Idents ties the names in kCharsets to numbers, so that the generated Font.Charset =
// DEFAULT_CHARSET stands for 1.
void DeclareFont(TMetaClass& meta) {
  Publish<TBenchFont>(meta)
      .Property("Charset", &TBenchFont::Charset, &TBenchFont::SetCharset).Default(1).Idents(kCharsets)
      .Property("Name", &TBenchFont::Name, &TBenchFont::SetName)
      .Property("Style", &TBenchFont::Style, &TBenchFont::SetStyle).Default({});
}
void DeclareColumn(TMetaClass& meta) {
  Publish<TBenchColumn>(meta).Property("Width", &TBenchColumn::Width, &TBenchColumn::SetWidth).Default(0);
}
// The property names here must match those GenerateForm writes. The buttons' Anchors value adds
// akRight, so it differs from the default and has to be stored.
void DeclareControl(TMetaClass& meta) {
  using C = TBenchControl;
  Publish<C>(meta)
      .Property("Left", &C::Left, &C::SetLeft)
      .Property("Top", &C::Top, &C::SetTop)
      .Property("Width", &C::Width, &C::SetWidth).Default(0)
      .Property("Height", &C::Height, &C::SetHeight).Default(0)
      .Property("Align", &C::Align, &C::SetAlign).Default(alNone)
      .Property("TabOrder", &C::TabOrder, &C::SetTabOrder).Default(-1)
      .Property("Caption", &C::Caption, &C::SetCaption)
      .Property("Text", &C::Text, &C::SetText)
      .Property("Default", &C::Default, &C::SetDefault).Default(false)
      .Property("Anchors", &C::Anchors, &C::SetAnchors).Default({akLeft, akTop})
      .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0)
      .Property("Font", &C::Font, &C::SetFont)
      .Property("Items", &C::Items, &C::SetItems)
      .Property("Columns", &C::Columns, &C::SetColumns)
      .Property("Ratio", &C::Ratio, &C::SetRatio)
      .Property("OnClick", &C::OnClick, &C::SetOnClick)
      .Property("OnChange", &C::OnChange, &C::SetOnChange)
      .Property("OnCreate", &C::OnCreate, &C::SetOnCreate);
}
void DeclareForm(TMetaClass& meta) {
  Publish<TfrmBig>(meta)
      .Method("FormCreate", &TfrmBig::FormCreate)
      .Method("edtChange", &TfrmBig::edtChange)
      .Method("btnClick", &TfrmBig::btnClick);
}

}  // namespace

KB_IMPLEMENT_CLASS(TBenchFont, DeclareFont)
KB_IMPLEMENT_CLASS(TBenchColumn, DeclareColumn)
KB_IMPLEMENT_CLASS(TBenchControl, DeclareControl)
KB_IMPLEMENT_CLASS(TPanel, nullptr)
KB_IMPLEMENT_CLASS(TLabel, nullptr)
KB_IMPLEMENT_CLASS(TEdit, nullptr)
KB_IMPLEMENT_CLASS(TButton, nullptr)
KB_IMPLEMENT_CLASS(TListBox, nullptr)
KB_IMPLEMENT_CLASS(TfrmBig, DeclareForm)

namespace {

// Counts panels and the controls on them but not the form itself. At ten per panel, 10,000 makes
// exactly 1,000 panels.
constexpr int kComponents = 10000;
// Also passed to fpcconv, so that both totals cover the same number of conversions.
constexpr int kRounds = 10;

// A form of panels, each holding labels, edits, buttons and a list box.
std::string GenerateForm() {
  std::string t = "object frmBig: TfrmBig\n  Left = 192\n  Top = 107\n  Caption = 'A large form'\n"
                  "  Font.Charset = DEFAULT_CHARSET\n  Font.Name = 'Tahoma'\n  Font.Style = []\n"
                  "  OnCreate = FormCreate\n";
  int made = 0;
  // Both loops test made, so the total is exact even when it does not fill the last panel: with 25
  // components, panels 0 and 1 would take 20 and the third would get itself and four controls.
  for (int panel = 0; made < kComponents; ++panel) {
    const std::string p = std::to_string(panel);
    // Left repeats every 50 panels, from 0 to 392, while Top keeps growing, up to 23976 for panel
    // 999.
    t += "  object pnl" + p + ": TPanel\n    Left = " + std::to_string(panel % 50 * 8) + "\n    Top = " +
         std::to_string(panel * 24) + "\n    Width = 400\n    Height = 200\n    Align = alTop\n    TabOrder = " + p +
         "\n";
    ++made;
    for (int i = 0; i < 9 && made < kComponents; ++i, ++made) {
      const std::string n = p + "_" + std::to_string(i);
      // With i from 0 to 8, a full panel gets three labels (0, 4, 8), two edits, two buttons and
      // two list boxes.
      switch (i % 4) {
        case 0:
          t += "    object lbl" + n + ": TLabel\n      Left = 8\n      Top = " + std::to_string(i * 20) +
               "\n      Caption = 'Label number " + n + "'\n      Font.Style = [fsBold]\n    end\n";
          break;
        case 1:
          // The doubled apostrophe is the form text's escape for a single one, so the value read
          // is "it's value 0_1" for the first edit.
          t += "    object edt" + n + ": TEdit\n      Left = 100\n      Top = " + std::to_string(i * 20) +
               "\n      Width = 121\n      Text = 'it''s value " + n + "'\n      OnChange = edtChange\n    end\n";
          break;
        case 2:
          t += "    object btn" + n + ": TButton\n      Left = 240\n      Caption = '&Go'\n      Default = True\n"
               "      Anchors = [akLeft, akTop, akRight]\n      OnClick = btnClick\n    end\n";
          break;
        default:
          // The list box covers the longer value forms: a string list over several lines, a
          // collection with one item, and a floating-point number.
          t += "    object lsb" + n + ": TListBox\n      ItemHeight = 13\n      Items.Strings = (\n        'one'\n"
               "        'two'\n        'three')\n      Columns = <\n        item\n          Width = 64\n        end>\n"
               "      Ratio = 0.75\n    end\n";
      }
    }
    t += "  end\n";
  }
  return t + "end\n";
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Milliseconds fpcconv takes for kRounds conversions, or a negative number.
double FpcMillis(const std::string& text) {
  fs::path oracle;
  // The variable wins over the default place, which is found from the running program: two levels
  // up from its own path, then fpc-oracle/fpcconv.
  if (const char* env = std::getenv("KB_FPC_ORACLE")) oracle = env;
  else oracle = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "fpc-oracle" / "fpcconv";
  if (!fs::exists(oracle)) return -1;
  const fs::path file = fs::temp_directory_path() / ("kb-form-bench-" + std::to_string(::getpid()) + ".txt");
  // The temporary stream is destroyed at the end of this statement, so the file is written out and
  // closed before the converter starts.
  std::ofstream(file, std::ios::binary) << text;
  const std::string cmd = oracle.string() + " bench " + std::to_string(kRounds) + " '" + file.string() + "'";
  double ms = -1;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    // Output that does not begin with a number counts as no measurement.
    if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
    ::pclose(p);
  }
  fs::remove(file);
  return ms;
}

}  // namespace

int main() {
  const std::string text = GenerateForm();
  TMemoryStream src, bin, back;
  src.WriteBuffer(text.data(), static_cast<Integer>(text.size()));

  Clock::duration toBin{}, toText{};
  for (int r = 0; r < kRounds; ++r) {
    // Writing or converting leaves src at its end, so it is rewound each round, and bin is emptied
    // so that results do not pile up. Both happen before the clock starts. The binary of the last
    // round stays in bin for the component part below.
    src.SetPosition(0);
    bin.Clear();
    auto t0 = Clock::now();
    ObjectTextToBinary(&src, &bin);
    toBin += Clock::now() - t0;
    bin.SetPosition(0);
    back.Clear();
    t0 = Clock::now();
    ObjectBinaryToText(&bin, &back);
    toText += Clock::now() - t0;
  }
  // Into live components and back.
  RegisterClasses({TPanel::StaticClass(), TLabel::StaticClass(), TEdit::StaticClass(), TButton::StaticClass(),
                   TListBox::StaticClass()});
  Clock::duration reading{}, writing{};
  for (int r = 0; r < kRounds; ++r) {
    // The root is made here and handed to the reader, so TfrmBig need not be among the registered
    // classes; the reader looks up only the classes of the children by name.
    auto* form = new TfrmBig;
    bin.SetPosition(0);
    auto t0 = Clock::now();
    {
      // The inner block ends before the clock is read, so the reader's destruction is counted too.
      TReader reader(&bin, 4096);
      reader.ReadRootComponent(form);
    }
    reading += Clock::now() - t0;
    TMemoryStream out;
    t0 = Clock::now();
    {
      // The writer's destructor flushes its buffer into out, so it must run inside the timed part
      // and while out still exists.
      TWriter writer(&out, 4096);
      writer.WriteRootComponent(form);
    }
    writing += Clock::now() - t0;
    // Taking the form down is left out of both times.
    form->Free();
  }

  // With 10 rounds of 10,000 components this is 10,000, so a total of 0.5 s comes to 5,000 ns per
  // component.
  const double perComponent = 1e9 / kRounds / kComponents;  // ns per component from seconds in total
  std::printf("form: %d components, %zu bytes of text, %lld bytes of binary\n", kComponents, text.size(),
              static_cast<long long>(bin.Size()));
  std::printf("text -> binary: %.0f ns per component\n", Seconds(toBin) * perComponent);
  std::printf("binary -> text: %.0f ns per component\n", Seconds(toText) * perComponent);
  std::printf("read into components: %.0f ns per component\n", Seconds(reading) * perComponent);
  std::printf("us_per_component_read=%.2f\n", Seconds(reading) * perComponent / 1000);
  std::printf("write components: %.0f ns per component\n", Seconds(writing) * perComponent);

  const double fpcMs = FpcMillis(text);
  // Covers both the negative failure value and a zero time, which could not be divided by. A
  // missing converter is not an error, so the exit code stays 0.
  if (fpcMs <= 0) {
    std::printf("fpc text -> binary: not measured (fpcconv was not built)\n");
    std::printf("ratio_vs_fpc=n/a\n");
    return 0;
  }
  std::printf("fpc text -> binary: %.0f ns per component\n", fpcMs / 1000 * perComponent);
  // Seconds are turned into milliseconds to match fpcMs: 0.2 s against 250 ms gives 0.80, and a
  // figure below 1 means this converter was the faster.
  std::printf("ratio_vs_fpc=%.2f\n", Seconds(toBin) * 1000 / fpcMs);
  return 0;
}
