#pragma once

// The fixture of the app panels' tests (functions, resources, languages,
// search): the open-apps registry with a main window's dock site, projects
// copied from tests/data/apppanels into the temporary HOME and opened there
// (so each app has its dock host with the panels), the modal dialogs the
// panels show answered step by step, and widgets found by their accessible
// names as assistive technology finds them.

#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagedialog.h"
#include "environment/aitoolstesting.h"
#include "support/testfiles.h"
#include "shared/sysutils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace Vantaro::Tests {

// The widget of class T under Root whose accessible name (or, for a
// button, its text without "&") is Name; null when none.
template <class T>
T* Named(QWidget* Root, const QString& Name)
{
  for (T* widget : Root->findChildren<T*>()) {
    if (widget->accessibleName() == Name)
      return widget;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->text().remove(QLatin1Char('&')) == Name)
      return widget;
  }
  return nullptr;
}

// Answers the modal dialogs the panels open, in turn: each step gets the
// dialog and acts on it as a person would (types, clicks OK or Cancel).
// Steps left over mean a dialog that never came.
class TModalScript
{
public:
  using TStep = std::function<void(QDialog* Dialog)>;

  explicit TModalScript(QList<TStep> Steps) : FSteps(std::move(Steps)), FOuter(Latest())
  {
    // The newest script answers: an older one still in scope must not take
    // (and refuse) the dialogs written for this one.
    Latest() = this;
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (Latest() != this)
        return;
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog == FLast)
        return;
      // A dialog no step was written for fails the test instead of
      // blocking it.
      if (FSteps.isEmpty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
        dialog->reject();
        return;
      }
      FLast = dialog;
      Titles.append(dialog->windowTitle());
      FSteps.takeFirst()(dialog);
      // A dialog that stays open (a refused name) is the next step's.
      QTimer::singleShot(0, [this, dialog] {
        if (FLast == dialog)
          FLast = nullptr;
      });
    });
    FTimer.start(10);
  }
  ~TModalScript()
  {
    if (Latest() == this)
      Latest() = FOuter;
  }
  TModalScript(const TModalScript&) = delete;
  TModalScript& operator=(const TModalScript&) = delete;
  bool Done() const { return FSteps.isEmpty(); }
  QStringList Titles;

  // Types Text into the line edit named Field (replacing what it held).
  static void Type(QDialog* Dialog, const QString& Field, const QString& Text)
  {
    auto* edit = Named<QLineEdit>(Dialog, Field);
    ASSERT_NE(edit, nullptr) << Field.toStdString();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, Text);
  }
  static void Click(QDialog* Dialog, const QString& Button)
  {
    auto* button = Named<QAbstractButton>(Dialog, Button);
    ASSERT_NE(button, nullptr) << Button.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  static bool Enabled(QDialog* Dialog, const QString& Button)
  {
    auto* button = Named<QAbstractButton>(Dialog, Button);
    return button && button->isEnabled();
  }
  // What the dialog says under its fields of why OK stays disabled ("" when
  // it says nothing).
  static QString Problem(QDialog* Dialog)
  {
    auto* label = Dialog->findChild<QLabel*>(QStringLiteral("ProblemLabel"));
    return label && label->isVisibleTo(Dialog) ? label->text() : QString();
  }
  // What assistive technology is told about the field of that accessible
  // name (its accessible description).
  static QString Described(QDialog* Dialog, const QString& Field)
  {
    auto* widget = Named<QLineEdit>(Dialog, Field);
    EXPECT_NE(widget, nullptr) << Field.toStdString();
    return widget ? widget->accessibleDescription() : QStringLiteral("<no field>");
  }

private:
  static TModalScript*& Latest()
  {
    static TModalScript* Script = nullptr;
    return Script;
  }

  QList<TStep> FSteps;
  TModalScript* FOuter;
  QDialog* FLast = nullptr;
  QTimer FTimer;
};

class TAppPanelsTest : public TAIToolsTest
{
protected:
  void SetUp() override
  {
    TAIToolsTest::SetUp();
    Window.resize(1400, 900);
    Site = std::make_unique<Designtime::TDockSite>(&Window, QStringLiteral("DockSite"));
    Apps = std::make_unique<Designtime::TAppsModule>(Site.get(), nullptr, &Prompts);
    Window.show();
  }

  void TearDown() override
  {
    if (Apps)
      for (Designtime::TAppModule* app : Apps->AppsList()) {
        app->InTextSearch = false;
        app->SetIsModified(false);
      }
    Apps.reset();
    Site.reset();
    TAIToolsTest::TearDown();
  }

  // A copy of tests/data/apppanels/<Name> in HOME, opened; the app.
  Designtime::TAppModule* OpenCopy(const QString& Name, const QString& ProjectFile)
  {
    const QString target = HomePath() + QStringLiteral("/Projects/") + Name;
    EXPECT_TRUE(Shared::TSysUtils::CopyDirectory(TestDataDir(QStringLiteral("apppanels/") + Name), target));
    Apps->OpenApp(target + QLatin1Char('/') + ProjectFile);
    return Apps->CurrentApp();
  }
  Designtime::TAppMainDockForm* Host(Designtime::TAppModule* App) const { return Apps->DockFormOf(App); }
  // Shows a document panel of the app as the App menu does, and lets it
  // settle.
  void ShowPanel(Designtime::TAppMainDockForm* Host, Designtime::TDockPanel* Panel)
  {
    Designtime::TDockingUtils::DockAsTabbedDoc(Host->AppDockSite(), Panel);
    QTest::qWait(20);
  }
  static QByteArray ReadFile(const QString& Path)
  {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A cache fragment as a compile writes it, unless Bytes are given.
  static void WriteFile(const QString& Path, const QByteArray& Bytes = CacheFragmentBytes)
  {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes);
  }

  QMainWindow Window;
  std::unique_ptr<Designtime::TDockSite> Site;
  Designtime::TWidgetAppPrompts Prompts;
  std::unique_ptr<Designtime::TAppsModule> Apps;
};

} // namespace Vantaro::Tests
