/*
 * A widget that wraps the Monaco editor in a toolbar with file, search, word wrap, theme and icon
 * commands. Building it creates the actions first, then takes or makes the editor and fills in its
 * options; the editor is started later, by StartEditorOnShowOf or the event filter it installs.
 * The editor's Options object is the shared state: the buttons, file dialogs and icon picker read
 * the current language, wrapping and theme from it. A toggle changes that object first, then the
 * program settings, and lastly sends the result with UpdateOptions. Links opened in the page come
 * back through OnNewWindow and are sorted by prefix into app items, help pages and outside
 * addresses.
 */
#include "editor/monacoeditorform.h"

#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/programcommands.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorpool.h"
#include "editor/monacoeditorshortcutsbridge.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRandomGenerator>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// One picker serves all forms. It is handed out by reference so that SetIconPicker can assign to
// it, and it tests false until one has been installed.
TMonacoEditorForm::TIconPicker& IconPicker()
{
  static TMonacoEditorForm::TIconPicker picker;
  return picker;
}

// ---- Toolbar pictures ------------------------------------------------------------
// Drawn in the palette's text colour, so they suit the light and the dark
// interface alike.

enum class TPicture { Icons, Wordwrap, Search, Replace, Commands, Moon, Sun };

// Coordinates are those of a 32 by 32 square, twice the toolbar's icon size of 16, on a
// transparent ground. Ink is fixed into the pixels, so a picture has to be drawn again to take on
// another colour.
QIcon Picture(TPicture Kind, const QColor& Ink)
{
  constexpr int Size = 32;
  QPixmap pixmap(Size, Size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(Ink, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  switch (Kind) {
  case TPicture::Icons: // a smiling face
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    painter.setBrush(Ink);
    painter.drawEllipse(QRectF(11, 11, 2.5, 2.5));
    painter.drawEllipse(QRectF(18.5, 11, 2.5, 2.5));
    painter.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: from 200 degrees
    // over 140 to 340, which passes the bottom at 270 and so gives the smile.
    painter.drawArc(QRectF(10, 12, 12, 10), 200 * 16, 140 * 16);
    break;
  case TPicture::Wordwrap: { // two lines, the second one turning back
    painter.drawLine(QPointF(4, 8), QPointF(28, 8));
    QPainterPath path(QPointF(4, 16));
    path.lineTo(24, 16);
    // arcTo takes whole degrees, unlike drawArc. It starts at the top of the rectangle (90) and
    // runs clockwise by 180 to its bottom, so the line goes from y 16 to y 24 and the next lineTo
    // leads back to the left.
    path.arcTo(QRectF(19, 16, 9, 8), 90, -180);
    path.lineTo(14, 24);
    painter.drawPath(path);
    painter.drawLine(QPointF(14, 24), QPointF(18, 20.5));
    painter.drawLine(QPointF(14, 24), QPointF(18, 27.5));
    break;
  }
  case TPicture::Search: // a magnifying glass
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    // The painter holds its own copy of the pen, so the wider one for the handle counts only after
    // another setPen.
    pen.setWidthF(3.5);
    painter.setPen(pen);
    painter.drawLine(QPointF(18, 18), QPointF(27, 27));
    break;
  case TPicture::Replace: // two boxes and an arrow between them
    painter.drawRect(QRectF(3, 4, 10, 10));
    painter.drawRect(QRectF(19, 18, 10, 10));
    painter.drawLine(QPointF(8, 18), QPointF(8, 23));
    painter.drawLine(QPointF(8, 23), QPointF(15, 23));
    painter.drawLine(QPointF(12, 20), QPointF(15, 23));
    painter.drawLine(QPointF(12, 26), QPointF(15, 23));
    break;
  case TPicture::Commands: // a prompt
    painter.drawLine(QPointF(5, 9), QPointF(13, 16));
    painter.drawLine(QPointF(13, 16), QPointF(5, 23));
    painter.drawLine(QPointF(16, 24), QPointF(27, 24));
    break;
  case TPicture::Moon: {
    QPainterPath moon;
    moon.addEllipse(QRectF(4, 4, 24, 24));
    QPainterPath bite;
    // A circle of radius 11 around (22, 12) is cut out of the disc of radius 12 around (16, 16),
    // which leaves a crescent open to the upper right. It is filled without a pen, since an
    // outline would thicken its thin tips.
    bite.addEllipse(QRectF(11, 1, 22, 22));
    painter.setBrush(Ink);
    painter.setPen(Qt::NoPen);
    painter.drawPath(moon.subtracted(bite));
    break;
  }
  case TPicture::Sun:
    painter.setBrush(Ink);
    painter.drawEllipse(QRectF(10, 10, 12, 12));
    // Each ray is the same line from radius 10 to 14, turned by a multiple of 45 degrees around
    // the centre (16, 16). Without save and restore the shifts and turns would add up from ray to
    // ray.
    for (int ray = 0; ray < 8; ++ray) {
      painter.save();
      painter.translate(16, 16);
      painter.rotate(ray * 45.0);
      painter.drawLine(QPointF(0, -10), QPointF(0, -14));
      painter.restore();
    }
    break;
  }
  return QIcon(pixmap);
}

// "<topic>#<anchor>" into a help page of the program help.
THelpPage ProgramHelpPageOf(const QString& Rest)
{
  // The anchor keeps its '#': "forms#size" becomes topic "forms" and anchor "#size". Without a '#'
  // the whole text is the topic and the anchor is empty.
  const qsizetype hash = Rest.indexOf(QLatin1Char('#'));
  return THelpRouting::ProgramHelpPage(hash < 0 ? Rest : Rest.left(hash), hash < 0 ? QString() : Rest.mid(hash));
}

} // namespace OWN
} // namespace

