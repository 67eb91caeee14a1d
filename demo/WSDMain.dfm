object frmShutdownMain: TfrmShutdownMain
  Left = 300
  Top = 200
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Windows Shutdown Demo'
  ClientHeight = 124
  ClientWidth = 249
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  object chbForce: TCheckBox
    Left = 8
    Top = 8
    Width = 77
    Height = 17
    Caption = 'Force'
    TabOrder = 0
    OnClick = chbForceClick
  end
  object btnTurnOffDialog: TButton
    Left = 8
    Top = 36
    Width = 113
    Height = 25
    Caption = 'TurnOffDialog'
    TabOrder = 1
    OnClick = btnTurnOffDialogClick
  end
  object btnSleep: TButton
    Left = 8
    Top = 64
    Width = 113
    Height = 25
    Caption = 'Sleep'
    TabOrder = 2
    OnClick = btnSleepClick
  end
  object btnHibernate: TButton
    Left = 8
    Top = 92
    Width = 113
    Height = 25
    Caption = 'Hibernate'
    TabOrder = 3
    OnClick = btnHibernateClick
  end
  object btnLogOff: TButton
    Left = 128
    Top = 8
    Width = 113
    Height = 25
    Caption = 'LogOff'
    TabOrder = 4
    OnClick = btnLogOffClick
  end
  object btnPowerOff: TButton
    Left = 128
    Top = 36
    Width = 113
    Height = 25
    Caption = 'PowerOff'
    TabOrder = 5
    OnClick = btnPowerOffClick
  end
  object btnReboot: TButton
    Left = 128
    Top = 64
    Width = 113
    Height = 25
    Caption = 'Reboot'
    TabOrder = 6
    OnClick = btnRebootClick
  end
  object btnShutdown: TButton
    Left = 128
    Top = 92
    Width = 113
    Height = 25
    Caption = 'Shutdown'
    TabOrder = 7
    OnClick = btnShutdownClick
  end
  object cmpWindowsShutdown: TWindowsShutdown
    Force = False
  end
end
