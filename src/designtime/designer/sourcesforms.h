#pragma once

#include "designtime/designer/listpropertyform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Vantaro::Designtime {

// The dialogs of the one-level lists, whose data are the rows of their list
// view (ListView) and nothing else: the first column is the row's caption,
// the others its sub-columns, and OK writes the rows as JSON in list order.
class TListRowsForm : public TListPropertyForm
{
  Q_OBJECT

public:
  QTreeWidget* ListView() const { return FListView; }
  // The rows as shown, one list of column texts per row.
  QList<QStringList> Rows() const;

  void ParseJson(const QString& JsonString) override;

  QAction* AddAction = nullptr;
  QAction* UpdateAction = nullptr;
  QAction* RemoveAction = nullptr;
  QAction* UpItemAction = nullptr;
  QAction* DownItemAction = nullptr;

protected:
  // Members: the JSON member of each column, in column order; Flags: the
  // members that are Booleans. AddHint: the hint of the Add command.
  TListRowsForm(TConfigEntry Entry, QWidget* Parent, const QString& ObjectName, const QString& Caption,
                const QString& HelpTopic, const QString& Tip, const QString& AddHint, const QStringList& Members,
                const QStringList& Flags = {});

  // Below the dialog's editors: the commands Add and Update, then the list
  // view with its label and the commands Remove, Up and Down beside it.
  void AddListView(const QString& Label, const QStringList& Columns);
  // Add: a new row from the editors; Update: the selected row from them.
  virtual void Add() = 0;
  virtual void Update() = 0;
  void AppendRow(const QStringList& Cells);
  // Selects Row and leaves the editors as they are (just emptied for the
  // next entry after Add).
  void SelectRowKeepingEditors(int Row);
  void SetRow(int Row, const QStringList& Cells);
  // The editors show the current row.
  virtual void LoadEditors() = 0;
  QString BuildJson() const override;
  void UpdateActions() override;

private:
  QStringList FMembers;
  QStringList FFlags;
  QTreeWidget* FListView = nullptr;
  bool FKeepEditors = false;
};

// What tells the media sources dialog from its carousel twin; the user
// texts come translated.
struct TSourcesFormTexts
{
  TRememberedDialog::TConfigEntry Entry;
  const char* ObjectName;     // "MediaSourcesForm"
  const char* HelpTopic;      // "dialog-media-sources.html"
  const char* SecondMember;   // "type"
  const char* UrlEditName;    // "MediaUrlEdit"
  const char* SecondEditName; // "MediaTypeEdit"
  QString Caption;            // "Media sources"
  QString Tip;
  QString SecondColumn;       // "Type / Codecs"
  QString UrlLabel;           // "Media file URL"
  QString UrlHint;
  QString SecondLabel;        // "Media type / codec"
  QString SecondHint;
  QString DuplicateWarning;
};

// The sources of a media player or of a carousel: a URL per row and a
// second text (the type and codecs, or the caption). URLs are stored
// trimmed from the boxes; Add keeps them unique (exact comparison), Update
// does not check.
class TSourcesForm : public TListRowsForm
{
  Q_OBJECT

public:
  QLineEdit* UrlEdit() const { return FUrlEdit; }
  QLineEdit* SecondEdit() const { return FSecondEdit; }

protected:
  TSourcesForm(const TSourcesFormTexts& Texts, QWidget* Parent);
  void LoadEditors() override;
  void UpdateActions() override;
  void Add() override;
  void Update() override;

private:
  int RowOfUrl(const QString& Url) const;

  QString FDuplicateWarning;
  QLineEdit* FUrlEdit;
  QLineEdit* FSecondEdit;
};

// "Media sources": the Sources of the video and audio players; rows
// {"url", "type"}.
class TMediaSourcesForm : public TSourcesForm
{
  Q_OBJECT

public:
  explicit TMediaSourcesForm(QWidget* Parent = nullptr);
};

// "Carousel sources": the Sources of a carousel; rows {"url", "caption"}.
class TCarouselSourcesForm : public TSourcesForm
{
  Q_OBJECT

public:
  explicit TCarouselSourcesForm(QWidget* Parent = nullptr);
};

// "Dropdown items": the menu entries of a dropdown button; rows {"class",
// "text", "actived", "disabled"}, the class one of item, header, divider
// when made here. Header and divider rows made here never carry a flag; a
// divider has no text.
class TDropdownItemsForm : public TListRowsForm
{
  Q_OBJECT

public:
  explicit TDropdownItemsForm(QWidget* Parent = nullptr);

  QComboBox* ClassComboBox() const { return FClassComboBox; }
  QLineEdit* ItemTextEdit() const { return FItemTextEdit; }
  QCheckBox* ActivedCheckBox() const { return FActivedCheckBox; }
  QCheckBox* DisabledCheckBox() const { return FDisabledCheckBox; }

protected:
  void LoadEditors() override;
  void UpdateActions() override;
  void Add() override;
  void Update() override;

private:
  QString ClassText() const;
  // The row the editors make: for an item the text and both flags, for a
  // header its text, for a divider nothing but its class.
  QStringList EditedRow() const;
  void ClassChanged();
  void ShowFlags(int Row);

  QComboBox* FClassComboBox;
  QLineEdit* FItemTextEdit;
  QCheckBox* FActivedCheckBox;
  QCheckBox* FDisabledCheckBox;
};

} // namespace Vantaro::Designtime
