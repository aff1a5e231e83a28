#include "designtime/shell/optionspanel.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/shell/fileassociation.h"
#include "designtime/shell/previewserver.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace Vantaro::Designtime {

TProgramOptionsDockForm* ProgramOptionsDockForm = nullptr;

namespace {
namespace OWN {

QString Tr(const char* English) { return Shared::Translate(QString::fromLatin1(English)); }

template <class TWidget>
TWidget* Named(TWidget* Widget, const char* Name)
{
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

// One page: a scrolling column of groups.
struct TPageBuilder
{
  QScrollArea* Page;
  QWidget* Body;
  QVBoxLayout* Layout;

  explicit TPageBuilder(const char* Name)
  {
    Page = new QScrollArea();
    Page->setObjectName(QString::fromLatin1(Name));
    Page->setWidgetResizable(true);
    Page->setFrameShape(QFrame::NoFrame);
    Body = new QWidget(Page);
    Layout = new QVBoxLayout(Body);
    Page->setWidget(Body);
  }

  QFormLayout* Group(const char* Caption)
  {
    auto* group = new QGroupBox(Tr(Caption), Body);
    auto* form = new QFormLayout(group);
    Layout->addWidget(group);
    return form;
  }

  QWidget* Finish()
  {
    Layout->addStretch(1);
    return Page;
  }
};

QLabel* LinkLabel(const QString& Text, QWidget* Parent)
{
  auto* label = new QLabel(Parent);
  label->setText(QStringLiteral("<a href=\"#\">") + Text.toHtmlEscaped() + QStringLiteral("</a>"));
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  return label;
}

// A tip: plain paragraphs, the last of which is a link when LinkText is set.
QLabel* TipLabel(const QStringList& Paragraphs, const QString& LinkText, QWidget* Parent)
{
  QString html;
  for (const QString& paragraph : Paragraphs)
    html += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
  if (!LinkText.isEmpty())
    html += QStringLiteral("<p><a href=\"#\">") + LinkText.toHtmlEscaped() + QStringLiteral("</a></p>");
  auto* label = new QLabel(html, Parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  return label;
}

QSlider* TrackBar(int Minimum, int Maximum, QWidget* Parent)
{
  auto* slider = new QSlider(Qt::Horizontal, Parent);
  slider->setRange(Minimum, Maximum);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setPageStep(1);
  return slider;
}

QSpinBox* SpinEdit(int Minimum, int Maximum, QWidget* Parent)
{
  auto* spin = new QSpinBox(Parent);
  spin->setRange(Minimum, Maximum);
  return spin;
}

// A push button that runs an action and follows its enabled state.
QPushButton* ActionButton(QAction* Action, const QString& Caption, QWidget* Parent)
{
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(Action->objectName() + QStringLiteral("Button"));
  button->setEnabled(Action->isEnabled());
  QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
  QObject::connect(Action, &QAction::changed, button, [button, Action] { button->setEnabled(Action->isEnabled()); });
  return button;
}

QToolButton* ActionToolButton(QAction* Action, QWidget* Parent)
{
  auto* button = new QToolButton(Parent);
  button->setDefaultAction(Action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

void SelectText(QComboBox* Box, const QString& Text)
{
  // Settings written by hand may differ in letter case only.
  Box->setCurrentIndex(Box->findText(Text, Qt::MatchFixedString));
}

constexpr int PageRole = Qt::UserRole + 1;

// The rows of the AI tasks on the AI pages: the part of their controls'
// names ("AIToolsCodeGenComboBox", "OllamaAIToolCodeGenModelEdit") and
// their caption.
struct TAITaskRow
{
  TAITask Task;
  const char* Name;
  const char* Caption;
};
constexpr TAITaskRow AITaskRows[] = {{TAITask::Translation, "Translations", "For language translation"},
                                     {TAITask::CodeGeneration, "CodeGen", "For code generation"},
                                     {TAITask::ChatConversation, "ChatConv", "For chat conversation"}};

// One row per task in Form: a widget named Prefix + the task's name + Suffix.
template <class TWidget>
void AddAITaskRows(QFormLayout* Form, QWidget* Parent, const char* Prefix, const char* Suffix,
                   std::array<TWidget*, AITaskCount>& Widgets)
{
  for (const TAITaskRow& row : AITaskRows) {
    TWidget* widget = new TWidget(Parent);
    widget->setObjectName(QLatin1String(Prefix) + QLatin1String(row.Name) + QLatin1String(Suffix));
    Form->addRow(Tr(row.Caption), widget);
    Widgets[std::size_t(row.Task)] = widget;
  }
}

// The models group of a provider's page: one model per task and a link
// (LinkName) that puts back the models of a fresh settings group.
template <class TProviderGroup>
void AddModelsGroup(TPageBuilder& Page, const char* Prefix, const char* LinkName,
                    std::array<QLineEdit*, AITaskCount>& Edits)
{
  QFormLayout* models = Page.Group("Models");
  AddAITaskRows(models, Page.Body, Prefix, "ModelEdit", Edits);
  QLabel* defaults = Named(LinkLabel(Tr("Set default models"), Page.Body), LinkName);
  QObject::connect(defaults, &QLabel::linkActivated, defaults, [Edits] {
    const TProviderGroup fresh;
    for (const TAITaskRow& row : AITaskRows)
      Edits[std::size_t(row.Task)]->setText(TaskModel(fresh, row.Task));
  });
  models->addRow(defaults);
}

const char* const PredefinedSizes[] = {"320x480", "360x640", "768x1024", "800x1280", "980x1280", "1280x600",
                                       "1920x900"};

} // namespace OWN
} // namespace

TProgramOptionsDockForm::TProgramOptionsDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("ProgramOptionsDockForm"));
  setWindowTitle(OWN::Tr("Program Options"));
  if (!ProgramOptionsDockForm)
    ProgramOptionsDockForm = this;

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);

