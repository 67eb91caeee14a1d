// TBevel: a drawn frame or line that groups or separates controls.
// TPanel: a windowed container with bevels and a border around its client area.
// TPaintBox: a graphic control that its OnPaint handler draws on its Canvas.
// TRadioGroup: a group box of radio choices, one of which is ItemIndex.
// TSplitter: a bar between aligned controls that the mouse drags to trade
// the size of the control before it against the rest.
#pragma once
#include "vcl/Canvas.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"
#include "vcl/WinControl.h"

namespace vcl {

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

template <>
struct EnumInfo<TBevelShape> {
  static constexpr std::string_view name = "TBevelShape";
  // The names stand in the order of the enumerators: bsTopLine has the value 2 and names[2] is
  // "bsTopLine". A new shape needs its name at the same position.
  static constexpr std::string_view names[] = {"bsBox",      "bsFrame",     "bsTopLine", "bsBottomLine",
                                               "bsLeftLine", "bsRightLine", "bsSpacer"};
};
template <>
struct EnumInfo<TBevelStyle> {
  static constexpr std::string_view name = "TBevelStyle";
  static constexpr std::string_view names[] = {"bsLowered", "bsRaised"};
};

class TBevel : public TGraphicControl {
  KB_CLASS(TBevel, TGraphicControl)

 public:
  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape value) { shape_ = value; }
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle value) { style_ = value; }

 protected:
  void Paint() override;

 private:
  // The starting values equal the defaults that DeclareBevel publishes for Shape and Style. Change
  // them together, or a new bevel would differ from its declared default.
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

template <>
struct EnumInfo<TPanelBevel> {
  static constexpr std::string_view name = "TPanelBevel";
  static constexpr std::string_view names[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
};

// The aligned children of a panel stand inside its bevels and border.
class TPanel : public TWinControl {
  KB_CLASS(TPanel, TWinControl)

 public:
  explicit TPanel(TComponent* owner);

  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel value);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel value);
  Integer BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(Integer value);
  void SetText(const String& value) override;
  // bsSingle: a sunken edge around the bevels; bsNone (the default): none.
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);

 protected:
  void AlignControls(TRect& rect) override;
  void Paint() override;

 private:
  // The pixels between the panel's edge and its aligned children on each side.
  Integer Inset() const;

  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  Integer borderWidth_ = 0;
  TFormBorderStyle borderStyle_ = bsNone;  // bsSingle: a sunken edge outside the bevels
};

// While OnPaint runs, Canvas draws in the paint box's own coordinates on a
// picture of what lies under it, which is then put on the screen; outside
// painting the canvas has no DC.
class TPaintBox : public TGraphicControl {
  KB_CLASS(TPaintBox, TGraphicControl)

 public:
  explicit TPaintBox(TComponent* owner);

  TCanvas* Canvas() const { return canvas_; }
  const TNotifyEvent& OnPaint() const { return onPaint_; }
  void SetOnPaint(const TNotifyEvent& handler) { onPaint_ = handler; }

 protected:
  ~TPaintBox() override;
  void Paint() override;

 private:
  TCanvas* canvas_;  // owned
  TNotifyEvent onPaint_;
};

// The choices are drawn in Columns below the caption; a click on one, or
// Up and Down, choose it and fire OnClick. ItemIndex -1 chooses none.
class TRadioGroup : public TGroupBox {
  KB_CLASS(TRadioGroup, TGroupBox)

 public:
  explicit TRadioGroup(TComponent* owner);

  TStrings* Items() const { return items_; }
  void SetItems(TStrings* const& value) { items_->Assign(value); }
  Integer ItemIndex() const { return itemIndex_; }
  // A value outside the items chooses none.
  void SetItemIndex(Integer value);
  Integer Columns() const { return columns_; }
  void SetColumns(Integer value);
  // The place of choice index, in the group's coordinates.
  TRect ItemRect(Integer index);

  void WMLButtonDownItem(TMessage& message);

 protected:
  ~TRadioGroup() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Paint() override;

 private:
  // The user chose index.
  void Choose(Integer index);

  TStringList* items_;  // owned
  Integer itemIndex_ = -1;
  Integer columns_ = 1;
};

// Aligned to a side (alLeft by default), it resizes the control aligned to
// the same side just before it: dragging with the left button moves its
// edge with the mouse, the control keeping at least MinSize pixels and the
// client area that is left too. OnMoved follows each drag.
class TSplitter : public TGraphicControl {
  KB_CLASS(TSplitter, TGraphicControl)

 public:
  explicit TSplitter(TComponent* owner);

  Integer MinSize() const { return minSize_; }
  void SetMinSize(Integer value) { minSize_ = value < 1 ? 1 : value; }
  // The control it resizes now; null when none stands before it.
  TControl* ResizeControl() const;
  // The shape the mouse takes over it: crVSplit across the top or bottom,
  // crHSplit across the left or right.
  Integer SplitCursor() const { return Align() == alTop || Align() == alBottom ? -15 : -14; }

  const TNotifyEvent& OnMoved() const { return onMoved_; }
  void SetOnMoved(const TNotifyEvent& handler) { onMoved_ = handler; }

  void WMLButtonDownSplit(TMessage& message);
  void WMMouseMoveSplit(TMessage& message);
  void WMLButtonUpSplit(TMessage& message);

 protected:
  void Paint() override;

 private:
  // The mouse's place along the split direction, in the parent's coordinates.
  Integer Along(const TMessage& message) const;

  Integer minSize_ = 30;
  TControl* dragged_ = nullptr;  // while dragging: the control being resized
  Integer startMouse_ = 0;       // where the drag started (Along)
  Integer startSize_ = 0;        // the control's size then
  TNotifyEvent onMoved_;
};

}  // namespace vcl
