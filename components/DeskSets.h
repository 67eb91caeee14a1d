// Desktop settings: the desktop's system colours, wallpaper and screen saver
// as properties, and the font, colour and setting changes that the system
// broadcasts as events.
//
// System colours. The component takes a snapshot of the 31 system colours
// when it is made (DefaultColor) and, unless RestoreDefaults is cleared,
// puts back every colour that then differs from it when it is destroyed.
// SystemColor takes a system-colour index, either a plain index (0 to 30)
// or a TColor naming a system colour (clBtnFace and 15 are the same colour):
// the marker byte 0xFF000000 is cleared, the rest kept. A write sets the
// colour for the whole desktop when the value given differs from the
// colour in force, compared before a system-colour TColor is resolved.
// Each colour set makes the system send WM_SYSCOLORCHANGE, so
// OnSysColorChange fires inside the write.
//
// Notifications. A hidden top-level form of the component, made with it,
// receives WM_FONTCHANGE, WM_SYSCOLORCHANGE and WM_SETTINGCHANGE and fires
// OnFontChange, OnSysColorChange and OnSettingChange (with the message's
// wParam as the flag). They do not fire while the component is destroyed
// together with its owner: their handlers are usually the owner's, which
// is partly gone by then.
//
// Wallpaper and screen saver. Nothing of them is kept here: each read goes
// to the registry key "Control Panel\Desktop" of the current user (values
// "Wallpaper", "TileWallpaper", "WallpaperStyle", "WallpaperOriginX",
// "WallpaperOriginY") or to the "SCRNSAVE.EXE" entry of the "boot" section
// of system.ini; each write reads first and writes only a different value
// (strings compare exactly), then makes the system apply it. While the
// component is being designed the writes do nothing. A stored style or offset
// that is no number raises EConvertError, in the getter and in the setter
// (which reads first). A "WallpaperStyle" number other than 0, 1 and 2
// reads as wpTile, as 0 and a missing value do.
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "vcl/Component.h"
#include "vcl/Event.h"
#include "vcl/Form.h"
#include "vcl/TypInfo.h"

namespace kb {

using vcl::Integer;
using vcl::String;
using vcl::TColor;
using vcl::TComponent;
using vcl::TNotifyEvent;
using vcl::TObject;

// The number of system colours the component knows (indexes 0 to 30).
inline constexpr Integer kSystemColorCount = 31;

using TColorArray = std::array<TColor, kSystemColorCount>;

enum TWallpaperStyle : vcl::Byte { wpTile, wpCenter, wpFit };

using TSettingChangeEvent = vcl::TEvent<void(TObject* sender, Integer flag)>;

// Makes the unit's form resource (the host form's) known to the program;
// the program's start-up calls it once (the first component made does it
// when that was left out).
void InitializeDeskSets();

class TCustomDesktopSettings : public TComponent {
  KB_CLASS(TCustomDesktopSettings, TComponent)

 public:
  explicit TCustomDesktopSettings(TComponent* owner);

  // The colour of a system-colour index now in force, as RGB; for an index
  // the system does not know, what it answers (0).
  TColor SystemColor(Integer index) const { return GetSystemColor(index); }
  void SetSystemColor(Integer index, TColor value);
  // The snapshot's colour of the index; 0 outside 0 to 30.
  TColor DefaultColor(Integer index) const { return GetDefaultColor(index); }
  // Sets back, lowest index first, each colour that differs from the snapshot.
  void RestoreDefaultColors();

  bool RestoreDefaults() const { return FRestoreDefaults; }
  void SetRestoreDefaults(bool value) { FRestoreDefaults = value; }

  TWallpaperStyle WallpaperStyle() const { return GetWallpaperStyle(); }
  void SetWallpaperStyle(TWallpaperStyle value);
  Integer WallpaperOffsetX() const { return GetWallpaperOffsetX(); }
  void SetWallpaperOffsetX(Integer value);
  Integer WallpaperOffsetY() const { return GetWallpaperOffsetY(); }
  void SetWallpaperOffsetY(Integer value);
  String WallpaperFile() const { return GetWallpaperFile(); }
  void SetWallpaperFile(const String& value);
  String ScreenSaverFile() const { return GetScreenSaverFile(); }
  void SetScreenSaverFile(const String& value);
  // Asks the application's window to start the screen saver; returns once
  // it has handled that. Acts while designing too.
  void RunScreenSaver();

  const TNotifyEvent& OnFontChange() const { return FOnFontChange; }
  void SetOnFontChange(TNotifyEvent handler) { FOnFontChange = std::move(handler); }
  const TNotifyEvent& OnSysColorChange() const { return FOnSysColorChange; }
  void SetOnSysColorChange(TNotifyEvent handler) { FOnSysColorChange = std::move(handler); }
  const TSettingChangeEvent& OnSettingChange() const { return FOnSettingChange; }
  void SetOnSettingChange(TSettingChangeEvent handler) { FOnSettingChange = std::move(handler); }

 protected:
  ~TCustomDesktopSettings() override;
  void BeforeDestruction() override;

  // Fire the events of the same names when they are assigned.
  virtual void FontChange();
  virtual void SysColorChange();
  virtual void SettingChange(Integer flag);

 private:
  TColor GetSystemColor(Integer index) const;
  TColor GetDefaultColor(Integer index) const;
  TWallpaperStyle GetWallpaperStyle() const;
  Integer GetWallpaperOffsetX() const;
  Integer GetWallpaperOffsetY() const;
  String GetWallpaperFile() const;
  String GetScreenSaverFile() const;
  bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }
  // Writes one origin value, then applies the wallpaper again.
  void SetWallpaperOrigin(const char* name, Integer value);
  // Applies the wallpaper with the current layout, telling every window.
  void ApplyWallpaper();

  vcl::TForm* FHost;             // the hidden form that receives the broadcasts; owned
  TColorArray FDefaultColors{};  // the system colours at construction (RGB)
  bool FRestoreDefaults = true;  // put the snapshot back at destruction
  bool FOwnerGoing = false;      // destroyed together with its owner: the events stay silent
  TNotifyEvent FOnFontChange;
  TNotifyEvent FOnSysColorChange;
  TSettingChangeEvent FOnSettingChange;

  friend class TDesktopHost;
};

// The component the palette shows: it publishes RestoreDefaults and the events.
class TDesktopSettings : public TCustomDesktopSettings {
  KB_CLASS(TDesktopSettings, TCustomDesktopSettings)

 public:
  explicit TDesktopSettings(TComponent* owner) : TCustomDesktopSettings(owner) {}
};

}  // namespace kb

template <>
struct vcl::EnumInfo<kb::TWallpaperStyle> {
  static constexpr std::string_view name = "TWallpaperStyle";
  static constexpr std::string_view names[] = {"wpTile", "wpCenter", "wpFit"};
};