  FTree = OWN::Named(new QTreeWidget(splitter), "OptionsTreeView");
  FTree->setHeaderHidden(true);
  FTree->setColumnCount(1);
  const auto node = [this](QTreeWidgetItem* ParentNode, const char* Caption, int Page) {
    auto* item = ParentNode ? new QTreeWidgetItem(ParentNode) : new QTreeWidgetItem(FTree);
    item->setText(0, OWN::Tr(Caption));
    item->setData(0, OWN::PageRole, Page);
    return item;
  };
  node(nullptr, "Interface", InterfacePage);
  node(nullptr, "Behaviour", BehaviourPage);
  node(nullptr, "Designer", DesignerPage);
  node(nullptr, "Debugger", DebuggerPage);
  QTreeWidgetItem* aiTools = node(nullptr, "AI tools", AIToolsPage);
  node(aiTools, "General", AIToolsPage);
  node(aiTools, "Ollama AI", OllamaAIPage);
  node(aiTools, "Open AI", OpenAIPage);

  FPages = OWN::Named(new QStackedWidget(splitter), "PageControl");
  FPages->addWidget(CreateInterfacePage());
  FPages->addWidget(CreateBehaviourPage());
  FPages->addWidget(CreateDesignerPage());
  FPages->addWidget(CreateDebuggerPage());
  FPages->addWidget(CreateAIToolsPage());
  FPages->addWidget(CreateOllamaAIPage());
  FPages->addWidget(CreateOpenAIPage());
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 700});
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { SetOptionTab(); });

  FSavedNotice = OWN::Named(new QLabel(OWN::Tr("Options saved"), FPages->currentWidget()), "OptionsSavedPanel");
  FSavedNotice->setAlignment(Qt::AlignCenter);
  FSavedNotice->setFrameShape(QFrame::Box);
  FSavedNotice->setAutoFillBackground(true);
  FSavedNotice->setBackgroundRole(QPalette::ToolTipBase);
  FSavedNotice->setForegroundRole(QPalette::ToolTipText);
  FSavedNotice->hide();
  FSavedNotice->installEventFilter(this);
  FSavedNoticeTimer = new QTimer(this);
  FSavedNoticeTimer->setSingleShot(true);
  FSavedNoticeTimer->setInterval(1000);
  connect(FSavedNoticeTimer, &QTimer::timeout, this, [this] { HideSavedNotice(); });

  // The lists that do not depend on the settings.
  for (QComboBox* box : FAIToolsComboBoxes)
    box->addItems({OllamaAIToolText(), OpenAIToolText()});
  for (const char* size : OWN::PredefinedSizes)
    FPredefinedSizesComboBox->addItem(QString::fromLatin1(size));
  FPredefinedSizesComboBox->setCurrentIndex(0);
  UpdateHintDurationLabel();
  UpdateActions();
}

TProgramOptionsDockForm::~TProgramOptionsDockForm()
{
  if (ProgramOptionsDockForm == this)
    ProgramOptionsDockForm = nullptr;
}

QAction* TProgramOptionsDockForm::NewAction(const char* Name, const QString& Caption, std::function<void()> Execute)
{
  auto* action = OWN::Named(new QAction(Caption, this), Name);
  connect(action, &QAction::triggered, this, [this, Execute = std::move(Execute)] {
    Execute();
    UpdateActions();
  });
  return action;
}

// Pages

QWidget* TProgramOptionsDockForm::CreateInterfacePage()
{
  OWN::TPageBuilder page("InterfacePage");
  QFormLayout* language = page.Group("Language");
  FCultureBox = OWN::Named(new QComboBox(page.Body), "CultureBox");
  language->addRow(FCultureBox);

  QFormLayout* hints = page.Group("Hints");
  FShowHintsCheckBox = OWN::Named(new QCheckBox(OWN::Tr("Show hints"), page.Body), "ShowHintsCheckBox");
  hints->addRow(FShowHintsCheckBox);
  FHintDurationTrackback = OWN::Named(OWN::TrackBar(2, 30, page.Body), "HintDurationTrackback");
  FHintDurationLabel = OWN::Named(new QLabel(page.Body), "HintDurationLabel");
  hints->addRow(FHintDurationTrackback, FHintDurationLabel);
  connect(FHintDurationTrackback, &QSlider::valueChanged, this, [this] { UpdateHintDurationLabel(); });

  QFormLayout* theme = page.Group("Theme");
  FLightThemeRadioButton = OWN::Named(new QRadioButton(OWN::Tr("Light theme"), page.Body), "LightThemeRadioButton");
  FDarkThemeRadioButton = OWN::Named(new QRadioButton(OWN::Tr("Dark theme"), page.Body), "DarkThemeRadioButton");
  FLightThemeRadioButton->setChecked(true);
  theme->addRow(FLightThemeRadioButton);
  theme->addRow(FDarkThemeRadioButton);
  return page.Finish();
}

