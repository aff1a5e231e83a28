/*
 * Fills a tree with control entries grouped under bold captions and turns a click or key on an
 * entry into either a pending insertion in the current view's designer or a help page.
 * ResetAppControls builds the tree anew at construction and on each change of the filter text.
 * AddEntry stores role and component ID as item data, which ItemClicked reads back and hands to
 * EntryClicked. The choice itself lives in the designer's TControlToInsert, so a rebuild of the
 * tree does not lose it.
 */
#include "designtime/panels/toolsform.h"

#include "designtime/designer/controlsutils.h"
#include "designtime/designer/designercommands.h"
#include "designtime/designer/toolsimages.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/widgets/filteredit.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TAppToolsDockForm::TAppToolsDockForm(TAppMainDockForm* Hub, QWidget* Parent) : QWidget(Parent), FHub(Hub)
{
  setObjectName(QStringLiteral("AppToolsDockForm"));
  FFilterEdit = new TFilterEdit(Shared::Translate(QStringLiteral("Write here to filter the app tools")), this);
  FCategories = new QTreeWidget(this);
  FCategories->setObjectName(QStringLiteral("CategoryButtons"));
  FCategories->setAccessibleName(Shared::Translate(QStringLiteral("Tools")));
  FCategories->setHeaderHidden(true);
  FCategories->setColumnCount(1);
  FCategories->setRootIsDecorated(true);
  FCategories->setIndentation(12);
  FCategories->setIconSize(QSize(16, 16));
  FCategories->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Key events go to the tree, which holds the focus, so the filter sits on it rather than on this
  // panel.
  FCategories->installEventFilter(this);
  if (Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme) {
    // A child widget does not paint its Window colour by itself; without this the palette below
    // would show no grey around the tree.
    setAutoFillBackground(true);
    QPalette Dark = palette();
    Dark.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Dark.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
    setPalette(Dark);
  }

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(2, 2, 2, 2);
  Layout->addWidget(FFilterEdit);
  Layout->addWidget(FCategories, 1);

  connect(FFilterEdit, &QLineEdit::textChanged, this, &TAppToolsDockForm::ResetAppControls);
  connect(FCategories, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Item) { ItemClicked(Item); });
  ResetAppControls();
}

TAppToolsDockForm::~TAppToolsDockForm() { FAppModuleRef = nullptr; }

// Finds the group by its exact caption or creates it, so plug-ins of one vendor share a group, and
// a vendor named like a built-in category joins that category. ResetAppControls asks for it only
// once an entry has passed the filter, which keeps empty groups out of the tree.
QTreeWidgetItem* TAppToolsDockForm::Category(const QString& Caption)
{
  for (int I = 0; I < FCategories->topLevelItemCount(); ++I)
    if (FCategories->topLevelItem(I)->text(0) == Caption)
      return FCategories->topLevelItem(I);
  auto* Item = new QTreeWidgetItem(FCategories, {Caption});
  QFont Bold = Item->font(0);
  Bold.setBold(true);
  Item->setFont(0, Bold);
  Item->setBackground(0, palette().button());
  Item->setFlags(Qt::ItemIsEnabled);
  Item->setExpanded(true);
  return Item;
}

QTreeWidgetItem* TAppToolsDockForm::AddEntry(QTreeWidgetItem* Category, qint32 Role, const QString& CompID,
                                             const QString& Name, const QString& Hint)
{
  auto* Item = new QTreeWidgetItem(Category, {QLatin1Char(' ') + Name});
  Item->setData(0, Qt::AccessibleTextRole, Name);
  Item->setData(0, RoleDataRole, Role);
  Item->setData(0, CompIDDataRole, CompID);
  Item->setToolTip(0, Hint);
  return Item;
}

