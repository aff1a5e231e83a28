// A name the compiler would refuse is refused where it is typed, and one it
// takes is taken: in the main window, a view's new name typed into the
// inspector's Name row is held against the compiler's own rules and the
// other views' names in any letter case; the program's message box says
// why, the name stays, nothing is saved, and the project still compiles.
#include "designtime/controls/controlbase.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/project/designobject.h"
#include "designtime/shell/appsmodule.h"
#include "environment/designertesting.h"
#include "environment/messageboxclicks.h"
#include "shared/compilermodule.h"

#include <QDirIterator>
#include <QTest>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// Every file of the project folder but what a compile makes, read.
QMap<QString, QByteArray> ProjectFiles(const QString& Root)
{
  QMap<QString, QByteArray> files;
  QDirIterator it(Root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(Root.size());
    if (!relative.startsWith(QStringLiteral("/compiled/")) && !relative.startsWith(QStringLiteral("/__cache/")))
      files.insert(relative, ReadBytes(path));
  }
  return files;
}

class RefusedNamesTest : public TDesignerTest {};

TEST_F(RefusedNamesTest, AViewNameTheCompilerRefusesIsRefusedInTheInspectorAndNothingIsSaved)
{
  const QString projectFile = CopyExample();
  const QString root = QFileInfo(projectFile).absolutePath();
  Window->OpenAppOrFile(projectFile);
  TAppModule* app = AppsModule->CurrentApp();
  ASSERT_NE(app, nullptr);
  const QMap<QString, QByteArray> before = ProjectFiles(root);

  // The About view on its surface; a click on its empty corner puts the
  // view itself into the inspector.
  app->SetCurrentView(QStringLiteral("About"), true);
  TViewDesignerForm* surface = Surface(app);
  QTest::mouseClick(surface->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
  TInspectorView* inspector = InspectorShowing(QStringLiteral("Name"), QStringLiteral("About"));
  ASSERT_NE(inspector, nullptr) << "the inspector never showed the About view";

  const struct
  {
    const char* Typed;
    const char* Message;
  } cases[] = {
    {"__proto__", "Invalid name \"__proto__\": the app run-time or the browser already uses this name."},
    {"window", "Invalid name \"window\": the app run-time or the browser already uses this name."},
    {"class", "Invalid name \"class\": it is a reserved word of JavaScript."},
    // Another view's name in another letter case: one file on a case-blind
    // file system, one unit to the compiler.
    {"main", "A view with name \"Main\" already exists in the app."},
    // The dialog's name, in its own case.
    {"greeting", "A view with name \"Greeting\" already exists in the app."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(TypeRefused(inspector, QStringLiteral("Name"), QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Message));
    EXPECT_NE(app->GetViewByName(QStringLiteral("About")), nullptr);
    EXPECT_EQ(inspector->InspectorModel()->ValueIndexOf(QStringLiteral("Name")).data().toString(),
              QStringLiteral("About"));
  }
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(ProjectFiles(root), before) << "a refused name saves nothing";

  // The project as it stands still compiles.
  Vantaro::Shared::TCompilerModule compiler;
  QStringList errors;
  compiler.OnCompilerError = [&](Vantaro::Shared::TCompilerModule*, const QString& Msg) { errors.append(Msg); };
  compiler.CompileFromFile(projectFile, root + QStringLiteral("/compiled"));
  EXPECT_TRUE(compiler.Success()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A view, frame or dialog named like a control of the app would take that
// control's id in the page: the dialog's show() found a button instead and
// froze the app. Refused in the inspector as a control named like a view
// is, for a control of any document, inside containers too; a name
// differing in letter case only is another id and taken.
TEST_F(RefusedNamesTest, AViewFrameOrDialogNameThatAControlOfTheAppBearsIsRefused)
{
  const QString projectFile = CopyExample();
  const QString root = QFileInfo(projectFile).absolutePath();
  Window->OpenAppOrFile(projectFile);
  TAppModule* app = AppsModule->CurrentApp();
  ASSERT_NE(app, nullptr);
  const QMap<QString, QByteArray> before = ProjectFiles(root);

  const struct
  {
    const char* Unit;
    const char* Typed;
    const char* Message;
  } cases[] = {
    {"Greeting", "galleryButton", "A control with name \"galleryButton\" already exists in the app view \"Main\"."},
    // Inside the container card.
    {"Footer", "cardLabel", "A control with name \"cardLabel\" already exists in the app view \"Main\"."},
    // Two containers deep.
    {"About", "star", "A control with name \"star\" already exists in the app view \"Gallery\"."},
    {"Greeting", "closeButton", "A control with name \"closeButton\" already exists in the current app view."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    const QString unit = QString::fromUtf8(c.Unit);
    // The unit on its surface; a click on its empty corner puts the unit
    // itself into the inspector.
    app->SetCurrentView(unit, true);
    QTest::mouseClick(Surface(app)->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
    TInspectorView* inspector = InspectorShowing(QStringLiteral("Name"), unit);
    ASSERT_NE(inspector, nullptr) << "the inspector never showed " << c.Unit;
    EXPECT_EQ(TypeRefused(inspector, QStringLiteral("Name"), QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Message));
    EXPECT_NE(app->GetViewByName(unit), nullptr);
  }
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(ProjectFiles(root), before) << "a refused name saves nothing";

  // Another letter case is another id (of the container card): the dialog
  // takes it, and is saved.
  app->SetCurrentView(QStringLiteral("Greeting"), true);
  QTest::mouseClick(Surface(app)->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
  TInspectorView* inspector = InspectorShowing(QStringLiteral("Name"), QStringLiteral("Greeting"));
  ASSERT_NE(inspector, nullptr);
  TypeIntoRow(inspector, QStringLiteral("Name"), QStringLiteral("Card"));
  ASSERT_TRUE(WaitUntil([&] { return app->ViewExists(QStringLiteral("Card")); }));
  EXPECT_FALSE(app->IsModified());
}

// The names the compiler takes are the names the inspector takes: a view,
// a frame and a control renamed in letters of other scripts are saved with
// those names, and the project compiles with them; a dialog, whose element
// name must begin with a letter from A to Z, is refused as the compiler
// refuses it.
TEST_F(RefusedNamesTest, NamesInLettersOfAnyScriptAreTakenSavedAndCompiled)
{
  const QString projectFile = CopyExample();
  const QString root = QFileInfo(projectFile).absolutePath();
  Window->OpenAppOrFile(projectFile);
  TAppModule* app = AppsModule->CurrentApp();
  ASSERT_NE(app, nullptr);

  const auto renameUnit = [&](const QString& Unit, const QString& Typed) {
    app->SetCurrentView(Unit, true);
    QTest::mouseClick(Surface(app)->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
    TInspectorView* inspector = InspectorShowing(QStringLiteral("Name"), Unit);
    ASSERT_NE(inspector, nullptr) << "the inspector never showed " << Unit.toStdString();
    TypeIntoRow(inspector, QStringLiteral("Name"), Typed);
  };
  const QString view = QString::fromUtf8("Über");
  const QString frame = QString::fromUtf8("Fußzeile");
  const QString control = QString::fromUtf8("botónGalería");
  ASSERT_NO_FATAL_FAILURE(renameUnit(QStringLiteral("About"), view));
  ASSERT_TRUE(WaitUntil([&] { return app->ViewExists(view); }));
  ASSERT_NO_FATAL_FAILURE(renameUnit(QStringLiteral("Footer"), frame));
  ASSERT_TRUE(WaitUntil([&] { return app->ViewExists(frame); }));
  app->SetCurrentView(QStringLiteral("Greeting"), true);
  QTest::mouseClick(Surface(app)->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
  TInspectorView* dialog = InspectorShowing(QStringLiteral("Name"), QStringLiteral("Greeting"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TypeRefused(dialog, QStringLiteral("Name"), QString::fromUtf8("Ärger")),
            QString::fromUtf8("Invalid name \"Ärger\": a dialog name must begin with a letter from A to Z."));

  app->SetCurrentView(QStringLiteral("Main"), true);
  TControlBase* button = app->GetViewByName(QStringLiteral("Main"))->Controls.GetControlByName(QStringLiteral("galleryButton"));
  ASSERT_NE(button, nullptr);
  Hub(app)->InspectObject(TDesignObject(button));
  TInspectorView* inspector = InspectorShowing(QStringLiteral("Name"), QStringLiteral("galleryButton"));
  ASSERT_NE(inspector, nullptr);
  TypeIntoRow(inspector, QStringLiteral("Name"), control);
  ASSERT_TRUE(WaitUntil([&] { return button->Name() == control; }));
  ASSERT_TRUE(app->Save());

  const QString views = root + QStringLiteral("/__project/views/");
  EXPECT_TRUE(QFileInfo::exists(views + view + QStringLiteral(".xml")));
  EXPECT_TRUE(QFileInfo::exists(views + frame + QStringLiteral(".xml")));
  EXPECT_TRUE(QString::fromUtf8(ReadBytes(views + QStringLiteral("Main.xml"))).contains(control));
  Vantaro::Shared::TCompilerModule compiler;
  QStringList errors;
  compiler.OnCompilerError = [&](Vantaro::Shared::TCompilerModule*, const QString& Msg) { errors.append(Msg); };
  compiler.CompileFromFile(projectFile, root + QStringLiteral("/compiled"));
  EXPECT_TRUE(compiler.Success()) << errors.join(QLatin1Char('\n')).toStdString();
  const QString script = QString::fromUtf8(ReadBytes(root + QStringLiteral("/compiled/www/app/scripts/app.js")));
  for (const QString& name : {view, frame, control})
    EXPECT_TRUE(script.contains(name)) << name.toStdString();
}

} // namespace OWN
} // namespace
