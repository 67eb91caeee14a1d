object frmFileVerMain: TfrmFileVerMain
  Left = 260
  Top = 180
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Quillon File Version Demo'
  ClientHeight = 329
  ClientWidth = 410
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnShow = FormShow
  object lblFileName: TLabel
    Left = 8
    Top = 4
    Width = 45
    Height = 13
    Caption = 'File name'
  end
  object lblFileVersion: TLabel
    Left = 8
    Top = 48
    Width = 120
    Height = 13
    Caption = 'File version information'
  end
  object edtFileName: TEdit
    Left = 8
    Top = 20
    Width = 369
    Height = 21
    TabOrder = 0
  end
  object btnFileName: TButton
    Left = 380
    Top = 20
    Width = 21
    Height = 21
    Caption = '...'
    TabOrder = 1
    OnClick = btnFileNameClick
  end
  object memFileVersion: TMemo
    Left = 8
    Top = 64
    Width = 393
    Height = 221
    ReadOnly = True
    TabOrder = 2
  end
  object btnCopy: TButton
    Left = 8
    Top = 296
    Width = 77
    Height = 25
    Caption = 'Copy'
    TabOrder = 3
    OnClick = btnCopyClick
  end
  object btnExit: TButton
    Left = 324
    Top = 296
    Width = 77
    Height = 25
    Caption = 'Close'
    TabOrder = 4
    OnClick = btnExitClick
  end
  object cmpFileVersion: TFileVersion
  end
  object opdFileName: TOpenDialog
    Filter = 'Executable files (*.exe,*.dll,*.ocx)|*.exe;*.dll;*.ocx|Any files (*.*)|*.*'
  end
end
