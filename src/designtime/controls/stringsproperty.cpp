#include "designtime/controls/stringsproperty.h"

#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QFileInfo>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QStringList L(std::initializer_list<const char*> Items)
{
  QStringList Result;
  Result.reserve(qsizetype(Items.size()));
  for (const char* Item : Items)
    Result.append(QString::fromUtf8(Item));
  return Result;
}

} // namespace OWN
} // namespace

TStringsProperty::TStringsProperty(const QStringList& Items, const QString& InitialValue)
  : QStringList(Items)
  , FValue(InitialValue)
{
}

void TStringsProperty::SetValue(const QString& Text)
{
  if (Text == FValue)
    return;
  FValue = Text;
  if (OnSelectedChange)
    OnSelectedChange(this);
}

TResizeProperty::TResizeProperty()
  : TStringsProperty(OWN::L({"none", "both", "horizontal", "vertical", "initial", "inherit"}), QString())
{
}

TCursorProperty::TCursorProperty()
  : TStringsProperty(OWN::L({"alias",       "all-scroll",  "auto",      "cell",        "context-menu",  "col-resize",
                        "copy",        "crosshair",   "default",   "e-resize",    "ew-resize",     "grab",
                        "grabbing",    "help",        "move",      "n-resize",    "ne-resize",     "nesw-resize",
                        "ns-resize",   "nw-resize",   "nwse-resize", "no-drop",   "none",          "not-allowed",
                        "pointer",     "progress",    "row-resize", "s-resize",   "se-resize",     "sw-resize",
                        "text",        "vertical-text", "w-resize", "wait",       "zoom-in",       "zoom-out",
                        "initial"}),
                     QString())
{
}

TOverflowProperty::TOverflowProperty()
  : TStringsProperty(OWN::L({"visible", "hidden", "scroll", "auto", "initial", "inherit"}), QString())
{
}

TFontStyleProperty::TFontStyleProperty()
  : TStringsProperty(OWN::L({"normal", "italic", "oblique", "initial", "inherit"}), QString())
{
}

TFontWeightProperty::TFontWeightProperty()
  : TStringsProperty(OWN::L({"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700", "800",
                        "900", "initial", "inherit"}),
                     QString())
{
}

TFontFamilyProperty::TFontFamilyProperty()
  : TStringsProperty(OWN::L({"Georgia, serif",
                        "\"Palatino Linotype\", \"Book Antiqua\", Palatino, serif",
                        "\"Times New Roman\", Times, serif",
                        "Arial, Helvetica, sans-serif",
                        "\"Arial Black\", Gadget, sans-serif",
                        "\"Comic Sans MS\", cursive, sans-serif",
                        "Impact, Charcoal, sans-serif",
                        "\"Lucida Sans Unicode\", \"Lucida Grande\", sans-serif",
                        "Tahoma, Geneva, sans-serif",
                        "\"Trebuchet MS\", Helvetica, sans-serif",
                        "Verdana, Geneva, sans-serif",
                        "\"Courier New\", Courier, monospace",
                        "\"Lucida Console\", Monaco, monospace"}),
                     QString())
{
}

TTextAlignStyleProperty::TTextAlignStyleProperty()
  : TStringsProperty(OWN::L({"left", "right", "center", "justify", "initial", "inherit"}), QString())
{
}

TObjectFitStyleProperty::TObjectFitStyleProperty()
  : TStringsProperty(OWN::L({"fill", "contain", "cover", "none", "scale-down"}), QString())
{
}

TInAnimationProperty::TInAnimationProperty()
  : TStringsProperty(OWN::L({"",
                        "bounceIn",          "bounceInDown",     "bounceInLeft",     "bounceInRight",
                        "bounceInUp",        "fadeIn",           "fadeInDown",       "fadeInDownBig",
                        "fadeInLeft",        "fadeInLeftBig",    "fadeInRight",      "fadeInRightBig",
                        "fadeInUp",          "fadeInUpBig",      "fadeInTopLeft",    "fadeInTopRight",
                        "fadeInBottomLeft",  "fadeInBottomRight", "flipInX",         "flipInY",
                        "lightSpeedIn",      "lightSpeedInRight", "lightSpeedInLeft", "rollIn",
                        "rotateIn",          "rotateInDownLeft", "rotateInDownRight", "rotateInUpLeft",
                        "rotateInUpRight",   "zoomIn",           "zoomInDown",       "zoomInLeft",
                        "zoomInRight",       "zoomInUp",         "bounce",           "flash",
                        "pulse",             "rubberBand",       "shake",            "swing",
                        "tada",              "wobble",           "jello"}),
                     QString())
{
}

