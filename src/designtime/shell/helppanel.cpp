#include "designtime/shell/helppanel.h"

#include "designtime/project/helprouting.h"
#include "designtime/widgets/pagehost.h"
#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QJsonArray>

namespace Vantaro::Designtime {

TProgramHelpDockForm* ProgramHelpDockForm = nullptr;

namespace {
namespace OWN {

QString InterfaceLanguage()
{
  return Shared::ProgramConfig ? Shared::ProgramConfig->GUI.Language : QStringLiteral("en-US");
}

// "file:///" + a local path; an absolute POSIX path already brings its own
// leading slash, which must not become a fourth one (the page host would
// read "//<path>" as a network share).
QString FileAddress(const QString& FilePath)
{
  return QStringLiteral("file:///") + (FilePath.startsWith(QLatin1Char('/')) ? FilePath.mid(1) : FilePath);
}

} // namespace OWN
} // namespace

TProgramHelpDockForm::TProgramHelpDockForm(QWidget* Parent)
  : TProgramPageDockForm(Parent)
{
  setObjectName(QStringLiteral("ProgramHelpDockForm"));
  AddHomeAction(QStringLiteral("Index"), QStringLiteral("Go to the help index"),
                [this] { ShowHelpTopic(QStringLiteral("index.html"), QString()); });
  FBrowserForm->SetStartPageURL(
      Shared::TProgramPaths::GetProgramHelpFilePath(OWN::InterfaceLanguage(), QStringLiteral("index.html")));
  FBrowserForm->OnPageMessage = [this](TBrowserForm*, const TPageMessage& Message) { PageMessageReceived(Message); };
  FBrowserForm->OnClicked = [this](TBrowserForm*) { FocusPanel(); };
  ProgramHelpDockForm = this;
  SetHelpService(this);
}

TProgramHelpDockForm::~TProgramHelpDockForm()
{
  if (ProgramHelpDockForm == this)
    ProgramHelpDockForm = nullptr;
  WithdrawHelpService(this);
}

QString TProgramHelpDockForm::HelpTopicAddress(const QString& Topic, const QString& Anchor)
{
  const QString page = Topic.isEmpty() ? QStringLiteral("index.html") : Topic;
  return OWN::FileAddress(Shared::TProgramPaths::GetProgramHelpFilePath(OWN::InterfaceLanguage(), page)) + Anchor;
}

void TProgramHelpDockForm::ShowHelpTopic(const QString& Topic, const QString& Anchor)
{
  ShowAddress(HelpTopicAddress(Topic, Anchor));
}

void TProgramHelpDockForm::ShowAppPluginHelp(const QString& IndexPath, const QString& Anchor)
{
  ShowAddress(IndexPath + Anchor);
}

void TProgramHelpDockForm::ShowHelpPage(const THelpPage& Page)
{
  if (Page.Kind == THelpPage::TKind::Program)
    ShowHelpTopic(Page.Topic, Page.Anchor);
  else if (Page.Kind == THelpPage::TKind::Plugin)
    ShowAppPluginHelpFileUrl(Page.FilePath + Page.Anchor);
}

void TProgramHelpDockForm::ShowAppPluginHelpFileUrl(const QString& FilePath)
{
  ShowAddress(OWN::FileAddress(FilePath));
}

bool TProgramHelpDockForm::AnswerFor(int ID, QJsonObject& Result)
{
  switch (ID) {
  case 10001:
    Result = {{QStringLiteral("dark_theme"),
               Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme ? QStringLiteral("1")
                                                                             : QStringLiteral("0")}};
    return true;
  case 10002: {
    QJsonArray plugins;
    if (Shared::AppPluginsModule)
      for (const auto& plugin : Shared::AppPluginsModule->Plugins())
        plugins.append(QJsonObject{{QStringLiteral("vendor"), plugin->Vendor},
                                   {QStringLiteral("name"), plugin->Name},
                                   {QStringLiteral("index"),
                                    Shared::AppPluginsModule->GetPluginHelpIndexPath(plugin->ID)}});
    Result = {{QStringLiteral("plugins"), plugins}};
    return true;
  }
  default:
    return false;
  }
}

void TProgramHelpDockForm::PageMessageReceived(const TPageMessage& Message)
{
  QJsonObject result;
  if (AnswerFor(Message.ID, result))
    FBrowserForm->ReplyToMessage(Message, result);
}

} // namespace Vantaro::Designtime
