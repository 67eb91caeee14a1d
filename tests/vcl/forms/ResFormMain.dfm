object resMain: TResFormMain
  Caption = 'From the resource'
  Count = 3
  OnGo = resMainGo
  object btnGo: TResButton
    Caption = 'Go'
    OnGo = resMainGo
  end
  object btnStop: TResButton
    Caption = 'Stop'
  end
end
