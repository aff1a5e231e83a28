/*
 * Reorders list rows, finds tree items, reads and sizes text, slides notices, routes F1 and places
 * windows. F1 help takes two steps: ClaimHelpKeyFor answers the shortcut check and sets a relay on
 * the focused widget, then the relay passes the key's release to the panel. A remembered dialog
 * builds on the position pair, restoring on its first show and storing in done(). Corner
 * preferences are turned into a number by PreferenceValue and sent by Apply.
 */
#include "designtime/widgets/formutils.h"

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QMap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

namespace Vantaro::Designtime {

// Read each time a preference is applied, so a change reaches an existing window only at its next
// Apply.
TRoundedCornerType DefaultRoundedCornerType = TRoundedCornerType::rcOn;

namespace {
namespace OWN {

// Hands the next F1 release of the widget it watches to its panel: the one
// widget that had the focus when F1 was pressed, let go of on that release
// or when the focus leaves it.
class THelpKeyRelay : public QObject
{
public:
  // The panel is the relay's parent and so owns it, which keeps the plain FPanel pointer valid
  // while events are filtered.
  explicit THelpKeyRelay(QWidget* Panel) : QObject(Panel), FPanel(Panel) {}
  ~THelpKeyRelay() override { LetGo(); }

  void Watch(QWidget* Widget)
  {
    if (FWatched == Widget)
      return;
    LetGo();
    FWatched = Widget;
    Widget->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Watched != FWatched)
      return false;
    if (Event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F1) {
      // Letting go comes before the panel's handler runs, so the relay is already free if that
      // handler moves the focus or a new F1 press sets the watch again.
      LetGo();
      QCoreApplication::sendEvent(FPanel, Event);
      // The focused widget must not see the release as well, since the panel has had it.
      return true;
    }
    if (Event->type() == QEvent::FocusOut)
      LetGo();
    return false;
  }

private:
  void LetGo()
  {
    if (FWatched)
      FWatched->removeEventFilter(this);
    FWatched = nullptr;
  }

  QWidget* FPanel;
  // A guarded pointer, because the watched widget can be destroyed between the press and the
  // release; LetGo then finds null and skips it.
  QPointer<QWidget> FWatched;
};

void MoveListBoxItem(QListWidget* ListBox, int Delta)
{
  if (!ListBox)
    return;
  // Without a current row this is -1 and nothing moves. In a list of 3, row 2 moved down gives 3,
  // which is past the end, and nothing moves either.
  const int from = ListBox->currentRow();
  const int to = from + Delta;
  if (from < 0 || to < 0 || to >= ListBox->count())
    return;
  ListBox->setUpdatesEnabled(false);
  QListWidgetItem* item = ListBox->takeItem(from);
  // The list gave up the item in takeItem and owns it again from here. The index needs no
  // correction for the gap: moving row 1 down, old row 2 slides to 1 and the item goes in at 2,
  // behind it.
  ListBox->insertItem(to, item);
  ListBox->setCurrentRow(to);
  ListBox->setUpdatesEnabled(true);
}

// ASCII-only upper case: the comparison of tree texts folds a to z and
// nothing else, so "straße" never matches "STRASSE".
QString AsciiUpper(const QString& Text)
{
  QString result = Text;
  for (QChar& c : result)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 'a' + 'A');
  return result;
}

// Wanted must already be folded by AsciiUpper, as only the item's own text is folded here. An item
// is tested before its children, so a parent wins over a descendant with the same text.
QTreeWidgetItem* FindDepthFirst(QTreeWidgetItem* Item, const QString& Wanted)
{
  if (AsciiUpper(Item->text(0)) == Wanted)
    return Item;
  for (int i = 0; i < Item->childCount(); ++i)
    if (QTreeWidgetItem* found = FindDepthFirst(Item->child(i), Wanted))
      return found;
  return nullptr;
}

void MoveListViewItem(QTreeWidget* ListView, int Delta)
{
  if (!ListView || !ListView->currentItem())
    return;
  // Gives -1 for an item that is not top-level, so a nested current item is left alone.
  const int from = ListView->indexOfTopLevelItem(ListView->currentItem());
  const int to = from + Delta;
  if (from < 0 || to < 0 || to >= ListView->topLevelItemCount())
    return;
  TVclUtils::ExchangeListViewItems(ListView, from, to);
  // The exchange moves content and not items, so the current item would otherwise stay at the old
  // position.
  ListView->setCurrentItem(ListView->topLevelItem(to));
}

} // namespace OWN
} // namespace

