object DesktopHost: TDesktopHost
  Left = 179
  Top = 209
  Width = 210
  Height = 186
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
end
