/*
 * Edits the translations of one app for the language picked in the selector: control properties,
 * resources and the sidebar, each on its own tab. FCurrentLanguage holds the language code and is
 * the key for reading and writing. Changing it empties and refills the tabs; on the interface tab
 * a click on a view fills the controls, then the properties, then the editors. InterfaceEntry and
 * ResourceEntry pack a key and a store function made of names, not pointers, used by typing and AI
 * translation alike. FLoading marks text that the panel itself puts in.
 */
#include "designtime/panels/applanguagespanel.h"

#include "designtime/designer/menuitemsforms.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/aitranslation.h"
#include "designtime/controls/controlbase.h"
#include "designtime/panels/paneldialogs.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/languageflags.h"
#include "shared/textformat.h"

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The reminder above the translation editors of the interface and resources
// tabs.
QLabel* NewTranslationTip(QWidget* Page)
{
  auto* tip = new QLabel(Shared::Translate(QStringLiteral(
                             "Remember that the value of a translation must be a piece of Javascript, so, for example, "
                             "strings must be quoted; You can follow the original string, which show to you the "
                             "original value, in the expected Javascript way (to be translated). See the app languages "
                             "help topic for more information and details.")),
                         Page);
  tip->setWordWrap(true);
  return tip;
}

const QString LanguagesHelpTopic = QStringLiteral("app-languages.html");

// A static inside a function is created at the first call and then shared by all panels. It stays
// empty until SetSidebarItemsEditor fills it, and EditSidebarItems then uses its built-in dialog.
TAppLanguagesDockForm::TSidebarItemsEditor& SidebarItemsEditor()
{
  static TAppLanguagesDockForm::TSidebarItemsEditor Editor;
  return Editor;
}

// An empty result means that nothing is selected. The isSelected test matters here: clearSelection
// in ViewListClicked leaves the other lists with a current item that no longer counts.
QString SelectedText(const QListWidget* List)
{
  const QListWidgetItem* item = List->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

} // namespace OWN
} // namespace

// Replaces the dialog used for sidebar items in every panel of this type. Passing an empty
// function brings the built-in one back.
void TAppLanguagesDockForm::SetSidebarItemsEditor(TSidebarItemsEditor Editor)
{
  OWN::SidebarItemsEditor() = std::move(Editor);
}

// The three pages must be built before the last two calls, which use the labels, the sidebar
// fields and the button that the pages create.
TAppLanguagesDockForm::TAppLanguagesDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("AppLanguagesDockForm"));
  setAccessibleName(Shared::Translate(QStringLiteral("App languages")));

  QToolBar* bar = TPanelUtils::NewToolBar(this, QStringLiteral("LanguagesToolBar"));
  // The bar owns these actions, and Action still finds them because findChild searches all levels.
  // Name must match the strings used in UpdateActions. Caption and Hint are translated here.
  const auto addAction = [this, bar](const QString& Name, const QString& Caption, const QString& Hint, QStyle::StandardPixmap Icon,
                                     bool ShowCaption) {
    QAction* action = bar->addAction(style()->standardIcon(Icon), Shared::Translate(Caption));
    action->setObjectName(Name);
    action->setToolTip(Shared::Translate(Hint));
    if (!ShowCaption)
      static_cast<QToolButton*>(bar->widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return action;
  };
  QAction* newLanguage = addAction(QStringLiteral("NewLanguageAction"), QStringLiteral("New language"),
                                   QStringLiteral("Add a new language to the app"), QStyle::SP_FileIcon, true);
  QAction* editLanguage = addAction(QStringLiteral("EditLanguageAction"), QStringLiteral("Edit language"),
                                    QStringLiteral("Edit the current app language"), QStyle::SP_FileDialogDetailedView, false);
  QAction* removeLanguage = addAction(QStringLiteral("RemoveLanguageAction"), QStringLiteral("Remove language"),
                                      QStringLiteral("Remove the current app language"), QStyle::SP_TrashIcon, false);
  connect(newLanguage, &QAction::triggered, this, &TAppLanguagesDockForm::NewLanguage);
  connect(editLanguage, &QAction::triggered, this, &TAppLanguagesDockForm::EditLanguage);
  connect(removeLanguage, &QAction::triggered, this, &TAppLanguagesDockForm::RemoveLanguage);
  auto* spacer = new QWidget(bar);
  // The empty widget takes all spare width and so pushes the language selector to the far end of
  // the bar.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(spacer);
  FLanguagesComboBox = new QComboBox(bar);
  FLanguagesComboBox->setObjectName(QStringLiteral("LanguagesComboBox"));
  FLanguagesComboBox->setAccessibleName(Shared::Translate(QStringLiteral("Translation language")));
  FLanguagesComboBox->setMinimumWidth(200);
  FLanguagesComboBox->setEnabled(false);
  bar->addWidget(FLanguagesComboBox);
  // This signal also comes when the code fills the selector or sets its index, which is why
  // SelectorChanged tests FLoading.
  connect(FLanguagesComboBox, &QComboBox::currentIndexChanged, this, &TAppLanguagesDockForm::SelectorChanged);

  FPageControl = new QTabWidget(this);
  FPageControl->setObjectName(QStringLiteral("PageControl"));
  FPageControl->setTabPosition(QTabWidget::South);
  FPageControl->addTab(CreateInterfacePage(), Shared::Translate(QStringLiteral("Interface")));
  FPageControl->addTab(CreateResourcesPage(), Shared::Translate(QStringLiteral("Resources")));
  FPageControl->addTab(CreateSidebarPage(), Shared::Translate(QStringLiteral("Sidebar")));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(FPageControl, 1);
  RefreshTranslationLabels();
  UpdateActions();
}

// The app module belongs to someone else, so the reference is dropped and nothing is deleted.
TAppLanguagesDockForm::~TAppLanguagesDockForm() { FAppModuleRef = nullptr; }

// Caption must already be translated. The panel is only the first parent; the layout that receives
// the list moves it into its page.
QListWidget* TAppLanguagesDockForm::NewList(const QString& Name, const QString& Caption)
{
  auto* list = new QListWidget(this);
  list->setObjectName(Name);
  list->setAccessibleName(Caption);
  return list;
}

