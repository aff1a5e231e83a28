#pragma once

#include "designtime/designer/codedocumentmodule.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMenu;
class QTabBar;

namespace Vantaro::Designtime {

class TMonacoEditorForm;

// The form of an events editor: the code editor on top, one tab per event
// of the object along the bottom edge. A tab's picture tells whether its
// event holds code; the tab bar's menu lists the events with the same
// pictures. F1 on the tabs asks for the help of the selected event.
class TControlEventsForm : public QWidget
{
  Q_OBJECT

public:
  explicit TControlEventsForm(const TDesignObject& Control, QWidget* Parent = nullptr);

  TMonacoEditorForm* CodeEditorForm() const { return FCodeEditorForm; }
  QTabBar* EventsTabs() const { return FEventsTabs; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  // The events, in tab order, as the object had them when the form was made.
  const QStringList& EventNames() const { return FEventNames; }
  // The event of the selected tab; empty when the object has no events.
  QString CurrentEvent() const;
  // Selects the tab of an event; false when there is none.
  bool SelectEvent(const QString& Name);
  // Sets every tab's picture (and the menu's) from whether its event holds
  // code now.
  void UpdateEventPictures();
  // 0: the event has no code ("script_code"), 1: it has ("script_code_red").
  int EventImageIndex(const QString& Name) const;
  static QIcon EventPicture(int ImageIndex);

  // The selected tab changed (not raised while the tabs are built).
  std::function<void(TControlEventsForm* Sender)> OnCurrentEventChange;
  // F1 released on the tabs.
  std::function<void(TControlEventsForm* Sender)> OnHelp;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TDesignObject FControl;
  QStringList FEventNames;
  TMonacoEditorForm* FCodeEditorForm;
  QTabBar* FEventsTabs;
  QMenu* FPopupMenu;
};

// The events editor of one object: a control, a view, frame or dialog, or
// the app. Captioned "<app> <object> Events" ("<app> Events" for the app).
class TControlEventsModule : public TCodeDocumentModule
{
  Q_OBJECT

public:
  TControlEventsModule(TAppDesignerHost* Host, const TDesignObject& Control, QObject* Parent = nullptr);

  TControlEventsForm* ControlEventsForm() const { return FControlEventsForm; }
  QString Caption() const override;

protected:
  QString CurrentKey() const override;
  std::optional<QString> StoredText(const QString& Key) const override;
  bool StoreText(const QString& Key, const QString& Text) override;
  void ResetEditorMetadata() override;
  void ShowHelp() override;
  void TextStored(const QString& Key) override;

private:
  TControlEventsForm* FControlEventsForm;
};

} // namespace Vantaro::Designtime