QWidget* TProgramOptionsDockForm::CreateBehaviourPage()
{
  OWN::TPageBuilder page("BehaviourPage");
  QFormLayout* start = page.Group("At start");
  FDefaultAppWidthEdit = OWN::Named(OWN::SpinEdit(1, 9999, page.Body), "DefaultAppWidthEdit");
  FDefaultAppHeightEdit = OWN::Named(OWN::SpinEdit(1, 9999, page.Body), "DefaultAppHeightEdit");
  FPredefinedSizesComboBox = OWN::Named(new QComboBox(page.Body), "PredefinedSizesComboBox");
  start->addRow(OWN::Tr("App width"), FDefaultAppWidthEdit);
  start->addRow(OWN::Tr("App height"), FDefaultAppHeightEdit);
  start->addRow(OWN::Tr("Predefined"), FPredefinedSizesComboBox);
  // Only a choice of the user fills the sizes, not the list's first selection.
  connect(FPredefinedSizesComboBox, &QComboBox::activated, this, [this](int Index) { PredefinedSizeChosen(Index); });
  FStartWithLastAppCheckBox =
      OWN::Named(new QCheckBox(OWN::Tr("Open the last opened app or file"), page.Body), "StartWithLastAppCheckBox");
  FStartWithNewAppCheckBox = OWN::Named(new QCheckBox(OWN::Tr("Create a new app"), page.Body), "StartWithNewAppCheckBox");
  FCheckForUpdatesCheckbox =
      OWN::Named(new QCheckBox(OWN::Tr("Look for new program releases"), page.Body), "CheckForUpdatesCheckbox");
  FShowWelcomePageCheckBox =
      OWN::Named(new QCheckBox(OWN::Tr("Always show the Welcome page"), page.Body), "ShowWelcomePageCheckBox");
  for (QCheckBox* box : {FStartWithLastAppCheckBox, FStartWithNewAppCheckBox, FCheckForUpdatesCheckbox,
                         FShowWelcomePageCheckBox})
    start->addRow(box);

  QFormLayout* history = page.Group("History");
  FMaxRecentsAppsEdit = OWN::Named(OWN::SpinEdit(1, 50, page.Body), "MaxRecentsAppsEdit");
  FMaxSearchsEdit = OWN::Named(OWN::SpinEdit(1, 100, page.Body), "MaxSearchsEdit");
  FMaxReplacesEdit = OWN::Named(OWN::SpinEdit(1, 100, page.Body), "MaxReplacesEdit");
  history->addRow(OWN::Tr("Max recents files"), FMaxRecentsAppsEdit);
  history->addRow(OWN::Tr("Max editor searchs"), FMaxSearchsEdit);
  history->addRow(OWN::Tr("Max editor replaces"), FMaxReplacesEdit);
  connect(FMaxRecentsAppsEdit, &QSpinBox::valueChanged, this, [this] {
    if (FFilled)
      FRecentsHasChanged = true;
  });
  FSaveAppHistoryCheckBox =
      OWN::Named(new QCheckBox(OWN::Tr("Create apps backups when save the apps"), page.Body), "SaveAppHistoryCheckBox");
  history->addRow(FSaveAppHistoryCheckBox);
  FClearHistoryLabel = OWN::Named(OWN::LinkLabel(OWN::Tr("Clear history"), page.Body), "ClearHistoryLabel");
  connect(FClearHistoryLabel, &QLabel::linkActivated, this, [this] { ClearHistory(); });
  history->addRow(FClearHistoryLabel);

  QFormLayout* icons = page.Group("Icons");
  FIconsCompressionTrackBar = OWN::Named(OWN::TrackBar(0, 9, page.Body), "IconsCompressionTrackBar");
  icons->addRow(new QLabel(OWN::Tr("PNG compression level for app's icons"), page.Body));
  icons->addRow(FIconsCompressionTrackBar);
  QFormLayout* splash = page.Group("Splash");
  FSplashCompressionTrackBar = OWN::Named(OWN::TrackBar(0, 9, page.Body), "SplashCompressionTrackBar");
  splash->addRow(new QLabel(OWN::Tr("PNG compression level for app's splash"), page.Body));
  splash->addRow(FSplashCompressionTrackBar);

  QFormLayout* association = page.Group("File association");
  FAssociateFileButton =
      OWN::Named(new QPushButton(OWN::Tr("Associate .kov files with the program"), page.Body), "AssociateFileButton");
  FDeassociateFileButton =
      OWN::Named(new QPushButton(OWN::Tr("Deassociate .kov files with the program"), page.Body), "DeassociateFileButton");
  association->addRow(FAssociateFileButton);
  association->addRow(FDeassociateFileButton);
  connect(FAssociateFileButton, &QPushButton::clicked, this, [this] {
    TExtensionAssociation::AssociateFileExt(true);
    UpdateAssociationButtons();
  });
  connect(FDeassociateFileButton, &QPushButton::clicked, this, [this] {
    TExtensionAssociation::DeassociateFileExt();
    UpdateAssociationButtons();
  });

  QFormLayout* configuration = page.Group("Configuration");
  FRemoveConfigurationAction = NewAction("RemoveConfigurationAction", OWN::Tr("Restart program config"), [this] {
    Restart(QStringLiteral("This require the program to be restarted and you will lose the current program "
                           "configuration. Do you want to continue?"),
            {}, {QStringLiteral("restart-config")});
  });
  FRemoveProgramLayoutAction = NewAction("RemoveProgramLayoutAction", OWN::Tr("Restart program layout"), [this] {
    Restart(QStringLiteral("This require the program to be restarted and you will lose the current program dock "
                           "panels layout. Do you want to continue?"),
            {Shared::TProgramPaths::GetProgramLayoutConfigFilePath()}, {});
  });
  FRemoveAppsLayoutAction = NewAction("RemoveAppsLayoutAction", OWN::Tr("Restart the apps layout"), [this] {
    Restart(QStringLiteral("This require the program to be restarted and you will lose the current apps dock "
                           "panels layout. Do you want to continue?"),
            {Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile()}, {});
  });
  FRemoveAllConfigAction = NewAction("RemoveAllConfigAction", OWN::Tr("Restart all of these"), [this] {
    Restart(QStringLiteral("This require the program to be restarted and you will lose the current program "
                           "configuratoin, the app dock panels layout and the program dock panels layout. Do you "
                           "want to continue?"),
            {Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile(),
             Shared::TProgramPaths::GetProgramLayoutConfigFilePath()},
            {QStringLiteral("restart-config")});
  });
  configuration->addRow(OWN::ActionButton(FRemoveConfigurationAction, FRemoveConfigurationAction->text(), page.Body));
  configuration->addRow(OWN::ActionButton(FRemoveProgramLayoutAction, FRemoveProgramLayoutAction->text(), page.Body));
  configuration->addRow(OWN::ActionButton(FRemoveAppsLayoutAction, OWN::Tr("Restart apps layout"), page.Body));
  configuration->addRow(OWN::ActionButton(FRemoveAllConfigAction, FRemoveAllConfigAction->text(), page.Body));
  return page.Finish();
}