// Builds the tool selector and the translate button, handing both back through the reference
// parameters. The object names come from Name: Interface gives AIToolsInterfaceComboBox and
// TranslateInterfaceButton.
QWidget* TAppLanguagesDockForm::CreateAIRow(const QString& Name, QWidget* Parent, QComboBox*& Box,
                                            QPushButton*& Button)
{
  auto* row = new QWidget(Parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  Box = CreateAIToolComboBox(row, TAITask::Translation, QStringLiteral("AITools") + Name + QStringLiteral("ComboBox"));
  Box->setAccessibleName(Shared::Translate(QStringLiteral("AI tool")));
  Button = new QPushButton(row);
  Button->setObjectName(QStringLiteral("Translate") + Name + QStringLiteral("Button"));
  layout->addStretch(1);
  layout->addWidget(Box);
  layout->addWidget(Button);
  return row;
}

QWidget* TAppLanguagesDockForm::CreateInterfacePage()
{
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("InterfaceTabSheet"));
  // Puts a caption, a filter and a list into one column. The label is the buddy of the list, so
  // its shortcut and its accessible relation lead there and not to the filter.
  const auto column = [this, page](const QString& Caption, QListWidget* List, TFilterEdit* Filter) {
    auto* box = new QWidget(page);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, box);
    label->setBuddy(List);
    layout->addWidget(label);
    layout->addWidget(Filter);
    layout->addWidget(List, 1);
    return box;
  };
  FViewsListBox = NewList(QStringLiteral("ViewsListBox"), Shared::Translate(QStringLiteral("Views")));
  FDialogsListBox = NewList(QStringLiteral("DialogsListBox"), Shared::Translate(QStringLiteral("Dialogs")));
  FFramesListBox = NewList(QStringLiteral("FramesListBox"), Shared::Translate(QStringLiteral("Frames")));
  FControlsListBox = NewList(QStringLiteral("ControlsListBox"), Shared::Translate(QStringLiteral("Controls")));
  FPropertiesListBox = NewList(QStringLiteral("PropertiesListBox"), Shared::Translate(QStringLiteral("Properties")));
  // The filters are not kept in fields. The refresh methods find them through Filter by these
  // object names, so the names here and there must match.
  auto* viewsFilter = new TFilterEdit(QStringLiteral("ViewsFilterEdit"), Shared::Translate(QStringLiteral("Write here to filter the app views")), page);
  auto* dialogsFilter =
      new TFilterEdit(QStringLiteral("DialogsFilterEdit"), Shared::Translate(QStringLiteral("Write here to filter the app dialogs")), page);
  auto* framesFilter =
      new TFilterEdit(QStringLiteral("FramesFilterEdit"), Shared::Translate(QStringLiteral("Write here to filter the app frames")), page);
  auto* controlsFilter =
      new TFilterEdit(QStringLiteral("ControlsFilterEdit"), Shared::Translate(QStringLiteral("Write here to filter the app controls")), page);
  auto* propsFilter = new TFilterEdit(QStringLiteral("ControlPropsFilterEdit"),
                                      Shared::Translate(QStringLiteral("Write here to filter the control properties")), page);
  // A change in any of these three rebuilds all the interface lists, which also drops the selected
  // view, control and property.
  for (TFilterEdit* filter : {viewsFilter, dialogsFilter, framesFilter})
    connect(filter, &QLineEdit::textChanged, this, &TAppLanguagesDockForm::RefreshInterfaceData);
  // Fills the controls again for the selected view. ViewListClicked leaves a selection in no more
  // than one of the three lists, so the order in which they are tried does not matter.
  connect(controlsFilter, &QLineEdit::textChanged, this, [this] {
    for (QListWidget* list : {FViewsListBox, FFramesListBox, FDialogsListBox})
      if (!OWN::SelectedText(list).isEmpty()) {
        FillViewControls(OWN::SelectedText(list));
        return;
      }
  });
  // Without a selected control there are no properties to filter, and the text simply waits for
  // the next fill.
  connect(propsFilter, &QLineEdit::textChanged, this, [this] {
    if (!OWN::SelectedText(FControlsListBox).isEmpty())
      FillControlProperties();
  });
  // itemClicked comes from the mouse and not from setCurrentRow. That is why the fill methods,
  // after selecting a first row, call the next level themselves.
  for (QListWidget* list : {FViewsListBox, FDialogsListBox, FFramesListBox})
    connect(list, &QListWidget::itemClicked, this, [this, list] { ViewListClicked(list); });
  connect(FControlsListBox, &QListWidget::itemClicked, this, [this] { FillControlProperties(); });
  connect(FPropertiesListBox, &QListWidget::itemClicked, this, [this] { ShowPropertyTranslation(); });

  auto* lists = new QSplitter(page);
  lists->addWidget(column(Shared::Translate(QStringLiteral("Views")), FViewsListBox, viewsFilter));
  lists->addWidget(column(Shared::Translate(QStringLiteral("Dialogs")), FDialogsListBox, dialogsFilter));
  lists->addWidget(column(Shared::Translate(QStringLiteral("Frames")), FFramesListBox, framesFilter));
  lists->addWidget(column(Shared::Translate(QStringLiteral("Controls")), FControlsListBox, controlsFilter));
  lists->addWidget(column(Shared::Translate(QStringLiteral("Properties")), FPropertiesListBox, propsFilter));

  FOriginalLabel = new QLabel(page);
  FOriginalLabel->setObjectName(QStringLiteral("OriginalLabel"));
  FOriginalEditor = new QPlainTextEdit(page);
  FOriginalEditor->setObjectName(QStringLiteral("OriginalEditor"));
  // The original is shown for reference and as the source of the AI translation; it is changed
  // elsewhere, not on this tab.
  FOriginalEditor->setReadOnly(true);
  FOriginalLabel->setBuddy(FOriginalEditor);
  FTranslationLabel = new QLabel(page);
  FTranslationLabel->setObjectName(QStringLiteral("TranslationLabel"));
  FTranslationEditor = new QPlainTextEdit(page);
  FTranslationEditor->setObjectName(QStringLiteral("TranslationEditor"));
  FTranslationLabel->setBuddy(FTranslationEditor);
  for (QPlainTextEdit* editor : {FOriginalEditor, FTranslationEditor})
    TPanelUtils::SetupCodeBox(editor);
  auto* translationProblem = TPanelUtils::NewProblemLabel(page, QStringLiteral("TranslationProblemLabel"));
  // The check does not test FLoading, so the label also describes a translation that has just been
  // loaded. The label is the context object, so the connection ends when it is deleted.
  connect(FTranslationEditor, &QPlainTextEdit::textChanged, translationProblem,
          [this, translationProblem] {
            TPanelUtils::ShowValueProblem(translationProblem, FTranslationEditor, FAppModuleRef, false);
          });
  // Each change of the text is stored at once; there is no save step.
  connect(FTranslationEditor, &QPlainTextEdit::textChanged, this, [this] {
    // Text loaded by the panel is not an edit. While an AI translation runs, its own target does
    // the storing, so the text it writes into the editor is left alone here.
    if (FLoading || (FInterfaceTranslation && FInterfaceTranslation->IsTranslating()))
      return;
    // Without a selected property or language the entry is empty, and so is its Store, which must
    // be tested before the call.
    const TEntry entry = InterfaceEntry();
    if (entry.Store)
      entry.Store(TVclUtils::EditorText(FTranslationEditor));
  });

  QLabel* tip = OWN::NewTranslationTip(page);
  // CreateAIRow fills both pointers through its reference parameters, so they can be used only
  // after that call.
  QComboBox* box = nullptr;
  QPushButton* button = nullptr;
  QWidget* aiRow = CreateAIRow(QStringLiteral("Interface"), page, box, button);
  auto* action = new QAction(Shared::Translate(QStringLiteral("Translate interface")), this);
  action->setObjectName(QStringLiteral("TranslateInterfaceAction"));
  action->setToolTip(Shared::Translate(QStringLiteral("Press here to translate using the AI tool for translations")));
  button->setToolTip(action->toolTip());
  // Both functions read the panel when they are called, not now, so they see the language and the
  // property selected at that moment. The target then holds fixed names and the code, so later
  // changes in the selection do not redirect a running translation.
  FInterfaceTranslation = new TAITranslation(
      {action, button, box, FOriginalEditor, FTranslationEditor},
      [this] { return FLanguagesComboBox->currentText(); },
      [this] {
        const TEntry entry = InterfaceEntry();
        return TAITranslation::TTarget{entry.Key, entry.Store, FAppModuleRef};
      },
      this);

  auto* editors = new QWidget(page);
  auto* editorsLayout = new QVBoxLayout(editors);
  editorsLayout->setContentsMargins(0, 0, 0, 0);
  editorsLayout->addWidget(FOriginalLabel);
  editorsLayout->addWidget(FOriginalEditor, 1);
  editorsLayout->addWidget(FTranslationLabel);
  editorsLayout->addWidget(FTranslationEditor, 1);
  editorsLayout->addWidget(translationProblem);
  editorsLayout->addWidget(tip);
  editorsLayout->addWidget(aiRow);
  auto* splitter = new QSplitter(Qt::Vertical, page);
  // The lists are above and the editors below, so the user can give more room to either.
  splitter->addWidget(lists);
  splitter->addWidget(editors);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(splitter);
  return page;
}

