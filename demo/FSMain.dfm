object frmFSearchMain: TfrmFSearchMain
  Left = 190
  Top = 108
  Width = 770
  Height = 499
  Caption = 'Quillon File Search Demo'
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
    Width = 762
    Height = 169
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object grbOptions: TGroupBox
      Left = 4
      Top = 4
      Width = 150
      Height = 160
      Caption = 'Options'
      TabOrder = 0
      object chbFiles: TCheckBox
        Left = 8
        Top = 20
        Width = 134
        Height = 17
        Caption = 'Search for files'
        Checked = True
        State = cbChecked
        TabOrder = 0
      end
      object chbFileAttributes: TCheckBox
        Left = 8
        Top = 46
        Width = 134
        Height = 17
        Caption = 'Use file attributes'
        TabOrder = 1
      end
      object chbFolders: TCheckBox
        Left = 8
        Top = 72
        Width = 134
        Height = 17
        Caption = 'Search for folders'
        Checked = True
        State = cbChecked
        TabOrder = 2
        OnClick = chbFoldersClick
      end
      object chbFolderAttributes: TCheckBox
        Left = 8
        Top = 98
        Width = 134
        Height = 17
        Caption = 'Use folder attributes'
        TabOrder = 3
      end
      object chbRecurseSubfolders: TCheckBox
        Left = 8
        Top = 124
        Width = 134
        Height = 17
        Caption = 'Recurse subfolders'
        Checked = True
        State = cbChecked
        TabOrder = 4
      end
    end
    object grbFileAttributes: TGroupBox
      Left = 158
      Top = 4
      Width = 200
      Height = 110
      Caption = 'File attributes'
      TabOrder = 1
      object chbFileArchive: TCheckBox
        Left = 8
        Top = 20
        Width = 90
        Height = 17
        Caption = 'Archive'
        TabOrder = 0
      end
      object chbFileReadOnly: TCheckBox
        Left = 8
        Top = 42
        Width = 90
        Height = 17
        Caption = 'Read only'
        TabOrder = 1
      end
      object chbFileHidden: TCheckBox
        Left = 8
        Top = 64
        Width = 90
        Height = 17
        Caption = 'Hidden'
        TabOrder = 2
      end
      object chbFileSystem: TCheckBox
        Left = 8
        Top = 86
        Width = 90
        Height = 17
        Caption = 'System'
        TabOrder = 3
      end
      object chbFileVolumeID: TCheckBox
        Left = 104
        Top = 20
        Width = 90
        Height = 17
        Caption = 'Volume ID'
        TabOrder = 4
      end
      object chbFileCompressed: TCheckBox
        Left = 104
        Top = 42
        Width = 90
        Height = 17
        Caption = 'Compressed'
        TabOrder = 5
      end
      object chbFileOffline: TCheckBox
        Left = 104
        Top = 64
        Width = 90
        Height = 17
        Caption = 'Offline'
        TabOrder = 6
      end
      object chbFileTemporary: TCheckBox
        Left = 104
        Top = 86
        Width = 90
        Height = 17
        Caption = 'Temporary'
        TabOrder = 7
      end
    end
    object grbFolderAttributes: TGroupBox
      Left = 362
      Top = 4
      Width = 200
      Height = 110
      Caption = 'Folder attributes'
      TabOrder = 2
      object chbFolderArchive: TCheckBox
        Left = 8
        Top = 20
        Width = 90
        Height = 17
        Caption = 'Archive'
        TabOrder = 0
      end
      object chbFolderReadOnly: TCheckBox
        Left = 8
        Top = 42
        Width = 90
        Height = 17
        Caption = 'Read only'
        TabOrder = 1
      end
      object chbFolderHidden: TCheckBox
        Left = 8
        Top = 64
        Width = 90
        Height = 17
        Caption = 'Hidden'
        TabOrder = 2
      end
      object chbFolderSystem: TCheckBox
        Left = 8
        Top = 86
        Width = 90
        Height = 17
        Caption = 'System'
        TabOrder = 3
      end
      object chbFolderVolumeID: TCheckBox
        Left = 104
        Top = 20
        Width = 90
        Height = 17
        Caption = 'Volume ID'
        TabOrder = 4
      end
      object chbFolderCompressed: TCheckBox
        Left = 104
        Top = 42
        Width = 90
        Height = 17
        Caption = 'Compressed'
        TabOrder = 5
      end
      object chbFolderOffline: TCheckBox
        Left = 104
        Top = 64
        Width = 90
        Height = 17
        Caption = 'Offline'
        TabOrder = 6
      end
      object chbFolderTemporary: TCheckBox
        Left = 104
        Top = 86
        Width = 90
        Height = 17
        Caption = 'Temporary'
        TabOrder = 7
      end
    end
    object lblSearchPath: TLabel
      Left = 568
      Top = 4
      Width = 60
      Height = 13
      Caption = 'Search path'
    end
    object edtSearchPath: TEdit
      Left = 568
      Top = 18
      Width = 160
      Height = 21
      TabOrder = 3
      Text = 'C:\'
    end
    object btnSearchPath: TButton
      Left = 730
      Top = 17
      Width = 23
      Height = 23
      Caption = '...'
      TabOrder = 4
      OnClick = btnSearchPathClick
    end
    object lblFolderMask: TLabel
      Left = 568
      Top = 46
      Width = 60
      Height = 13
      Caption = 'Folder mask'
    end
    object edtFolderMask: TEdit
      Left = 568
      Top = 60
      Width = 186
      Height = 21
      TabOrder = 5
      Text = '*'
    end
    object lblFileMask: TLabel
      Left = 568
      Top = 88
      Width = 60
      Height = 13
      Caption = 'File mask'
    end
    object edtFileMask: TEdit
      Left = 568
      Top = 102
      Width = 186
      Height = 21
      TabOrder = 6
      Text = '*'
    end
    object grbResults: TGroupBox
      Left = 158
      Top = 118
      Width = 200
      Height = 46
      Caption = 'Results'
      TabOrder = 7
      object lblFoldersCaption: TLabel
        Left = 8
        Top = 22
        Width = 40
        Height = 13
        Caption = 'Folders'
      end
      object lblFolders: TLabel
        Left = 52
        Top = 22
        Width = 40
        Height = 13
        Caption = '0'
      end
      object lblFilesCaption: TLabel
        Left = 100
        Top = 22
        Width = 30
        Height = 13
        Caption = 'Files'
      end
      object lblFiles: TLabel
        Left = 134
        Top = 22
        Width = 60
        Height = 13
        Caption = '0'
      end
    end
    object btnSearch: TButton
      Left = 362
      Top = 130
      Width = 96
      Height = 25
      Caption = 'Search'
      Default = True
      TabOrder = 8
      OnClick = SearchClick
    end
    object btnAbort: TButton
      Left = 466
      Top = 130
      Width = 96
      Height = 25
      Caption = 'Abort'
      TabOrder = 9
      OnClick = btnAbortClick
    end
  end
  object lsvResults: TListView
    Left = 0
    Top = 169
    Width = 762
    Height = 303
    Align = alClient
    Columns = <
      item
        Caption = 'File name'
        Width = 260
      end
      item
        Caption = 'Created'
        Width = 120
      end
      item
        Caption = 'Accessed'
        Width = 80
      end
      item
        Caption = 'Written'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Caption = 'File size'
        Width = 80
      end
      item
        Caption = 'Attributes'
        Width = 80
      end>
    HideSelection = False
    ReadOnly = True
    RowSelect = True
    SmallImages = imlResults
    TabOrder = 1
    ViewStyle = vsReport
  end
  object cmpFileSearch: TFileSearch
    SearchPath = 'C:\'
    FileMask = '*'
    FolderMask = '*'
    OnFound = cmpFileSearchFound
    OnStarted = cmpFileSearchStarted
    OnFinished = cmpFileSearchFinished
  end
  object imlResults: TImageList
    Height = 12
    Width = 12
    Bitmap = {
      96030000424D96030000000000003600000028000000180000000C0000000100
      1800000000000000000000000000000000000000000000000000008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080000000000000000000000000000000000000000000000000000000000000
      0000000080800080800080800000000000000000000000000000000000000000
      0000000000000000808000000000C8F000C8F000C8F000C8F000C8F000C8F000
      C8F000C8F000C8F0000000008080008080008080000000FFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFF00000000808000000000C8F000C8F000C8F000C8
      F000C8F000C8F000C8F000C8F000C8F0000000008080008080008080000000FF
      FFFF000000000000000000000000000000FFFFFF00000000808000000000C8F0
      00C8F000C8F000C8F000C8F000C8F000C8F000C8F000C8F00000000080800080
      80008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000
      808000000000C8F000C8F000C8F000C8F000C8F000C8F000C8F000C8F000C8F0
      000000008080008080008080000000FFFFFF0000000000000000000000000000
      00FFFFFF00000000808000000000C8F000C8F000C8F000C8F000C8F000C8F000
      C8F000C8F000C8F0000000008080008080008080000000FFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFF0000000080800000000000000000000000000000
      00000000000000000000000000000000000000008080008080008080000000FF
      FFFF000000000000000000000000FFFFFFFFFFFF00000000808000000000C8F0
      00C8F000C8F000C8F00000000080800080800080800080800080800080800080
      80008080000000FFFFFFFFFFFFFFFFFFFFFFFF00000000000000000000000000
      8080008080000000000000000000000000008080008080008080008080008080
      008080008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFF000000FFFF
      FF00000000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080000000FFFFFFFFFFFFFFFFFF
      FFFFFF0000000000000080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000000000
      0000000000000000000000000000008080008080008080008080}
  end
end