QWidget* TProgramOptionsDockForm::CreateDebuggerPage()
{
  OWN::TPageBuilder page("DebuggerPage");
  QFormLayout* server = page.Group("HTTP Server");
  FServerPortEdit = OWN::Named(OWN::SpinEdit(PortMinimum, PortMaximum, page.Body), "ServerPortEdit");
  server->addRow(OWN::Tr("Port"), FServerPortEdit);
  // The server answers on every address of the machine: a user on a shared
  // network sees here that the app's files are open to it.
  FServerAddressesLabel = OWN::Named(new QLabel(page.Body), "ServerAddressesLabel");
  FServerAddressesLabel->setWordWrap(true);
  FServerAddressesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  server->addRow(FServerAddressesLabel);
  UpdateServerAddresses();
  FServerPortNote = OWN::Named(new QLabel(page.Body), "ServerPortNote");
  FServerPortNote->setWordWrap(true);
  FServerPortNote->setStyleSheet(QStringLiteral("color: #c0392b;"));
  server->addRow(FServerPortNote);
  connect(FServerPortEdit, &QSpinBox::valueChanged, this, [this] { UpdateServerPortNote(); });
  UpdateServerPortNote();

  QFormLayout* browsers = page.Group("Browsers");
  FDebuggerBrowsersListBox = OWN::Named(new QListWidget(page.Body), "DebuggerBrowsersListBox");
  FDebuggerBrowsersListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(FDebuggerBrowsersListBox, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
  FAddNewBrowserAction = NewAction("AddNewBrowserAction", OWN::Tr("Add"), [this] { AddNewBrowser(); });
  FDeleteBrowserAction = NewAction("DeleteBrowserAction", OWN::Tr("Remove"), [this] { DeleteBrowser(); });
  FMoveBrowserUpAction = NewAction("MoveBrowserUpAction", OWN::Tr("Up"), [this] { MoveBrowser(-1); });
  FMoveBrowserDownAction = NewAction("MoveBrowserDownAction", OWN::Tr("Down"), [this] { MoveBrowser(1); });
  FSearchForBrowsersAction = NewAction("SearchForBrowsersAction", OWN::Tr("Search"), [this] { SearchForBrowsers(); });
  auto* buttons = new QHBoxLayout();
  for (QAction* action : {FAddNewBrowserAction, FDeleteBrowserAction, FMoveBrowserUpAction, FMoveBrowserDownAction,
                          FSearchForBrowsersAction})
    buttons->addWidget(OWN::ActionToolButton(action, page.Body));
  buttons->addStretch(1);
  browsers->addRow(FDebuggerBrowsersListBox);
  browsers->addRow(buttons);
  browsers->addRow(OWN::TipLabel(
      {OWN::Tr("We can see above the Debugger's browsers list. You can add any browser (and maybe other programs too) to "
          "this list in order to be integrated into the Vantaro Run menu and the main and debugger Browsers toolbars. "
          "The order of the list is then reflected in the menu and toolbar items.")},
      QString(), page.Body));

  QFormLayout* app = page.Group("App");
  FDevToolsWhenRunCheckBox =
      OWN::Named(new QCheckBox(OWN::Tr("Open the developer tools when run the app"), page.Body), "DevToolsWhenRunCheckBox");
  app->addRow(FDevToolsWhenRunCheckBox);
  return page.Finish();
}

QWidget* TProgramOptionsDockForm::CreateAIToolsPage()
{
  OWN::TPageBuilder page("AIToolsPage");
  OWN::AddAITaskRows(page.Group("Default tools"), page.Body, "AITools", "ComboBox", FAIToolsComboBoxes);
  QLabel* tip = OWN::Named(
      OWN::TipLabel({OWN::Tr("Here you can see the options for the AI tools. Basically you can select the default tools to be "
                   "used, but don't worry, commonly you can choose one specific tool while you are doing an AI tool "
                   "task."),
                OWN::Tr("Note that you must configure the AI tools in order to work properly.")},
               OWN::Tr("Press here if you want to configure the Ollama AI tool, for example."), page.Body),
      "AIToolsTipLabel");
  connect(tip, &QLabel::linkActivated, this, [this] { SelectPage(OllamaAIPage); });
  page.Layout->addWidget(tip);
  return page.Finish();
}

QWidget* TProgramOptionsDockForm::CreateOllamaAIPage()
{
  OWN::TPageBuilder page("OllamaAIPage");
  QFormLayout* api = page.Group("API");
  FOllamaAIToolApiUrlEdit = OWN::Named(new QLineEdit(page.Body), "OllamaAIToolApiUrlEdit");
  api->addRow(OWN::Tr("Base URL"), FOllamaAIToolApiUrlEdit);
  QLabel* defaultUrl = OWN::Named(OWN::LinkLabel(OWN::Tr("Set default URL"), page.Body), "OllamaSetDefaultUrlLabel");
  connect(defaultUrl, &QLabel::linkActivated, this,
          [this] { FOllamaAIToolApiUrlEdit->setText(Shared::TOllamaAIToolConfig().ApiUrl); });
  api->addRow(defaultUrl);

  OWN::AddModelsGroup<Shared::TOllamaAIToolConfig>(page, "OllamaAITool", "OllamaSetDefaultModelsLabel",
                                               FOllamaAIToolModelEdits);

  QLabel* tip = OWN::Named(OWN::TipLabel({OWN::Tr("Ollama runs the AI models on your own computer or on a server of your network. "
                                   "Download and install the Ollama server from the Ollama website, start it and "
                                   "pull the models that you want to use, then write its base URL above.")},
                               OWN::Tr("Press here to open the Ollama website."), page.Body),
                      "OllamaTipLabel");
  connect(tip, &QLabel::linkActivated, this,
          [] { Shared::TSysUtils::ShellOpen(QStringLiteral("https://ollama.com/")); });
  page.Layout->addWidget(tip);
  return page.Finish();
}

QWidget* TProgramOptionsDockForm::CreateOpenAIPage()
{
  OWN::TPageBuilder page("OpenAIPage");
  QFormLayout* api = page.Group("API");
  FOpenAIApiKeyEdit = OWN::Named(new QLineEdit(page.Body), "OpenAIApiKeyEdit");
  api->addRow(OWN::Tr("API key (token)"), FOpenAIApiKeyEdit);

  OWN::AddModelsGroup<Shared::TOpenAIToolConfig>(page, "OpenAITool", "OpenAISetDefaultModelsLabel",
                                             FOpenAIToolModelEdits);

  QLabel* tip = OWN::Named(OWN::TipLabel({OWN::Tr("You get your API key (token) from your account on the Open AI platform "
                                   "website, in the API keys section.")},
                               OWN::Tr("Press here to open the Open AI website."), page.Body),
                      "OpenAITipLabel");
  connect(tip, &QLabel::linkActivated, this,
          [] { Shared::TSysUtils::ShellOpen(QStringLiteral("https://platform.openai.com/")); });
  page.Layout->addWidget(tip);
  page.Layout->addWidget(
      OWN::TipLabel({OWN::Tr("Quorvel Vantaro do not share your API key, just use it by the provided Open AI tool, so can you "
                   "use Open AI directly from the IDE, in order to get some code advises, etc.")},
               QString(), page.Body));
  return page.Finish();
}

// Filling and saving

void TProgramOptionsDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  FillOptions();
  UpdateActions();
}

