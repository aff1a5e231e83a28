#pragma once

// The builder of the options panel's pages (used by the page sources only).

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace Vantaro::Designtime {

class TColorBox;

QString OptionText(const char* English);

// A member of the app document (or of one of its option groups) for the
// field bindings: APP_MEMBER(CordovaOptions.Android.AppID).
#define APP_MEMBER(Path) [](TAppModule& App) -> auto& { return App.Path; }

// One page: its header, then a column of titled groups, or sub-pages (tabs)
// each holding such a column. Every field row is a label whose buddy is the
// field, and the field's accessible name is the label's text, so assistive
// technology reaches each field under its label.
class TOptionPage
{
public:
  TOptionPage(const char* Name, const char* Header);

  QWidget* Page() const;
  // Starts a sub-page: the groups that follow go into it.
  void SubPage(const char* Caption);
  // A titled group of rows in the current column ("Batch && Shell" shows
  // one ampersand).
  QGroupBox* Group(const char* Caption);
  // The header and the column end here; returns the page.
  QWidget* Finish();

  // Rows of a group.
  QLineEdit* Edit(QGroupBox* Group, const char* Name, const char* Caption);
  QCheckBox* Check(QGroupBox* Group, const char* Name, const char* Caption);
  QRadioButton* Radio(QGroupBox* Group, const char* Name, const char* Caption);
  QSpinBox* Number(QGroupBox* Group, const char* Name, const char* Caption, int Minimum, int Maximum);
  // A fixed list of entries shown as they are (stored values).
  QComboBox* List(QGroupBox* Group, const char* Name, const char* Caption, const QStringList& Items);
  // A fixed list of texts shown translated (a list stored by index).
  QComboBox* TranslatedList(QGroupBox* Group, const char* Name, const char* Caption, const QStringList& Texts);
  TColorBox* Color(QGroupBox* Group, const char* Name, const char* Caption);
  // Field under a label reading Caption (already translated).
  void Row(QGroupBox* Group, const QString& Caption, QWidget* Field);
  // An edit followed by Buttons, all children of Group: the label must be
  // the edit's sibling to label it for assistive technology.
  QLineEdit* EditRow(QGroupBox* Group, const char* Name, const char* Caption, const QList<QWidget*>& Buttons);
  // EditRow with a "..." browse button (named like the edit, with
  // "BrowseButton" for "Edit") before the Extra buttons.
  QLineEdit* BrowseEdit(QGroupBox* Group, const char* Name, const char* Caption, QPushButton** Browse,
                        const QList<QWidget*>& Extra = {});
  // A row without a label (check boxes, buttons, links).
  void Row(QGroupBox* Group, QWidget* Field);

private:
  QScrollArea* FPage;
  QWidget* FBody;
  QVBoxLayout* FLayout;
  QTabWidget* FTabs = nullptr;
  QVBoxLayout* FTabLayout = nullptr;
};

} // namespace Vantaro::Designtime
