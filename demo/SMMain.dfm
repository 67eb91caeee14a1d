object frmSysMouseMain: TfrmSysMouseMain
  Left = 250
  Top = 160
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Quillon System Mouse Demo'
  ClientHeight = 290
  ClientWidth = 266
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  Position = poScreenCenter
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object pgcMain: TPageControl
    Left = 0
    Top = 0
    Width = 266
    Height = 290
    ActivePage = tshCursors
    Align = alClient
    TabOrder = 0
    object tshCursors: TTabSheet
      PageControl = pgcMain
      Caption = 'Cursors'
      object lblDefaultCursor: TLabel
        Left = 136
        Top = 4
        Width = 35
        Height = 13
        Caption = 'Default'
      end
      object lblCurrentCursor: TLabel
        Left = 196
        Top = 4
        Width = 38
        Height = 13
        Caption = 'Current'
      end
      object lblSystemCursors: TLabel
        Left = 136
        Top = 76
        Width = 105
        Height = 13
        Caption = 'Assign system cursor'
      end
      object lblVCLCursors: TLabel
        Left = 136
        Top = 124
        Width = 91
        Height = 13
        Caption = 'Assign VCL cursor'
      end
      object lsbSystemCursors: TListBox
        Left = 4
        Top = 4
        Width = 121
        Height = 173
        ItemHeight = 13
        Items.Strings = (
          'AppStarting'
          'Normal'
          'Cross'
          'Hand'
          'Help'
          'IBeam'
          'No'
          'SizeAll'
          'SizeNESW'
          'SizeNS'
          'SizeNWSE'
          'SizeWE'
          'Wait')
        TabOrder = 0
        OnClick = lsbSystemCursorsClick
      end
      object pnlDefaultCursor: TPanel
        Left = 136
        Top = 20
        Width = 49
        Height = 49
        BevelOuter = bvNone
        BorderStyle = bsSingle
        TabOrder = 1
        object pntDefaultCursor: TPaintBox
          Left = 0
          Top = 0
          Width = 45
          Height = 45
          Align = alClient
          OnPaint = pntDefaultCursorPaint
        end
      end
      object pnlCurrentCursor: TPanel
        Left = 196
        Top = 20
        Width = 49
        Height = 49
        BevelOuter = bvNone
        BorderStyle = bsSingle
        TabOrder = 2
        object pntCurrentCursor: TPaintBox
          Left = 0
          Top = 0
          Width = 45
          Height = 45
          Align = alClient
          OnPaint = pntCurrentCursorPaint
        end
      end
      object cmbSystemCursors: TComboBox
        Left = 136
        Top = 92
        Width = 113
        Height = 21
        Style = csDropDownList
        ItemHeight = 13
        TabOrder = 3
        OnClick = cmbSystemCursorsClick
      end
      object cmbVCLCursors: TComboBox
        Left = 136
        Top = 140
        Width = 113
        Height = 21
        Style = csDropDownList
        ItemHeight = 13
        TabOrder = 4
        OnClick = cmbVCLCursorsClick
      end
      object btnRestoreDefaultCursors: TButton
        Left = 4
        Top = 188
        Width = 121
        Height = 25
        Caption = 'Restore defaults'
        TabOrder = 5
        OnClick = btnRestoreDefaultCursorsClick
      end
      object btnSetQKCursors: TButton
        Left = 136
        Top = 188
        Width = 113
        Height = 25
        Caption = 'Set QK cursors'
        TabOrder = 6
        OnClick = btnSetQKCursorsClick
      end
    end
    object tshClipping: TTabSheet
      PageControl = pgcMain
      Caption = 'Clipping'
      object lblClipInfo: TLabel
        Left = 12
        Top = 8
        Width = 233
        Height = 26
        Caption = 'Press the button to clip the cursor moving area'#13#10'Press Esc to stop clipping'
      end
      object btnClipByRect: TButton
        Left = 12
        Top = 48
        Width = 233
        Height = 25
        Caption = 'Clip by rect (center of the screen)'
        TabOrder = 0
        OnClick = btnClipByRectClick
      end
      object btnClipByFormBounds: TButton
        Left = 12
        Top = 80
        Width = 233
        Height = 25
        Caption = 'Clip by form bounds'
        TabOrder = 1
        OnClick = btnClipByFormBoundsClick
      end
      object btnClipByFormClient: TButton
        Left = 12
        Top = 112
        Width = 233
        Height = 25
        Caption = 'Clip by form client area'
        TabOrder = 2
        OnClick = btnClipByFormClientClick
      end
      object btnClipByControlBounds: TButton
        Left = 12
        Top = 144
        Width = 233
        Height = 25
        Caption = 'Clip by control bounds (this button)'
        TabOrder = 3
        OnClick = btnClipByControlBoundsClick
      end
      object btnClipByWindow: TButton
        Left = 12
        Top = 176
        Width = 233
        Height = 25
        Caption = 'Clip by window handle (task bar)'
        TabOrder = 4
        OnClick = btnClipByWindowClick
      end
    end
    object tshPosition: TTabSheet
      PageControl = pgcMain
      Caption = 'Position'
      object lblPositionInfo: TLabel
        Left = 12
        Top = 8
        Width = 233
        Height = 26
        Caption = 'Press the buttons below to auto-move'#13#10'the mouse cursor'
      end
      object rgrPositionMode: TRadioGroup
        Left = 12
        Top = 40
        Width = 233
        Height = 41
        Caption = 'Move mode'
        Columns = 2
        ItemIndex = 0
        Items.Strings = (
          'Fluently'
          'Immediately')
        TabOrder = 0
      end
      object btnMoveToStartButton: TButton
        Left = 12
        Top = 88
        Width = 233
        Height = 25
        Caption = 'Move to the Start button'
        TabOrder = 1
        OnClick = btnMoveToStartButtonClick
      end
      object grbButtons: TGroupBox
        Left = 32
        Top = 128
        Width = 193
        Height = 121
        Caption = 'Move to control'
        TabOrder = 2
        object btn1: TButton
          Left = 16
          Top = 24
          Width = 37
          Height = 33
          Caption = '1'
          Font.Charset = RUSSIAN_CHARSET
          Font.Color = clWindowText
          Font.Height = -19
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          Tag = 1
          TabOrder = 0
          OnClick = btnPositionClick
        end
        object btn2: TButton
          Left = 140
          Top = 24
          Width = 37
          Height = 33
          Caption = '2'
          Font.Charset = RUSSIAN_CHARSET
          Font.Color = clWindowText
          Font.Height = -19
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          Tag = 2
          TabOrder = 1
          OnClick = btnPositionClick
        end
        object btn3: TButton
          Left = 16
          Top = 72
          Width = 37
          Height = 33
          Caption = '3'
          Font.Charset = RUSSIAN_CHARSET
          Font.Color = clWindowText
          Font.Height = -19
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          Tag = 3
          TabOrder = 2
          OnClick = btnPositionClick
        end
        object btn4: TButton
          Left = 140
          Top = 72
          Width = 37
          Height = 33
          Caption = '4'
          Font.Charset = RUSSIAN_CHARSET
          Font.Color = clWindowText
          Font.Height = -19
          Font.Name = 'Tahoma'
          Font.Style = [fsBold]
          ParentFont = False
          Tag = 4
          TabOrder = 3
          OnClick = btnPositionClick
        end
      end
    end
  end
  object cmpSystemMouse: TSystemMouse
    Clipping = clipNone
    ClipWindow = 0
    WindowPosition = wpCenter
  end
end