QWidget* TAppLanguagesDockForm::CreateResourcesPage()
{
  auto* page = new QWidget(this);
  // RefreshResourcesData finds the page by this name in order to reach its filter.
  page->setObjectName(QStringLiteral("ResourcesTabSheet"));
  // The object name is a general one, so it is looked up inside this page and not through Filter,
  // which searches the whole panel.
  auto* filter =
      new TFilterEdit(QStringLiteral("FilterEdit"), Shared::Translate(QStringLiteral("Write here to filter the app resources")), page);
  connect(filter, &QLineEdit::textChanged, this, &TAppLanguagesDockForm::RefreshResourcesData);
  FResourcesListBox = NewList(QStringLiteral("ResourcesListBox"), Shared::Translate(QStringLiteral("Resources")));
  // Filling this list selects nothing, unlike the lists on the interface tab, so the editors stay
  // empty until a resource is clicked.
  connect(FResourcesListBox, &QListWidget::itemClicked, this, [this] { ShowResourceTranslation(); });

  auto* originalLabel = new QLabel(Shared::Translate(QStringLiteral("Original")), page);
  FResOriginalEditor = new QPlainTextEdit(page);
  FResOriginalEditor->setObjectName(QStringLiteral("ResOriginalEditor"));
  FResOriginalEditor->setReadOnly(true);
  originalLabel->setBuddy(FResOriginalEditor);
  FResOriginalEditor->setAccessibleName(originalLabel->text());
  auto* translationLabel = new QLabel(Shared::Translate(QStringLiteral("Translation")), page);
  FResTranslationEditor = new QPlainTextEdit(page);
  FResTranslationEditor->setObjectName(QStringLiteral("ResTranslationEditor"));
  translationLabel->setBuddy(FResTranslationEditor);
  FResTranslationEditor->setAccessibleName(translationLabel->text());
  for (QPlainTextEdit* editor : {FResOriginalEditor, FResTranslationEditor})
    TPanelUtils::SetupCodeBox(editor);
  auto* resTranslationProblem = TPanelUtils::NewProblemLabel(page, QStringLiteral("ResTranslationProblemLabel"));
  // As on the interface tab, the check runs for loaded text as well as for typed text and lives as
  // long as its label.
  connect(FResTranslationEditor, &QPlainTextEdit::textChanged, resTranslationProblem, [this, resTranslationProblem] {
    TPanelUtils::ShowValueProblem(resTranslationProblem, FResTranslationEditor, FAppModuleRef, false);
  });
  // Same rule as for the interface editor: only the user's own typing is stored here, not loaded
  // text and not the output of a running translation.
  connect(FResTranslationEditor, &QPlainTextEdit::textChanged, this, [this] {
    if (FLoading || (FResourceTranslation && FResourceTranslation->IsTranslating()))
      return;
    const TEntry entry = ResourceEntry();
    if (entry.Store)
      entry.Store(TVclUtils::EditorText(FResTranslationEditor));
  });
  QLabel* tip = OWN::NewTranslationTip(page);
  QComboBox* box = nullptr;
  QPushButton* button = nullptr;
  QWidget* aiRow = CreateAIRow(QStringLiteral("Resource"), page, box, button);
  // CreateAIRow has named the box AIToolsResourceComboBox; it gets the plural here, while the
  // button keeps the name TranslateResourceButton.
  box->setObjectName(QStringLiteral("AIToolsResourcesComboBox"));
  auto* action = new QAction(Shared::Translate(QStringLiteral("Translate resource")), this);
  action->setObjectName(QStringLiteral("TranslateResourceAction"));
  action->setToolTip(Shared::Translate(QStringLiteral("Press here to translate using the AI tool for translations")));
  button->setToolTip(action->toolTip());
  // The same arrangement as for the interface, but with ResourceEntry as the target. Each tab has
  // its own translation object, so each checks only its own running state.
  FResourceTranslation = new TAITranslation(
      {action, button, box, FResOriginalEditor, FResTranslationEditor},
      [this] { return FLanguagesComboBox->currentText(); },
      [this] {
        const TEntry entry = ResourceEntry();
        return TAITranslation::TTarget{entry.Key, entry.Store, FAppModuleRef};
      },
      this);

  auto* left = new QWidget(page);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(filter);
  leftLayout->addWidget(FResourcesListBox, 1);
  auto* right = new QWidget(page);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(originalLabel);
  rightLayout->addWidget(FResOriginalEditor, 1);
  rightLayout->addWidget(translationLabel);
  rightLayout->addWidget(FResTranslationEditor, 1);
  rightLayout->addWidget(resTranslationProblem);
  rightLayout->addWidget(tip);
  rightLayout->addWidget(aiRow);
  auto* splitter = new QSplitter(page);
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(splitter);
  return page;
}

