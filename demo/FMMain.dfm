object frmFoldMonMain: TfrmFoldMonMain
  Left = 240
  Top = 150
  Width = 504
  Height = 323
  Caption = 'Quillon Folder Monitor Demo'
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  object pnlControls: TPanel
    Left = 0
    Top = 0
    Width = 496
    Height = 53
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object lblFolder: TLabel
      Left = 8
      Top = 4
      Width = 32
      Height = 13
      Caption = 'Folder'
    end
    object edtFolder: TEdit
      Left = 8
      Top = 20
      Width = 301
      Height = 21
      TabOrder = 0
    end
    object btnFolder: TButton
      Left = 312
      Top = 20
      Width = 21
      Height = 21
      Caption = '...'
      TabOrder = 1
      OnClick = btnFolderClick
    end
    object chbRecurseSubfolders: TCheckBox
      Left = 352
      Top = 8
      Width = 137
      Height = 17
      Caption = 'Recurse subfolders'
      TabOrder = 2
    end
    object chbActive: TCheckBox
      Left = 352
      Top = 24
      Width = 137
      Height = 17
      Caption = 'Active'
      TabOrder = 3
      OnClick = chbActiveClick
    end
  end
  object memLog: TMemo
    Left = 0
    Top = 53
    Width = 496
    Height = 236
    Align = alClient
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 1
  end
  object cmpFolderMonitor: TFolderMonitor
    RecurseSubfolders = False
    OnChange = cmpFolderMonitorChange
  end
end
