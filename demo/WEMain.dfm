object frmWinEventMain: TfrmWinEventMain
  Left = 207
  Top = 150
  Width = 609
  Height = 388
  Caption = 'Quillon WinEvent Demo'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  object pgcMain: TPageControl
    Left = 0
    Top = 0
    Width = 601
    Height = 361
    ActivePage = tshMore
    Align = alClient
    TabOrder = 0
    object tshSystemAlert: TTabSheet
      PageControl = pgcMain
      Caption = 'System Alert'
      object lblSystemAlert: TLabel
        Left = 0
        Top = 0
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'System message boxes tracking with OnSystemAlert event'#13#10' '
      end
      object lsvSystemAlert: TListView
        Left = 0
        Top = 39
        Width = 601
        Height = 294
        Align = alClient
        Columns = <
          item
            Caption = 'Alert'
            Width = 70
          end
          item
            Caption = 'Caption'
            Width = 100
          end
          item
            Caption = 'Text'
            Width = 300
          end
          item
            Caption = 'Buttons'
            Width = 100
          end>
        ReadOnly = True
        RowSelect = True
        TabOrder = 0
        ViewStyle = vsReport
      end
    end
    object tshForegroundWindow: TTabSheet
      PageControl = pgcMain
      Caption = 'Foreground Window'
      object lblForegroundWindow: TLabel
        Left = 0
        Top = 0
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'Foreground window change tracking with OnForegroundWindow event'#13#10' '
      end
      object lsvForegroundWindow: TListView
        Left = 0
        Top = 39
        Width = 601
        Height = 294
        Align = alClient
        Columns = <
          item
            Caption = 'Handle'
            Width = 70
          end
          item
            Caption = 'Class Name'
            Width = 150
          end
          item
            Caption = 'Window Text'
            Width = 350
          end>
        ReadOnly = True
        RowSelect = True
        TabOrder = 0
        ViewStyle = vsReport
      end
    end
    object tshMoveSize: TTabSheet
      PageControl = pgcMain
      Caption = 'Move/Size'
      object lblMoveSize: TLabel
        Left = 0
        Top = 0
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'Window move/size tracking with OnMoveSizeStart and OnMoveSizeEnd events'#13#10' '
      end
      object lsvMoveSize: TListView
        Left = 0
        Top = 39
        Width = 601
        Height = 294
        Align = alClient
        Columns = <
          item
            Caption = 'Action'
          end
          item
            Caption = 'Handle'
            Width = 70
          end
          item
            Caption = 'Class Name'
            Width = 100
          end
          item
            Caption = 'Window Text'
            Width = 220
          end
          item
            Caption = 'Bounds'
            Width = 130
          end>
        ReadOnly = True
        RowSelect = True
        TabOrder = 0
        ViewStyle = vsReport
      end
    end
    object tshLocationChange: TTabSheet
      PageControl = pgcMain
      Caption = 'Location Change'
      object lblLocationChange: TLabel
        Left = 0
        Top = 0
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'Mouse location change tracking with OnObjectLocationChange event'#13#10' '
      end
      object lblLocationChangeCursor: TLabel
        Left = 0
        Top = 39
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'Cursor position: (?,?)'#13#10' '
      end
      object pntLocationChange: TPaintBox
        Left = 0
        Top = 78
        Width = 601
        Height = 255
        Align = alClient
        OnPaint = pntLocationChangePaint
      end
    end
    object tshNameChange: TTabSheet
      PageControl = pgcMain
      Caption = 'Name Change'
      object lblNameChange: TLabel
        Left = 0
        Top = 0
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'Mouse cursor change tracking with OnObjectNameChange event'#13#10' '
      end
      object lblNameChangeHandle: TLabel
        Left = 8
        Top = 48
        Width = 300
        Height = 13
        Caption = 'Current cursor handle $00000000'
      end
      object pntNameChange: TPaintBox
        Left = 8
        Top = 68
        Width = 160
        Height = 157
        OnPaint = pntNameChangePaint
      end
    end
    object tshAltTabWindow: TTabSheet
      PageControl = pgcMain
      Caption = 'Alt+Tab Window'
      object lblAltTabWindow: TLabel
        Left = 0
        Top = 0
        Width = 601
        Height = 39
        Align = alTop
        Alignment = taCenter
        Caption = ' '#13#10'Alt+Tab window tracking with OnSwitchStart event'#13#10' '
      end
      object grbAltTabPosition: TGroupBox
        Left = 150
        Top = 56
        Width = 300
        Height = 137
        Caption = 'Alt+Tab window position'
        TabOrder = 0
        object rbtAltTabLeftTop: TRadioButton
          Left = 16
          Top = 24
          Width = 90
          Height = 17
          Caption = 'Left top'
          TabOrder = 0
        end
        object rbtAltTabRightTop: TRadioButton
          Left = 200
          Top = 24
          Width = 90
          Height = 17
          Caption = 'Right top'
          TabOrder = 1
        end
        object rbtAltTabDefault: TRadioButton
          Left = 108
          Top = 64
          Width = 90
          Height = 17
          Caption = 'Default'
          Checked = True
          TabOrder = 2
        end
        object rbtAltTabLeftBottom: TRadioButton
          Left = 16
          Top = 104
          Width = 90
          Height = 17
          Caption = 'Left bottom'
          TabOrder = 3
        end
        object rbtAltTabRightBottom: TRadioButton
          Left = 200
          Top = 104
          Width = 90
          Height = 17
          Caption = 'Right bottom'
          TabOrder = 4
        end
      end
    end
    object tshMore: TTabSheet
      PageControl = pgcMain
      Caption = 'More...'
      object pnlMore: TPanel
        Left = 0
        Top = 0
        Width = 593
        Height = 333
        Align = alClient
        BevelOuter = bvNone
        BorderWidth = 14
        TabOrder = 0
        object memMore: TMemo
          Left = 14
          Top = 14
          Width = 565
          Height = 305
          Align = alClient
          Lines.Strings = (
            'This project demonstrates only small part of TWinEvent component features.'
            'TWinEvent supports most of Microsoft Active Accessibility possibilities which allow to monitor many system '
            'events. With TWinEvent you can track some low-level things which were available with global hooks and '
            'external DLLs before.'
            ''
            'See the full list of TWinEvent''s events (do not forget to scroll down to the end):'
            ''
            '    property OnWinEvent;'
            '    property OnSystemAlert;'
            '    property OnForegroundWindow;'
            '    property OnMenuStart;'
            '    property OnMenuEnd;'
            '    property OnMenuPopupStart;'
            '    property OnMenuPopupEnd;'
            '    property OnCaptureStart;'
            '    property OnCaptureEnd;'
            '    property OnMoveSizeStart;'
            '    property OnMoveSizeEnd;'
            '    property OnContextHelpStart;'
            '    property OnContextHelpEnd;'
            '    property OnScrollingStart;'
            '    property OnScrollingEnd;'
            '    property OnSwitchStart;'
            '    property OnSwitchEnd;'
            '    property OnMinimizeStart;'
            '    property OnMinimizeEnd;'
            '    property OnObjectCreate;'
            '    property OnObjectDestroy;'
            '    property OnObjectShow;'
            '    property OnObjectHide;'
            '    property OnObjectReorder;'
            '    property OnObjectFocus;'
            '    property OnObjectSelection;'
            '    property OnObjectSelectionAdd;'
            '    property OnObjectSelectionRemove;'
            '    property OnObjectSelectionWithin;'
            '    property OnObjectStateChange;'
            '    property OnObjectLocationChange;'
            '    property OnObjectNameChange;'
            '    property OnObjectValueChange;'
            ''
            'System-wide events tracking, but no hooks, no DLLs, only one small component... It is fantastic, isn''t it?'
            'See more detailed information at https://www.example.org/knackbox/winevent/')
          ReadOnly = True
          ScrollBars = ssVertical
          TabOrder = 0
        end
      end
    end
  end
  object cmpWinEvent: TWinEvent
    SkipOwnProcess = False
    SkipOwnThread = False
    OnSystemAlert = cmpWinEventSystemAlert
    OnForegroundWindow = cmpWinEventForegroundWindow
    OnMoveSizeStart = cmpWinEventMoveSizeStart
    OnMoveSizeEnd = cmpWinEventMoveSizeEnd
    OnSwitchStart = cmpWinEventSwitchStart
    OnObjectLocationChange = cmpWinEventObjectLocationChange
    OnObjectNameChange = cmpWinEventObjectNameChange
  end
end