// Shows the original values above and the translated ones below, with one helper building both
// groups so that their rows line up.
QWidget* TAppLanguagesDockForm::CreateSidebarPage()
{
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("SidebarTabSheet"));
  const auto edit = [page](const QString& Name, bool ReadOnly) {
    auto* line = new QLineEdit(page);
    line->setObjectName(Name);
    line->setReadOnly(ReadOnly);
    return line;
  };
  FOriginalSidebarHeaderEdit = edit(QStringLiteral("OriginalSidebarHeaderEdit"), true);
  FOriginalSidebarImageUrlEdit = edit(QStringLiteral("OriginalSidebarImageUrlEdit"), true);
  FOriginalSidebarItemsEdit = edit(QStringLiteral("OriginalSidebarItemsEdit"), true);
  FSidebarHeaderEdit = edit(QStringLiteral("SidebarHeaderEdit"), false);
  FSidebarImageUrlEdit = edit(QStringLiteral("SidebarImageUrlEdit"), false);
  // Read-only in the translation group too: the items are changed through the dialog behind the
  // Edit button, and EditSidebarItems puts the accepted text here.
  FSidebarItemsEdit = edit(QStringLiteral("SidebarItemsEdit"), true);
  FViewSidebarItemsButton = new QPushButton(Shared::Translate(QStringLiteral("View")), page);
  FViewSidebarItemsButton->setObjectName(QStringLiteral("ViewSidebarItemsButton"));
  FViewSidebarItemsButton->setAccessibleName(Shared::Translate(QStringLiteral("View the original sidebar items")));
  FEditSidebarItemsButton = new QPushButton(Shared::Translate(QStringLiteral("Edit")), page);
  FEditSidebarItemsButton->setObjectName(QStringLiteral("EditSidebarItemsButton"));
  FEditSidebarItemsButton->setAccessibleName(Shared::Translate(QStringLiteral("Edit the translated sidebar items")));
  // True opens the original items for viewing only; false opens the translated ones for editing.
  connect(FViewSidebarItemsButton, &QPushButton::clicked, this, [this] { EditSidebarItems(true); });
  connect(FEditSidebarItemsButton, &QPushButton::clicked, this, [this] { EditSidebarItems(false); });
  // textEdited comes only from the user and not from setText. RefreshSidebarData can therefore
  // fill these fields without raising FLoading.
  for (QLineEdit* line : {FSidebarHeaderEdit, FSidebarImageUrlEdit})
    connect(line, &QLineEdit::textEdited, this, &TAppLanguagesDockForm::StoreSidebarTranslation);

  const auto group = [page](const QString& Caption, QLineEdit* Header, QLineEdit* Image, QLineEdit* Items,
                            QPushButton* Button) {
    auto* box = new QGroupBox(Caption, page);
    auto* form = new QFormLayout(box);
    // Caption is captured by reference, which holds because row is called only inside this call of
    // group.
    const auto row = [form, box, &Caption](const QString& Label, QWidget* Field, QWidget* Extra) {
      auto* label = new QLabel(Label, box);
      label->setBuddy(Field);
      // Both groups use the same row labels, so the group caption is put in front, as in "Original
      // Sidebar header", to tell the fields apart.
      Field->setAccessibleName(Caption + QStringLiteral(" ") + Label);
      if (!Extra) {
        form->addRow(label, Field);
        return;
      }
      // A field with a button goes into a line of its own, where the field takes the free width.
      auto* line = new QHBoxLayout();
      line->addWidget(Field, 1);
      line->addWidget(Extra);
      form->addRow(label, line);
    };
    row(Shared::Translate(QStringLiteral("Sidebar header")), Header, nullptr);
    row(Shared::Translate(QStringLiteral("Sidebar image URL")), Image, nullptr);
    row(Shared::Translate(QStringLiteral("Sidebar items")), Items, Button);
    return box;
  };
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group(Shared::Translate(QStringLiteral("Original")), FOriginalSidebarHeaderEdit, FOriginalSidebarImageUrlEdit,
                          FOriginalSidebarItemsEdit, FViewSidebarItemsButton));
  layout->addWidget(group(Shared::Translate(QStringLiteral("Translation")), FSidebarHeaderEdit, FSidebarImageUrlEdit,
                          FSidebarItemsEdit, FEditSidebarItemsButton));
  layout->addStretch(1);
  return page;
}

// Gives null when no filter has that name, and the callers use the result directly, so pass a name
// that CreateInterfacePage has set.
TFilterEdit* TAppLanguagesDockForm::Filter(const QString& Name) const { return findChild<TFilterEdit*>(Name); }

QAction* TAppLanguagesDockForm::Action(const QString& Name) const { return findChild<QAction*>(Name); }

void TAppLanguagesDockForm::SetAppModuleRef(TAppModule* App)
{
  FAppModuleRef = App;
  // The code belongs to the app shown before. Once it is cleared, the call below picks the first
  // language of the new app.
  FCurrentLanguage.clear();
  FillLanguagesComboBox();
}

// Reads the languages again whenever the panel becomes visible. The current language is kept if it
// still exists, but the tabs are refilled and lose their selections.
void TAppLanguagesDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  FillLanguagesComboBox();
}

bool TAppLanguagesDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

// Completes the F1 handling that event begins: the help opens when the key is released, and other
// keys go to the base class.
void TAppLanguagesDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  if (!TVclUtils::TakeHelpKeyRelease(Event, [] { ShowProgramHelpTopic(OWN::LanguagesHelpTopic); }))
    QWidget::keyReleaseEvent(Event);
}

// Everything here depends only on there being a current language. The View button is left out,
// because the original items can be looked at without one.
void TAppLanguagesDockForm::UpdateActions()
{
  const bool language = !FCurrentLanguage.isEmpty();
  Action(QStringLiteral("EditLanguageAction"))->setEnabled(language);
  Action(QStringLiteral("RemoveLanguageAction"))->setEnabled(language);
  for (QWidget* widget : {static_cast<QWidget*>(FSidebarHeaderEdit), static_cast<QWidget*>(FSidebarImageUrlEdit),
                          static_cast<QWidget*>(FEditSidebarItemsButton)})
    widget->setEnabled(language);
}

// No app or an unknown code gives an empty string, so the caller need not test for either.
QString TAppLanguagesDockForm::LanguageNameOf(const QString& Code) const
{
  const TAppTranslationLanguage* language = FAppModuleRef ? FAppModuleRef->Translations.FindLanguage(Code) : nullptr;
  return language ? language->Name : QString();
}

// ---- Languages ---------------------------------------------------------------------

