object frmFormSaveMain: TfrmFormSaveMain
  Left = 250
  Top = 150
  Width = 398
  Height = 365
  Caption = 'Quillon Form Saver Demo'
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
    Width = 390
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object btnSave: TButton
      Left = 8
      Top = 8
      Width = 85
      Height = 25
      Caption = 'Save form...'
      TabOrder = 0
      OnClick = btnSaveClick
    end
    object btnLoad: TButton
      Left = 104
      Top = 8
      Width = 85
      Height = 25
      Caption = 'Load form...'
      TabOrder = 1
      OnClick = btnLoadClick
    end
    object btnSaveData: TButton
      Left = 200
      Top = 8
      Width = 85
      Height = 25
      Caption = 'Save data...'
      TabOrder = 2
      OnClick = btnSaveDataClick
    end
    object btnLoadData: TButton
      Left = 296
      Top = 8
      Width = 85
      Height = 25
      Caption = 'Load data...'
      TabOrder = 3
      OnClick = btnLoadDataClick
    end
  end
  object pnlData: TPanel
    Left = 0
    Top = 37
    Width = 390
    Height = 301
    Align = alClient
    BevelOuter = bvNone
    BorderWidth = 8
    Caption = 'pnlData'
    TabOrder = 1
    object grbData: TGroupBox
      Left = 8
      Top = 8
      Width = 374
      Height = 285
      Align = alClient
      Caption = 'Data'
      TabOrder = 0
      object lblEdit: TLabel
        Left = 12
        Top = 56
        Width = 47
        Height = 13
        Caption = 'Some edit'
      end
      object lblMemo: TLabel
        Left = 12
        Top = 76
        Width = 52
        Height = 13
        Caption = 'Some memo'
      end
      object lblData: TLabel
        Left = 12
        Top = 20
        Width = 318
        Height = 13
        Caption = 'Change any data below, save and load the form or Data group box'
      end
      object edtEdit: TEdit
        Left = 72
        Top = 52
        Width = 285
        Height = 21
        TabOrder = 0
        Text = 'Some text'
      end
      object memMemo: TMemo
        Left = 12
        Top = 92
        Width = 345
        Height = 97
        Lines.Strings = (
          'Some'
          'multiline'
          'text')
        TabOrder = 1
      end
      object grbCheckBoxes: TGroupBox
        Left = 12
        Top = 200
        Width = 161
        Height = 73
        Caption = 'Some check boxes'
        TabOrder = 2
        object chbFirst: TCheckBox
          Left = 8
          Top = 16
          Width = 145
          Height = 17
          Caption = 'First check box'
          Checked = True
          State = cbChecked
          TabOrder = 0
        end
        object chbSecond: TCheckBox
          Left = 8
          Top = 32
          Width = 145
          Height = 17
          Caption = 'Second check box'
          TabOrder = 1
        end
        object chbThird: TCheckBox
          Left = 8
          Top = 48
          Width = 145
          Height = 17
          Caption = 'Third check box'
          TabOrder = 2
        end
      end
      object rgrRadioGroup: TRadioGroup
        Left = 184
        Top = 200
        Width = 173
        Height = 73
        Caption = 'Some radio group'
        ItemIndex = 0
        Items.Strings = (
          'First option'
          'Second option'
          'Third option')
        TabOrder = 3
      end
    end
  end
  object cmpFormSaver: TFormSaver
    DataFormat = dfText
    AutoClear = True
    OnReadError = cmpFormSaverReadError
  end
  object opdDFM: TOpenDialog
    DefaultExt = 'dfm'
    Filter = 'Form files of the IDE (*.dfm)|*.dfm|Any files (*.*)|*.*'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist]
  end
  object svdDFM: TSaveDialog
    DefaultExt = 'dfm'
    Filter = 'Form files of the IDE (*.dfm)|*.dfm|Any files (*.*)|*.*'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist]
  end
  object opdData: TOpenDialog
    DefaultExt = 'dfm'
    Filter = 'Any files (*.*)|*.*'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist]
  end
  object svdData: TSaveDialog
    DefaultExt = 'dfm'
    Filter = 'Any files (*.*)|*.*'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist]
  end
end
