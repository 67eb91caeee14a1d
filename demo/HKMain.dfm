object frmHotKeysMain: TfrmHotKeysMain
  Left = 245
  Top = 162
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Quillon Hot Keys Demo'
  ClientHeight = 222
  ClientWidth = 251
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnShow = FormShow
  object lblHotKeys: TLabel
    Left = 8
    Top = 8
    Width = 102
    Height = 13
    Caption = 'Registered Hot Keys'
  end
  object lsbHotKeys: TListBox
    Left = 8
    Top = 24
    Width = 237
    Height = 160
    IntegralHeight = True
    ItemHeight = 13
    TabOrder = 0
  end
  object btnRegister: TButton
    Left = 8
    Top = 192
    Width = 77
    Height = 25
    Caption = 'Register...'
    TabOrder = 1
    OnClick = btnRegisterClick
  end
  object btnUnregister: TButton
    Left = 88
    Top = 192
    Width = 77
    Height = 25
    Caption = 'Unregister'
    Enabled = False
    TabOrder = 2
    OnClick = btnUnregisterClick
  end
  object btnPauseResume: TButton
    Left = 168
    Top = 192
    Width = 77
    Height = 25
    Caption = 'Pause'
    TabOrder = 3
    OnClick = btnPauseResumeClick
  end
  object cmpHotKeys: THotKeys
    Keys = <
      item
        ShortCut = 16449
        Active = True
      end
      item
        ShortCut = 8312
        Active = True
      end>
    OnHotKey = cmpHotKeysHotKey
    OnChange = cmpHotKeysChange
  end
end
