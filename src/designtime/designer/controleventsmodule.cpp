/*
 * Puts an event's script into a code editor and back: a form shows the JavaScript editor above a
 * row of event tabs, and a module ties that form to the shared code-document base. The selected
 * tab supplies the key under which the base loads and stores text, so a change of tab leads to
 * LoadCurrentText. Texts are read and written through TDesignObjectCode, and after a store the
 * form recomputes the pictures that tell which events hold code. The module sets the form's
 * callbacks after the form is built, and before SetForm hands the form to the base.
 */
#include "designtime/designer/controleventsmodule.h"

#include "designtime/controls/plugincontrols.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/designer/designobjectcode.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Raised before use, so the panels are named ControlEventsDockPanel1, ControlEventsDockPanel2 and
// so on. It does not go down when an editor closes, so a name is not used twice in one run.
int EventsPanelCounter = 0;

// A sheet of script: grey lines of code, red ones when the event holds code.
QIcon ScriptPicture(const QColor& Ink)
{
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(5, 2, 22, 28), 3, 3);
  // Ink replaces the grey outline pen from here on, so the sheet has to be drawn before this
  // point. The two pictures differ only in the colour of these four lines.
  painter.setPen(QPen(Ink, 2.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10, 9), QPointF(22, 9));
  painter.drawLine(QPointF(13, 15), QPointF(22, 15));
  painter.drawLine(QPointF(13, 21), QPointF(19, 21));
  painter.drawLine(QPointF(10, 26), QPointF(16, 26));
  return QIcon(pixmap);
}

} // namespace OWN
} // namespace

// ---- The form ---------------------------------------------------------------------

