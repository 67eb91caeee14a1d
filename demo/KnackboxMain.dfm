object frmKnackboxDemo: TfrmKnackboxDemo
  Left = 192
  Top = 107
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Knackbox Demo'
  ClientHeight = 309
  ClientWidth = 198
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  object sbtHotKeys: TSpeedButton
    Left = 4
    Top = 4
    Width = 189
    Height = 25
    Caption = 'Hot Keys'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtHotKeysClick
  end
  object sbtSysMouse: TSpeedButton
    Left = 4
    Top = 28
    Width = 189
    Height = 25
    Caption = 'System Mouse'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtSysMouseClick
  end
  object sbtFSearch: TSpeedButton
    Left = 4
    Top = 52
    Width = 189
    Height = 25
    Caption = 'File Search'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtFSearchClick
  end
  object sbtFileVer: TSpeedButton
    Left = 4
    Top = 76
    Width = 189
    Height = 25
    Caption = 'File Version'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtFileVerClick
  end
  object sbtWinInfo: TSpeedButton
    Left = 4
    Top = 100
    Width = 189
    Height = 25
    Caption = 'Window Information'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtWinInfoClick
  end
  object sbtFoldMon: TSpeedButton
    Left = 4
    Top = 124
    Width = 189
    Height = 25
    Caption = 'Folder Monitor'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtFoldMonClick
  end
  object sbtClipHist: TSpeedButton
    Left = 4
    Top = 148
    Width = 189
    Height = 25
    Caption = 'Clipboard History'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtClipHistClick
  end
  object sbtFormSave: TSpeedButton
    Left = 4
    Top = 172
    Width = 189
    Height = 25
    Caption = 'Form Saver'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtFormSaveClick
  end
  object sbtDeskSets: TSpeedButton
    Left = 4
    Top = 196
    Width = 189
    Height = 25
    Caption = 'Desktop Settings'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtDeskSetsClick
  end
  object sbtShutdown: TSpeedButton
    Left = 4
    Top = 220
    Width = 189
    Height = 25
    Caption = 'Windows Shutdown'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtShutdownClick
  end
  object sbtWinEvent: TSpeedButton
    Left = 4
    Top = 244
    Width = 189
    Height = 25
    Caption = 'WinEvent'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtWinEventClick
  end
  object bvlKnackbox: TBevel
    Left = 4
    Top = 274
    Width = 189
    Height = 4
    Shape = bsTopLine
  end
  object sbtKnackbox: TSpeedButton
    Left = 4
    Top = 280
    Width = 189
    Height = 25
    Caption = 'Knackbox'' home page'
    Flat = True
    Margin = 8
    Spacing = -1
    OnClick = sbtKnackboxClick
  end
end
