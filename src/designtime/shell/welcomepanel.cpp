#include "designtime/shell/welcomepanel.h"

#include "designtime/widgets/pagehost.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/programversion.h"

#include <QFileInfo>
#include <QJsonArray>

namespace Vantaro::Designtime {

TProgramWelcomeDockForm* ProgramWelcomeDockForm = nullptr;

namespace {
namespace OWN {

QJsonArray ProjectList(const QStringList& Paths)
{
  QJsonArray list;
  for (const QString& path : Paths) {
    const QFileInfo info(path);
    list.append(QJsonObject{{QStringLiteral("path"), path},
                            {QStringLiteral("name"), info.completeBaseName()},
                            {QStringLiteral("folder"), info.absolutePath()},
                            {QStringLiteral("exists"), info.isFile()}});
  }
  return list;
}

} // namespace OWN
} // namespace

TProgramWelcomeDockForm::TProgramWelcomeDockForm(QWidget* Parent)
  : TProgramPageDockForm(Parent)
{
  setObjectName(QStringLiteral("ProgramWelcomeDockForm"));
  AddHomeAction(QStringLiteral("Home"), QStringLiteral("Go to the home page"), [this] { DoLoadWelcome(); });
  FBrowserForm->SetAllowDebug(false);
  FBrowserForm->SetStartPageURL(Shared::TProgramPaths::GetWelcomeIndexHtml());
  FBrowserForm->OnPageMessage = [this](TBrowserForm*, const TPageMessage& Message) { PageMessageReceived(Message); };
  FBrowserForm->OnClicked = [this](TBrowserForm*) { FocusPanel(); };
  ProgramWelcomeDockForm = this;
}

TProgramWelcomeDockForm::~TProgramWelcomeDockForm()
{
  if (ProgramWelcomeDockForm == this)
    ProgramWelcomeDockForm = nullptr;
}

void TProgramWelcomeDockForm::showEvent(QShowEvent* Event)
{
  TProgramPageDockForm::showEvent(Event);
  if (FFirstActivation) {
    FFirstActivation = false;
    if (!FBrowserForm->BrowserCreated())
      DoLoadWelcome();
  }
}

void TProgramWelcomeDockForm::LoadWelcome() { DoLoadWelcome(); }

void TProgramWelcomeDockForm::DoLoadWelcome()
{
  FFirstActivation = false;
  OpenAddress(Shared::TProgramPaths::GetWelcomeIndexHtml());
}

bool TProgramWelcomeDockForm::AnswerFor(int ID, const QJsonValue& Data, QJsonObject& Result)
{
  const Shared::TProgramConfig* config = Shared::ProgramConfig;
  switch (ID) {
  case 10001:
    Result = {{QStringLiteral("version"), Shared::ProgramVersionText()},
              {QStringLiteral("dark_theme"), config && config->GUI.DarkTheme ? QStringLiteral("1") : QStringLiteral("0")},
              {QStringLiteral("exec_count"), QString::number(config ? config->Behaviour.ExecCount : 0)}};
    return true;
  case 10002:
    Result = {{QStringLiteral("recent"), OWN::ProjectList(config ? config->RecentFiles.RecentOpenedFiles : QStringList())},
              {QStringLiteral("favorites"),
               OWN::ProjectList(config ? config->RecentFiles.FavoriteOpenedFiles : QStringList())}};
    return true;
  case 10003: {
    const QString path = Data.toObject().value(QStringLiteral("path")).toString();
    bool known = false;
    if (config && !path.isEmpty())
      for (const QStringList* list : {&config->RecentFiles.RecentOpenedFiles, &config->RecentFiles.FavoriteOpenedFiles})
        known = known || list->contains(path, Qt::CaseInsensitive);
    const bool open = known && QFileInfo(path).isFile() && OnOpenProject;
    if (open)
      OnOpenProject(this, path);
    Result = {{QStringLiteral("opened"), open}};
    return true;
  }
  default:
    return false;
  }
}

void TProgramWelcomeDockForm::PageMessageReceived(const TPageMessage& Message)
{
  QJsonObject result;
  if (AnswerFor(Message.ID, Message.Data, result))
    FBrowserForm->ReplyToMessage(Message, result);
}

} // namespace Vantaro::Designtime
