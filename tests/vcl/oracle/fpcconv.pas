{ An independent converter for the form tests: Free Pascal's own Classes
  unit, run as a black box.

    fpcconv text2bin|bin2text|text2res|res2text IN OUT
    fpcconv bench COUNT IN      converts IN text to binary COUNT times and
                                prints the milliseconds it took }
program fpcconv;
{$mode objfpc}{$H+}
uses Classes, SysUtils;

var
  Mode: string;
  Inp, Outp: TStream;
  Text, Bin: TMemoryStream;
  I, Count: Integer;
  Start: QWord;
begin
  if ParamCount <> 3 then
  begin
    WriteLn(StdErr, 'usage: fpcconv text2bin|bin2text|text2res|res2text IN OUT | bench COUNT IN');
    Halt(2);
  end;
  Mode := ParamStr(1);
  try
    if Mode = 'bench' then
    begin
      Count := StrToInt(ParamStr(2));
      Text := TMemoryStream.Create;
      Bin := TMemoryStream.Create;
      Text.LoadFromFile(ParamStr(3));
      Start := GetTickCount64;
      for I := 1 to Count do
      begin
        Text.Position := 0;
        Bin.Clear;
        ObjectTextToBinary(Text, Bin);
      end;
      WriteLn(GetTickCount64 - Start);
      Text.Free;
      Bin.Free;
      Exit;
    end;
    Inp := TFileStream.Create(ParamStr(2), fmOpenRead);
    Outp := TFileStream.Create(ParamStr(3), fmCreate);
    try
      if Mode = 'text2bin' then ObjectTextToBinary(Inp, Outp)
      else if Mode = 'bin2text' then ObjectBinaryToText(Inp, Outp)
      else if Mode = 'text2res' then ObjectTextToResource(Inp, Outp)
      else if Mode = 'res2text' then ObjectResourceToText(Inp, Outp)
      else Halt(2);
    finally
      Inp.Free;
      Outp.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, E.ClassName, ': ', E.Message);
      Halt(1);
    end;
  end;
end.
