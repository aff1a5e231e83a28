#include "designtime/widgets/dockutils.h"

#include "designtime/widgets/formutils.h"
#include "shared/programpaths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSaveFile>
#include <QStyleOptionDockWidget>
#include <QWindow>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Version of the Qt dock states inside a layout file; a state saved by
// another version is not applied.
constexpr int DockStateVersion = 1;
const QString LayoutRootElement = QStringLiteral("DockLayout");
constexpr int LayoutFormatVersion = 1;

} // namespace OWN
} // namespace

TDockPanel::TDockPanel(const QString& Name, const QString& Caption, TDockClientKind Kind, QWidget* Parent)
    : QDockWidget(Parent), FKind(Kind)
{
  setObjectName(Name);
  SetCaption(Caption);
  QDockWidget::DockWidgetFeatures features = DockWidgetMovable | DockWidgetFloatable;
  if (Kind == TDockClientKind::Document)
    features |= DockWidgetClosable;
  setFeatures(features);
  connect(this, &QDockWidget::topLevelChanged, this, [this] { ShowCaptionAsWindowTitle(); });
}

void TDockPanel::SetCaption(const QString& Caption)
{
  FCaption = Caption;
  setWindowTitle(TVclUtils::LiteralCaption(Caption));
  ShowCaptionAsWindowTitle();
}

bool TDockPanel::event(QEvent* Event)
{
  const bool Result = QDockWidget::event(Event);
  // Qt hands the window title to a new or shown window again.
  if (Event->type() == QEvent::WindowTitleChange || Event->type() == QEvent::Show)
    ShowCaptionAsWindowTitle();
  return Result;
}

void TDockPanel::initStyleOption(QStyleOptionDockWidget* Option) const
{
  QDockWidget::initStyleOption(Option);
  // The title bar is drawn as it is: the caption, not the doubled text.
  Option->title = FCaption;
}

void TDockPanel::ShowCaptionAsWindowTitle()
{
  if (isWindow() && windowHandle() && windowHandle()->title() != FCaption)
    windowHandle()->setTitle(FCaption);
}

void TDockPanel::SetClosable(bool Value)
{
  setFeatures(Value ? features() | DockWidgetClosable : features() & ~DockWidgetClosable);
}

bool TDockPanel::Closable() const { return features().testFlag(DockWidgetClosable); }

bool TDockPanel::PanelVisible() const { return !isHidden(); }

void TDockPanel::Show()
{
  show();
  raise();
}

bool TDockPanel::Close() { return close(); }

void TDockPanel::closeEvent(QCloseEvent* Event)
{
  if (OnCloseQuery && !OnCloseQuery(this)) {
    Event->ignore();
    return;
  }
  QDockWidget::closeEvent(Event);
  if (Event->isAccepted() && OnClose)
    OnClose(this);
}

TDockSite::TDockSite(QMainWindow* Host, const QString& Name) : QObject(Host), FHost(Host)
{
  setObjectName(Name);
  FDocumentArea = new QMainWindow(nullptr);
  FDocumentArea->setWindowFlags(Qt::Widget);
  FDocumentArea->setObjectName(Name + QStringLiteral("DocumentArea"));
  // Documents always share one tab group per area, tabs on top like
  // document tabs.
  FDocumentArea->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                                QMainWindow::ForceTabbedDocks);
  FDocumentArea->setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
  FDocumentArea->setDocumentMode(true);
  FHost->setCentralWidget(FDocumentArea);
  FHost->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                        QMainWindow::AllowNestedDocks);
  connect(qApp, &QApplication::focusChanged, this, &TDockSite::FocusChanged);
}

TDockSite::~TDockSite() = default;

void TDockSite::AddPanel(TDockPanel* Panel, Qt::DockWidgetArea Area)
{
  if (!Panel || ContainsPanel(Panel))
    return;
  Panel->FSite = this;
  FPanels.append(Panel);
  ApplyFeatures(Panel);
  const bool hidden = Panel->isHidden();
  if (Panel->ClientKind() == TDockClientKind::Document)
    FDocumentArea->addDockWidget(Qt::TopDockWidgetArea, Panel);
  else
    FHost->addDockWidget(Area, Panel);
  Panel->setHidden(hidden);
}

void TDockSite::TabifyPanels(TDockPanel* First, TDockPanel* Second)
{
  if (!First || !Second || First == Second)
    return;
  QMainWindow* window = qobject_cast<QMainWindow*>(First->parentWidget());
  if (window && window == Second->parentWidget())
    window->tabifyDockWidget(First, Second);
}

