/*
 * Gathers the helpers that the app panels and their dialogs share: checks of names and values, the
 * label that shows a problem, the look of code boxes and tool bars, and the notice sent after an
 * edit. The helpers keep no state of their own and work on the widgets and the app passed in.
 * ShowValueProblem joins several of them: it takes the editor's text, has it checked against the
 * names from ValueNames and passes the result to ShowProblem. The end of the file forwards
 * metadata calls to a Monaco editor.
 */
#include "designtime/panels/panelutils.h"

#include "designtime/ai/codegenpanel.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/compilecache.h"
#include "designtime/project/designobject.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/longwordwrap.h"
#include "editor/highlightersmodule.h"
#include "shared/i18nmodule.h"
#include "shared/javascriptvalue.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>

namespace Vantaro::Designtime {

bool TPanelUtils::IsReference(const QString& Path)
{
  // Tests the form of the path alone; the file system is not asked whether anything is there.
  return Shared::TStrUtils::FilePathIsAppRelative(Path) || Shared::TStrUtils::FilePathIsHttpUrl(Path);
}

QLabel* TPanelUtils::NewProblemLabel(QWidget* Parent, const QString& Name)
{
  auto* Label = new QLabel(Parent);
  Label->setObjectName(Name);
  Label->setWordWrap(true);
  // Problems can quote what the user typed, so the text must not be read as markup.
  Label->setTextFormat(Qt::PlainText);
  Label->setVisible(false);
  return Label;
}

// An empty Problem takes back the former one: the label is hidden and the field's accessible
// description emptied. Field may be null, for a dialog that has no name field.
void TPanelUtils::ShowProblem(QLabel* Label, QWidget* Field, const QString& Problem)
{
  Label->setText(Problem);
  Label->setVisible(!Problem.isEmpty());
  if (Field)
    Field->setAccessibleDescription(Problem);
}

void TPanelUtils::ShowValueProblem(QLabel* Label, QPlainTextEdit* Editor, const TAppModule* App, bool OwnValue)
{
  // The text as the project keeps it and the compiler reads it: a
  // resource's value without the blanks around it (a line comment then
  // ends it), a translation as typed.
  const QString typed = TVclUtils::EditorText(Editor);
  const QString text = OwnValue ? Shared::TJavascriptValue::OwnValue(typed.trimmed()) : typed;
  QString problem;
  // A blank value is no problem, so an editor just opened or emptied shows no complaint.
  if (!typed.trimmed().isEmpty())
    if (const Shared::TScriptProblem found = Shared::TJavascriptValue::WrittenProblem(text, ValueNames(App));
        !found.IsEmpty())
      problem = Shared::Format(Shared::Translate(QStringLiteral("This value %s. The compile fails on it, and the app it "
                                                                "writes goes without it.")),
                               {Shared::TJavascriptValue::Reason(found)});
  ShowProblem(Label, Editor, problem);
}

// Returns an object that holds a function collecting the app's names and values, not the
// collection itself. The function keeps the bare App pointer, so App must still exist whenever it
// is called. Without an app the result is a default TValueNames.
Shared::TValueNames TPanelUtils::ValueNames(const TAppModule* App)
{
  if (!App)
    return Shared::TValueNames();
  return Shared::TValueNames([App] {
    Shared::TValueNames::TApp names;
    names.ProjectFilePath = App->FilePath();
    names.PluginIds = App->IncludedAppPlugins;
    for (const auto& function : App->AppFunctions)
      names.FunctionNames.append(function->Name);
    names.Scripts = App->ScriptFiles;
    // Translated values are added beside the base value, so a name found only in one language's
    // text is covered too.
    for (const auto& resource : App->AppResources) {
      names.Values.append(resource->Value);
      for (const auto& translation : resource->Languages)
        names.Values.append(translation->Value);
    }
    names.Values.append(App->SidebarItems);
    for (const auto& sidebar : App->SidebarLanguages.Languages)
      names.Values.append(sidebar->Items);
    return names;
  });
}

// Compares code units because QChar's own letter test would also accept letters outside ASCII.
// "a_1" and "_" pass; "1a", "a-b", "é" and the empty text don't.
bool TPanelUtils::IsIdentifier(const QString& Text)
{
  if (Text.isEmpty() || Text.at(0).isDigit())
    return false;
  for (const QChar C : Text) {
    const char16_t U = C.unicode();
    if (!((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') || U == u'_'))
      return false;
  }
  return true;
}

bool TPanelUtils::NameTaken(const QStringList& Names, const QString& Name, int Except)
{
  // Indexes start at 0, so an Except of -1 leaves no name out.
  for (int i = 0; i < Names.size(); ++i)
    if (i != Except && Names.at(i).compare(Name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void TPanelUtils::SetupCodeBox(QPlainTextEdit* Editor)
{
  TLongWordWrap::Attach(Editor);
  // The shared highlighters are used when they exist; otherwise a module is made for this editor.
  // If no highlighter is found, the text stays plain.
  THighlightersModule* own = HighlightersModule ? nullptr : new THighlightersModule(Editor);
  if (const TSynHighlighter* highlighter = AIHighlighterFor(TSynLanguage::JScript, own))
    highlighter->Attach(Editor->document());
  if (Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme) {
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Base, QColor(QStringLiteral("#36454b")));
    palette.setColor(QPalette::Text, QColor(QStringLiteral("#f8f8f8")));
    Editor->setPalette(palette);
  }
  QFont code(QStringLiteral("Courier New"));
  code.setStyleHint(QFont::Monospace);
  code.setPixelSize(13);
  Editor->setFont(code);
  Editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The app is marked edited before the signal goes out, so the panels that read their values again
// find it marked. An app without a dock host is still marked; there is just nobody to tell.
void TPanelUtils::NotifyEdited(TAppModule* App, const TDesignObject& Object)
{
  if (!App)
    return;
  App->MarkEdited(Object);
  if (TAppMainDockForm* host = TAppMainDockForm::OfApp(App))
    emit host->ObjectValuesChanged(Object);
}

void TPanelUtils::RemoveLanguageCache(const TAppModule* App, const QString& LanguageCode)
{
  // An empty code names no language, so the cache is left alone.
  if (App && !LanguageCode.isEmpty())
    TCompileCache::RemoveLanguageCache(App->CacheDirPath(), LanguageCode);
}

// Gives the first row whose text matches without regard to letter case, or -1 when there is none.
int TPanelUtils::IndexOfText(const QListWidget* List, const QString& Text)
{
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->text().compare(Text, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QToolBar* TPanelUtils::NewToolBar(QWidget* Parent, const QString& Name)
{
  auto* bar = new QToolBar(Parent);
  TVclUtils::NameExtensionButton(bar);
  bar->setObjectName(Name);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));
  return bar;
}

} // namespace Vantaro::Designtime

#include "editor/monacoeditor.h"

namespace Vantaro::Designtime {

// Both calls go straight to FEditor, which must be set before either is made.
void TMonacoMetadataTarget::SetJSExtraLibs(const QString& Content) { FEditor->SetJSExtraLibs(Content); }

void TMonacoMetadataTarget::RegisterCompletions(const QString& Language, const QString& CompletionsJSON)
{
  FEditor->RegisterCompletions(Language, CompletionsJSON);
}

} // namespace Vantaro::Designtime