void TAppLanguagesDockForm::FillLanguagesComboBox()
{
  // clear and the first addItem both change the current index. Unmuted, SelectorChanged would take
  // the first language as the user's choice and lose the current one.
  FLoading = true;
  FLanguagesComboBox->clear();
  if (FAppModuleRef)
    for (const auto& language : FAppModuleRef->Translations.Languages) {
      const QString flag = Shared::TLanguageFlags::FlagFilePath(language->Code);
      // The code goes in as item data, which is what findData and SelectorChanged read; the name
      // is only for display. A language without a flag file gets an empty icon.
      FLanguagesComboBox->addItem(flag.isEmpty() ? QIcon() : QIcon(flag), language->Name, language->Code);
    }
  FLoading = false;
  // Returns without emptying the tabs or the current code. RemoveLanguage therefore does both
  // itself before it calls this method.
  if (FLanguagesComboBox->count() == 0) {
    FLanguagesComboBox->setEnabled(false);
    UpdateActions();
    return;
  }
  FLanguagesComboBox->setEnabled(true);
  // By code: two languages may share a name.
  int index = FCurrentLanguage.isEmpty() ? -1 : FLanguagesComboBox->findData(FCurrentLanguage);
  // No current language, or one that is gone, falls back to the first. With es and fr in the list
  // and de as the current code, findData gives -1 and es becomes current.
  if (index < 0) {
    index = 0;
    FCurrentLanguage = FLanguagesComboBox->itemData(0).toString();
  }
  // Muted as well, because the refresh is called by hand just below. Index 0 is usually current
  // already after the filling, and setting it again would give no signal at all.
  FLoading = true;
  FLanguagesComboBox->setCurrentIndex(index);
  FLoading = false;
  RefreshAppLanguageData();
  UpdateActions();
}

// Handles a choice made by the user. An index of -1 means an empty selector, which has no code to
// read.
void TAppLanguagesDockForm::SelectorChanged()
{
  if (FLoading || FLanguagesComboBox->currentIndex() < 0)
    return;
  FCurrentLanguage = FLanguagesComboBox->currentData().toString();
  RefreshAppLanguageData();
  UpdateActions();
}

// Code and Name carry the starting values in and the accepted ones out; after a cancel they are
// unchanged. The code comes back trimmed but the name does not. An empty Caption leaves the
// dialog's own title.
bool TAppLanguagesDockForm::ShowLanguageDialog(const QString& Caption, QString& Code, QString& Name)
{
  TNewAppTranslationForm dialog(this);
  dialog.SetApp(FAppModuleRef);
  if (!Caption.isEmpty())
    dialog.setWindowTitle(Caption);
  dialog.LanguageCodeEdit()->setText(Code);
  dialog.LanguageNameEdit()->setText(Name);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  Code = dialog.LanguageCodeEdit()->text().trimmed();
  Name = dialog.LanguageNameEdit()->text();
  return true;
}

void TAppLanguagesDockForm::NewLanguage()
{
  if (!FAppModuleRef)
    return;
  QString code;
  QString name;
  // A refused code shows a warning and opens the dialog again with empty fields. The loop ends
  // only with an acceptable code or a cancel.
  for (;;) {
    code.clear();
    name.clear();
    if (!ShowLanguageDialog(QString(), code, name))
      return;
    // The app's own language is the source of the texts, so it cannot also be a translation.
    if (code == FAppModuleRef->Language)
      MessageDlg().ShowWarning(QStringLiteral("The new language cannot be the same than the app language."));
    else if (FAppModuleRef->TranslationLanguageExists(code))
      MessageDlg().ShowWarning(Shared::Format(Shared::Translate(QStringLiteral("A language with the code \"%s\" already exists.")), {code}));
    else
      break;
  }
  FAppModuleRef->Translations.AddLanguage(code, name.trimmed());
  TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
  // Set before the selector is refilled, so the new language is the one selected and shown.
  FCurrentLanguage = code;
  FillLanguagesComboBox();
}

void TAppLanguagesDockForm::EditLanguage()
{
  TAppTranslationLanguage* language =
      FAppModuleRef ? FAppModuleRef->Translations.FindLanguage(FCurrentLanguage) : nullptr;
  if (!language)
    return;
  QString code;
  QString name;
  // Each round starts again from the stored code and name, so a refused entry is not carried over.
  // Unlike for a new language, the unchanged code is accepted, which lets the user change only the
  // name.
  for (;;) {
    code = FCurrentLanguage;
    name = language->Name;
    if (!ShowLanguageDialog(Shared::Translate(QStringLiteral("Edit language")), code, name))
      return;
    if (code == FAppModuleRef->Language)
      MessageDlg().ShowWarning(QStringLiteral("The new language cannot be the same than the app language."));
    else if (code != FCurrentLanguage && FAppModuleRef->TranslationLanguageExists(code))
      MessageDlg().ShowWarning(Shared::Format(Shared::Translate(QStringLiteral("A language with the code \"%s\" already exists.")), {code}));
    else
      break;
  }
  // A copy is needed because FCurrentLanguage takes the new code further down.
  const QString oldCode = FCurrentLanguage;
  // The stored translations move to the new code first, then the language itself does. When only
  // the name was edited there is nothing to move.
  if (code != oldCode)
    RenameLanguageCode(oldCode, code);
  FAppModuleRef->Translations.ChangeCode(*language, code);
  language->Name = name;
  // Must be set before the selector is refilled: the old code would no longer be found there, and
  // the first language would be selected instead.
  FCurrentLanguage = code;
  TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
  FillLanguagesComboBox();
}

void TAppLanguagesDockForm::RenameLanguageCode(const QString& OldCode, const QString& NewCode)
{
  // Translations are keyed by the code everywhere: the language keeps them
  // only when every one of them follows the new code. Entries already
  // under the new code belong to a language removed earlier (they are left
  // out of the files): they give way, so the renamed ones are the ones read.
  for (const auto& owned : FAppModuleRef->ViewsList()) {
    TViewDocument* view = owned.get();
    // Tracks whether this view was touched, so that views without texts in either language are not
    // marked as edited.
    bool changed = false;
    for (TControlBase* control : view->Controls.AllControls()) {
      TObjectList<TAppLanguageDefinition>& entries = control->Languages();
      // Going from pt to pt-BR, a control with an old pt-BR entry and a pt entry first loses the
      // old one, then pt becomes pt-BR, and one entry is left. In the other order the renamed
      // entry would be deleted too. Counting down keeps the remaining indexes valid after a
      // deletion.
      for (int i = entries.Count() - 1; i >= 0; --i)
        if (entries[i]->Code == NewCode) {
          entries.Delete(i);
          changed = true;
        }
      for (const auto& entry : entries)
        if (entry->Code == OldCode) {
          entry->Code = NewCode;
          changed = true;
        }
    }
    if (changed)
      TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(view));
  }
  // The same two steps, delete and then rename, for the resources. They belong to the app and not
  // to a view, and EditLanguage reports the app as edited afterwards.
  for (const auto& resource : FAppModuleRef->AppResources) {
    for (int i = resource->Languages.Count() - 1; i >= 0; --i)
      if (resource->Languages[i]->Code == NewCode)
        resource->Languages.Delete(i);
    for (const auto& entry : resource->Languages)
      if (entry->Code == OldCode)
        entry->Code = NewCode;
  }
  // The sidebar texts follow the same rule, with one entry per language for the whole sidebar.
  TObjectList<TAppSidebarLanguage>& sidebar = FAppModuleRef->SidebarLanguages.Languages;
  for (int i = sidebar.Count() - 1; i >= 0; --i)
    if (sidebar[i]->Code == NewCode)
      sidebar.Delete(i);
  for (const auto& entry : sidebar)
    if (entry->Code == OldCode)
      entry->Code = NewCode;
  // Both go: the old code is no longer in use, and under the new one there may be data from a
  // language removed earlier.
  TPanelUtils::RemoveLanguageCache(FAppModuleRef, OldCode);
  TPanelUtils::RemoveLanguageCache(FAppModuleRef, NewCode);
}