TMonacoEditorForm::TMonacoEditorForm(QWidget* Parent)
  : QWidget(Parent)
{
  setObjectName(QStringLiteral("MonacoEditorForm"));
  setWindowFlag(Qt::FramelessWindowHint);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FActionToolBar = new QToolBar(this);
  TVclUtils::NameExtensionButton(FActionToolBar);
  FActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
  FActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FActionToolBar->setIconSize(QSize(16, 16));
  layout->addWidget(FActionToolBar);
  FEditorPanel = new QWidget(this);
  FEditorPanel->setObjectName(QStringLiteral("EditorPanel"));
  // With a stretch of 1 the panel takes the height that the toolbar leaves.
  layout->addWidget(FEditorPanel, 1);

  const QColor ink = palette().color(QPalette::WindowText);
  QStyle* look = style();

  // The toolbar, left to right, with its separators.
  QAction* action = NewAction(QStringLiteral("OpenFileAction"), QStringLiteral("Open"),
                              QStringLiteral("Open a file and load their contents into the editor"));
  action->setIcon(look->standardIcon(QStyle::SP_DialogOpenButton));
  connect(action, &QAction::triggered, this, &TMonacoEditorForm::OpenFile);
  FActionToolBar->addAction(action);
  action = NewAction(QStringLiteral("SaveAction"), QStringLiteral("Save"), QStringLiteral("Save the editor contents into a file"));
  action->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
  connect(action, &QAction::triggered, this, &TMonacoEditorForm::SaveFile);
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();
  action = NewAction(QStringLiteral("IconPickerAction"), QStringLiteral("Icon picker"), QStringLiteral("Show the icons dialog"));
  action->setIcon(OWN::Picture(OWN::TPicture::Icons, ink));
  // Without a picker the button is disabled; showEvent looks again, because the picker may be
  // installed after this form was built.
  action->setEnabled(bool(OWN::IconPicker()));
  connect(action, &QAction::triggered, this, &TMonacoEditorForm::PickIcon);
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();
  action = NewAction(QStringLiteral("EditorWordwrapAction"), QStringLiteral("Wordwrap"), QStringLiteral("Toggle the editor wordwrap"));
  action->setIcon(OWN::Picture(OWN::TPicture::Wordwrap, ink));
  action->setCheckable(true);
  connect(action, &QAction::triggered, this, &TMonacoEditorForm::ToggleWordwrap);
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();
  action = NewAction(QStringLiteral("SearchAction"), QStringLiteral("Search"), QStringLiteral("Search for text"),
                     QKeySequence(QStringLiteral("Ctrl+F")));
  action->setIcon(OWN::Picture(OWN::TPicture::Search, ink));
  // The editor does not exist yet at this point. The lambda captures the form and reads FEditor
  // only when triggered, so it must not be changed to capture the pointer's present value.
  connect(action, &QAction::triggered, this, [this] { FEditor->ExecStartFindAction(); });
  FActionToolBar->addAction(action);
  action = NewAction(QStringLiteral("ReplaceAction"), QStringLiteral("Replace"), QStringLiteral("Search and replace text"),
                     QKeySequence(QStringLiteral("Ctrl+H")));
  action->setIcon(OWN::Picture(OWN::TPicture::Replace, ink));
  connect(action, &QAction::triggered, this, [this] { FEditor->ExecStartFindReplaceAction(); });
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();
  action = NewAction(QStringLiteral("EditorCommandsAction"), QStringLiteral("Commands"),
                     QStringLiteral("Show the editor commands dialog"), QKeySequence(Qt::Key_F1));
  action->setIcon(OWN::Picture(OWN::TPicture::Commands, ink));
  connect(action, &QAction::triggered, this, [this] { FEditor->ExecQuickCommandAction(); });
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();
  // The caption is provisional and there is no icon yet: ShowThemeAction sets both below, once the
  // theme is known.
  action = NewAction(QStringLiteral("EditorThemeAction"), QStringLiteral("Dark"),
                     QStringLiteral("Press here to toggle the editor theme, which is independent from the GUI theme"));
  connect(action, &QAction::triggered, this, &TMonacoEditorForm::ToggleTheme);
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();
  action = NewAction(QStringLiteral("HelpAction"), QStringLiteral("Help"),
                     QStringLiteral("Press here to get more information about what you are editing here"));
  action->setIcon(look->standardIcon(QStyle::SP_DialogHelpButton));
  FActionToolBar->addAction(action);
  FActionToolBar->addSeparator();

  // Declared for the hosts' menus and hints; they have no handler and are
  // placed on no widget, so their shortcuts stay with the editor page.
  NewAction(QStringLiteral("CopyAction"), QStringLiteral("Copy"), QString(), QKeySequence(QStringLiteral("Ctrl+C")));
  NewAction(QStringLiteral("CutAction"), QStringLiteral("Cut"), QString(), QKeySequence(QStringLiteral("Ctrl+X")));
  NewAction(QStringLiteral("PasteAction"), QStringLiteral("Paste"), QString(), QKeySequence(QStringLiteral("Ctrl+V")));
  NewAction(QStringLiteral("SelectAllAction"), QStringLiteral("Select all"), QString(),
            QKeySequence(QStringLiteral("Ctrl+A")));
  NewAction(QStringLiteral("UndoAction"), QStringLiteral("Undo"), QString(), QKeySequence(QStringLiteral("Ctrl+Z")));
  NewAction(QStringLiteral("RedoAction"), QStringLiteral("Redo"), QString(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  NewAction(QStringLiteral("ShowCodeCompletionAction"), QStringLiteral("Quick code"), QString(),
            QKeySequence(QStringLiteral("Ctrl+Space")));
  NewAction(QStringLiteral("PrevResultAction"), QStringLiteral("Previous result"), QString(), QKeySequence(Qt::Key_F2));
  NewAction(QStringLiteral("NextResultAction"), QStringLiteral("Next result"), QString(), QKeySequence(Qt::Key_F3));
  NewAction(QStringLiteral("FullscreenAction"), QStringLiteral("Fullscreen"), QString(), QKeySequence(Qt::Key_F11));
  // The caption is the name without its last six characters, "Action": "PrintPreviewAction" gives
  // "PrintPreview". A name added here must end in that word.
  for (const char* name : {"PrintAction", "PrintPreviewAction", "PrintConfigAction", "ExportToHTMLAction",
                           "ExportToRTFAction", "ExportToPDFAction", "ExportToTEXAction"})
    NewAction(QString::fromLatin1(name), QString::fromLatin1(name).chopped(6), QString());

  // 1. The editor, pointed at the program's editor page.
  JSExtraLibs.clear();
  PreviousParent = nullptr;
  // A warm editor page when one is ready (see TMonacoEditorPool); once this
  // editor's page is there, the next one is warmed for the next form.
  const QString editorDir = Shared::TProgramPaths::GetMonacoEditorDirPath();
  // Take may return null, and then a cold editor is made. Both kinds are set up by the same lines
  // below, because a warm page gets its options again at Start.
  FEditor = TMonacoEditorPool::Take(FEditorPanel, editorDir);
  if (!FEditor)
    FEditor = new TMonacoEditor(FEditorPanel);
  // The signal is used here and OnCreated is left free for the host, as that can hold just one
  // handler. With the form as context object the connection ends with it, so the lambda cannot run
  // on a form that is gone.
  connect(FEditor, &TMonacoEditor::Created, this,
          [this, editorDir] { TMonacoEditorPool::Prepare(editorDir, FEditorPanel); });
  // The main window's keys pressed in the page run through the shortcut
  // bridge (the page claims them from the main window's shortcuts), after
  // the text typed before them.
  FEditor->OnKeyDown = [](TMonacoEditor* Sender, const QString& EventJSON) { HandleEditorShortcut(EventJSON, Sender); };
  // Handled is set for each link, as RouteLink also deals with outside addresses; otherwise the
  // editor would open the link as well.
  FEditor->OnNewWindow = [this](TMonacoEditor*, const QUrl& URI, bool& Handled) {
    Handled = true;
    RouteLink(URI.toString());
  };
  FEditor->LocaleLanguage = QStringLiteral("en");
  FEditor->Options().Language.clear();
  FEditor->SetEditorDirPath(editorDir);

  // 2. Word wrap and 3. theme from the settings.
  const bool wordWrap = Shared::ProgramConfig && Shared::ProgramConfig->MonacoEditor.Wordwrap;
  FEditor->Options().WordWrap = wordWrap;
  // setChecked does not emit triggered, so ToggleWordwrap does not run here and the setting is not
  // written back.
  EditorWordwrapAction()->setChecked(wordWrap);
  const QString theme = Shared::ProgramConfig ? Shared::ProgramConfig->MonacoEditor.Theme : QStringLiteral("light");
  // The settings say "light" or "dark", the editor "vs" or "vs-dark". A settings value other than
  // "light" gives the dark theme; without settings the theme is light.
  FEditor->Options().Theme = theme == QLatin1String("light") ? QStringLiteral("vs") : QStringLiteral("vs-dark");
  ShowThemeAction();

  // 4. A placeholder until the host has loaded its text.
  const QStringList texts = PlaceholderTexts();
  // bounded(10) yields 0 to 9 for the ten texts, so the index fits the list, which must not become
  // empty. The result is a line break, the translated text and three dots, such as "Loading..." on
  // the second line.
  FEditor->Options().Placeholder =
    QStringLiteral("\n") + Shared::Translate(texts.at(QRandomGenerator::global()->bounded(int(texts.size())))) +
    QStringLiteral("...");
}

// The editor goes first, while the form and its panel still exist. The child widgets, the panel
// among them, are freed only afterwards by the QWidget destructor.
TMonacoEditorForm::~TMonacoEditorForm() { delete FEditor; }

// Name is the untranslated key by which Action finds the action again, so it must be unique within
// the form. Caption and Hint are English texts and are translated here.
QAction* TMonacoEditorForm::NewAction(const QString& Name, const QString& Caption, const QString& Hint,
                                      const QKeySequence& Shortcut)
{
  auto* action = new QAction(Shared::Translate(Caption), this);
  action->setObjectName(Name);
  // With no hint Qt derives the tooltip from the caption, so an empty one is not set.
  if (!Hint.isEmpty()) {
    action->setToolTip(Shared::Translate(Hint));
    action->setStatusTip(Shared::Translate(Hint));
  }
  if (!Shortcut.isEmpty()) {
    action->setShortcut(Shortcut);
    // The shortcut works only while the focus is in a widget the action was added to or in a child
    // of it. The default context would claim keys such as Ctrl+F for the whole window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  return action;
}

QAction* TMonacoEditorForm::Action(const QString& Name) const
{
  // NewAction makes the actions direct children of the form, so the search stops there and cannot
  // pick up a like-named action of a nested widget. An unknown name gives null.
  return findChild<QAction*>(Name, Qt::FindDirectChildrenOnly);
}

QStringList TMonacoEditorForm::PlaceholderTexts()
{
  // These stay in English because the constructor translates the one it draws and adds the dots
  // itself.
  return {QStringLiteral("Retrieving"),    QStringLiteral("Processing"),    QStringLiteral("Initializing"),
          QStringLiteral("Please wait"),   QStringLiteral("Refreshing"),    QStringLiteral("Fetching"),
          QStringLiteral("Just a moment"), QStringLiteral("Getting ready"), QStringLiteral("Almost there"),
          QStringLiteral("Loading")};
}

// The language id must match exactly, in lower case; for other ids, and for an empty one, the item
// is empty.
TFileTypeItem TMonacoEditorForm::FileTypeForLanguage(const QString& Language)
{
  if (Language == QLatin1String("javascript"))
    return {QStringLiteral("Javascript files"), QStringLiteral("*.js")};
  if (Language == QLatin1String("html"))
    return {QStringLiteral("HTML files"), QStringLiteral("*.html")};
  if (Language == QLatin1String("css"))
    return {QStringLiteral("CSS files"), QStringLiteral("*.css")};
  return {};
}

// The new picker replaces the one before it for all forms; an empty one removes it. A form already
// on screen keeps its button state until it is shown again.
void TMonacoEditorForm::SetIconPicker(TIconPicker Picker) { OWN::IconPicker() = std::move(Picker); }

void TMonacoEditorForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  // A picker installed after the form was made counts from its showing on.
  IconPickerAction()->setEnabled(bool(OWN::IconPicker()));
}

void TMonacoEditorForm::FocusEditor() { FEditor->SetFocus(); }

// Watches one form at a time: a further call drops the filter from the form before, and null just
// ends the watching. A form that is already visible may send no further show event, so the editor
// is started at once.
void TMonacoEditorForm::StartEditorOnShowOf(QWidget* Form)
{
  if (FStartOnShowOf)
    FStartOnShowOf->removeEventFilter(this);
  FStartOnShowOf = Form;
  if (!Form)
    return;
  if (Form->isVisible())
    FEditor->Start();
  else
    Form->installEventFilter(this);
}

bool TMonacoEditorForm::eventFilter(QObject* Watched, QEvent* Event)
{
  // The filter comes off at the first show, so hiding and showing the form again does not call
  // Start again. The event is passed on, not swallowed.
  if (Watched == FStartOnShowOf && Event->type() == QEvent::Show) {
    FStartOnShowOf->removeEventFilter(this);
    FEditor->Start();
  }
  return QWidget::eventFilter(Watched, Event);
}

// ---- Commands ---------------------------------------------------------------------

QFileDialog* TMonacoEditorForm::FileDialog(bool Save)
{
  // A reference to the member itself, so that the dialog made on first use is kept in the right
  // one and found again by the next call.
  QFileDialog*& dialog = Save ? FFileSaveDialog : FFileOpenDialog;
  if (!dialog) {
    dialog = new QFileDialog(this);
    dialog->setObjectName(Save ? QStringLiteral("FileSaveDialog") : QStringLiteral("FileOpenDialog"));
    dialog->setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setWindowTitle(Shared::Translate(Save ? QStringLiteral("Save the editor contents into a file")
                                          : QStringLiteral("Load Javascript file into the editor")));
    dialog->setLabelText(QFileDialog::Accept,
                         Shared::Translate(Save ? QStringLiteral("Save to file") : QStringLiteral("Load from file")));
    dialog->setDefaultSuffix(QStringLiteral("js"));
    // Qt's dialog asks before it overwrites a file (the save dialog's prompt).
  }
  // Set at each call and not just at creation, since the host may change the language in between.
  // An empty list also replaces the filter of an earlier language.
  const QString filter = FileTypeForLanguage(FEditor->Options().Language).NameFilter();
  dialog->setNameFilters(filter.isEmpty() ? QStringList() : QStringList{filter});
  return dialog;
}

void TMonacoEditorForm::OpenFile()
{
  QFileDialog* dialog = FileDialog(false);
  // Cancelling leaves the editor text alone. The check for an empty selection has to come before
  // constFirst, which needs at least one element.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
    return;
  // Loading is asynchronous, so the focus moves in the callback, once the text is in the page.
  FEditor->LoadFromFile(dialog->selectedFiles().constFirst(), [this](TMonacoEditor*) { FocusEditor(); });
}

void TMonacoEditorForm::SaveFile()
{
  QFileDialog* dialog = FileDialog(true);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
    return;
  // The callback runs only once the file is written, so a failed save does not move the focus to
  // the editor.
  FEditor->SaveToFile(dialog->selectedFiles().constFirst(), [this](TMonacoEditor*) { FocusEditor(); });
}

void TMonacoEditorForm::PickIcon()
{
  // The button may still be enabled after the picker was removed, and calling an empty
  // std::function throws.
  if (!OWN::IconPicker())
    return;
  const bool html = FEditor->Options().Language == QLatin1String("html");
  QString icon;
  // The picker returns its choice through icon. Both a refusal and an accepted but empty choice
  // leave the text and its selection as they are.
  if (OWN::IconPicker()(window(), html, icon) && !icon.isEmpty())
    FEditor->InsertText(icon, [this](TMonacoEditor*) { FocusEditor(); });
}

void TMonacoEditorForm::ToggleWordwrap()
{
  // The action's check state is the new state (it toggled itself when
  // triggered from the toolbar).
  QAction* action = EditorWordwrapAction();
  // A click on the unchecked button arrives here with the action already checked, and wrapping
  // goes on. On a direct call sender() is not the action, so the state is flipped here; flipping
  // it in both cases would undo the click.
  if (sender() != action)
    action->setChecked(!action->isChecked());
  FEditor->Options().WordWrap = action->isChecked();
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->MonacoEditor.Wordwrap = action->isChecked();
  // Does nothing before the page has reported itself, but the choice is not lost: it stays in
  // Options, which the page is sent when it starts.
  FEditor->UpdateOptions();
}

void TMonacoEditorForm::ToggleTheme()
{
  // The current theme is read from the editor's options and not from the settings, so toggling
  // also works without a program configuration.
  const bool toDark = FEditor->Options().Theme == QLatin1String("vs");
  FEditor->Options().Theme = toDark ? QStringLiteral("vs-dark") : QStringLiteral("vs");
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->MonacoEditor.Theme = toDark ? QStringLiteral("dark") : QStringLiteral("light");
  // Must follow the change of Options().Theme, from which the button takes its caption and
  // picture.
  ShowThemeAction();
  FEditor->UpdateOptions();
}

void TMonacoEditorForm::ShowThemeAction()
{
  // The button names the other theme: the moon leads to the dark one.
  QAction* action = EditorThemeAction();
  const bool light = FEditor->Options().Theme == QLatin1String("vs");
  action->setText(Shared::Translate(light ? QStringLiteral("Dark") : QStringLiteral("Light")));
  // Reads the palette afresh at each call, whereas the other pictures keep the colour they were
  // given in the constructor.
  action->setIcon(OWN::Picture(light ? OWN::TPicture::Moon : OWN::TPicture::Sun, palette().color(QPalette::WindowText)));
}

// ---- Links ------------------------------------------------------------------------

QString TMonacoEditorForm::HelpLinkBase() { return QStringLiteral("https://vt-help/"); }

// Rest receives what follows the matched prefix: the base with "app-resource/Logo" after it gives
// AppResource and "Logo", with "editor#keys" it gives HelpTopic and "editor#keys".
TMonacoEditorForm::TLinkKind TMonacoEditorForm::ClassifyLink(const QString& Address, QString& Rest)
{
  const QString base = HelpLinkBase();
  const struct
  {
    QString Prefix;
    TLinkKind Kind;
  } routes[] = {
    {base + QStringLiteral("app-resource/"), TLinkKind::AppResource},
    {base + QStringLiteral("user-function/"), TLinkKind::UserFunction},
    {base + QStringLiteral("app-plugins/"), TLinkKind::PluginHelp},
    {base, TLinkKind::HelpTopic},
  };
  // The first match wins. The bare base must stay last, because it is a prefix of the other three
  // and would turn them all into help topics.
  for (const auto& route : routes) {
    if (Address.startsWith(route.Prefix, Qt::CaseSensitive)) {
      Rest = Address.mid(route.Prefix.size());
      return route.Kind;
    }
  }
  // For an outside address Rest is the full address, so it is set on every path.
  Rest = Address;
  return TLinkKind::External;
}

void TMonacoEditorForm::RouteLink(const QString& Address)
{
  QString rest;
  const TLinkKind kind = ClassifyLink(Address, rest);
  switch (kind) {
  case TLinkKind::AppResource:
  case TLinkKind::UserFunction: {
    // The panel selects the item the next time it is entered; without an
    // open app the link does nothing.
    if (IProgramCommands* commands = ProgramCommands())
      commands->ShowCurrentAppItem(kind == TLinkKind::AppResource, rest);
    return;
  }
  case TLinkKind::PluginHelp: {
    // "chart/help.html#axis" becomes the file "chart/help.html" below the user's plugins folder
    // and the anchor "#axis". No separator is put in between, so the folder path has to end with
    // one.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    THelpPage page;
    page.Kind = THelpPage::TKind::Plugin;
    page.FilePath = Shared::TProgramPaths::GetUserPluginsDirPath() + (hash < 0 ? rest : rest.left(hash));
    page.Anchor = hash < 0 ? QString() : rest.mid(hash);
    ShowHelpPage(page);
    return;
  }
  case TLinkKind::HelpTopic:
    ShowHelpPage(OWN::ProgramHelpPageOf(rest));
    return;
  case TLinkKind::External:
    // A host's handler replaces the system call altogether; the address is not opened a second
    // time after it.
    if (OnShellOpen)
      OnShellOpen(this, Address);
    else
      Shared::TSysUtils::ShellOpen(Address);
    return;
  }
}

// Plugin pages and program topics both pass through here, so a host that sets OnShowHelp receives
// both and the program's own help display is left out.
void TMonacoEditorForm::ShowHelpPage(const THelpPage& Page)
{
  if (OnShowHelp)
    OnShowHelp(this, Page);
  else
    ShowProgramHelpPage(Page);
}

} // namespace Vantaro::Designtime
