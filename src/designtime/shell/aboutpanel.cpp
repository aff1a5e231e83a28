#include "designtime/shell/aboutpanel.h"

#include "designtime/shell/welcomepanel.h"
#include "designtime/widgets/pagehost.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/programversion.h"
#include "shared/textformat.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>

namespace Vantaro::Designtime {

TProgramAboutDockForm* ProgramAboutDockForm = nullptr;

TProgramAboutDockForm::TProgramAboutDockForm(QWidget* Parent)
  : TProgramPageDockForm(Parent)
{
  setObjectName(QStringLiteral("ProgramAboutDockForm"));
  AddHomeAction(QStringLiteral("Home"), QStringLiteral("Go to the about page"), [this] { DoLoadAboutInfo(); });
  FBrowserForm->OnPageMessage = [this](TBrowserForm*, const TPageMessage& Message) { PageMessageReceived(Message); };
  FBrowserForm->OnClicked = [this](TBrowserForm*) { FocusPanel(); };
  FBrowserForm->SetStartPageURL(Shared::TProgramPaths::GetAboutIndexHtml());
  ProgramAboutDockForm = this;
}

TProgramAboutDockForm::~TProgramAboutDockForm()
{
  if (ProgramAboutDockForm == this)
    ProgramAboutDockForm = nullptr;
}

void TProgramAboutDockForm::showEvent(QShowEvent* Event)
{
  TProgramPageDockForm::showEvent(Event);
  if (FFirstActivation) {
    FFirstActivation = false;
    if (!FBrowserForm->BrowserCreated())
      DoLoadAboutInfo();
  }
}

void TProgramAboutDockForm::LoadAboutInfo()
{
  ShowPanel();
  DoLoadAboutInfo();
}

void TProgramAboutDockForm::DoLoadAboutInfo()
{
  FFirstActivation = false;
  OpenAddress(Shared::TProgramPaths::GetAboutIndexHtml());
}

QString TProgramAboutDockForm::ReleaseDateText(const QString& Language)
{
  const QLocale locale(QString(Language).replace(QLatin1Char('-'), QLatin1Char('_')));
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // The short forms of many languages carry a two-digit year; a release
  // date reads better (and unambiguously) with the whole year.
  if (!format.contains(QStringLiteral("yyyy")))
    format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return locale.toString(Shared::ProgramReleaseDate(), format);
}

bool TProgramAboutDockForm::AnswerFor(int ID, const QJsonValue& Data, QJsonObject& Result)
{
  // Every request of the about page carries a data object.
  if (!Data.isObject())
    return false;
  const Shared::TProgramConfig* config = Shared::ProgramConfig;
  switch (ID) {
  case 10001:
    Result = {{QStringLiteral("version"), Shared::ProgramVersionText()},
              {QStringLiteral("release_date"), ReleaseDateText(config ? config->GUI.Language : QStringLiteral("en-US"))},
              {QStringLiteral("dark_theme"), config && config->GUI.DarkTheme ? QStringLiteral("1") : QStringLiteral("0")},
              {QStringLiteral("windows"), Shared::Format(Shared::Translate(QStringLiteral(
                                                             "<strong>Operating system:</strong> %s")),
                                                         {QSysInfo::prettyProductName()})}};
    return true;
  case 10002: {
    QString license;
    QFile file(Shared::TProgramPaths::GetProgramLicensePath());
    if (file.open(QIODevice::ReadOnly)) {
      // The license ships as UTF-8, possibly with a byte-order mark.
      license = QString::fromUtf8(file.readAll());
      if (license.startsWith(QChar(0xFEFF)))
        license.remove(0, 1);
    }
    Result = {{QStringLiteral("license"), license}};
    return true;
  }
  default:
    return false;
  }
}

void TProgramAboutDockForm::PageMessageReceived(const TPageMessage& Message)
{
  QJsonObject result;
  if (AnswerFor(Message.ID, Message.Data, result))
    FBrowserForm->ReplyToMessage(Message, result);
}

} // namespace Vantaro::Designtime