// Removes the current language after a confirmation. The tabs, the current code and the selector
// are then reset in that order, whether or not another language is left.
void TAppLanguagesDockForm::RemoveLanguage()
{
  if (!FAppModuleRef || FCurrentLanguage.isEmpty() ||
      !MessageDlg().Confirm(Shared::Format(Shared::Translate(QStringLiteral("Are you sure to remove the \"%s\" app language? Caution. "
                                                             "This action cannot be undo.")),
                                   {FLanguagesComboBox->currentText()}),
                            Shared::TMsgDlgBtn::No))
    return;
  TObjectList<TAppTranslationLanguage>& languages = FAppModuleRef->Translations.Languages;
  for (int i = languages.Count() - 1; i >= 0; --i)
    if (languages[i]->Code == FCurrentLanguage) {
      // Dropped while FCurrentLanguage still names the language; the code is cleared only after
      // the loop.
      TPanelUtils::RemoveLanguageCache(FAppModuleRef, FCurrentLanguage);
      FAppModuleRef->Translations.RemoveLanguage(i);
      // The view files drop the language's texts only when they are
      // written again: the views holding any are.
      for (const auto& view : FAppModuleRef->ViewsList())
        for (const TControlBase* control : view->Controls.AllControls())
          if (std::any_of(control->Languages().begin(), control->Languages().end(),
                          [this](const auto& Entry) { return Entry->Code == FCurrentLanguage; })) {
            // One text in the language is enough to report the view, so the search stops at the
            // first control that has one and goes on to the next view.
            TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(view.get()));
            break;
          }
      TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
      // The list has just lost an element and codes do not repeat, so the search ends here.
      break;
    }
  // When this was the last language, FillLanguagesComboBox returns early and would leave the
  // removed translations on the screen.
  ClearLanguageData();
  FCurrentLanguage.clear();
  FillLanguagesComboBox();
  // With a language left, the refill has already updated the labels. Without one they would still
  // name the removed language.
  if (FCurrentLanguage.isEmpty())
    RefreshTranslationLabels();
}

// ---- Showing -------------------------------------------------------------------------

void TAppLanguagesDockForm::RefreshAppLanguageData()
{
  // Needs both a language and an app; without them the tabs are left as they are, and emptying
  // them is up to the caller.
  if (FCurrentLanguage.isEmpty() || !FAppModuleRef)
    return;
  // Comes first because the resource refresh does not empty its editors, so they would go on
  // showing a text in the language left behind.
  ClearLanguageData();
  RefreshInterfaceData();
  RefreshResourcesData();
  RefreshSidebarData();
  RefreshTranslationLabels();
}

void TAppLanguagesDockForm::ClearLanguageData()
{
  // Clearing an editor emits textChanged. With the flag up, the empty text is not taken for a
  // translation to store.
  FLoading = true;
  for (QListWidget* list : {FViewsListBox, FDialogsListBox, FFramesListBox, FControlsListBox, FPropertiesListBox,
                            FResourcesListBox})
    list->clear();
  for (QPlainTextEdit* editor : {FOriginalEditor, FTranslationEditor, FResOriginalEditor, FResTranslationEditor})
    editor->clear();
  for (QLineEdit* line : {FOriginalSidebarHeaderEdit, FOriginalSidebarImageUrlEdit, FOriginalSidebarItemsEdit,
                          FSidebarHeaderEdit, FSidebarImageUrlEdit, FSidebarItemsEdit})
    line->clear();
  FLoading = false;
}

// Names the languages in the captions, such as Original (English) and Translation (Spanish), or
// uses the plain words when there is no language. The second name comes from the selector, so that
// must be up to date before the call.
void TAppLanguagesDockForm::RefreshTranslationLabels()
{
  if (!FCurrentLanguage.isEmpty() && FAppModuleRef) {
    FOriginalLabel->setText(Shared::Format(Shared::Translate(QStringLiteral("Original (%s)")), {FAppModuleRef->LanguageName}));
    FTranslationLabel->setText(Shared::Format(Shared::Translate(QStringLiteral("Translation (%s)")), {FLanguagesComboBox->currentText()}));
  } else {
    FOriginalLabel->setText(Shared::Translate(QStringLiteral("Original")));
    FTranslationLabel->setText(Shared::Translate(QStringLiteral("Translation")));
  }
  // The labels change with the language, so the accessible names of the editors are set again to
  // match them.
  FOriginalEditor->setAccessibleName(FOriginalLabel->text());
  FTranslationEditor->setAccessibleName(FTranslationLabel->text());
}

// Fills the three view lists and leaves everything below them empty, since no view is selected
// after the clearing.
void TAppLanguagesDockForm::RefreshInterfaceData()
{
  if (FCurrentLanguage.isEmpty() || !FAppModuleRef)
    return;
  FLoading = true;
  for (QListWidget* list : {FViewsListBox, FDialogsListBox, FFramesListBox, FControlsListBox, FPropertiesListBox})
    list->clear();
  FOriginalEditor->clear();
  FTranslationEditor->clear();
  FLoading = false;
  for (const auto& owned : FAppModuleRef->ViewsList()) {
    const TViewDocument* view = owned.get();
    // A frame is tested for before a dialog, so a view that reports both goes to the frames. The
    // filter name below is chosen in the same order; keep the two alike, or a list would be
    // filtered by another list's text.
    QListWidget* list = view->IsFrame() ? FFramesListBox : view->IsDialog() ? FDialogsListBox : FViewsListBox;
    const QString filterName = view->IsFrame() ? QStringLiteral("FramesFilterEdit")
                               : view->IsDialog() ? QStringLiteral("DialogsFilterEdit")
                                                  : QStringLiteral("ViewsFilterEdit");
    if (Filter(filterName)->Matches(view->Name()))
      list->addItem(view->Name());
  }
}

// Views, dialogs and frames act as one choice spread over three lists, so a click in one takes the
// selection away from the other two. SelectedViewName depends on this.
void TAppLanguagesDockForm::ViewListClicked(QListWidget* List)
{
  const QString name = OWN::SelectedText(List);
  for (QListWidget* other : {FViewsListBox, FDialogsListBox, FFramesListBox})
    if (other != List)
      other->clearSelection();
  if (!name.isEmpty())
    FillViewControls(name);
}

