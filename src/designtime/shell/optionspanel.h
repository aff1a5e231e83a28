#pragma once

#include "designtime/ai/aiclientholders.h"
#include "designtime/widgets/colorbox.h"
#include "shared/programconfig.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace Vantaro::Designtime {

// The live preview of one designer colour scheme: the design area, the view
// with its grid, a guide line and two sample buttons, the first drawn with
// the handles of a single selection, the second with those of a multiple
// selection.
class TDesignerPreview : public QWidget
{
  Q_OBJECT

public:
  explicit TDesignerPreview(QWidget* Parent = nullptr);

  // Adds the two "Sample button" buttons when the preview holds none yet.
  void Setup();
  bool IsSetUp() const { return FSetUp; }
  // The scheme shown; repaints.
  void SetScheme(const Shared::TDesignerConfig& Scheme);
  const Shared::TDesignerConfig& Scheme() const { return FScheme; }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  Shared::TDesignerConfig FScheme;
  bool FSetUp = false;
};

// The controls of one designer scheme (the light one, or the dark one whose
// object names carry the prefix "Dark").
struct TDesignerOptionsControls
{
  TColorBox* DesignerColorColorBox = nullptr;
  TColorBox* AppViewColorColorBox = nullptr;
  TColorBox* DesignerGuidesColorColorBox = nullptr;
  TColorBox* GridColorColorBox = nullptr;
  QComboBox* GridStyleComboBox = nullptr;
  QSpinBox* GridColumnSizeEdit = nullptr;
  QSpinBox* GridRowSizeEdit = nullptr;
  QCheckBox* GridVisibleCheckBox = nullptr;
  QCheckBox* GridSnapCheckBox = nullptr;
  TColorBox* HandlingControlPenColorBox = nullptr;
  TColorBox* HandlingControlBrushColorBox = nullptr;
  TColorBox* HandlingControlsPenColorBox = nullptr;
  TColorBox* HandlingControlsBrushColorBox = nullptr;
  TDesignerPreview* Preview = nullptr;
};

// The "Program Options" panel: edits the program-wide settings. Its
// controls are filled from the settings at its first showing only; nothing
// is written back until SaveOptionsFromMainForm (the main window's Save
// while the panel shows), except the browsers list when an entry is
// removed. Every control carries the object name of its setting row
// (CultureBox, ShowHintsCheckBox, ...).
//
// Navigation: a tree whose nodes carry the index of the page they show:
// Interface 0, Behaviour 1, Designer 2, Debugger 3, AI tools 4 with General
// 4, Ollama AI 5 and Open AI 6 under it.
class TProgramOptionsDockForm : public QWidget
{
  Q_OBJECT

public:
  explicit TProgramOptionsDockForm(QWidget* Parent = nullptr);
  ~TProgramOptionsDockForm() override;

  // Page indexes, in page order.
  enum TPage { InterfacePage, BehaviourPage, DesignerPage, DebuggerPage, AIToolsPage, OllamaAIPage, OpenAIPage };
  // The range of the preview port field.
  static constexpr int PortMinimum = 1;
  static constexpr int PortMaximum = 9999;

  QTreeWidget* OptionsTreeView() const { return FTree; }
  QStackedWidget* PageControl() const { return FPages; }
  const TDesignerOptionsControls& DesignerControls(bool Dark) const { return Dark ? FDark : FLight; }
  QWidget* OptionsSavedPanel() const { return FSavedNotice; }

  // Set when the maximum of recent files is edited or the history is
  // cleared; the main window rebuilds its recent files then clears it.
  bool RecentsHasChanged() const { return FRecentsHasChanged; }
  void SetRecentsHasChanged(bool Value) { FRecentsHasChanged = Value; }
  // Set when the browsers list changes; the main window rebuilds its
  // browser commands then clears it.
  bool BrowsersHasChanged() const { return FBrowsersHasChanged; }
  void SetBrowsersHasChanged(bool Value) { FBrowsersHasChanged = Value; }

  // Reads every setting into its control; done once, at the first showing
  // (or before the first save, whichever comes first).
  void FillOptions();
  bool IsFilled() const { return FFilled; }

  // Shows the page of the selected tree node (nothing without one) and moves
  // the "Options saved" notice onto it; the Designer page sets up both
  // previews the first time.
  void SetOptionTab();
  // Writes every control into the settings, saves the settings file, hands
  // the new AI settings to the AI clients, tells the main window
  // (OnOptionsSaved) and shows the "Options saved" notice. A settings file
  // that cannot be written is reported instead of the notice.
  void SaveOptionsFromMainForm();
  // Selects the tree node that shows Page (the first such node).
  void SelectPage(int Page);
  // The help anchor of a page ("#interface-options", ...).
  static QString PageHelpAnchor(int Page);
  // Enables the restart commands and the browser commands by their rules.
  void UpdateActions();

