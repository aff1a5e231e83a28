#include "shared/controltypes.h"

#include "shared/i18nmodule.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

constexpr TColor Rgb(TColor Red, TColor Green, TColor Blue)
{
  return Red | (Green << 8) | (Blue << 16);
}

} // namespace OWN
} // namespace

const std::array<TAppControlDef, TControlTypes::AppControlDefCount>& TControlTypes::AppControlDefs()
{
  // Not sorted by role on purpose: 4004 (Search) follows 4009 and 5008 (Radio)
  // precedes 5005, which is the order the palette shows.
  static const std::array<TAppControlDef, AppControlDefCount> Defs = {{
      {ControlRole::Push, QStringLiteral("Push"), 2, 1},
      {ControlRole::Dropdown, QStringLiteral("Dropdown"), 27, 1},
      {ControlRole::ImagePush, QStringLiteral("ImagePush"), 35, 1},
      {ControlRole::Text, QStringLiteral("Text"), 4, 2},
      {ControlRole::Number, QStringLiteral("Number"), 5, 2},
      {ControlRole::Password, QStringLiteral("Password"), 6, 2},
      {ControlRole::Email, QStringLiteral("Email"), 8, 2},
      {ControlRole::Color, QStringLiteral("Color"), 9, 2},
      {ControlRole::Phone, QStringLiteral("Phone"), 10, 2},
      {ControlRole::Date, QStringLiteral("Date"), 11, 2},
      {ControlRole::Time, QStringLiteral("Time"), 36, 2},
      {ControlRole::Search, QStringLiteral("Search"), 7, 2},
      {ControlRole::File, QStringLiteral("File"), 12, 2},
      {ControlRole::Select, QStringLiteral("Select"), 13, 2},
      {ControlRole::MultiSelect, QStringLiteral("MultiSelect"), 14, 2},
      {ControlRole::Textarea, QStringLiteral("Textarea"), 15, 2},
      {ControlRole::Radio, QStringLiteral("Radio"), 28, 2},
      {ControlRole::Checkbox, QStringLiteral("Checkbox"), 16, 2},
      {ControlRole::Switch, QStringLiteral("Switch"), 17, 2},
      {ControlRole::Range, QStringLiteral("Range"), 18, 2},
      {ControlRole::VideoPlayer, QStringLiteral("VideoPlayer"), 23, 6},
      {ControlRole::AudioPlayer, QStringLiteral("AudioPlayer"), 24, 6},
      {ControlRole::Label, QStringLiteral("Label"), 33, 3},
      {ControlRole::Image, QStringLiteral("Image"), 29, 3},
      {ControlRole::Figure, QStringLiteral("Figure"), 30, 3},
      {ControlRole::Carousel, QStringLiteral("Carousel"), 31, 3},
      {ControlRole::Progress, QStringLiteral("Progress"), 21, 3},
      {ControlRole::Html, QStringLiteral("Html"), 20, 3},
      {ControlRole::Table, QStringLiteral("Table"), 26, 3},
      {ControlRole::Container, QStringLiteral("Container"), 0, 3},
      {ControlRole::Navbar, QStringLiteral("Navbar"), 34, 3},
      {ControlRole::Frame, QStringLiteral("Frame"), 1, 3},
      {ControlRole::IFrame, QStringLiteral("IFrame"), 25, 3},
      {ControlRole::Http, QStringLiteral("Http"), 3, 4},
      {ControlRole::Timer, QStringLiteral("Timer"), 19, 4},
      {ControlRole::Websocket, QStringLiteral("Websocket"), 22, 4},
      {ControlRole::Comment, QStringLiteral("Comment"), 32, 5},
  }};
  return Defs;
}

QString TControlTypes::CategoryCaption(int Category)
{
  switch (Category) {
  case 1: return Translate(QStringLiteral("Buttons"));
  case 2: return Translate(QStringLiteral("Inputs"));
  case 3: return Translate(QStringLiteral("Additional"));
  case 4: return Translate(QStringLiteral("Non visuals"));
  case 5: return Translate(QStringLiteral("Design"));
  case 6: return Translate(QStringLiteral("Multimedia"));
  default: return {};
  }
}

QString TControlTypes::RoleToControlName(int Role)
{
  for (const TAppControlDef& Def : AppControlDefs()) {
    if (Def.Role == Role)
      return Def.Name;
  }
  return {};
}

QString TControlTypes::RoleToInputType(int Role)
{
  switch (Role) {
  case ControlRole::Text: return QStringLiteral("text");
  case ControlRole::Number: return QStringLiteral("number");
  case ControlRole::Password: return QStringLiteral("password");
  case ControlRole::Search: return QStringLiteral("search");
  case ControlRole::Email: return QStringLiteral("email");
  case ControlRole::Color: return QStringLiteral("color");
  case ControlRole::Phone: return QStringLiteral("tel");
  case ControlRole::Date: return QStringLiteral("date");
  case ControlRole::Time: return QStringLiteral("time");
  default: return {};
  }
}

bool TControlTypes::IsDesignControl(int /*Role*/)
{
  return false;
}

bool TControlTypes::IsNonVisualControl(int Role)
{
  return Role == ControlRole::Http || Role == ControlRole::Timer || Role == ControlRole::Websocket ||
         Role == ControlRole::Comment || Role == ControlRole::PluginNonVisual;
}

bool TControlTypes::IsNonInsideFrameControl(int Role)
{
  return IsNonVisualControl(Role) || Role == ControlRole::Frame;
}

bool TControlTypes::IsTextInputControl(int Role)
{
  return Role >= ControlRole::Text && Role <= ControlRole::Time;
}

bool TControlTypes::TextInputAcceptReadOnly(int Role)
{
  // A colour picker has no read-only state in HTML.
  return IsTextInputControl(Role) && Role != ControlRole::Color;
}

bool TControlTypes::IsContainerControl(int Role)
{
  return Role == ControlRole::Container;
}

bool TControlTypes::IsVisualControlWithoutStyle(int Role)
{
  return Role == ControlRole::Navbar;
}

TColor TControlTypes::KindToBgColor(const QString& Kind)
{
  if (Kind == QLatin1String("secondary"))
    return OWN::Rgb(0x9a, 0x9a, 0x9a);
  if (Kind == QLatin1String("primary"))
    return OWN::Rgb(0x00, 0x7b, 0xff);
  if (Kind == QLatin1String("success"))
    return OWN::Rgb(0x28, 0xa7, 0x45);
  if (Kind == QLatin1String("info"))
    return OWN::Rgb(0x17, 0xa2, 0xb8);
  if (Kind == QLatin1String("warning"))
    return OWN::Rgb(0xff, 0xc1, 0x07);
  if (Kind == QLatin1String("danger"))
    return OWN::Rgb(0xdc, 0x35, 0x45);
  if (Kind == QLatin1String("link"))
    return OWN::Rgb(0xff, 0xff, 0xff);
  if (Kind == QLatin1String("dark"))
    return OWN::Rgb(0x00, 0x00, 0x00);
  return OWN::Rgb(0xe6, 0xe6, 0xe6);
}

TColor TControlTypes::KindToFgColor(const QString& Kind)
{
  // The three light fills carry black text; every other kind white.
  if (Kind == QLatin1String("link") || Kind == QLatin1String("light") || Kind == QLatin1String("warning"))
    return OWN::Rgb(0x00, 0x00, 0x00);
  return OWN::Rgb(0xff, 0xff, 0xff);
}

} // namespace Vantaro::Shared