void TDockSite::RemovePanel(TDockPanel* Panel)
{
  for (qsizetype i = FPanels.size() - 1; i >= 0; --i)
    if (FPanels.at(i) == Panel || FPanels.at(i).isNull())
      FPanels.removeAt(i);
  if (FEnteredPanel == Panel)
    FEnteredPanel = nullptr;
  if (Panel && Panel->FSite == this) {
    Panel->FSite = nullptr;
    if (QMainWindow* window = qobject_cast<QMainWindow*>(Panel->parentWidget()))
      window->removeDockWidget(Panel);
  }
}

QList<TDockPanel*> TDockSite::Panels() const
{
  QList<TDockPanel*> result;
  for (const QPointer<TDockPanel>& panel : FPanels)
    if (panel)
      result.append(panel.data());
  return result;
}

TDockPanel* TDockSite::FindPanel(const QString& Name) const
{
  for (const QPointer<TDockPanel>& panel : FPanels)
    if (panel && panel->objectName() == Name)
      return panel.data();
  return nullptr;
}

bool TDockSite::ContainsPanel(const QWidget* Panel) const
{
  if (!Panel)
    return false;
  for (const QPointer<TDockPanel>& panel : FPanels)
    if (panel.data() == Panel)
      return true;
  return false;
}

TDockPanel* TDockSite::PanelOf(const QWidget* Widget) const
{
  for (const QWidget* widget = Widget; widget; widget = widget->parentWidget())
    if (ContainsPanel(widget))
      return static_cast<TDockPanel*>(const_cast<QWidget*>(widget));
  return nullptr;
}

void TDockSite::FocusChanged(QWidget* Old, QWidget* Now)
{
  TDockPanel* panel = PanelOf(Now);
  // A focused widget that was hidden (a page switched away) hands the focus
  // on to whatever widget comes next: nobody entered that widget's panel,
  // and entering it would pull the app's panels to another object.
  if (panel && panel != FEnteredPanel && Old && !Old->isVisible() && PanelOf(Old) && PanelOf(Old) != panel)
    return;
  if (!panel) {
    // Focus outside this site's panels (a menu, a dialog, another window):
    // coming back into the same panel counts as entering it again only when
    // the focus went to another widget of the site's windows.
    if (Now && (FHost->isAncestorOf(Now) || Now == FHost))
      FEnteredPanel = nullptr;
    return;
  }
  if (panel == FEnteredPanel)
    return;
  FEnteredPanel = panel;
  if (panel->OnEnter)
    panel->OnEnter(panel);
}

void TDockSite::ApplyFeatures(TDockPanel* Panel) const
{
  Panel->setFeatures(FUndockLocked ? Panel->features() & ~QDockWidget::DockWidgetFloatable
                                   : Panel->features() | QDockWidget::DockWidgetFloatable);
}

void TDockSite::SetUndockLocked(bool Value)
{
  FUndockLocked = Value;
  for (TDockPanel* panel : Panels()) {
    if (Value && panel->isFloating())
      panel->setFloating(false);
    ApplyFeatures(panel);
  }
}

void TDockSite::StoreDesignLayout()
{
  FDesignHostState = FHost->saveState(OWN::DockStateVersion);
  FDesignDocumentState = FDocumentArea->saveState(OWN::DockStateVersion);
  FDesignVisibility.clear();
  for (TDockPanel* panel : Panels())
    FDesignVisibility.append({panel->objectName(), !panel->isHidden()});
}

void TDockSite::ApplyDesignLayout()
{
  if (FDesignHostState.isEmpty())
    return;
  FHost->restoreState(FDesignHostState, OWN::DockStateVersion);
  FDocumentArea->restoreState(FDesignDocumentState, OWN::DockStateVersion);
  for (const auto& [name, visible] : FDesignVisibility)
    if (TDockPanel* panel = FindPanel(name))
      panel->setVisible(visible);
}

