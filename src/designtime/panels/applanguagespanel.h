#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace Vantaro::Designtime {

class TAITranslation;
class TAppModule;
class TControlBase;
class TFilterEdit;
class TViewDocument;

// The languages and translations panel of one app: the app's translation
// languages (code, name and flag) and, for the language chosen in the
// panel, the translated value of every translatable property of every
// control of every view, dialog and frame ("Interface"), of every resource
// ("Resources") and of the sidebar ("Sidebar"). Every value is a piece of
// JavaScript. The AI translation fills one value at a time.
//
// The panel holds nothing of its own but the chosen language: it reads the
// app anew on showing, on entering and on every change of language.
class TAppLanguagesDockForm : public QWidget
{
  Q_OBJECT

public:
  explicit TAppLanguagesDockForm(QWidget* Parent = nullptr);
  ~TAppLanguagesDockForm() override;

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App);
  // The code of the language chosen in the panel; empty when none.
  const QString& CurrentLanguage() const { return FCurrentLanguage; }

  // Re-reads everything for the current language (nothing without one).
  void RefreshAppLanguageData();
  void FillLanguagesComboBox();
  void NewLanguage();
  void EditLanguage();
  void RemoveLanguage();

  // The sidebar items editor: loads ItemsJson (a JSON array text), shows it
  // modally and, unless ReadOnly, gives back the edited array; false when
  // cancelled. The environment installs the sidebar items dialog; without
  // one the array is edited as JSON text, refused unless it is an array.
  using TSidebarItemsEditor = std::function<bool(QWidget* Parent, QString& ItemsJson, bool ReadOnly)>;
  static void SetSidebarItemsEditor(TSidebarItemsEditor Editor);

  // ---- Widgets, by their names -------------------------------------------------
  QComboBox* LanguagesComboBox() const { return FLanguagesComboBox; }
  QTabWidget* PageControl() const { return FPageControl; }
  QListWidget* ViewsListBox() const { return FViewsListBox; }
  QListWidget* DialogsListBox() const { return FDialogsListBox; }
  QListWidget* FramesListBox() const { return FFramesListBox; }
  QListWidget* ControlsListBox() const { return FControlsListBox; }
  QListWidget* PropertiesListBox() const { return FPropertiesListBox; }
  QListWidget* ResourcesListBox() const { return FResourcesListBox; }
  QPlainTextEdit* OriginalEditor() const { return FOriginalEditor; }
  QPlainTextEdit* TranslationEditor() const { return FTranslationEditor; }
  QPlainTextEdit* ResOriginalEditor() const { return FResOriginalEditor; }
  QPlainTextEdit* ResTranslationEditor() const { return FResTranslationEditor; }
  QLabel* OriginalLabel() const { return FOriginalLabel; }
  QLabel* TranslationLabel() const { return FTranslationLabel; }
  QLineEdit* SidebarHeaderEdit() const { return FSidebarHeaderEdit; }
  QLineEdit* SidebarImageUrlEdit() const { return FSidebarImageUrlEdit; }
  QLineEdit* SidebarItemsEdit() const { return FSidebarItemsEdit; }
  QLineEdit* OriginalSidebarHeaderEdit() const { return FOriginalSidebarHeaderEdit; }
  QLineEdit* OriginalSidebarImageUrlEdit() const { return FOriginalSidebarImageUrlEdit; }
  QLineEdit* OriginalSidebarItemsEdit() const { return FOriginalSidebarItemsEdit; }
  QPushButton* EditSidebarItemsButton() const { return FEditSidebarItemsButton; }
  QPushButton* ViewSidebarItemsButton() const { return FViewSidebarItemsButton; }
  TFilterEdit* Filter(const QString& Name) const;
  QAction* Action(const QString& Name) const;
  TAITranslation* InterfaceTranslation() const { return FInterfaceTranslation; }
  TAITranslation* ResourceTranslation() const { return FResourceTranslation; }

protected:
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  QWidget* CreateInterfacePage();
  QWidget* CreateResourcesPage();
  QWidget* CreateSidebarPage();
  QWidget* CreateAIRow(const QString& Name, QWidget* Parent, QComboBox*& Box, QPushButton*& Button);
  QListWidget* NewList(const QString& Name, const QString& Caption);
  void UpdateActions();

  void ClearLanguageData();
  void RefreshInterfaceData();
  void RefreshResourcesData();
  void RefreshSidebarData();
  void RefreshTranslationLabels();
  void ViewListClicked(QListWidget* List);
  void FillViewControls(const QString& ViewName);
  void FillControlProperties();
  void ShowPropertyTranslation();
  void ShowResourceTranslation();
  void StoreSidebarTranslation();
  void EditSidebarItems(bool ReadOnly);
  void SelectorChanged();

  // The selection of the Interface tab: view name, control, property key.
  QString SelectedViewName() const;
  TControlBase* SelectedControl() const;
  QString SelectedProperty() const;
  QString SelectedResource() const;
  // The entry the Interface or Resources tab shows, with its store.
  struct TEntry
  {
    QString Key;
    std::function<void(const QString& Text)> Store;
  };
  TEntry InterfaceEntry() const;
  TEntry ResourceEntry() const;
  void StoreInterfaceTranslation(const QString& ViewName, const QString& ControlName, const QString& Property,
                                 const QString& Code, const QString& Text);
  void StoreResourceTranslation(const QString& ResourceName, const QString& Code, const QString& Text);
  QString LanguageNameOf(const QString& Code) const;
  // Language (by its old code) takes NewCode everywhere it is named.
  void RenameLanguageCode(const QString& OldCode, const QString& NewCode);
  bool ShowLanguageDialog(const QString& Caption, QString& Code, QString& Name);

  TAppModule* FAppModuleRef = nullptr;
  QString FCurrentLanguage;
  bool FLoading = false;

  QComboBox* FLanguagesComboBox;
  QTabWidget* FPageControl;
  QListWidget* FViewsListBox;
  QListWidget* FDialogsListBox;
  QListWidget* FFramesListBox;
  QListWidget* FControlsListBox;
  QListWidget* FPropertiesListBox;
  QListWidget* FResourcesListBox;
  QPlainTextEdit* FOriginalEditor;
  QPlainTextEdit* FTranslationEditor;
  QPlainTextEdit* FResOriginalEditor;
  QPlainTextEdit* FResTranslationEditor;
  QLabel* FOriginalLabel;
  QLabel* FTranslationLabel;
  QLineEdit* FOriginalSidebarHeaderEdit;
  QLineEdit* FOriginalSidebarImageUrlEdit;
  QLineEdit* FOriginalSidebarItemsEdit;
  QLineEdit* FSidebarHeaderEdit;
  QLineEdit* FSidebarImageUrlEdit;
  QLineEdit* FSidebarItemsEdit;
  QPushButton* FViewSidebarItemsButton;
  QPushButton* FEditSidebarItemsButton;
  TAITranslation* FInterfaceTranslation = nullptr;
  TAITranslation* FResourceTranslation = nullptr;
};

} // namespace Vantaro::Designtime