void TProgramOptionsDockForm::FillOptions()
{
  if (FFilled || !Shared::ProgramConfig)
    return;
  const Shared::TProgramConfig& config = *Shared::ProgramConfig;

  // Interface
  FCultureBox->clear();
  if (Shared::I18nModule)
    for (const Shared::TI18nLanguage& language : Shared::I18nModule->Languages())
      FCultureBox->addItem(language.Name, language.Code);
  int culture = FCultureBox->findData(config.GUI.Language);
  if (culture < 0) {
    // A language the catalogue does not have stays what it is on a save.
    FCultureBox->addItem(config.GUI.Language, config.GUI.Language);
    culture = FCultureBox->count() - 1;
  }
  FCultureBox->setCurrentIndex(culture);
  FShowHintsCheckBox->setChecked(config.GUI.ShowHints);
  FHintDurationTrackback->setValue(config.GUI.HintsDuration);
  UpdateHintDurationLabel();
  FDarkThemeRadioButton->setChecked(config.GUI.DarkTheme);
  FLightThemeRadioButton->setChecked(!config.GUI.DarkTheme);

  // Behaviour
  if (config.Behaviour.DefaultAppWidth <= 0) {
    FDefaultAppWidthEdit->setValue(380);
    FDefaultAppHeightEdit->setValue(420);
  } else {
    FDefaultAppWidthEdit->setValue(config.Behaviour.DefaultAppWidth);
    FDefaultAppHeightEdit->setValue(config.Behaviour.DefaultAppHeight);
  }
  FStartWithLastAppCheckBox->setChecked(config.Behaviour.StartWithLastApp);
  FStartWithNewAppCheckBox->setChecked(config.Behaviour.StartWithNewApp);
  FCheckForUpdatesCheckbox->setChecked(config.Behaviour.CheckForNewReleasesAtStart);
  FShowWelcomePageCheckBox->setChecked(config.Behaviour.ShowWelcomePage);
  FMaxRecentsAppsEdit->setValue(config.RecentFiles.MaxRecentFiles);
  FMaxSearchsEdit->setValue(config.History.MaxSearchs);
  FMaxReplacesEdit->setValue(config.History.MaxReplaces);
  FSaveAppHistoryCheckBox->setChecked(config.History.SaveAppBackup);
  FIconsCompressionTrackBar->setValue(config.Behaviour.IconsCompressionLevel);
  FSplashCompressionTrackBar->setValue(config.Behaviour.SplashCompressionLevel);
  UpdateAssociationButtons();

  // Designer
  FillDesigner(config.Designer, FLight);
  FillDesigner(config.DarkDesigner, FDark);

  // Debugger. A port the settings hold beyond the field's range (written by
  // hand, or by another program) is shown and kept as it is, with a note,
  // never clamped into the range and saved so without a word.
  const int port = config.Debugger.ServerPort;
  FServerPortEdit->setRange(std::min(port, PortMinimum), std::max(port, PortMaximum));
  FServerPortEdit->setValue(port);
  UpdateServerPortNote();
  UpdateServerAddresses();
  FDebuggerBrowsersListBox->clear();
  QStringList listed;
  for (const QString& path : config.Debugger.Browsers.BrowsersPaths)
    if (!listed.contains(path))
      listed.append(path);
  FDebuggerBrowsersListBox->addItems(listed);
  FDevToolsWhenRunCheckBox->setChecked(config.Debugger.OpenDevToolsWhenRun);

  // AI tools
  FOllamaAIToolApiUrlEdit->setText(config.OllamaAIToolConfig.ApiUrl);
  FOpenAIApiKeyEdit->setText(config.OpenAIToolConfig.ApiKey);
  for (const OWN::TAITaskRow& row : OWN::AITaskRows) {
    const std::size_t i = std::size_t(row.Task);
    OWN::SelectText(FAIToolsComboBoxes[i], TaskAITool(config.AITools, row.Task));
    FOllamaAIToolModelEdits[i]->setText(TaskModel(config.OllamaAIToolConfig, row.Task));
    FOpenAIToolModelEdits[i]->setText(TaskModel(config.OpenAIToolConfig, row.Task));
  }

  FTree->expandAll();
  FFilled = true;
  FRecentsHasChanged = false;
  if (!FTree->currentItem())
    FTree->setCurrentItem(FTree->topLevelItem(0));
  if (FPages->currentIndex() == DesignerPage)
    SetupPreviews();
  UpdateActions();
}

