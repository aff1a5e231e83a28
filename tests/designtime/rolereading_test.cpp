// The role of a control element, read alike by the designer and the compiler:
// an element the designer shows as a control of a class compiles as that
// class, and one the designer keeps unread (a role that is no number, a
// container given a button's role) is refused by the compiler, naming it.
#include "designtime/controls/controlsxml.h"
#include "designtime/controls/rawcontrol.h"
#include "shared/unitstesting.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// Each case builds one control text and hands it to both readers: CreateFromXML gives the
// designer's object, and compiling a small project gives a record and app.js. The one column
// Element judges both results, so a case fails as soon as the two readers disagree about a role.
TEST(RoleReadingTest, TheDesignerShowsWhatTheCompilerCompiles)
{
  TTempHome Home;
  WriteUnitsTemplate(Home);
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const struct
  {
    const char* Role;
    // True nests a label in the element. The role " 3001 " passes without children and is refused
    // with them, so the verdict depends on the content as well as on the number.
    bool HoldsControls;
    const char* Element; // the element the compiler writes, or null: refused
  } Cases[] = {
    {"3001", false, "kov-push-button"},
    {" 3001 ", false, "kov-push-button"},
    {"\t3001\r\n", false, "kov-push-button"},
    {"+3001", false, "kov-push-button"},
    {"03001", false, "kov-push-button"},
    {" 1001 ", true, "kov-container"},
    {"1010", true, nullptr},
    {" 3001 ", true, nullptr},
    {"7001", true, nullptr},
    {"3001.0", false, nullptr},
    {"3001 3001", false, nullptr},
    {"99999999999", false, nullptr},
    {"0x3E9", false, nullptr},
    {"", false, nullptr},
    {"   ", false, nullptr},
  };
  int Index = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(QStringLiteral("role \"%1\"%2")
                   .arg(QLatin1String(Case.Role), Case.HoldsControls ? QStringLiteral(" holding a label") : QString())
                   .toStdString());
    // Tab, carriage return and line feed are written as character references, because an XML
    // parser turns literal ones inside an attribute into spaces. Only this way do the readers meet
    // the real characters of the case "\t3001\r\n".
    const QString Control =
      QStringLiteral("<Control Role=\"%1\"><Name>probe</Name><Top>1</Top><Left>1</Left><Width>50</Width>"
                     "<Height>20</Height>%2</Control>")
        .arg(QString::fromLatin1(Case.Role).replace(QLatin1Char('\t'), QStringLiteral("&#9;"))
               .replace(QLatin1Char('\r'), QStringLiteral("&#13;"))
               .replace(QLatin1Char('\n'), QStringLiteral("&#10;")),
             Case.HoldsControls ? QStringLiteral("<Controls>") + ControlXml(1010, QStringLiteral("inside")) +
                                    QStringLiteral("</Controls>")
                                : QString());

    pugi::xml_document Doc;
    ASSERT_TRUE(Doc.load_string(Control.toUtf8().constData()));
    const std::unique_ptr<TControlBase> Designed =
      TControlsXml::CreateFromXML(Doc.first_child(), QRect(0, 0, 360, 640), true, false, TControlFactory::Default());
    const bool Shown = !dynamic_cast<const TRawControl*>(Designed.get());

    // A new folder for each case, "/1" for the first, keeps the app.js of an earlier compile from
    // being read as the result of this one.
    const QString Dir = Work.path() + QStringLiteral("/%1").arg(++Index);
    const QString Project = WriteProject(Dir, UnitListsXml({QStringLiteral("Home")}));
    WriteView(Dir, QStringLiteral("Home"), QString(), Control);
    const TCompileRecord Record = Compile(Project, Dir + QStringLiteral("/out/"));
    const QString AppJs = ReadNormalized(Dir + QStringLiteral("/out/www/app/scripts/app.js"));

    EXPECT_EQ(Shown, Case.Element != nullptr);
    if (Case.Element) {
      EXPECT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(AppJs.contains(QStringLiteral("<%1 v-bind=\"probe\">").arg(QLatin1String(Case.Element))));
      // Checks the parsed number, not the text: "03001" and "+3001" must both give decimal 3001.
      EXPECT_EQ(Designed->Role(), QLatin1String(Case.Element) == QLatin1String("kov-container") ? 1001 : 3001);
      EXPECT_EQ(AppJs.contains(QStringLiteral("inside: {")), Case.HoldsControls);
    } else {
      EXPECT_FALSE(Record.Success);
      EXPECT_FALSE(AppJs.contains(QStringLiteral("probe: {")));
      EXPECT_FALSE(AppJs.contains(QStringLiteral("inside: {")));
      // A refused element with children costs two errors, the first naming "probe" and the last
      // naming "inside". Without children there is a single error.
      EXPECT_EQ(Record.Errors.size(), Case.HoldsControls ? 2 : 1) << Record.Errors.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(Record.Errors.first().contains(QStringLiteral("\"probe\"")));
      if (Case.HoldsControls) {
        EXPECT_TRUE(Record.Errors.last().contains(QStringLiteral("\"inside\"")));
      }
    }
  }
}

} // namespace OWN
} // namespace
