object frmHotKey: TfrmHotKey
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'New Hot Key'
  ClientHeight = 80
  ClientWidth = 169
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  object lblHotKey: TLabel
    Left = 8
    Top = 8
    Width = 40
    Height = 13
    Caption = 'Hot Key'
  end
  object htkHotKey: THotKey
    Left = 8
    Top = 24
    Width = 153
    Height = 19
    HotKey = 32833
    InvalidKeys = [hcNone]
    Modifiers = [hkAlt]
    TabOrder = 0
  end
  object btnOK: TButton
    Left = 8
    Top = 50
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object btnCancel: TButton
    Left = 86
    Top = 50
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