void TVclUtils::ListBoxItemUp(QListWidget* ListBox) { OWN::MoveListBoxItem(ListBox, -1); }

void TVclUtils::ListBoxItemDown(QListWidget* ListBox) { OWN::MoveListBoxItem(ListBox, 1); }

void TVclUtils::ExchangeListViewItems(QTreeWidget* ListView, int I, int J)
{
  if (!ListView || I == J)
    return;
  QTreeWidgetItem* first = ListView->topLevelItem(I);
  QTreeWidgetItem* second = ListView->topLevelItem(J);
  if (!first || !second)
    return;
  QAbstractItemModel* model = ListView->model();
  const int columns = qMax(ListView->columnCount(), qMax(first->columnCount(), second->columnCount()));
  ListView->setUpdatesEnabled(false);
  for (int column = 0; column < columns; ++column) {
    // Both maps are copies taken before either row is written; the second write thus still has the
    // first row's old values.
    const QMap<int, QVariant> firstData = model->itemData(model->index(I, column));
    const QMap<int, QVariant> secondData = model->itemData(model->index(J, column));
    QSet<int> roles;
    for (auto it = firstData.cbegin(); it != firstData.cend(); ++it)
      roles.insert(it.key());
    for (auto it = secondData.cbegin(); it != secondData.cend(); ++it)
      roles.insert(it.key());
    // A role only one side has becomes empty on the other, so nothing of the
    // old row's content survives the swap.
    for (const int role : roles) {
      first->setData(column, role, secondData.value(role));
      second->setData(column, role, firstData.value(role));
    }
  }
  // Flags belong to the whole item and not to a column, so they are swapped once, outside the
  // loop.
  const Qt::ItemFlags flags = first->flags();
  first->setFlags(second->flags());
  second->setFlags(flags);
  ListView->setUpdatesEnabled(true);
}

void TVclUtils::ListViewItemUp(QTreeWidget* ListView) { OWN::MoveListViewItem(ListView, -1); }

void TVclUtils::ListViewItemDown(QTreeWidget* ListView) { OWN::MoveListViewItem(ListView, 1); }

QTreeWidgetItem* TVclUtils::GetTreeviewNodeByText(QTreeWidget* TreeView, const QString& Text, bool MakeVisible)
{
  if (!TreeView)
    return nullptr;
  const QString wanted = OWN::AsciiUpper(Text);
  QTreeWidgetItem* found = nullptr;
  for (int i = 0; i < TreeView->topLevelItemCount() && !found; ++i)
    found = OWN::FindDepthFirst(TreeView->topLevelItem(i), wanted);
  if (found && MakeVisible) {
    // Starts at the parent, so the found item itself is not expanded.
    for (QTreeWidgetItem* parent = found->parent(); parent; parent = parent->parent())
      parent->setExpanded(true);
    TreeView->scrollToItem(found);
  }
  return found;
}

QString TVclUtils::LiteralCaption(const QString& UserText)
{
  QString Result = UserText;
  // Call this once per text: "A & B" becomes "A && B", but a second pass would give four marks.
  Result.replace(QLatin1Char('&'), QLatin1String("&&"));
  return Result;
}

QString TVclUtils::EditorText(const QPlainTextEdit* Editor)
{
  if (!Editor)
    return QString();
  QString Text = Editor->document()->toRawText();
  // Only the mark between blocks is replaced, so blocks "a" and "b" are joined by one line feed
  // while no-break spaces and line separators stay.
  Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return Text;
}

void TVclUtils::SetFormComponentsFontSize(QWidget* Form, int FontSize)
{
  if (!Form || FontSize <= 0)
    return;
  QFont font = Form->font();
  font.setPointSize(FontSize);
  Form->setFont(font);
  // The search covers all levels. A widget with a font size of its own would not follow the
  // form's, so each gets the size set on its own font, which keeps its family and weight.
  const QList<QWidget*> children = Form->findChildren<QWidget*>();
  for (QWidget* child : children) {
    QFont childFont = child->font();
    childFont.setPointSize(FontSize);
    child->setFont(childFont);
  }
}