void TAppLanguagesDockForm::FillViewControls(const QString& ViewName)
{
  // The old controls and texts belong to another view and go first, before any early return, so
  // nothing stale stays when the view is not found.
  FLoading = true;
  FControlsListBox->clear();
  FPropertiesListBox->clear();
  FOriginalEditor->clear();
  FTranslationEditor->clear();
  FLoading = false;
  const TViewDocument* view = FAppModuleRef ? FAppModuleRef->GetViewByName(ViewName) : nullptr;
  if (!view)
    return;
  const TFilterEdit* filter = Filter(QStringLiteral("ControlsFilterEdit"));
  // A std::function, because the lambda calls itself for nested controls. A control without
  // translatable properties is not listed, but what it holds is still visited, so a button inside
  // a plain container can appear.
  const std::function<void(TControlBase*)> visit = [&](TControlBase* Control) {
    // A container the filter hides hides what it holds too.
    if (!filter->Matches(Control->Name()))
      return;
    if (!Control->TranslatableProps().isEmpty())
      FControlsListBox->addItem(Control->Name());
    for (int i = 0; i < Control->ControlCount(); ++i)
      visit(Control->Controls(i));
  };
  for (TControlBase* control : view->Controls.TopLevelControls())
    visit(control);
  if (FControlsListBox->count() > 0) {
    // Selecting by code gives no itemClicked, so the next level is called by hand. One click on a
    // view thus leads straight to the first property of its first control.
    FControlsListBox->setCurrentRow(0);
    FillControlProperties();
  }
}

// Gives the name from whichever of the three lists has a selection, or an empty string.
QString TAppLanguagesDockForm::SelectedViewName() const
{
  for (const QListWidget* list : {FViewsListBox, FDialogsListBox, FFramesListBox})
    if (!OWN::SelectedText(list).isEmpty())
      return OWN::SelectedText(list);
  return {};
}

// Found again by name at each call, so a control deleted since the list was filled gives null. The
// name is looked up only within the selected view.
TControlBase* TAppLanguagesDockForm::SelectedControl() const
{
  const QString controlName = OWN::SelectedText(FControlsListBox);
  const TViewDocument* view =
      FAppModuleRef && !controlName.isEmpty() ? FAppModuleRef->GetViewByName(SelectedViewName()) : nullptr;
  return view ? view->Controls.GetControlByName(controlName) : nullptr;
}

QString TAppLanguagesDockForm::SelectedProperty() const { return OWN::SelectedText(FPropertiesListBox); }

QString TAppLanguagesDockForm::SelectedResource() const { return OWN::SelectedText(FResourcesListBox); }

// Lists the translatable properties of the selected control that pass the filter, and goes on to
// show the first. With none, both editors stay empty.
void TAppLanguagesDockForm::FillControlProperties()
{
  FLoading = true;
  FPropertiesListBox->clear();
  FOriginalEditor->clear();
  FTranslationEditor->clear();
  FLoading = false;
  const TControlBase* control = SelectedControl();
  if (!control)
    return;
  const TFilterEdit* filter = Filter(QStringLiteral("ControlPropsFilterEdit"));
  for (const QString& key : control->TranslatableProps())
    if (filter->Matches(key))
      FPropertiesListBox->addItem(key);
  if (FPropertiesListBox->count() > 0) {
    FPropertiesListBox->setCurrentRow(0);
    ShowPropertyTranslation();
  }
}

// The flag stays up over the clearing and both setPlainText calls; otherwise merely looking at a
// property would store its text as a translation and mark the control as edited.
void TAppLanguagesDockForm::ShowPropertyTranslation()
{
  FLoading = true;
  FOriginalEditor->clear();
  FTranslationEditor->clear();
  if (const TControlBase* control = SelectedControl(); control && !SelectedProperty().isEmpty()) {
    const QString original = control->GetTranslatablePropValue(SelectedProperty());
    FOriginalEditor->setPlainText(original);
    FTranslationEditor->setPlainText(control->GetLanguageProperty(FCurrentLanguage, SelectedProperty(), original));
  }
  FLoading = false;
  // The focus goes to the property list and not to the editor, also when this was reached through
  // a click on a view or a control.
  FPropertiesListBox->setFocus();
}

// Describes where the text in the translation editor belongs. It is empty when a control, a
// property or the language is missing, and its Store then cannot be called.
TAppLanguagesDockForm::TEntry TAppLanguagesDockForm::InterfaceEntry() const
{
  const TControlBase* control = SelectedControl();
  const QString property = SelectedProperty();
  if (!control || property.isEmpty() || FCurrentLanguage.isEmpty())
    return {};
  // Names are copied instead of keeping the control pointer, because Store may run later, at the
  // end of an AI translation, when the control may be gone.
  const QString view = SelectedViewName();
  const QString name = control->Name();
  const QString code = FCurrentLanguage;
  // This method is const, but storing changes the app through the panel, so the constness is
  // removed for the function returned below.
  auto* self = const_cast<TAppLanguagesDockForm*>(this);
  // A null character separates the parts, so that different parts cannot run together: a with bc
  // and ab with c would otherwise both read abc. The first part keeps interface keys apart from
  // resource keys.
  return {QStringList{QStringLiteral("interface"), code, view, name, property}.join(QChar(0)),
          [self, view, name, property, code](const QString& Text) {
            self->StoreInterfaceTranslation(view, name, property, code, Text);
          }};
}

// Stores under the code it is given and not under FCurrentLanguage, so a late result goes to its
// own language even if the user has picked another.
void TAppLanguagesDockForm::StoreInterfaceTranslation(const QString& ViewName, const QString& ControlName,
                                                      const QString& Property, const QString& Code,
                                                      const QString& Text)
{
  const TViewDocument* view = FAppModuleRef ? FAppModuleRef->GetViewByName(ViewName) : nullptr;
  TControlBase* control = view ? view->Controls.GetControlByName(ControlName) : nullptr;
  // A view or control that went meanwhile stores nothing.
  if (!control)
    return;
  control->SetLanguageProperty(Code, Property, Text);
  // The edited object is the control itself, unlike for resources and the sidebar, where the app
  // is reported.
  TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(control));
  TPanelUtils::RemoveLanguageCache(FAppModuleRef, Code);
}

// ---- Resources -------------------------------------------------------------------------

void TAppLanguagesDockForm::RefreshResourcesData()
{
  // Filters the resource names into the list without selecting any of them.
  if (FCurrentLanguage.isEmpty() || !FAppModuleRef)
    return;
  FResourcesListBox->clear();
  // Goes through the page because the name FilterEdit is a general one; the search is then limited
  // to this tab.
  const TFilterEdit* filter = findChild<QWidget*>(QStringLiteral("ResourcesTabSheet"))->findChild<TFilterEdit*>(QStringLiteral("FilterEdit"));
  for (const auto& resource : FAppModuleRef->AppResources)
    if (filter->Matches(resource->Name))
      FResourcesListBox->addItem(resource->Name);
}

