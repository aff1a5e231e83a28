#pragma once

#include <QByteArray>
#include <QDockWidget>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QMainWindow;

namespace Vantaro::Designtime {

class TDockSite;

// Whether a panel is a tool beside the documents or one of the documents.
enum class TDockClientKind { Tool, Document };

// One dock panel: a QDockWidget with the name under which layouts store it
// (its objectName), a caption, a client kind and the panel events the
// environment hangs its behaviour on.
//
// The caption is shown literally everywhere: in the panel's own title bar,
// as the title of its floating window and on its tab. Qt reads "&" on a tab
// as an accelerator mark but draws the title bar and the window title as
// they are, so the panel keeps the caption itself and its windowTitle() is
// the caption with every "&" doubled (TVclUtils::LiteralCaption), which
// the tab and the accessible name show as the caption.
class TDockPanel : public QDockWidget
{
  Q_OBJECT

public:
  // Tool panels start movable and floatable but not closable (their only
  // button in the design is the pin); documents are closable too. Caption
  // as SetCaption.
  TDockPanel(const QString& Name, const QString& Caption, TDockClientKind Kind, QWidget* Parent = nullptr);

  // The text shown as the panel's caption, taken literally: an app or view
  // name with "&" in it shows that "&". Use this, not setWindowTitle.
  void SetCaption(const QString& Caption);
  QString Caption() const { return FCaption; }

  TDockClientKind ClientKind() const { return FKind; }

  TDockSite* Site() const { return FSite; }

  // 666 marks a panel docked once as a tabbed document (DockAsTabbedDoc).
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }

  void SetClosable(bool Value);
  bool Closable() const;

  // The panel is shown (possibly as a background tab), i.e. not closed.
  bool PanelVisible() const;
  // Shows the panel and brings it to the front of its tab group.
  void Show();
  // Closes the panel as its close button does (close query, then OnClose);
  // false when the close query refused.
  bool Close();

  // Focus entered the panel from outside it.
  std::function<void(TDockPanel* Sender)> OnEnter;
  // The panel is being closed; returning false keeps it open.
  std::function<bool(TDockPanel* Sender)> OnCloseQuery;
  // The panel was closed.
  std::function<void(TDockPanel* Sender)> OnClose;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool event(QEvent* Event) override;
  void initStyleOption(QStyleOptionDockWidget* Option) const override;

private:
  friend class TDockSite;
  // A floating panel is a window of its own, whose title the window system
  // shows as it is: it gets the caption, not the doubled text.
  void ShowCaptionAsWindowTitle();

  QString FCaption;
  TDockClientKind FKind;
  TDockSite* FSite = nullptr;
  int FTag = 0;
  int FImageIndex = -1;
};

// A dock site: the window whose dock areas hold the tool panels, plus a
// document area in its middle (a nested window whose panels are always
// tabbed) for the documents. Qt moves a dock widget only within its own
// window, so a panel can never be dragged into another site: each site
// accepts exactly its own panels.
//
// Layout files: an XML document of our own holding, per site, the host's
// and the document area's Qt dock states and, as a fallback for a state Qt
// can no longer read, every panel's name and visibility. Panels are
// identified by name only.
class TDockSite : public QObject
{
  Q_OBJECT

public:
  // Host gets the document area as its central widget.
  TDockSite(QMainWindow* Host, const QString& Name);
  ~TDockSite() override;

  QString Name() const { return objectName(); }
  QMainWindow* Host() const { return FHost; }
  QMainWindow* DocumentArea() const { return FDocumentArea; }

  // Registers Panel with the site: a tool panel goes into the host's Area, a
  // document into the document area (its tab group). The panel's visibility
  // is not changed.
  void AddPanel(TDockPanel* Panel, Qt::DockWidgetArea Area = Qt::LeftDockWidgetArea);
  // Puts Second into First's tab group (both of this site, same window).
  void TabifyPanels(TDockPanel* First, TDockPanel* Second);
  // Forgets a panel that is being destroyed or handed elsewhere.
  void RemovePanel(TDockPanel* Panel);
  // The site's panels in the order they were added.
  QList<TDockPanel*> Panels() const;
  TDockPanel* FindPanel(const QString& Name) const;
  bool ContainsPanel(const QWidget* Panel) const;
  // The panel of this site that contains Widget (its innermost one).
  TDockPanel* PanelOf(const QWidget* Widget) const;

  // With the lock on, panels cannot be torn out into floating windows.
  void SetUndockLocked(bool Value);
  bool UndockLocked() const { return FUndockLocked; }

  // The arrangement right now becomes the design layout (the one a missing
  // layout file leaves); ApplyDesignLayout goes back to it.
  void StoreDesignLayout();
  void ApplyDesignLayout();

  // The layout as the text of a layout file, and back; LoadLayout is false
  // (and changes nothing) for a text that is not a layout of this kind.
  QByteArray SaveLayout() const;
  bool LoadLayout(const QByteArray& Xml);
  // Writes the layout file atomically; false when it cannot be written.
  bool SaveToFile(const QString& FilePath) const;
  // False when the file is missing or not a layout; the layout stays then.
  bool LoadFromFile(const QString& FilePath);

private:
  void FocusChanged(QWidget* Old, QWidget* Now);
  void ApplyFeatures(TDockPanel* Panel) const;

  QMainWindow* FHost;
  QMainWindow* FDocumentArea;
  QList<QPointer<TDockPanel>> FPanels;
  QPointer<TDockPanel> FEnteredPanel;
  QByteArray FDesignHostState;
  QByteArray FDesignDocumentState;
  QList<QPair<QString, bool>> FDesignVisibility;
  bool FUndockLocked = false;
};

// The program's own docking operations and the user's named layouts.
class TDockingUtils
{
public:
  TDockingUtils() = delete;

  // The tag of a panel docked once as a tabbed document.
  static constexpr int DockedAsDocumentTag = 666;

  // Docks APanel as the last tab of the site's document area (the tab group
  // of the first document panel docked there, else the area itself), tags it
  // 666, shows it and brings it to the front.
  static void DockAsTabbedDoc(TDockSite* DockSite, TDockPanel* APanel);

  // Named layouts in the user layouts folder ("Session" is the session
  // layout, never listed as a named one).
  static QString UserLayoutPath(const QString& Name);
  static bool UserLayoutExists(const QString& Name);
  static QString UserSessionLayoutPath();
  static bool UserSessionLayoutExists();
  // List := the names of the named layouts (the *.xml files directly in the
  // folder, without extension), "Session" left out.
  static void GetUserLayouts(QStringList& List);
  static int UserLayoutsCount();
};

} // namespace Vantaro::Designtime
