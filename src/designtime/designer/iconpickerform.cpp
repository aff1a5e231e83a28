/*
 * Shows a web page of icons in a modal dialog and turns the user's click there into a result
 * string. Pick sets the result type and starting value, then runs the dialog; page messages arrive
 * through the browser's callback, and a reported icon goes to IconPicked, which stores it and
 * accepts. The result type must be set before that message arrives, because the text is formed at
 * that moment.
 */
#include "designtime/designer/iconpickerform.h"

#include "designtime/widgets/pagehost.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QJsonObject>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TIconPickerForm::TIconPickerForm(QWidget* Parent)
    : TRememberedDialog([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.IconPickerForm; },
                        Parent)
{
  setObjectName(QStringLiteral("IconPickerForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Icon picker")));
  setMinimumSize(784, 511);
  resize(784, 511);
  move(100, 100);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  FBrowserForm = new TBrowserForm(this);
  FBrowserForm->setObjectName(QStringLiteral("BrowserForm"));
  FBrowserForm->setAccessibleName(windowTitle());
  // The dialog answers the page itself.
  FBrowserForm->OnPageMessage = [this](TBrowserForm*, const TPageMessage& Message) { PageMessageReceived(Message); };
  Layout->addWidget(FBrowserForm);
  FBrowserForm->SetStartPageURL(Shared::TProgramPaths::GetIconsIndexHtml());
  // Started last, when the message callback is already in place, so the page's first request finds
  // someone to answer it.
  FBrowserForm->InitializeBrowser();
}

void TIconPickerForm::PageMessageReceived(const TPageMessage& Message)
{
  switch (Message.ID) {
  case 10001: {
    // Without a loaded configuration the page is told "0", the light theme.
    const bool Dark = Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
    FBrowserForm->ReplyToMessage(Message,
                                 QJsonObject{{QStringLiteral("dark_theme"), Dark ? QStringLiteral("1") : QStringLiteral("0")}});
    break;
  }
  case 10002: {
    // A message whose data is not an object, or has no "icon" string, ends up as an empty text
    // here and leaves the dialog open.
    const QString Icon = Message.Data.toObject().value(QStringLiteral("icon")).toString();
    if (!Icon.isEmpty())
      IconPicked(Icon);
    break;
  }
  default: break;
  }
}

void TIconPickerForm::IconPicked(const QString& Icon)
{
  FSelectedIcon = FResultIconType == TResultIconType::ritHtml
                    ? Shared::Format(QStringLiteral("<i class=\"%s\"></i>"), {Icon})
                    : Icon;
  accept();
}

bool TIconPickerForm::Pick(QWidget* Parent, const QString& Current, TResultIconType Type, QString& Icon)
{
  TIconPickerForm Form(Parent);
  Form.SetResultIconType(Type);
  Form.SetSelectedIcon(Current);
  // In this class only IconPicked accepts the dialog, so closing it in another way returns false
  // and leaves Icon as it was.
  if (Form.exec() != QDialog::Accepted)
    return false;
  Icon = Form.SelectedIcon();
  return true;
}

} // namespace Vantaro::Designtime
