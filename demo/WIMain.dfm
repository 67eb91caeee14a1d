object frmWinInfoMain: TfrmWinInfoMain
  Left = 212
  Top = 118
  Width = 588
  Height = 463
  Caption = 'Quillon Window Information Demo'
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnShow = eveRefresh
  object pnlSearchOptions: TPanel
    Left = 0
    Top = 0
    Width = 580
    Height = 69
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object lblSearchClass: TLabel
      Left = 256
      Top = 8
      Width = 25
      Height = 13
      Caption = 'Class'
    end
    object SearchText: TLabel
      Left = 384
      Top = 8
      Width = 22
      Height = 13
      Caption = 'Text'
    end
    object lblWindows: TLabel
      Left = 256
      Top = 50
      Width = 240
      Height = 13
      Alignment = taRightJustify
      Caption = '0 window(s) found'
    end
    object grbSearchFilters: TGroupBox
      Left = 4
      Top = 2
      Width = 150
      Height = 63
      Caption = 'Search filters'
      TabOrder = 0
      object chbKind: TCheckBox
        Left = 8
        Top = 18
        Width = 64
        Height = 17
        Caption = 'Kind'
        TabOrder = 0
      end
      object chbExact: TCheckBox
        Left = 8
        Top = 40
        Width = 64
        Height = 17
        Caption = 'Exact'
        TabOrder = 1
      end
      object chbClass: TCheckBox
        Left = 80
        Top = 18
        Width = 64
        Height = 17
        Caption = 'Class'
        TabOrder = 2
      end
      object chbText: TCheckBox
        Left = 80
        Top = 40
        Width = 64
        Height = 17
        Caption = 'Text'
        TabOrder = 3
      end
    end
    object rgrSearchKind: TRadioGroup
      Left = 160
      Top = 2
      Width = 90
      Height = 63
      Caption = 'Kind'
      ItemIndex = 0
      Items.Strings = (
        'Window'
        'Control')
      TabOrder = 1
    end
    object edtSearchClass: TEdit
      Left = 256
      Top = 24
      Width = 120
      Height = 21
      TabOrder = 2
    end
    object edtSearchText: TEdit
      Left = 384
      Top = 24
      Width = 112
      Height = 21
      TabOrder = 3
    end
    object btnRefresh: TButton
      Left = 502
      Top = 22
      Width = 74
      Height = 25
      Caption = 'Find windows'
      TabOrder = 4
      OnClick = eveRefresh
    end
  end
  object pgcWindows: TPageControl
    Left = 0
    Top = 69
    Width = 580
    Height = 136
    ActivePage = tshList
    Align = alClient
    TabOrder = 1
    object tshList: TTabSheet
      PageControl = pgcWindows
      Caption = 'List'
      object lsvWindows: TListView
        Left = 0
        Top = 0
        Width = 572
        Height = 108
        Align = alClient
        Columns = <
          item
            Caption = 'Class'
            Width = 150
          end
          item
            Caption = 'Text'
            Width = 198
          end
          item
            Alignment = taRightJustify
            Caption = 'Left'
          end
          item
            Alignment = taRightJustify
            Caption = 'Top'
          end
          item
            Alignment = taRightJustify
            Caption = 'Width'
          end
          item
            Alignment = taRightJustify
            Caption = 'Height'
          end>
        HideSelection = False
        ReadOnly = True
        RowSelect = True
        SmallImages = imlWindows
        TabOrder = 0
        ViewStyle = vsReport
        OnChange = lsvWindowsChange
      end
    end
    object tshTree: TTabSheet
      PageControl = pgcWindows
      Caption = 'Tree'
      object trvWindows: TTreeView
        Left = 0
        Top = 0
        Width = 572
        Height = 108
        Align = alClient
        HideSelection = False
        Images = imlWindows
        Indent = 19
        ReadOnly = True
        TabOrder = 0
        OnChange = trvWindowsChange
      end
    end
  end
  object pnlSplit: TPanel
    Left = 0
    Top = 205
    Width = 580
    Height = 4
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
  end
  object pnlBottom: TPanel
    Left = 0
    Top = 209
    Width = 580
    Height = 227
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 3
    object memDetails: TMemo
      Left = 0
      Top = 0
      Width = 245
      Height = 227
      Align = alClient
      ReadOnly = True
      ScrollBars = ssVertical
      TabOrder = 0
    end
    object pnlButtons: TPanel
      Left = 245
      Top = 0
      Width = 335
      Height = 227
      Align = alRight
      BevelOuter = bvNone
      TabOrder = 1
      object chbEdit: TCheckBox
        Left = 8
        Top = 2
        Width = 97
        Height = 17
        Caption = 'Enable edit'
        TabOrder = 0
        OnClick = chbEditClick
      end
      object grbEdit: TGroupBox
        Left = 4
        Top = 20
        Width = 327
        Height = 203
        TabOrder = 1
        object lblLeft: TLabel
          Left = 120
          Top = 14
          Width = 36
          Height = 13
          Caption = 'Left'
          Enabled = False
        end
        object lblTop: TLabel
          Left = 224
          Top = 14
          Width = 36
          Height = 13
          Caption = 'Top'
          Enabled = False
        end
        object lblWidth: TLabel
          Left = 120
          Top = 40
          Width = 36
          Height = 13
          Caption = 'Width'
          Enabled = False
        end
        object lblHeight: TLabel
          Left = 224
          Top = 40
          Width = 38
          Height = 13
          Caption = 'Height'
          Enabled = False
        end
        object lblText: TLabel
          Left = 120
          Top = 64
          Width = 36
          Height = 13
          Caption = 'Text'
          Enabled = False
        end
        object rgrState: TRadioGroup
          Left = 8
          Top = 8
          Width = 104
          Height = 82
          Caption = 'State'
          Enabled = False
          ItemIndex = 0
          Items.Strings = (
            'Normal'
            'Minimized'
            'Maximized')
          TabOrder = 0
        end
        object chbVisible: TCheckBox
          Left = 8
          Top = 98
          Width = 97
          Height = 17
          Caption = 'Visible'
          Enabled = False
          TabOrder = 1
        end
        object chbEnabled: TCheckBox
          Left = 8
          Top = 118
          Width = 97
          Height = 17
          Caption = 'Enabled'
          Enabled = False
          TabOrder = 2
        end
        object chbStayOnTop: TCheckBox
          Left = 8
          Top = 138
          Width = 97
          Height = 17
          Caption = 'Stay on top'
          Enabled = False
          TabOrder = 3
        end
        object edtLeft: TEdit
          Left = 158
          Top = 10
          Width = 58
          Height = 21
          Enabled = False
          TabOrder = 4
          OnKeyPress = edtKeyPress
        end
        object edtTop: TEdit
          Left = 262
          Top = 10
          Width = 58
          Height = 21
          Enabled = False
          TabOrder = 5
          OnKeyPress = edtKeyPress
        end
        object edtWidth: TEdit
          Left = 158
          Top = 36
          Width = 58
          Height = 21
          Enabled = False
          TabOrder = 6
          OnKeyPress = edtKeyPress
        end
        object edtHeight: TEdit
          Left = 262
          Top = 36
          Width = 58
          Height = 21
          Enabled = False
          TabOrder = 7
          OnKeyPress = edtKeyPress
        end
        object memText: TMemo
          Left = 120
          Top = 80
          Width = 200
          Height = 86
          Enabled = False
          ScrollBars = ssBoth
          TabOrder = 8
        end
        object btnReset: TButton
          Left = 164
          Top = 172
          Width = 75
          Height = 25
          Caption = 'Reset'
          TabOrder = 9
          OnClick = btnResetClick
        end
        object btnApply: TButton
          Left = 245
          Top = 172
          Width = 75
          Height = 25
          Caption = 'Apply'
          Enabled = False
          TabOrder = 10
          OnClick = btnApplyClick
        end
      end
    end
  end
  object cmpWindowInformation: TWindowInformation
  end
  object imlWindows: TImageList
    Bitmap = {
      36060000424D3606000000000000360000002800000020000000100000000100
      1800000000000000000000000000000000000000000000000000008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF00000000000080808080808080808080808080808080808080
      8080808080808080808080808080808080808080808080000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000000000FFFFFFC0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0
      C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0808080000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000000000FFFFFFC0C0C0C0C0C0000000000000000000C0
      C0C0000000C0C0C0C0C0C0000000C0C0C0808080808080000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000000000FFFFFFC0C0C0C0C0C0000000C0C0C0C0C0C000
      0000C0C0C0000000000000C0C0C0C0C0C0C0C0C0808080000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000000000FFFFFFC0C0C0C0C0C0000000C0C0C0C0C0C000
      0000C0C0C0000000C0C0C0C0C0C0C0C0C0C0C0C0808080000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000000000FFFFFFC0C0C0C0C0C0000000C0C0C0C0C0C000
      0000C0C0C0000000000000C0C0C0C0C0C0C0C0C0808080000000000000FFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000000000FFFFFFC0C0C0C0C0C0000000000000000000C0
      C0C0000000C0C0C0C0C0C0000000C0C0C0808080808080000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000000000000000000000FFFFFFC0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0
      C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0C0808080000000000000A00000
      A00000A00000A00000A00000A00000A00000A00000A00000A00000A000000000
      00000000000000000000000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF808080000000000000A00000
      A00000A00000A00000A00000A00000A00000A00000A00000A00000A00000FFFF
      FF000000FFFFFF00000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000000000000000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080}
  end
end
