// A name the compiler would refuse is refused where it is typed: in the main
// window, a view's new name typed into the inspector's Name row is held
// against the compiler's own rules and the other views' names in any letter
// case; the program's message box says why, the name stays, nothing is
// saved, and the project still compiles.
#include "designtime/designer/inspectorview.h"
#include "designtime/shell/appsmodule.h"
#include "environment/designertesting.h"
#include "environment/messageboxclicks.h"
#include "shared/compilermodule.h"

#include <QDirIterator>
#include <QTest>

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

namespace {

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

class RefusedNamesTest : public TDesignerTest
{
protected:
  // The visible inspector of the main window, as assistive technology
  // finds it: by its accessible name.
  TInspectorView* Inspector() const
  {
    for (TInspectorView* view : Window->findChildren<TInspectorView*>())
      if (view->accessibleName() == QStringLiteral("Properties") && view->isVisible())
        return view;
    return nullptr;
  }

  // Types Text into the row Name as a person does: a click on its value,
  // select all, the keys, Enter.
  static void TypeIntoRow(TInspectorView* View, const QString& Name, const QString& Text)
  {
    const QModelIndex index = View->InspectorModel()->ValueIndexOf(Name);
    ASSERT_TRUE(index.isValid()) << Name.toStdString();
    View->scrollTo(index);
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(index).center());
    ASSERT_TRUE(WaitUntil([&] { return View->indexWidget(index) != nullptr; }));
    QWidget* editor = View->indexWidget(index);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, Text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
};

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
  TInspectorView* inspector = nullptr;
  ASSERT_TRUE(WaitUntil(
    [&] {
      inspector = Inspector();
      return inspector && inspector->InspectorModel()->ValueIndexOf(QStringLiteral("Name")).data().toString() ==
                            QStringLiteral("About");
    },
    3000))
    << "the inspector never showed the About view";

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
    TMessageBoxClicks clicks(Dialog, {QStringLiteral("OK")});
    TypeIntoRow(inspector, QStringLiteral("Name"), QString::fromUtf8(c.Typed));
    ASSERT_TRUE(WaitUntil([&] { return !clicks.Texts.isEmpty(); })) << "no message";
    EXPECT_EQ(clicks.Texts.first(), QString::fromUtf8(c.Message));
    EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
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

} // namespace