bool TVclUtils::ClaimHelpKey(QEvent* Event)
{
  if (Event->type() != QEvent::ShortcutOverride)
    return false;
  const auto* key = static_cast<QKeyEvent*>(Event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
    return false;
  Event->accept();
  return true;
}

bool TVclUtils::ClaimHelpKeyFor(QWidget* Panel, QEvent* Event)
{
  // Every key typed in the panel comes here first: only F1 is worth a look.
  if (Event->type() != QEvent::ShortcutOverride)
    return false;
  const auto* key = static_cast<QKeyEvent*>(Event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
    return false;
  // The focus must be the panel or inside it, because this is the widget the relay will watch for
  // the release.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != Panel && !Panel->isAncestorOf(focus)))
    return false;
  // A page keeps its own keys (a code editor's F1 is its command list).
  for (QWidget* widget = focus; widget && widget != Panel; widget = widget->parentWidget())
    if (qobject_cast<QWebEngineView*>(widget))
      return false;
  if (!ClaimHelpKey(Event))
    return false;
  OWN::THelpKeyRelay* relay = nullptr;
  // The relay class has no Q_OBJECT, so it is found by dynamic_cast. One relay is kept per panel
  // and used again for later presses.
  for (QObject* child : Panel->children())
    if ((relay = dynamic_cast<OWN::THelpKeyRelay*>(child)))
      break;
  if (!relay)
    relay = new OWN::THelpKeyRelay(Panel);
  relay->Watch(focus);
  return true;
}

bool TVclUtils::TakeHelpKeyRelease(QKeyEvent* Event, const std::function<void()>& ShowHelp)
{
  if (Event->key() != Qt::Key_F1)
    return false;
  // A held key sends releases marked as auto-repeat. They are accepted below without showing help,
  // and only the final one calls ShowHelp.
  if (!Event->isAutoRepeat() && ShowHelp)
    ShowHelp();
  Event->accept();
  return true;
}

void TVclUtils::NameExtensionButton(QWidget* Bar)
{
  // The bar's layout makes the button with the bar, under a name of Qt's.
  for (auto* button : Bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (button->objectName().endsWith(QLatin1String("_ext_button")))
      button->setAccessibleName(Shared::Translate(QStringLiteral("More")));
}

void TVclUtils::SlideOpenNotice(QLabel* Notice, const QRect& Start, const QRect& Target, const QString& Caption,
                                QTimer* HideTimer)
{
  Notice->setText(QString());
  Notice->setGeometry(Start);
  Notice->show();
  Notice->raise();
  auto* animation = new QPropertyAnimation(Notice, "geometry", Notice);
  animation->setDuration(200);
  animation->setStartValue(Start);
  animation->setEndValue(Target);
  // Notice is the context object, so nothing runs if it is destroyed during the slide. HideTimer
  // is held as a plain pointer and must still exist when the slide ends.
  QObject::connect(animation, &QPropertyAnimation::finished, Notice, [Notice, Caption, HideTimer] {
    Notice->setText(Caption);
    HideTimer->start();
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TVclUtils::SlideCloseNotice(QLabel* Notice, const QRect& End)
{
  if (!Notice->isVisible())
    return;
  const QString caption = Notice->text();
  Notice->setText(QString());
  auto* animation = new QPropertyAnimation(Notice, "geometry", Notice);
  animation->setDuration(300);
  // Starts from where the notice is now, so closing it in mid-movement causes no jump.
  animation->setStartValue(Notice->geometry());
  animation->setEndValue(End);
  QObject::connect(animation, &QPropertyAnimation::finished, Notice, [Notice, caption] {
    // Hiding comes first, so the caption put back next is not seen in the shrunken notice.
    Notice->hide();
    Notice->setText(caption);
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TVclUtils::ReleaseFormCapture(QWidget* Form)
{
  if (!Form)
    return;
  // The grab is released first, so that the window system can take over the mouse for the move.
  if (QWidget* grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();
  // The handle is null while the top-level window has no native window, and then no move starts.
  if (QWindow* window = Form->window()->windowHandle())
    window->startSystemMove();
}

void TVclUtils::RestoreFormPosition(QWidget* Form, const Shared::TFormPosition& Position)
{
  if (Position.Width == 0)
    return;
  // State 1, stored for a minimised window, is not handled here, so such a window comes back at
  // its normal place.
  if (Position.State == 2) {
    Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
    return;
  }
  Form->move(Position.Left, Position.Top);
  Form->resize(Position.Width, qMax(Position.Height, 1));
}

void TVclUtils::StoreFormPosition(const QWidget* Form, Shared::TFormPosition& Position)
{
  // A maximised or minimised window reports its normal geometry; otherwise pos() and size() match
  // the move() and resize() used to restore it.
  const QRect bounds = Form->isMaximized() || Form->isMinimized() ? Form->normalGeometry()
                                                                    : QRect(Form->pos(), Form->size());
  // An empty rectangle leaves the earlier numbers in place, though State is still updated below.
  if (bounds.isValid()) {
    Position.Top = bounds.top();
    Position.Left = bounds.left();
    Position.Width = bounds.width();
    Position.Height = bounds.height();
  }
  // Maximised is tested first, so a window that is both maximised and minimised is stored as 2.
  Position.State = Form->isMaximized() ? 2 : Form->isMinimized() ? 1 : 0;
}

// Qt keeps override cursors on a stack, so nested instances work as long as each is destroyed in
// reverse order.
TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

int TRoundedCorners::PreferenceValue(TRoundedCornerType Type)
{
  // One step of resolving is enough: rcDefault with the global at rcOn gives 2, while a global of
  // rcDefault reaches the final return of 0.
  if (Type == TRoundedCornerType::rcDefault)
    Type = DefaultRoundedCornerType;
  switch (Type) {
  case TRoundedCornerType::rcOff:
    return 1;
  case TRoundedCornerType::rcOn:
    return 2;
  case TRoundedCornerType::rcSmall:
    return 3;
  case TRoundedCornerType::rcDefault:
    break;
  }
  return 0;
}

bool TRoundedCorners::Apply(QWidget* Window, TRoundedCornerType Type)
{
  // The created attribute is tested because winId() below would otherwise force a native window
  // into being.
  if (!Window || !Window->isWindow() || !Window->testAttribute(Qt::WA_WState_Created))
    return false;
#ifdef Q_OS_WIN
  // Resolved at run time: systems before Windows 11 lack the attribute and
  // the call simply fails, which leaves the square corners.
  using TSetAttribute = long(__stdcall*)(void*, unsigned long, const void*, unsigned long);
  // Resolved once per run; a failed lookup is remembered too.
  static const auto setAttribute =
      reinterpret_cast<TSetAttribute>(QLibrary::resolve(QStringLiteral("dwmapi"), "DwmSetWindowAttribute"));
  if (!setAttribute)
    return false;
  const qint32 value = PreferenceValue(Type);
  constexpr unsigned long DwmwaWindowCornerPreference = 33;
  return setAttribute(reinterpret_cast<void*>(Window->winId()), DwmwaWindowCornerPreference, &value,
                      sizeof(value)) == 0;
#else
  Q_UNUSED(Type);
  return false;
#endif
}

TRememberedDialog::TRememberedDialog(TConfigEntry Entry, QWidget* Parent)
    : TRoundedCornerForm<QDialog>(Parent), FEntry(Entry)
{
}

Shared::TFormConfig* TRememberedDialog::Config() const
{
  // Looked up on each call and not kept, so settings that are absent now can still be used later.
  return Shared::ProgramConfig && FEntry ? FEntry(*Shared::ProgramConfig) : nullptr;
}

void TRememberedDialog::showEvent(QShowEvent* Event)
{
  TRoundedCornerForm<QDialog>::showEvent(Event);
  if (FPositionRestored)
    return;
  // Set even when there are no settings. Later shows skip the restore, so a dialog hidden and
  // shown again stays where the user left it.
  FPositionRestored = true;
  if (Shared::TFormConfig* config = Config())
    TVclUtils::RestoreFormPosition(this, config->Position);
}

void TRememberedDialog::done(int Result)
{
  // Stored before the base class hides the dialog. One that was never shown is skipped, so its
  // initial geometry cannot overwrite the remembered place.
  if (Shared::TFormConfig* config = Config(); config && FPositionRestored)
    TVclUtils::StoreFormPosition(this, config->Position);
  TRoundedCornerForm<QDialog>::done(Result);
}

} // namespace Vantaro::Designtime