  // Opens a help topic at an anchor ("ide-options.html", "#...").
  std::function<void(TProgramOptionsDockForm* Sender, const QString& Topic, const QString& Anchor)>
      OnShowHelpTopic;
  // The settings were saved: the main window applies them.
  std::function<void(TProgramOptionsDockForm* Sender)> OnOptionsSaved;
  // The history was cleared: the welcome page reloads.
  std::function<void(TProgramOptionsDockForm* Sender)> OnReloadWelcome;
  // Closes the main window through its close query; false when refused.
  // Closing frees this panel: Sender is null then and the panel must not be
  // touched afterwards.
  std::function<bool(TProgramOptionsDockForm* Sender)> OnCloseMainForm;
  // Starts the program anew with Arguments (after the main window closed);
  // Sender is null, the panel being gone.
  std::function<void(TProgramOptionsDockForm* Sender, const QStringList& Arguments)> OnRestartProgram;

protected:
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* CreateInterfacePage();
  QWidget* CreateBehaviourPage();
  QWidget* CreateDesignerPage();
  QWidget* CreateDebuggerPage();
  QWidget* CreateAIToolsPage();
  QWidget* CreateOllamaAIPage();
  QWidget* CreateOpenAIPage();
  QWidget* CreateDesignerScheme(bool Dark, TDesignerOptionsControls& Controls);
  QAction* NewAction(const char* Name, const QString& Caption, std::function<void()> Execute);

  void FillDesigner(const Shared::TDesignerConfig& Scheme, const TDesignerOptionsControls& Controls);
  static void ReadDesigner(const TDesignerOptionsControls& Controls, Shared::TDesignerConfig& Scheme);
  void ApplyPreview(const TDesignerOptionsControls& Controls);
  void SetupPreviews();
  void UpdateHintDurationLabel();
  void UpdateServerPortNote();
  void UpdateServerAddresses();
  void UpdateAssociationButtons();
  void PredefinedSizeChosen(int Index);
  void ClearHistory();
  void Restart(const QString& Question, const QStringList& FilesToDelete, const QStringList& Arguments);
  void AddNewBrowser();
  void DeleteBrowser();
  void MoveBrowser(int Delta);
  void SearchForBrowsers();
  QStringList ListedBrowsers() const;
  void ShowSavedNotice();
  void HideSavedNotice();

  bool FFilled = false;
  bool FRecentsHasChanged = false;
  bool FBrowsersHasChanged = false;

  QTreeWidget* FTree = nullptr;
  QStackedWidget* FPages = nullptr;

  // Interface
  QComboBox* FCultureBox = nullptr;
  QCheckBox* FShowHintsCheckBox = nullptr;
  QSlider* FHintDurationTrackback = nullptr;
  QLabel* FHintDurationLabel = nullptr;
  QRadioButton* FLightThemeRadioButton = nullptr;
  QRadioButton* FDarkThemeRadioButton = nullptr;
  // Behaviour
  QSpinBox* FDefaultAppWidthEdit = nullptr;
  QSpinBox* FDefaultAppHeightEdit = nullptr;
  QComboBox* FPredefinedSizesComboBox = nullptr;
  QCheckBox* FStartWithLastAppCheckBox = nullptr;
  QCheckBox* FStartWithNewAppCheckBox = nullptr;
  QCheckBox* FCheckForUpdatesCheckbox = nullptr;
  QCheckBox* FShowWelcomePageCheckBox = nullptr;
  QSpinBox* FMaxRecentsAppsEdit = nullptr;
  QSpinBox* FMaxSearchsEdit = nullptr;
  QSpinBox* FMaxReplacesEdit = nullptr;
  QCheckBox* FSaveAppHistoryCheckBox = nullptr;
  QLabel* FClearHistoryLabel = nullptr;
  QSlider* FIconsCompressionTrackBar = nullptr;
  QSlider* FSplashCompressionTrackBar = nullptr;
  QPushButton* FAssociateFileButton = nullptr;
  QPushButton* FDeassociateFileButton = nullptr;
  QAction* FRemoveConfigurationAction = nullptr;
  QAction* FRemoveProgramLayoutAction = nullptr;
  QAction* FRemoveAppsLayoutAction = nullptr;
  QAction* FRemoveAllConfigAction = nullptr;
  // Designer
  QTabWidget* FDesignerTabs = nullptr;
  TDesignerOptionsControls FLight;
  TDesignerOptionsControls FDark;
  // Debugger
  QSpinBox* FServerPortEdit = nullptr;
  // Shown while the port is outside the field's range.
  QLabel* FServerPortNote = nullptr;
  // The machine's addresses the preview is served on, beside the port.
  QLabel* FServerAddressesLabel = nullptr;
  QListWidget* FDebuggerBrowsersListBox = nullptr;
  QCheckBox* FDevToolsWhenRunCheckBox = nullptr;
  QAction* FAddNewBrowserAction = nullptr;
  QAction* FDeleteBrowserAction = nullptr;
  QAction* FMoveBrowserUpAction = nullptr;
  QAction* FMoveBrowserDownAction = nullptr;
  QAction* FSearchForBrowsersAction = nullptr;
  // AI tools: per task (in the order of TAITask) its provider and its model
  // with each provider.
  std::array<QComboBox*, AITaskCount> FAIToolsComboBoxes{};
  QLineEdit* FOllamaAIToolApiUrlEdit = nullptr;
  std::array<QLineEdit*, AITaskCount> FOllamaAIToolModelEdits{};
  QLineEdit* FOpenAIApiKeyEdit = nullptr;
  std::array<QLineEdit*, AITaskCount> FOpenAIToolModelEdits{};

  // The "Options saved" notice.
  QLabel* FSavedNotice = nullptr;
  QTimer* FSavedNoticeTimer = nullptr;
};

// The one options panel of the main window; null while none exists.
extern TProgramOptionsDockForm* ProgramOptionsDockForm;

} // namespace Vantaro::Designtime
