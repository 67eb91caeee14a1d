#include "components/DeskSets.h"

#include "vcl/Application.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "vcl/Messages.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "win/message.h"
#include "win/resource.h"
#include "win/screensaver.h"
#include "win/syscolor.h"
#include "win/sysparams.h"

// Generated from DeskSets.dfm (components/CMakeLists.txt).
void RegisterDeskSetsForms();

namespace kb {

using namespace vcl;

namespace {

constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kSystemIni = "system.ini";

// A system-colour index with the marker byte of a system-colour TColor cleared.
int PlainIndex(Integer index) { return static_cast<int>(static_cast<std::uint32_t>(index) & 0x00FFFFFFu); }

String ReadDesktop(const char* name, const char* def) {
  TOwned<TRegIniFile> reg(new TRegIniFile(kDesktopKey));
  return reg->ReadString("", name, def);
}

}  // namespace

// The hidden form through which the system's broadcasts reach the component.
class TDesktopHost : public TForm {
  KB_CLASS(TDesktopHost, TForm)

 public:
  explicit TDesktopHost(TComponent* owner) : TForm(owner) {}

  void WMFontChange(TMessage& message) { Forward(message, [](TCustomDesktopSettings* s, TMessage&) { s->FontChange(); }); }
  void WMSysColorChange(TMessage& message) {
    Forward(message, [](TCustomDesktopSettings* s, TMessage&) { s->SysColorChange(); });
  }
  void WMSettingChange(TMessage& message) {
    Forward(message, [](TCustomDesktopSettings* s, TMessage& m) { s->SettingChange(static_cast<Integer>(m.WParam)); });
  }