TOutAnimationProperty::TOutAnimationProperty()
  : TStringsProperty(OWN::L({"",
                        "bounceOut",         "bounceOutDown",    "bounceOutLeft",    "bounceOutRight",
                        "bounceOutUp",       "fadeOut",          "fadeOutDown",      "fadeOutDownBig",
                        "fadeOutLeft",       "fadeOutLeftBig",   "fadeOutRight",     "fadeOutRightBig",
                        "fadeOutUp",         "fadeOutUpBig",     "fadeOutTopLeft",   "fadeOutTopRight",
                        "fadeOutBottomRight", "fadeOutBottomLeft", "flipOutX",       "flipOutY",
                        "lightSpeedOut",     "lightSpeedOutRight", "lightSpeedOutLeft", "rollOut",
                        "rotateOut",         "rotateOutDownLeft", "rotateOutDownRight", "rotateOutUpLeft",
                        "rotateOutUpRight",  "slideOutUp",       "slideOutDown",     "slideOutLeft",
                        "slideOutRight",     "zoomOut",          "zoomOutDown",      "zoomOutLeft",
                        "zoomOutRight",      "zoomOutUp",        "backOutDown",      "backOutLeft",
                        "backOutRight",      "backOutUp",        "bounce",           "flash",
                        "pulse",             "rubberBand",       "shake",            "swing",
                        "tada",              "wobble",           "jello",            "hinge"}),
                     QString())
{
}

TBootstrapSizeProperty::TBootstrapSizeProperty()
  : TStringsProperty(OWN::L({"sm", "md", "lg", "xl"}), QStringLiteral("md"))
{
}

TTransitionModeProperty::TTransitionModeProperty()
  : TStringsProperty(OWN::L({"", "out-in", "in-out"}), QString())
{
}

TDialogFullscreenProperty::TDialogFullscreenProperty()
  : TStringsProperty(OWN::L({"none", "fullscreen", "fullscreen-sm-down", "fullscreen-md-down", "fullscreen-lg-down",
                        "fullscreen-xl-down", "fullscreen-xxl-down"}),
                     QString())
{
}

TBootstrapKindProperty::TBootstrapKindProperty()
  : TStringsProperty(OWN::L({"none", "primary", "secondary", "success", "danger", "warning", "info", "light", "dark",
                        "link"}),
                     QStringLiteral("primary"))
{
}

TTextDirectionProperty::TTextDirectionProperty()
  : TStringsProperty(OWN::L({"ltr", "rtl"}), QStringLiteral("ltr"))
{
}

TThemeColorProperty::TThemeColorProperty()
  : TStringsProperty(OWN::L({"light", "dark"}), QStringLiteral("light"))
{
}

THeaderAlignProperty::THeaderAlignProperty()
  : TStringsProperty(OWN::L({"left", "right", "center"}), QStringLiteral("left"))
{
}

TSidebarDirectionProperty::TSidebarDirectionProperty()
  : TStringsProperty(OWN::L({"left", "right"}), QStringLiteral("left"))
{
}

TThemeProperty::TThemeProperty()
  : TThemeProperty(Shared::TProgramPaths::GetUserThemesDirPath())
{
}

TThemeProperty::TThemeProperty(const QString& ThemesDir)
  : TStringsProperty(QStringList(), QStringLiteral("Default"))
{
  QStringList Files;
  Shared::TSysUtils::GetDirectoryFiles(ThemesDir, false, Files, QStringLiteral("*.*"));
  for (const QString& FilePath : Files) {
    // A right-to-left sheet is the companion of its theme, not a theme.
    if (FilePath.contains(QLatin1String(".rtl.css")))
      continue;
    const QString FileName = QFileInfo(FilePath).fileName();
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    const QString BaseName = Dot < 0 ? FileName : FileName.left(Dot);
    append(Shared::TStrUtils::Capitalize(BaseName));
  }
}

} // namespace Vantaro::Designtime
