object frmClipHistMain: TfrmClipHistMain
  Left = 230
  Top = 140
  Width = 515
  Height = 360
  Caption = 'Quillon Clip History Demo'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnClose = FormClose
  OnShow = FormShow
  object splMain: TSplitter
    Left = 0
    Top = 134
    Width = 507
    Height = 4
    Align = alTop
  end
  object lsbHistory: TListBox
    Left = 0
    Top = 0
    Width = 507
    Height = 134
    Align = alTop
    IntegralHeight = True
    ItemHeight = 13
    TabOrder = 0
    OnClick = lsbHistoryClick
  end
  object memClip: TMemo
    Left = 0
    Top = 138
    Width = 507
    Height = 151
    Align = alClient
    Font.Charset = RUSSIAN_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Courier New'
    Font.Style = []
    ParentFont = False
    ReadOnly = True
    ScrollBars = ssBoth
    TabOrder = 1
  end
  object pnlControls: TPanel
    Left = 0
    Top = 289
    Width = 507
    Height = 37
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
    object lblCount: TLabel
      Left = 8
      Top = 12
      Width = 43
      Height = 13
      Caption = '0 clip(s)'
    end
    object pnlButtons: TPanel
      Left = 92
      Top = 0
      Width = 415
      Height = 37
      Align = alRight
      BevelOuter = bvNone
      TabOrder = 0
      object btnCopy: TButton
        Left = 0
        Top = 8
        Width = 97
        Height = 25
        Caption = 'Copy selected'
        Default = True
        TabOrder = 0
        OnClick = btnCopyClick
      end
      object btnClear: TButton
        Left = 104
        Top = 8
        Width = 97
        Height = 25
        Caption = 'Clear history'
        TabOrder = 1
        OnClick = btnClearClick
      end
      object btnLoad: TButton
        Left = 208
        Top = 8
        Width = 97
        Height = 25
        Caption = 'Load history...'
        TabOrder = 2
        OnClick = btnLoadClick
      end
      object btnSave: TButton
        Left = 313
        Top = 8
        Width = 97
        Height = 25
        Caption = 'Save history...'
        TabOrder = 3
        OnClick = btnSaveClick
      end
    end
  end
  object cmpClipboardHistory: TClipboardHistory
    OnChange = cmpClipboardHistoryChange
  end
  object opdHistory: TOpenDialog
    DefaultExt = 'his'
    Filter = 'History file (*.his)|*.his|Any files (*.*)|*.*'
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist]
  end
  object svdHistory: TSaveDialog
    DefaultExt = 'his'
    Filter = 'History file (*.his)|*.his|Any files (*.*)|*.*'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist]
  end
end