void TAppToolsDockForm::ResetAppControls()
{
  FCategories->setUpdatesEnabled(false);
  FCategories->clear();
  for (const Shared::TAppControlDef& Def : Shared::TControlTypes::AppControlDefs()) {
    if (!FFilterEdit->Matches(Def.Name))
      continue;
    QTreeWidgetItem* Entry = AddEntry(
        Category(Shared::TControlTypes::CategoryCaption(Def.Category)), Def.Role, QString(), Def.Name,
        Shared::Format(Shared::Translate(QStringLiteral("Click here and then in the app designer to insert a %s control")), {Def.Name}));
    Entry->setIcon(0, TToolsImages::Instance().Icon(Def.ImageIndex));
  }
  if (Shared::AppPluginsModule) {
    for (const auto& Plugin : Shared::AppPluginsModule->Plugins()) {
      for (const auto& Component : Plugin->Components) {
        if (!FFilterEdit->Matches(Component->Name))
          continue;
        // The role only tells visual from non-visual here, so all visual plug-in components share
        // one; the component ID identifies the entry.
        const qint32 Role = Component->IsVisual ? Shared::ControlRole::PluginVisual : Shared::ControlRole::PluginNonVisual;
        QTreeWidgetItem* Entry = AddEntry(
            Category(Plugin->Vendor), Role, Component->ID, Component->Name,
            Shared::Format(Shared::Translate(QStringLiteral("Click here and then in the app designer to insert a %s plugin control")),
                   {Component->Name}));
        // Joins the path without a separator, so DirPath has to end in a slash. With DirPath "p/",
        // InsertName "Gauge" and size 16 it looks for "p/images/Gauge.control.16.png" and falls
        // back to the default picture when that file does not exist.
        const auto PictureOf = [&](const char* Size, const QString& Default) {
          const QString Own = Shared::Format(QStringLiteral("%simages/%s.control.%s.png"),
                                     {Plugin->DirPath, Component->InsertName, QString::fromLatin1(Size)});
          return QFile::exists(Own) ? Own : Default;
        };
        const QString Path16 = PictureOf("16", Shared::TProgramPaths::GetDefaultAppPluginCompIconPng16ImgPath());
        QString Error;
        // Read once per component: later rebuilds reuse the picture.
        const int Index = TToolsImages::Instance().ComponentImageIndex(
            Component->ID, Path16, PictureOf("32", Shared::TProgramPaths::GetDefaultAppPluginCompIconPng32ImgPath()),
            &Error);
        if (!Error.isEmpty())
          MessageDlg().ShowWarning(
              Shared::Format(Shared::Translate(QStringLiteral("Cannot load the icon \"%s\" of the plugin \"%s\" due to the error: \"%s\"")),
                     {Path16, Component->Name, Error}));
        Component->ImageIndex = Index;
        Entry->setIcon(0, TToolsImages::Instance().Icon(Index));
      }
    }
  }
  // The placeholder is a top-level item, so ItemClicked ignores it like a group caption.
  if (FCategories->topLevelItemCount() == 0) {
    auto* Empty = new QTreeWidgetItem(FCategories, {Shared::Translate(QStringLiteral("No results found"))});
    Empty->setBackground(0, QColor(Qt::red));
    Empty->setForeground(0, QColor(Qt::white));
    QFont Bold = Empty->font(0);
    Bold.setBold(true);
    Empty->setFont(0, Bold);
    Empty->setFlags(Qt::ItemIsEnabled);
  }
  // Groups the user had closed open again with each rebuild, so a match is not left hidden in one.
  FCategories->expandAll();
  FCategories->setUpdatesEnabled(true);
}

// Takes null, which currentItem gives for a tree without a current item, and skips items without a
// parent, the group captions. Only EVantaroError and its descendants end here as a message.
void TAppToolsDockForm::ItemClicked(QTreeWidgetItem* Item)
{
  if (!Item || !Item->parent())
    return;
  try {
    EntryClicked(Item->data(0, RoleDataRole).toInt(), Item->data(0, CompIDDataRole).toString());
  } catch (const Shared::EVantaroError& E) {
    MessageDlg().ShowError(E.Message());
  }
}

// With the app in design view and a designer for its current view, sets the pending control or, on
// the same entry again, clears it; otherwise drops a pending control and opens help. A missing
// plug-in component throws ENotFoundError, which direct callers have to catch themselves.
void TAppToolsDockForm::EntryClicked(qint32 Role, const QString& CompID)
{
  TViewDesignerForm* Designer =
      FHub && FAppModuleRef && FAppModuleRef->CurrentView() ? FHub->ViewDesigner(FAppModuleRef->CurrentView()) : nullptr;
  if (FAppModuleRef && FAppModuleRef->InDesignView && Designer) {
    TControlToInsert& Pending = Designer->ControlToInsert();
    // Both parts must agree: two visual plug-in components have the same role, so comparing the
    // role alone would cancel the choice instead of switching to the other one.
    if (Pending.ID == Role && Pending.CompID == CompID) {
      Pending.Clear();
    } else {
      Pending.ID = Role;
      Pending.CompID = CompID;
    }
    if (Designer->Commands())
      Designer->Commands()->UpdateActions();
    return;
  }
  // Otherwise an old choice would still wait in the designer after a return to the design view.
  if (Designer)
    Designer->ControlToInsert().Clear();
  if (CompID.isEmpty()) {
    ShowProgramHelpTopic(TControlsUtils::HelpTopicByControlRole(Role));
    return;
  }
  const Shared::TAppPluginComponent* Component =
      Shared::AppPluginsModule ? Shared::AppPluginsModule->GetPluginComponentByID(CompID) : nullptr;
  if (!Component)
    throw Shared::ENotFoundError(Shared::Format(QStringLiteral("Missing plugin component with ID: %s"), {CompID}));
  if (IHelpService* help = HelpService())
    help->ShowAppPluginHelp(Shared::AppPluginsModule->GetPluginComponentHelpIndexPathByID(CompID),
                            QLatin1Char('#') + Component->InsertName);
}

// Acts on the release of a key and swallows it; the press still reaches the tree. Escape empties
// the filter, whose textChanged then rebuilds the palette.
bool TAppToolsDockForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FCategories && Event->type() == QEvent::KeyRelease) {
    const int Key = static_cast<QKeyEvent*>(Event)->key();
    if (Key == Qt::Key_Escape) {
      FFilterEdit->clear();
      return true;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Space) {
      ItemClicked(FCategories->currentItem());
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace Vantaro::Designtime