QByteArray TDockSite::SaveLayout() const
{
  QByteArray xml;
  QXmlStreamWriter writer(&xml);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(2);
  writer.writeStartDocument();
  writer.writeStartElement(OWN::LayoutRootElement);
  writer.writeAttribute(QStringLiteral("Version"), QString::number(OWN::LayoutFormatVersion));
  writer.writeAttribute(QStringLiteral("Site"), Name());
  writer.writeStartElement(QStringLiteral("Panels"));
  for (TDockPanel* panel : Panels()) {
    writer.writeEmptyElement(QStringLiteral("Panel"));
    writer.writeAttribute(QStringLiteral("Name"), panel->objectName());
    writer.writeAttribute(QStringLiteral("Visible"), panel->isHidden() ? QStringLiteral("0") : QStringLiteral("1"));
    writer.writeAttribute(QStringLiteral("Floating"), panel->isFloating() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  writer.writeEndElement();
  writer.writeTextElement(QStringLiteral("HostState"),
                          QString::fromLatin1(FHost->saveState(OWN::DockStateVersion).toBase64()));
  writer.writeTextElement(QStringLiteral("DocumentState"),
                          QString::fromLatin1(FDocumentArea->saveState(OWN::DockStateVersion).toBase64()));
  writer.writeEndElement();
  writer.writeEndDocument();
  return xml;
}

bool TDockSite::LoadLayout(const QByteArray& Xml)
{
  QXmlStreamReader reader(Xml);
  QList<QPair<QString, bool>> visibility;
  QByteArray hostState;
  QByteArray documentState;
  if (!reader.readNextStartElement() || reader.name() != OWN::LayoutRootElement)
    return false;
  if (reader.attributes().value(QStringLiteral("Version")).toInt() != OWN::LayoutFormatVersion)
    return false;
  while (reader.readNextStartElement()) {
    if (reader.name() == QStringLiteral("Panels")) {
      while (reader.readNextStartElement()) {
        if (reader.name() == QStringLiteral("Panel"))
          visibility.append({reader.attributes().value(QStringLiteral("Name")).toString(),
                             reader.attributes().value(QStringLiteral("Visible")) == QStringLiteral("1")});
        reader.skipCurrentElement();
      }
    } else if (reader.name() == QStringLiteral("HostState")) {
      hostState = QByteArray::fromBase64(reader.readElementText().toLatin1());
    } else if (reader.name() == QStringLiteral("DocumentState")) {
      documentState = QByteArray::fromBase64(reader.readElementText().toLatin1());
    } else {
      reader.skipCurrentElement();
    }
  }
  if (reader.hasError())
    return false;
  // Qt applies a state whole or not at all; when it cannot read one (a
  // state of another Qt release), the panel list still keeps closed panels
  // closed and shown ones shown.
  const bool hostRestored = !hostState.isEmpty() && FHost->restoreState(hostState, OWN::DockStateVersion);
  const bool documentsRestored =
      !documentState.isEmpty() && FDocumentArea->restoreState(documentState, OWN::DockStateVersion);
  if (!hostRestored || !documentsRestored) {
    for (const auto& [name, visible] : visibility) {
      TDockPanel* panel = FindPanel(name);
      if (!panel)
        continue;
      const bool inDocuments = panel->parentWidget() == FDocumentArea;
      if ((inDocuments && !documentsRestored) || (!inDocuments && !hostRestored))
        panel->setVisible(visible);
    }
  }
  return true;
}

bool TDockSite::SaveToFile(const QString& FilePath) const
{
  QSaveFile file(FilePath);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(SaveLayout());
  return file.commit();
}

bool TDockSite::LoadFromFile(const QString& FilePath)
{
  QFile file(FilePath);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  return LoadLayout(file.readAll());
}

void TDockingUtils::DockAsTabbedDoc(TDockSite* DockSite, TDockPanel* APanel)
{
  if (!DockSite || !APanel)
    return;
  QMainWindow* area = DockSite->DocumentArea();
  if (!DockSite->ContainsPanel(APanel))
    DockSite->AddPanel(APanel);
  // The tab group of the first document docked (not floating, not closed)
  // in the area; the panel joins it as its last tab.
  TDockPanel* anchor = nullptr;
  for (TDockPanel* panel : DockSite->Panels()) {
    if (panel != APanel && panel->parentWidget() == area && !panel->isFloating() && !panel->isHidden()) {
      anchor = panel;
      break;
    }
  }
  if (APanel->isFloating())
    APanel->setFloating(false);
  if (anchor)
    area->tabifyDockWidget(anchor, APanel);
  else
    area->addDockWidget(Qt::TopDockWidgetArea, APanel);
  APanel->SetTag(DockedAsDocumentTag);
  APanel->Show();
}

QString TDockingUtils::UserLayoutPath(const QString& Name)
{
  return Shared::TProgramPaths::GetAppDataLayoutsDir() + Name + QStringLiteral(".xml");
}

bool TDockingUtils::UserLayoutExists(const QString& Name) { return QFile::exists(UserLayoutPath(Name)); }

QString TDockingUtils::UserSessionLayoutPath() { return UserLayoutPath(QStringLiteral("Session")); }

bool TDockingUtils::UserSessionLayoutExists() { return UserLayoutExists(QStringLiteral("Session")); }

void TDockingUtils::GetUserLayouts(QStringList& List)
{
  List.clear();
  const QDir dir(Shared::TProgramPaths::GetAppDataLayoutsDir());
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& file : files) {
    const QString name = file.completeBaseName();
    if (name != QStringLiteral("Session"))
      List.append(name);
  }
}

int TDockingUtils::UserLayoutsCount()
{
  QStringList names;
  GetUserLayouts(names);
  return int(names.size());
}

} // namespace Vantaro::Designtime