void TProgramOptionsDockForm::SaveOptionsFromMainForm()
{
  if (!Shared::ProgramConfig)
    return;
  // Controls never filled hold no settings: saving them would overwrite
  // every setting with the controls' initial values.
  FillOptions();
  Shared::TProgramConfig& config = *Shared::ProgramConfig;

  if (FCultureBox->currentIndex() >= 0)
    config.GUI.Language = FCultureBox->currentData().toString();
  config.GUI.ShowHints = FShowHintsCheckBox->isChecked();
  config.GUI.HintsDuration = FHintDurationTrackback->value();
  config.GUI.DarkTheme = FDarkThemeRadioButton->isChecked();

  config.History.MaxSearchs = FMaxSearchsEdit->value();
  config.History.MaxReplaces = FMaxReplacesEdit->value();
  config.History.SaveAppBackup = FSaveAppHistoryCheckBox->isChecked();
  config.RecentFiles.MaxRecentFiles = FMaxRecentsAppsEdit->value();

  config.Behaviour.ShowWelcomePage = FShowWelcomePageCheckBox->isChecked();
  config.Behaviour.StartWithNewApp = FStartWithNewAppCheckBox->isChecked();
  config.Behaviour.StartWithLastApp = FStartWithLastAppCheckBox->isChecked();
  config.Behaviour.DefaultAppWidth = FDefaultAppWidthEdit->value();
  config.Behaviour.DefaultAppHeight = FDefaultAppHeightEdit->value();
  config.Behaviour.IconsCompressionLevel = FIconsCompressionTrackBar->value();
  config.Behaviour.SplashCompressionLevel = FSplashCompressionTrackBar->value();
  config.Behaviour.CheckForNewReleasesAtStart = FCheckForUpdatesCheckbox->isChecked();

  config.Debugger.ServerPort = FServerPortEdit->value();
  config.Debugger.OpenDevToolsWhenRun = FDevToolsWhenRunCheckBox->isChecked();
  QStringList browsers;
  for (const QString& path : ListedBrowsers())
    if (QFileInfo(path).isFile())
      browsers.append(path);
  config.Debugger.Browsers.BrowsersPaths = browsers;

  ReadDesigner(FLight, config.Designer);
  ReadDesigner(FDark, config.DarkDesigner);

  for (const OWN::TAITaskRow& row : OWN::AITaskRows) {
    const std::size_t i = std::size_t(row.Task);
    TaskAITool(config.AITools, row.Task) = FAIToolsComboBoxes[i]->currentText();
    TaskModel(config.OllamaAIToolConfig, row.Task) = FOllamaAIToolModelEdits[i]->text();
    TaskModel(config.OpenAIToolConfig, row.Task) = FOpenAIToolModelEdits[i]->text();
  }
  config.OllamaAIToolConfig.ApiUrl = Shared::TStrUtils::AddTrailingUrlSlash(FOllamaAIToolApiUrlEdit->text());
  if (OllamaAITools)
    OllamaAITools->SetApiUrl(config.OllamaAIToolConfig.ApiUrl);
  config.OpenAIToolConfig.ApiKey = FOpenAIApiKeyEdit->text();
  if (OpenAITools)
    OpenAITools->SetApiKey(config.OpenAIToolConfig.ApiKey);

  // The options are in effect either way; only a file on disk makes them
  // outlive the run, so a failed write must not read "Options saved".
  const bool saved = config.SaveConfig();
  if (!saved)
    MessageDlg().ShowError(Shared::Format(Shared::Translate(QStringLiteral("The program options cannot be saved: %s")),
                                  {config.SaveMessage()}));
  QPointer<TProgramOptionsDockForm> self = this;
  if (OnOptionsSaved)
    OnOptionsSaved(this);
  if (self && saved)
    ShowSavedNotice();
}

