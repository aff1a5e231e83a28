#include "designtime/project/helprouting.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/nonvisualcontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/visualcontrol.h"
#include "designtime/project/viewdocument.h"
#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/exceptions.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QFileInfo>
#include <QHash>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QString HelpLanguage()
{
  return Shared::ProgramConfig ? Shared::ProgramConfig->GUI.Language : QStringLiteral("en-US");
}

bool IsPluginControl(const TControlBase* Control)
{
  return dynamic_cast<const TPluginControl*>(Control) != nullptr;
}

bool HasRolePage(const TControlBase* Control)
{
  return dynamic_cast<const TVisualControl*>(Control) || dynamic_cast<const TNonVisualControl*>(Control) ||
         dynamic_cast<const TContainerControl*>(Control);
}

} // namespace OWN
} // namespace

QUrl THelpPage::Url() const
{
  QUrl Address = QUrl::fromLocalFile(FilePath);
  if (Anchor.startsWith(QLatin1Char('#')))
    Address.setFragment(Anchor.mid(1));
  else if (!Anchor.isEmpty())
    Address.setFragment(Anchor);
  return Address;
}

QString THelpRouting::HelpTopicByControlRole(qint32 Role)
{
  static const QHash<qint32, QString> Topics = {
    {1001, QStringLiteral("control-container.html")},
    {1002, QStringLiteral("control-frame.html")},
    {1003, QStringLiteral("control-html.html")},
    {1004, QStringLiteral("control-progress.html")},
    {1005, QStringLiteral("control-iframe.html")},
    {1006, QStringLiteral("control-table.html")},
    {1007, QStringLiteral("control-image.html")},
    {1008, QStringLiteral("control-figure.html")},
    {1009, QStringLiteral("control-carousel.html")},
    {1010, QStringLiteral("control-label.html")},
    {1011, QStringLiteral("control-navbar.html")},
    {2005, QStringLiteral("control-video-player.html")},
    {2006, QStringLiteral("control-audio-player.html")},
    {3001, QStringLiteral("control-push-button.html")},
    {3002, QStringLiteral("control-dropdown.html")},
    {3003, QStringLiteral("control-image-push.html")},
    {4001, QStringLiteral("control-text-input.html")},
    {4002, QStringLiteral("control-number-input.html")},
    {4003, QStringLiteral("control-password-input.html")},
    {4004, QStringLiteral("control-search-input.html")},
    {4005, QStringLiteral("control-email-input.html")},
    {4006, QStringLiteral("control-color-input.html")},
    {4007, QStringLiteral("control-phone-input.html")},
    {4008, QStringLiteral("control-date-input.html")},
    {4009, QStringLiteral("control-time-input.html")},
    {5001, QStringLiteral("control-file-input.html")},
    {5002, QStringLiteral("control-select-input.html")},
    {5003, QStringLiteral("control-multiselect-input.html")},
    {5004, QStringLiteral("control-textarea-input.html")},
    {5005, QStringLiteral("control-checkbox-input.html")},
    {5006, QStringLiteral("control-switch-input.html")},
    {5007, QStringLiteral("control-range-input.html")},
    {5008, QStringLiteral("control-radio-input.html")},
    {6001, QStringLiteral("control-http-client.html")},
    {6002, QStringLiteral("control-timer.html")},
    {6003, QStringLiteral("control-websocket.html")},
    {7001, QStringLiteral("control-designer-comment.html")},
  };
  return Topics.value(Role, QStringLiteral("index.html"));
}

THelpPage THelpRouting::ProgramHelpPage(const QString& Topic, const QString& Anchor)
{
  THelpPage Page;
  Page.Kind = THelpPage::TKind::Program;
  Page.Topic = Topic;
  Page.FilePath = Shared::TProgramPaths::GetProgramHelpFilePath(
    OWN::HelpLanguage(), Topic.isEmpty() ? QStringLiteral("index.html") : Topic);
  Page.Anchor = Anchor;
  return Page;
}

THelpPage THelpRouting::Route(const THelpObject& Object, const QString& Anchor, TRoute Route)
{
  QString Topic;
  if (const TControlBase* Control = Object.Control()) {
    if (OWN::IsPluginControl(Control))
      return AppPluginControlHelp(Object, Route == TRoute::Style ? QString() : Anchor);
    if (OWN::HasRolePage(Control))
      Topic = HelpTopicByControlRole(Control->Role());
  } else if (Object.App()) {
    Topic = Route == TRoute::Events ? QStringLiteral("app-events.html") : QStringLiteral("app-options.html");
  } else if (const TViewDocument* View = Object.View()) {
    if (View->IsDialog())
      Topic = QStringLiteral("app-dialog.html");
    // The style of a frame is documented with the views'.
    else if (View->IsFrame() && Route != TRoute::Style)
      Topic = QStringLiteral("app-frame.html");
    else
      Topic = QStringLiteral("app-view.html");
  }
  return ProgramHelpPage(Topic, Route == TRoute::Style ? QStringLiteral("#style-options") : Anchor);
}

THelpPage THelpRouting::ControlHelp(const THelpObject& Object, const QString& TabEventText)
{
  return Route(Object, TabEventText, TRoute::Properties);
}

THelpPage THelpRouting::CodeEditorControlHelp(const THelpObject& Object, const QString& TabEventText)
{
  return Route(Object, TabEventText, TRoute::Events);
}

THelpPage THelpRouting::ControlHelpFromStyleInspector(const THelpObject& Object)
{
  return Route(Object, QString(), TRoute::Style);
}

THelpPage THelpRouting::AppPluginControlHelp(const THelpObject& Object, const QString& Anchor)
{
  const auto* Control = dynamic_cast<const TPluginControl*>(Object.Control());
  if (!Control)
    return THelpPage();
  const Shared::TAppPluginComponent* Component = Control->Component();
  if (!Component || !Component->PluginRef)
    throw Shared::ENotFoundError(TPluginControl::MissingComponentMessage());

  QString PluginDir = Component->PluginRef->DirPath;
  if (!PluginDir.endsWith(QLatin1Char('/')))
    PluginDir += QLatin1Char('/');
  QString IndexPath = Shared::Format(QStringLiteral("%shelp/%s/index.html"), {PluginDir, OWN::HelpLanguage()});
  if (!QFileInfo::exists(IndexPath))
    IndexPath = Shared::Format(QStringLiteral("%shelp/%s/index.html"), {PluginDir, QStringLiteral("en-US")});

  THelpPage Page;
  Page.Kind = THelpPage::TKind::Plugin;
  Page.FilePath = IndexPath;
  Page.Anchor = QLatin1Char('#') + Component->InsertName;
  if (!Anchor.isEmpty())
    Page.Anchor += QLatin1Char('-') + Anchor;
  return Page;
}

} // namespace Vantaro::Designtime