TControlEventsForm::TControlEventsForm(const TDesignObject& Control, QWidget* Parent)
  : QWidget(Parent)
  , FControl(Control)
{
  setObjectName(QStringLiteral("ControlEventsForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // 1. The code editor, for JavaScript.
  FCodeEditorForm = new TMonacoEditorForm(this);
  FCodeEditorForm->Editor()->Options().Language = QStringLiteral("javascript");
  layout->addWidget(FCodeEditorForm, 1);

  // 2. One tab per event, with the same entry in the tabs' menu.
  FEventsTabs = new QTabBar(this);
  FEventsTabs->setObjectName(QStringLiteral("EventsTabs"));
  FEventsTabs->setAccessibleName(Shared::Translate(QStringLiteral("Events")));
  FEventsTabs->setShape(QTabBar::RoundedSouth);
  FEventsTabs->setExpanding(false);
  FEventsTabs->setUsesScrollButtons(true);
  FEventsTabs->setDrawBase(true);
  FEventsTabs->setMinimumHeight(24);
  FEventsTabs->setContextMenuPolicy(Qt::CustomContextMenu);
  FEventsTabs->installEventFilter(this);
  layout->addWidget(FEventsTabs);

  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  // The names are read once, and the tabs and menu entries are made in the same order. An index
  // into FEventNames is therefore also a tab index, which SelectEvent and UpdateEventPictures rely
  // on.
  FEventNames = TDesignObjectCode::EventNames(Control);
  for (int i = 0; i < FEventNames.size(); ++i) {
    const QString& name = FEventNames.at(i);
    FEventsTabs->addTab(name);
    FEventsTabs->setTabData(i, name);
    QAction* item = FPopupMenu->addAction(name);
    item->setData(i);
    // The entry only moves the tab bar, so choosing an event from the menu takes the same
    // currentChanged path as a click on its tab.
    connect(item, &QAction::triggered, this, [this, i] { FEventsTabs->setCurrentIndex(i); });
  }
  connect(FEventsTabs, &QTabBar::customContextMenuRequested, this,
          [this](const QPoint& Position) { FPopupMenu->popup(FEventsTabs->mapToGlobal(Position)); });
  // 4. The menu's pictures follow the code as it is when it opens.
  connect(FPopupMenu, &QMenu::aboutToShow, this, [this] { UpdateEventPictures(); });

  // 3. The first event, the pictures.
  if (FEventsTabs->count() > 0)
    FEventsTabs->setCurrentIndex(0);
  UpdateEventPictures();
  // Connected last: QTabBar makes the first tab added to an empty bar current, and that change
  // must not reach OnCurrentEventChange while the form is still being built.
  connect(FEventsTabs, &QTabBar::currentChanged, this, [this] {
    if (OnCurrentEventChange)
      OnCurrentEventChange(this);
  });
}

QString TControlEventsForm::CurrentEvent() const
{
  // A bar without tabs reports -1, which becomes the empty key that the base class takes as no
  // text to show.
  const int index = FEventsTabs->currentIndex();
  return index < 0 ? QString() : FEventsTabs->tabData(index).toString();
}

bool TControlEventsForm::SelectEvent(const QString& Name)
{
  // The comparison is exact, so a name in other letter case returns false and leaves the current
  // tab alone. Selecting the tab that is already current returns true but raises no change, so
  // nothing is loaded anew.
  const int index = int(FEventNames.indexOf(Name));
  if (index < 0)
    return false;
  FEventsTabs->setCurrentIndex(index);
  return true;
}

int TControlEventsForm::EventImageIndex(const QString& Name) const
{
  // Missing code and empty code both give 0, while a single space already gives 1. The object is
  // asked, not the editor, so typed text counts once it has been stored.
  const std::optional<QString> code = TDesignObjectCode::EventCode(FControl, Name);
  return code && !code->isEmpty() ? 1 : 0;
}

QIcon TControlEventsForm::EventPicture(int ImageIndex)
{
  // Drawn at the first call and shared afterwards. A QPixmap needs the running GUI application, so
  // these must not become globals built at program start.
  static const QIcon plain = OWN::ScriptPicture(QColor(0x70, 0x70, 0x70));
  static const QIcon red = OWN::ScriptPicture(QColor(0xD0, 0x20, 0x20));
  return ImageIndex == 1 ? red : plain;
}

void TControlEventsForm::UpdateEventPictures()
{
  // One look at each event's code, for its tab and its menu entry.
  QHash<QString, QIcon> pictures;
  for (const QString& name : std::as_const(FEventNames))
    pictures.insert(name, EventPicture(EventImageIndex(name)));
  for (int i = 0; i < FEventsTabs->count(); ++i)
    FEventsTabs->setTabIcon(i, pictures.value(FEventsTabs->tabData(i).toString()));
  // A menu entry holds its index, not its name. An entry without data would read as 0 and take the
  // first event's picture, so anything added to this menu needs data of its own.
  for (QAction* item : FPopupMenu->actions())
    item->setIcon(pictures.value(FEventNames.value(item->data().toInt())));
}

bool TControlEventsForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FEventsTabs && Event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F1) {
    if (OnHelp)
      OnHelp(this);
    // Reports the key release as handled even when OnHelp is unset, so the tab bar does not see
    // it.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

// ---- The module ----------------------------------------------------------------------

TControlEventsModule::TControlEventsModule(TAppDesignerHost* Host, const TDesignObject& Control, QObject* Parent)
  : TCodeDocumentModule(Host, Control, QStringLiteral("ControlEventsDockPanel%1").arg(++OWN::EventsPanelCounter), Parent)
{
  // Must be assigned before SetForm, because CurrentKey and TextStored go through this pointer.
  FControlEventsForm = new TControlEventsForm(Control);
  FControlEventsForm->OnCurrentEventChange = [this](TControlEventsForm*) { LoadCurrentText(); };
  FControlEventsForm->OnHelp = [this](TControlEventsForm*) { ShowHelp(); };
  SetForm(FControlEventsForm, FControlEventsForm->CodeEditorForm());
}

QString TControlEventsModule::Caption() const
{
  const QString appName = AppModuleRef() ? AppModuleRef()->AppName() : QString();
  // The app is not named twice: for an app Shop the caption is "Shop Events", for its button Save
  // it is "Shop Save Events".
  if (Control().Kind() == TDesignObject::TKind::App)
    return Shared::Format(Shared::Translate(QStringLiteral("%s Events")), {appName});
  return Shared::Format(Shared::Translate(QStringLiteral("%s %s Events")), {appName, TDesignObjectCode::ObjectName(Control())});
}

QString TControlEventsModule::CurrentKey() const { return FControlEventsForm->CurrentEvent(); }

std::optional<QString> TControlEventsModule::StoredText(const QString& Key) const
{
  return TDesignObjectCode::EventCode(Control(), Key);
}

bool TControlEventsModule::StoreText(const QString& Key, const QString& Text)
{
  return TDesignObjectCode::SetEventCode(Control(), Key, Text);
}

void TControlEventsModule::ResetEditorMetadata() { ResetEditorJavaScriptMetadata(); }

void TControlEventsModule::TextStored(const QString& Key)
{
  (void)Key;
  // The pictures are computed for the whole list, not just for Key. The first character stored for
  // an event turns its tab red, and clearing the text turns it grey again.
  FControlEventsForm->UpdateEventPictures();
}

void TControlEventsModule::ShowHelp()
{
  if (!HelpService())
    return;
  const QString event = FControlEventsForm->CurrentEvent();
  // A dynamic_cast of a null pointer gives null, so an object that carries no control is handled
  // like a built-in one.
  const bool plugin = dynamic_cast<TPluginControl*>(Control().Control()) != nullptr;
  // For an event OnClick a plug-in control gets "onclick-event" and a built-in one
  // "#onclick-event". Without a selected event the anchor stays empty.
  const QString anchor = event.isEmpty() ? QString()
                         : plugin       ? TControlsUtils::GetAppPluginHelpEventAnchor(event)
                                        : TControlsUtils::GetControlHelpEventAnchor(event);
  try {
    ShowProgramHelpPage(THelpRouting::CodeEditorControlHelp(Control().HelpObject(), anchor));
  } catch (const Shared::EVantaroError& E) {
    // The error ends here as a message, since an exception must not travel out through Qt's event
    // handling.
    MessageDlg().ShowError(E.Message());
  }
}

} // namespace Vantaro::Designtime
