#pragma once

#include <QString>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// The three manifest option groups of an app. Plain data. Each writes its
// group element (always, also when every child is skipped) as a new child of
// the App element, and reads it back from the first child of that name; an
// absent group element leaves every member as it is, a present one sets
// every member, absent children giving the reader defaults (= the defaults
// below, which is why the writer may skip them).

// Element Webapp: the web-app manifest.
class TWebappOptions
{
public:
  bool WebappFullscreen = false;     // FullScreen
  bool CreateWebappManifest = false; // CreateManifest

  void SaveToXML(pugi::xml_node AppElement) const;
  void LoadFromXML(const pugi::xml_node& AppElement);
};

// Element ProWebApp: the progressive-web-app manifest.
class TProWebAppOptions
{
public:
  QString BgColor = QStringLiteral("#ffffff");    // BgColor
  QString ThemeColor = QStringLiteral("#ffffff"); // ThemeColor
  // 0 fullscreen, 1 standalone, 2 minimal-ui, 3 browser (Display)
  int DisplayMode = 1;
  // 0 any, 1 natural, 2 landscape, 3 landscape-primary, 4 landscape-secondary,
  // 5 portrait, 6 portrait-primary, 7 portrait-secondary (Orientation)
  int OrientationMode = 6;
  bool CreateWebappManifest = false; // CreateManifest

  void SaveToXML(pugi::xml_node AppElement) const;
  void LoadFromXML(const pugi::xml_node& AppElement);
};

// Element WebExtension: the web-extension files.
class TWebExtOptions
{
public:
  bool CreateWebExtManifest = false; // CreateManifest

  void SaveToXML(pugi::xml_node AppElement) const;
  void LoadFromXML(const pugi::xml_node& AppElement);
};

} // namespace Vantaro::Designtime
