object frmDeskSetsMain: TfrmDeskSetsMain
  Left = 280
  Top = 120
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Quillon Desktop Settings Demo'
  ClientHeight = 430
  ClientWidth = 298
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  OnShow = lsbSystemColorsClick
  object grbSystemColors: TGroupBox
    Left = 8
    Top = 4
    Width = 282
    Height = 165
    Caption = 'System colors'
    TabOrder = 0
    object lblDefaultColor: TLabel
      Left = 164
      Top = 18
      Width = 37
      Height = 13
      Caption = 'Default'
    end
    object lblCurrentColor: TLabel
      Left = 222
      Top = 18
      Width = 39
      Height = 13
      Caption = 'Current'
    end
    object lsbSystemColors: TListBox
      Left = 8
      Top = 18
      Width = 148
      Height = 137
      ItemHeight = 13
      TabOrder = 0
      OnClick = lsbSystemColorsClick
    end
    object pnlDefaultColor: TPanel
      Left = 164
      Top = 34
      Width = 49
      Height = 45
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 1
    end
    object pnlCurrentColor: TPanel
      Left = 222
      Top = 34
      Width = 49
      Height = 45
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 2
    end
    object btnChangeColor: TButton
      Left = 164
      Top = 98
      Width = 107
      Height = 25
      Caption = 'Change current...'
      TabOrder = 3
      OnClick = btnChangeColorClick
    end
    object btnRestoreColors: TButton
      Left = 164
      Top = 130
      Width = 107
      Height = 25
      Caption = 'Restore defaults'
      TabOrder = 4
      OnClick = btnRestoreColorsClick
    end
  end
  object grbWallpaper: TGroupBox
    Left = 8
    Top = 175
    Width = 282
    Height = 156
    Caption = 'Wallpaper'
    TabOrder = 1
    object lblWallpaperFile: TLabel
      Left = 8
      Top = 126
      Width = 16
      Height = 13
      Caption = 'File'
    end
    object rgrWallpaperStyle: TRadioGroup
      Left = 8
      Top = 18
      Width = 120
      Height = 93
      Caption = 'Style'
      ItemIndex = 2
      Items.Strings = (
        'Tile'
        'Center'
        'Fit')
      TabOrder = 0
      OnClick = rgrWallpaperStyleClick
    end
    object grbWallpaperOffset: TGroupBox
      Left = 136
      Top = 18
      Width = 138
      Height = 93
      Caption = 'Offset'
      TabOrder = 1
      object lblWallpaperOffsetX: TLabel
        Left = 12
        Top = 28
        Width = 6
        Height = 13
        Caption = 'X'
      end
      object lblWallpaperOffsetY: TLabel
        Left = 12
        Top = 60
        Width = 6
        Height = 13
        Caption = 'Y'
      end
      object edtWallpaperOffsetX: TEdit
        Tag = 1
        Left = 28
        Top = 24
        Width = 80
        Height = 21
        ReadOnly = True
        TabOrder = 0
        Text = '0'
        OnKeyDown = edtWallpaperOffsetKeyDown
      end
      object udnWallpaperOffsetX: TUpDown
        Left = 108
        Top = 24
        Width = 16
        Height = 21
        Associate = edtWallpaperOffsetX
        Min = -9999
        Max = 9999
        TabOrder = 1
        OnChanging = udnWallpaperOffsetXChanging
      end
      object edtWallpaperOffsetY: TEdit
        Tag = 2
        Left = 28
        Top = 56
        Width = 80
        Height = 21
        ReadOnly = True
        TabOrder = 2
        Text = '0'
        OnKeyDown = edtWallpaperOffsetKeyDown
      end
      object udnWallpaperOffsetY: TUpDown
        Left = 108
        Top = 56
        Width = 16
        Height = 21
        Associate = edtWallpaperOffsetY
        Min = -9999
        Max = 9999
        TabOrder = 3
        OnChanging = udnWallpaperOffsetYChanging
      end
    end
    object edtWallpaperFile: TEdit
      Left = 36
      Top = 122
      Width = 182
      Height = 21
      ReadOnly = True
      TabOrder = 2
    end
    object btnWallpaperFile: TButton
      Left = 222
      Top = 122
      Width = 24
      Height = 21
      Caption = '...'
      TabOrder = 3
      OnClick = btnWallpaperFileClick
    end
    object btnWallpaperFileClear: TButton
      Left = 250
      Top = 122
      Width = 24
      Height = 21
      Hint = 'Delete file'
      Caption = 'X'
      TabOrder = 4
      OnClick = btnWallpaperFileClearClick
    end
  end
  object grbScreenSaver: TGroupBox
    Left = 8
    Top = 337
    Width = 282
    Height = 86
    Caption = 'Screen saver'
    TabOrder = 2
    object lblScreenSaverFile: TLabel
      Left = 8
      Top = 24
      Width = 16
      Height = 13
      Caption = 'File'
    end
    object edtScreenSaverFile: TEdit
      Left = 36
      Top = 20
      Width = 182
      Height = 21
      ReadOnly = True
      TabOrder = 0
    end
    object btnScreenSaverFile: TButton
      Left = 222
      Top = 20
      Width = 24
      Height = 21
      Caption = '...'
      TabOrder = 1
      OnClick = btnScreenSaverFileClick
    end
    object btnScreenSaverFileClear: TButton
      Left = 250
      Top = 20
      Width = 24
      Height = 21
      Hint = 'Delete file'
      Caption = 'X'
      TabOrder = 2
      OnClick = btnScreenSaverFileClearClick
    end
    object btnScreenSaverRun: TButton
      Left = 8
      Top = 52
      Width = 266
      Height = 25
      Caption = 'Run current screensaver'
      TabOrder = 3
      OnClick = btnScreenSaverRunClick
    end
  end
  object cmpDesktopSettings: TDesktopSettings
  end
  object cldChangeColor: TColorDialog
  end
  object opdWallpaperFile: TOpenDialog
    Filter = 'Picture files (*.bmp,*.jpg,*.jpeg)|*.bmp;*.jpg;*.jpeg'
  end
  object opdScreenSaverFile: TOpenDialog
    Filter = 'Screensaver Files (*.scr)|*.scr'
  end
end