// Commands

void TProgramOptionsDockForm::UpdateActions()
{
  FRemoveConfigurationAction->setEnabled(QFileInfo::exists(Shared::TProgramPaths::GetProgramGeneralConfigFilePath()));
  FRemoveProgramLayoutAction->setEnabled(QFileInfo::exists(Shared::TProgramPaths::GetProgramLayoutConfigFilePath()));
  FRemoveAppsLayoutAction->setEnabled(QFileInfo::exists(Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile()));
  FRemoveAllConfigAction->setEnabled(true);
  const int row = FDebuggerBrowsersListBox->currentRow();
  const int count = FDebuggerBrowsersListBox->count();
  FDeleteBrowserAction->setEnabled(row >= 0);
  FMoveBrowserUpAction->setEnabled(row > 0);
  FMoveBrowserDownAction->setEnabled(row >= 0 && row < count - 1);
}

void TProgramOptionsDockForm::UpdateHintDurationLabel()
{
  FHintDurationLabel->setText(Shared::Format(Shared::Translate(QStringLiteral("%d seconds")), {FHintDurationTrackback->value()}));
}

void TProgramOptionsDockForm::UpdateServerPortNote()
{
  const int port = FServerPortEdit->value();
  const bool outside = port < PortMinimum || port > PortMaximum;
  FServerPortNote->setVisible(outside);
  FServerPortNote->setText(
      outside ? Shared::Format(Shared::Translate(QStringLiteral("The port %d is out of range (%d to %d); it is kept as it is.")),
                       {port, PortMinimum, PortMaximum})
              : QString());
}

void TProgramOptionsDockForm::UpdateServerAddresses()
{
  FServerAddressesLabel->setText(
      Shared::Format(Shared::Translate(QStringLiteral("The preview server answers at this port on every address of this machine, to "
                                      "any device that reaches it: %s")),
             {TPreviewServer::MachineAddresses().join(QStringLiteral(", "))}));
  FServerAddressesLabel->setAccessibleName(FServerAddressesLabel->text());
}

void TProgramOptionsDockForm::UpdateAssociationButtons()
{
  const bool associated = TExtensionAssociation::IsAssociated();
  FAssociateFileButton->setEnabled(!associated);
  FDeassociateFileButton->setEnabled(associated);
}

void TProgramOptionsDockForm::PredefinedSizeChosen(int Index)
{
  int width = -1;
  int height = -1;
  Shared::TStrUtils::StrToResolution(FPredefinedSizesComboBox->itemText(Index), width, height);
  if (width <= 0 || height <= 0)
    return;
  FDefaultAppWidthEdit->setValue(width);
  FDefaultAppHeightEdit->setValue(height);
}

void TProgramOptionsDockForm::ClearHistory()
{
  if (Shared::ProgramConfig) {
    Shared::ProgramConfig->History.Searchs.clear();
    Shared::ProgramConfig->History.Replaces.clear();
    Shared::ProgramConfig->RecentFiles.Clear();
  }
  FRecentsHasChanged = true;
  if (OnReloadWelcome)
    OnReloadWelcome(this);
  FClearHistoryLabel->setText(OWN::Tr("History cleared!"));
}

void TProgramOptionsDockForm::Restart(const QString& Question, const QStringList& FilesToDelete,
                                      const QStringList& Arguments)
{
  if (!MessageDlg().Confirm(Question, Shared::TMsgDlgBtn::Yes))
    return;
  // Closing the main window frees this panel: the rest runs from the event
  // loop, on copies, once nothing of the panel is on the stack.
  const auto closeMainForm = OnCloseMainForm;
  const auto restartProgram = OnRestartProgram;
  QTimer::singleShot(0, qApp, [closeMainForm, restartProgram, FilesToDelete, Arguments] {
    if (!closeMainForm || !closeMainForm(nullptr))
      return;
    // After the close, which writes the layouts one last time.
    for (const QString& file : FilesToDelete)
      if (QFileInfo::exists(file))
        QFile::remove(file);
    if (restartProgram)
      restartProgram(nullptr, Arguments);
  });
}

QStringList TProgramOptionsDockForm::ListedBrowsers() const
{
  QStringList paths;
  for (int i = 0; i < FDebuggerBrowsersListBox->count(); ++i)
    paths.append(FDebuggerBrowsersListBox->item(i)->text());
  return paths;
}

