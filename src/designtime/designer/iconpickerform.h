#pragma once

#include "designtime/widgets/formutils.h"

#include <QString>

namespace Vantaro::Designtime {

class TBrowserForm;
struct TPageMessage;

// What the icon picker gives back: the icon's class text ("bi bi-alarm"),
// or an HTML icon element around it ("<i class="bi bi-alarm"></i>").
enum class TResultIconType { ritText, ritHtml };

// "Icon picker": the program's icon catalogue page (the icon set installed
// with the program) in an embedded browser. The page asks for the theme
// (message 10001, answered with "dark_theme" "1" or "0") and reports the
// icon the user clicks (10002, "data"."icon"), which closes the dialog with
// OK. The close box closes it without a result.
class TIconPickerForm : public TRememberedDialog
{
  Q_OBJECT

public:
  explicit TIconPickerForm(QWidget* Parent = nullptr);

  QString SelectedIcon() const { return FSelectedIcon; }
  void SetSelectedIcon(const QString& Value) { FSelectedIcon = Value; }
  TResultIconType ResultIconType() const { return FResultIconType; }
  void SetResultIconType(TResultIconType Value) { FResultIconType = Value; }
  TBrowserForm* BrowserForm() const { return FBrowserForm; }

  // The page reported Icon (its class text): the result, and OK.
  void IconPicked(const QString& Icon);
  // The page's message Message; other ids than 10001 and 10002 are ignored.
  void PageMessageReceived(const TPageMessage& Message);

  // Modal picker over Parent starting from Current; true with Icon set when
  // the user picked one.
  static bool Pick(QWidget* Parent, const QString& Current, TResultIconType Type, QString& Icon);

private:
  QString FSelectedIcon;
  TResultIconType FResultIconType = TResultIconType::ritText;
  TBrowserForm* FBrowserForm;
};

} // namespace Vantaro::Designtime