// Shows the original and the translation of the selected resource. The flag is up for the whole
// method, so neither the clearing nor the filling is stored.
void TAppLanguagesDockForm::ShowResourceTranslation()
{
  FLoading = true;
  FResOriginalEditor->clear();
  FResTranslationEditor->clear();
  const QString name = SelectedResource();
  if (FAppModuleRef && !name.isEmpty())
    for (const auto& resource : FAppModuleRef->AppResources)
      if (resource->Name == name) {
        FResOriginalEditor->setPlainText(resource->Value);
        const TAppResourceLanguage* entry = resource->FindLanguage(FCurrentLanguage);
        // A translation of blanks alone counts as missing, and the original value is shown as the
        // starting point. It is stored only when the user changes it.
        const bool translated = entry && !entry->Value.trimmed().isEmpty();
        FResTranslationEditor->setPlainText(translated ? entry->Value : resource->Value);
        break;
      }
  FLoading = false;
}

// The counterpart of InterfaceEntry for a resource: one name is enough to find it, so the key has
// three parts. An unselected resource or language gives an empty entry.
TAppLanguagesDockForm::TEntry TAppLanguagesDockForm::ResourceEntry() const
{
  const QString name = SelectedResource();
  if (name.isEmpty() || FCurrentLanguage.isEmpty())
    return {};
  const QString code = FCurrentLanguage;
  auto* self = const_cast<TAppLanguagesDockForm*>(this);
  return {QStringList{QStringLiteral("resource"), code, name}.join(QChar(0)),
          [self, name, code](const QString& Text) { self->StoreResourceTranslation(name, code, Text); }};
}

// Finds the resource by name when the text arrives; if it is gone, the loop ends and nothing is
// stored or reported.
void TAppLanguagesDockForm::StoreResourceTranslation(const QString& ResourceName, const QString& Code,
                                                     const QString& Text)
{
  if (!FAppModuleRef)
    return;
  for (const auto& resource : FAppModuleRef->AppResources)
    if (resource->Name == ResourceName) {
      TAppResourceLanguage* entry = resource->FindLanguage(Code);
      // The entry for a language is created when its first text is stored, so resources that were
      // only looked at get none.
      if (!entry) {
        entry = resource->Languages.Add();
        entry->Code = Code;
      }
      // An emptied editor stores an empty value and keeps the entry; ShowResourceTranslation then
      // shows the original again.
      entry->Value = Text;
      TPanelUtils::RemoveLanguageCache(FAppModuleRef, Code);
      TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
      return;
    }
}

// ---- Sidebar ---------------------------------------------------------------------------

void TAppLanguagesDockForm::RefreshSidebarData()
{
  // Fills the original fields, then the translated ones in two passes: first the app's own values,
  // then the translated values that are not blank.
  if (FCurrentLanguage.isEmpty() || !FAppModuleRef)
    return;
  FOriginalSidebarHeaderEdit->setText(FAppModuleRef->SidebarHeader);
  FOriginalSidebarImageUrlEdit->setText(FAppModuleRef->SidebarImageUrl);
  FOriginalSidebarItemsEdit->setText(FAppModuleRef->SidebarItems);
  FSidebarHeaderEdit->setText(FAppModuleRef->SidebarHeader);
  FSidebarImageUrlEdit->setText(FAppModuleRef->SidebarImageUrl);
  FSidebarItemsEdit->setText(FAppModuleRef->SidebarItems);
  // Each value is decided separately. With a translated header and a blank image URL, the header
  // field shows the translation and the image field the app's own URL.
  if (const TAppSidebarLanguage* language = FAppModuleRef->SidebarLanguages.FindLanguage(FCurrentLanguage)) {
    if (!language->Header.trimmed().isEmpty())
      FSidebarHeaderEdit->setText(language->Header);
    if (!language->ImageUrl.trimmed().isEmpty())
      FSidebarImageUrlEdit->setText(language->ImageUrl);
    if (!language->Items.trimmed().isEmpty())
      FSidebarItemsEdit->setText(language->Items);
  }
}

// Opens the original items for viewing or the shown ones for editing. The dialog works on the
// local string, so a cancel leaves the field and the app as they were.
void TAppLanguagesDockForm::EditSidebarItems(bool ReadOnly)
{
  QString items = ReadOnly ? FOriginalSidebarItemsEdit->text() : FSidebarItemsEdit->text();
  const TSidebarItemsEditor& editor = OWN::SidebarItemsEditor();
  // An editor set through SetSidebarItemsEditor goes before the built-in dialog. Both get the same
  // arguments, and both answer whether the user accepted.
  const bool accepted = editor ? editor(this, items, ReadOnly) : TSidebarItemsForm::Edit(this, items, ReadOnly);
  if (ReadOnly || !accepted)
    return;
  FSidebarItemsEdit->setText(items);
  // setText gives no textEdited, so the accepted items have to be stored by hand.
  StoreSidebarTranslation();
}

// Stores all three fields together on each edit, in the entry of the current language. An existing
// entry and a new one are treated differently below.
void TAppLanguagesDockForm::StoreSidebarTranslation()
{
  if (FCurrentLanguage.isEmpty() || !FAppModuleRef)
    return;
  const QString items = FSidebarItemsEdit->text();
  const QString header = FSidebarHeaderEdit->text();
  const QString imageUrl = FSidebarImageUrlEdit->text();
  // An entry that exists takes the header and the image URL just as they are shown, even when they
  // equal the source. Blank ones fall back to the source when the sidebar is shown.
  if (TAppSidebarLanguage* language = FAppModuleRef->SidebarLanguages.FindLanguage(FCurrentLanguage)) {
    // "[]" is no translation: the source items apply.
    language->Items = items == QStringLiteral("[]") ? QString() : items;
    language->Header = header;
    language->ImageUrl = imageUrl;
  } else {
    // A new entry gets only what differs from the source. When the user changes just the header,
    // Items and ImageUrl stay empty, so later changes to the app's own items still show up in this
    // language.
    TAppSidebarLanguage* added = FAppModuleRef->SidebarLanguages.Languages.Add();
    added->Code = FCurrentLanguage;
    if (items.trimmed() != QStringLiteral("[]") && items != FAppModuleRef->SidebarItems)
      added->Items = items;
    // A blank header is left out as well, because it would be read as untranslated anyway.
    if (!header.trimmed().isEmpty() && header != FAppModuleRef->SidebarHeader)
      added->Header = header;
    if (!imageUrl.trimmed().isEmpty() && imageUrl != FAppModuleRef->SidebarImageUrl)
      added->ImageUrl = imageUrl;
  }
  // Drops the data cached for this language alone; the other languages are not touched by the
  // edit.
  TPanelUtils::RemoveLanguageCache(FAppModuleRef, FCurrentLanguage);
  TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
}

} // namespace Vantaro::Designtime