void TProgramOptionsDockForm::AddNewBrowser()
{
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::Accept, OWN::Tr("Choose"));
  dialog.setDirectory(QStringLiteral("/usr/bin"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  if (ListedBrowsers().contains(path))
    return;
  FDebuggerBrowsersListBox->addItem(path);
  FBrowsersHasChanged = true;
}

void TProgramOptionsDockForm::DeleteBrowser()
{
  const int row = FDebuggerBrowsersListBox->currentRow();
  if (row < 0 || !MessageDlg().Confirm(QStringLiteral("Confirm you want to delete the selected browser?"),
                                       Shared::TMsgDlgBtn::Yes))
    return;
  delete FDebuggerBrowsersListBox->takeItem(row);
  if (FDebuggerBrowsersListBox->count() > 0)
    FDebuggerBrowsersListBox->setCurrentRow(0);
  FBrowsersHasChanged = true;
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->Debugger.Browsers.BrowsersPaths = ListedBrowsers();
}

void TProgramOptionsDockForm::MoveBrowser(int Delta)
{
  const int row = FDebuggerBrowsersListBox->currentRow();
  const int target = row + Delta;
  if (row < 0 || target < 0 || target >= FDebuggerBrowsersListBox->count())
    return;
  QListWidgetItem* item = FDebuggerBrowsersListBox->takeItem(row);
  FDebuggerBrowsersListBox->insertItem(target, item);
  FDebuggerBrowsersListBox->setCurrentRow(target);
  FBrowsersHasChanged = true;
}

void TProgramOptionsDockForm::SearchForBrowsers()
{
  bool added = false;
  if (Shared::ProgramConfig && Shared::ProgramConfig->SearchBrowsers()) {
    const QStringList listed = ListedBrowsers();
    for (const QString& path : Shared::ProgramConfig->Debugger.Browsers.BrowsersPaths)
      if (!listed.contains(path)) {
        FDebuggerBrowsersListBox->addItem(path);
        added = true;
      }
  }
  if (added) {
    FBrowsersHasChanged = true;
    MessageDlg().ShowInformation(QStringLiteral("Hurray! Quorvel Vantaro found one or more new browsers!"));
  } else {
    MessageDlg().ShowInformation(
        QStringLiteral("Quorvel Vantaro cannot found new browsers... Please, feel free to manually add them!"));
  }
}

// Navigation, help and the saved notice

void TProgramOptionsDockForm::SelectPage(int Page)
{
  QTreeWidgetItemIterator it(FTree);
  for (; *it; ++it)
    if ((*it)->data(0, OWN::PageRole).toInt() == Page) {
      FTree->setCurrentItem(*it);
      return;
    }
}

QString TProgramOptionsDockForm::PageHelpAnchor(int Page)
{
  static const char* const anchors[] = {"#interface-options",          "#behaviour-options", "#designer-options",
                                        "#debugger-options",           "#aitools-options",
                                        "#aitools-options-ollama-ai", "#aitools-options-open-ai"};
  return Page >= 0 && Page < int(std::size(anchors)) ? QString::fromLatin1(anchors[Page]) : QString();
}

void TProgramOptionsDockForm::SetOptionTab()
{
  QTreeWidgetItem* item = FTree->currentItem();
  if (!item)
    return;
  const int page = item->data(0, OWN::PageRole).toInt();
  FPages->setCurrentIndex(page);
  // The notice belongs to the page in view.
  FSavedNoticeTimer->stop();
  FSavedNotice->hide();
  FSavedNotice->setParent(FPages->currentWidget());
  if (page == DesignerPage && !FLight.Preview->IsSetUp()) {
    SetupPreviews();
    FTree->setFocus();
  }
  UpdateActions();
}

bool TProgramOptionsDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

void TProgramOptionsDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  const bool help = TVclUtils::TakeHelpKeyRelease(Event, [this] {
    if (QTreeWidgetItem* item = FTree->currentItem(); item && OnShowHelpTopic)
      OnShowHelpTopic(this, QStringLiteral("ide-options.html"), PageHelpAnchor(item->data(0, OWN::PageRole).toInt()));
  });
  if (!help)
    QWidget::keyReleaseEvent(Event);
}

bool TProgramOptionsDockForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FSavedNotice && Event->type() == QEvent::Enter && FSavedNotice->isVisible())
    HideSavedNotice();
  return QWidget::eventFilter(Watched, Event);
}

void TProgramOptionsDockForm::ShowSavedNotice()
{
  QWidget* page = FPages->currentWidget();
  if (FSavedNotice->parentWidget() != page)
    FSavedNotice->setParent(page);
  const QSize size(qMin(260, qMax(page->width() - 20, 120)), 36);
  const QRect target(QPoint((page->width() - size.width()) / 2, 8), size);
  // Slides open from its middle, the caption hidden while it moves.
  TVclUtils::SlideOpenNotice(FSavedNotice, QRect(target.left(), target.center().y(), target.width(), 0), target,
                             OWN::Tr("Options saved"), FSavedNoticeTimer);
}

void TProgramOptionsDockForm::HideSavedNotice()
{
  FSavedNoticeTimer->stop();
  const QRect from = FSavedNotice->geometry();
  TVclUtils::SlideCloseNotice(FSavedNotice, QRect(from.left(), from.center().y(), from.width(), 0));
}

} // namespace Vantaro::Designtime