 private:
  // Hands the message to the owning component; the form's default handling never sees it.
  template <class F>
  void Forward(TMessage& message, F f) {
    message.Result = 0;
    if (!Owner()) return;
    auto* settings = As<TCustomDesktopSettings>(Owner());
    if (!settings->FOwnerGoing) f(settings, message);
  }
};

namespace {

void DeclareDesktopHost(TMetaClass& meta) {
  Messages<TDesktopHost>(meta)
      .On(win::WM_FONTCHANGE, &TDesktopHost::WMFontChange)
      .On(win::WM_SYSCOLORCHANGE, &TDesktopHost::WMSysColorChange)
      .On(win::WM_SETTINGCHANGE, &TDesktopHost::WMSettingChange);
}

void DeclareDesktopSettings(TMetaClass& meta) {
  Publish<TDesktopSettings>(meta)
      .Property("RestoreDefaults", &TDesktopSettings::RestoreDefaults, &TDesktopSettings::SetRestoreDefaults)
      .Default(true)
      .Property("OnFontChange", &TDesktopSettings::OnFontChange, &TDesktopSettings::SetOnFontChange)
      .Property("OnSysColorChange", &TDesktopSettings::OnSysColorChange, &TDesktopSettings::SetOnSysColorChange)
      .Property("OnSettingChange", &TDesktopSettings::OnSettingChange, &TDesktopSettings::SetOnSettingChange);
}

}  // namespace

KB_IMPLEMENT_CLASS(TDesktopHost, DeclareDesktopHost)
KB_IMPLEMENT_CLASS(TCustomDesktopSettings, nullptr)
KB_IMPLEMENT_CLASS(TDesktopSettings, DeclareDesktopSettings)

void InitializeDeskSets() { RegisterDeskSetsForms(); }

// TCustomDesktopSettings

TCustomDesktopSettings::TCustomDesktopSettings(TComponent* owner) : TComponent(owner), FHost(nullptr) {
  // A program that did not initialise the unit still gets its host's resource.
  if (!win::FindResourceA(0, "TDESKTOPHOST", win::RT_RCDATA)) InitializeDeskSets();
  FHost = New<TDesktopHost>(this);
  FHost->HandleNeeded();
  for (Integer i = 0; i < kSystemColorCount; ++i) FDefaultColors[static_cast<size_t>(i)] = static_cast<TColor>(win::GetSysColor(i));
}

void TCustomDesktopSettings::BeforeDestruction() {
  // An owner that goes marks what it owns destroying before freeing it.
  FOwnerGoing = ComponentState().Contains(csDestroying);
  TComponent::BeforeDestruction();
}

TCustomDesktopSettings::~TCustomDesktopSettings() {
  if (FRestoreDefaults) RestoreDefaultColors();
}

TColor TCustomDesktopSettings::GetSystemColor(Integer index) const {
  return static_cast<TColor>(win::GetSysColor(PlainIndex(index)));
}

void TCustomDesktopSettings::SetSystemColor(Integer index, TColor value) {
  if (value == GetSystemColor(index)) return;
  const int element = PlainIndex(index);
  const win::COLORREF rgb = ColorToRGB(value);
  win::SetSysColors(1, &element, &rgb);
}

TColor TCustomDesktopSettings::GetDefaultColor(Integer index) const {
  const int i = PlainIndex(index);
  return i < kSystemColorCount ? FDefaultColors[static_cast<size_t>(i)] : 0;
}

void TCustomDesktopSettings::RestoreDefaultColors() {
  for (int i = 0; i < kSystemColorCount; ++i) {
    const TColor saved = FDefaultColors[static_cast<size_t>(i)];
    if (GetSystemColor(i) == saved) continue;
    const auto rgb = static_cast<win::COLORREF>(saved);
    win::SetSysColors(1, &i, &rgb);
  }
}

void TCustomDesktopSettings::FontChange() {
  if (FOnFontChange) FOnFontChange(this);
}

void TCustomDesktopSettings::SysColorChange() {
  if (FOnSysColorChange) FOnSysColorChange(this);
}

void TCustomDesktopSettings::SettingChange(Integer flag) {
  if (FOnSettingChange) FOnSettingChange(this, flag);
}

// Wallpaper and screen saver

TWallpaperStyle TCustomDesktopSettings::GetWallpaperStyle() const {
  TOwned<TRegIniFile> reg(new TRegIniFile(kDesktopKey));
  if (reg->ReadString("", "TileWallpaper", "0") == "1") return wpTile;
  switch (StrToInt(reg->ReadString("", "WallpaperStyle", "0"))) {
    case 1: return wpCenter;
    case 2: return wpFit;
    default: return wpTile;
  }
}

void TCustomDesktopSettings::SetWallpaperStyle(TWallpaperStyle value) {
  if (Designing() || GetWallpaperStyle() == value) return;
  {
    TOwned<TRegIniFile> reg(new TRegIniFile(kDesktopKey));
    switch (value) {
      case wpTile: reg->WriteString("", "TileWallpaper", "1"); break;
      case wpCenter:
        reg->WriteString("", "TileWallpaper", "0");
        reg->WriteString("", "WallpaperStyle", "1");
        reg->WriteString("", "WallpaperOriginX", "0");
        reg->WriteString("", "WallpaperOriginY", "0");
        break;
      case wpFit:
        reg->WriteString("", "TileWallpaper", "0");
        reg->WriteString("", "WallpaperStyle", "2");
        break;
    }
  }
  ApplyWallpaper();
}

Integer TCustomDesktopSettings::GetWallpaperOffsetX() const { return StrToInt(ReadDesktop("WallpaperOriginX", "0")); }

Integer TCustomDesktopSettings::GetWallpaperOffsetY() const { return StrToInt(ReadDesktop("WallpaperOriginY", "0")); }

void TCustomDesktopSettings::SetWallpaperOffsetX(Integer value) {
  if (Designing() || GetWallpaperOffsetX() == value) return;
  SetWallpaperOrigin("WallpaperOriginX", value);
}

void TCustomDesktopSettings::SetWallpaperOffsetY(Integer value) {
  if (Designing() || GetWallpaperOffsetY() == value) return;
  SetWallpaperOrigin("WallpaperOriginY", value);
}

void TCustomDesktopSettings::SetWallpaperOrigin(const char* name, Integer value) {
  {
    TOwned<TRegIniFile> reg(new TRegIniFile(kDesktopKey));
    reg->WriteString("", name, IntToStr(value));
  }
  ApplyWallpaper();
}

void TCustomDesktopSettings::ApplyWallpaper() {
  String file = GetWallpaperFile();
  win::SystemParametersInfoA(win::SPI_SETDESKWALLPAPER, 0, file.data(), win::SPIF_SENDWININICHANGE);
}

String TCustomDesktopSettings::GetWallpaperFile() const { return ReadDesktop("Wallpaper", ""); }

void TCustomDesktopSettings::SetWallpaperFile(const String& value) {
  if (Designing() || GetWallpaperFile() == value) return;
  {
    TOwned<TRegIniFile> reg(new TRegIniFile(kDesktopKey));
    reg->WriteString("", "Wallpaper", value);
  }
  String file = value;
  win::SystemParametersInfoA(win::SPI_SETDESKWALLPAPER, 0, file.empty() ? nullptr : file.data(),
                             win::SPIF_UPDATEINIFILE);
}

String TCustomDesktopSettings::GetScreenSaverFile() const {
  TOwned<TIniFile> ini(new TIniFile(kSystemIni));
  return ini->ReadString("boot", "SCRNSAVE.EXE", "");
}

void TCustomDesktopSettings::SetScreenSaverFile(const String& value) {
  if (Designing() || GetScreenSaverFile() == value) return;
  {
    TOwned<TIniFile> ini(new TIniFile(kSystemIni));
    ini->WriteString("boot", "SCRNSAVE.EXE", value);
  }
  win::BroadcastSystemMessageA(win::BSF_POSTMESSAGE, nullptr, win::WM_WININICHANGE, 0, 0);
  win::SystemParametersInfoA(win::SPI_SETSCREENSAVEACTIVE, 1, nullptr, win::SPIF_SENDWININICHANGE);
}

void TCustomDesktopSettings::RunScreenSaver() {
  if (Application) win::SendMessageA(Application->Handle(), win::WM_SYSCOMMAND, win::SC_SCREENSAVE, 0);
}

}  // namespace kb
