// What a save writes back of what it read although no reader takes it: the
// comments of the project file and of the view files, wherever they stood,
// and a control's texts in a language the app never listed. Each case is a
// small project opened in the app model, saved whole and saved again.
#include "designtime/controls/rawcontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"
#include "projecttesting.h"
#include "support/temphome.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// Before lands between the declaration and the root element, outside any element. AppChildren go
// in ahead of the fixed Views list, so a comment at their end stands right before <Views>, which
// is where the first case looks for it.
QByteArray ProjectWithBefore(const QByteArray& Before, const QByteArray& AppChildren)
{
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + Before + "<Vantaro><App>" + AppChildren +
         "<Views><View Name=\"Main\" /></Views></App></Vantaro>\r\n";
}

const QByteArray PlainProject = ProjectWithBefore("", "<Name>Shop</Name>");

// The Name written here has to stay the one ProjectWithBefore lists under Views and the one in the
// view's file name, Main.xml. ViewChildren follow it unescaped, so callers pass finished markup.
QByteArray ViewWith(const QByteArray& Before, const QByteArray& ViewChildren)
{
  return "\xEF\xBB\xBF" + Before + "<Vantaro><View><Name>Main</Name>" + ViewChildren + "</View></Vantaro>\r\n";
}

// Inside comes after the bounds and closes the control, so a comment at its end has no element
// after it and is expected right before </Control>.
QByteArray Label(const QByteArray& Name, const QByteArray& Inside)
{
  return "<Control Role=\"1010\"><Name>" + Name + "</Name><Top>1</Top><Left>2</Left><Width>90</Width><Height>20</Height>" +
         Inside + "</Control>";
}

const QByteArray PlainView = ViewWith("", "<Controls>" + Label("greeting", "") + "</Controls>");

// Pieces that must follow each other in the saved text with nothing but
// blanks between them.
using TAdjacent = QList<QByteArray>;

// The pieces are escaped because the brackets in <![CDATA[Hello]]> would otherwise be read as
// pattern syntax. {"<!-- by hand -->", "<Vantaro>"} matches across a line break and indentation,
// but not with another element or comment in between. The pattern is not anchored, so one match
// anywhere in the file is enough.
QRegularExpression AdjacentPattern(const TAdjacent& Pieces)
{
  QStringList Parts;
  for (const QByteArray& Piece : Pieces)
    Parts.append(QRegularExpression::escape(QString::fromUtf8(Piece)));
  return QRegularExpression(Parts.join(QStringLiteral("\\s*")));
}

// InProject and InView are checked against the text of the first save. An empty list only skips
// the placement check for that file; the second save must still leave its bytes alone.
struct TCase
{
  const char* Label;
  QByteArray Project;
  QByteArray View;
  QList<TAdjacent> InProject;
  QList<TAdjacent> InView;
};

class SaveKeepsTest : public ::testing::Test
{
protected:
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;

  // Opens the project in Folder and saves every file of it.
  void SaveWhole(const QString& Folder)
  {
    // Declared before App so that it is destroyed after it, as App is handed its address.
    TRecordingPrompts Prompts;
    TAppModule App;
    App.SetPrompts(&Prompts);
    // A failed assertion leaves only SaveWhole; the calling test goes on and reads whatever the
    // folder holds.
    ASSERT_TRUE(App.LoadFromFile(Folder + QStringLiteral("/App.kov")));
    // Read by their classes, not kept whole: the comments are the model's to keep.
    for (const TControlBase* Control : App.ViewsList()[0]->Controls.AllControls())
      EXPECT_FALSE(dynamic_cast<const TRawControl*>(Control)) << Control->Name().toStdString();
    // Nothing was edited, so the views and the app are marked by hand to get every file written. A
    // file left unwritten would keep its input, which already matches some of the patterns.
    for (const auto& View : App.ViewsList())
      View->IsModified = true;
    App.SetIsModified(true);
    ASSERT_TRUE(App.SaveToFile(App.FilePath()));
    EXPECT_EQ(Prompts.Errors + Prompts.Warnings + Prompts.Questions, QStringList());
  }
};

TEST_F(SaveKeepsTest, WhatNoReaderTakesIsWrittenBackWhereItStoodAndTheNextSaveChangesNothing)
{
  // Pieces give the expected form, not the one read. The comment between the two sections of Style
  // is looked for before <Style>, and Hel, comment, lo must come back as one section, Hello, with
  // that comment ahead of <Text>. In the last case only fr is listed, yet de must survive, and
  // later, read before text, is expected after it.
  const QList<OWN::TCase> Cases = {
    {"comments of the project file",
     OWN::ProjectWithBefore("<!-- by hand -->\r\n",
                 "<!-- the name --><Name>Shop</Name><Style><![CDATA[a {]]><!-- in the style --><![CDATA[}]]></Style>"
                 "<Functions><Function><Name>f</Name><Code><![CDATA[return 1;]]></Code><!-- last in f --></Function>"
                 "</Functions><!-- last in the app -->"),
     OWN::PlainView,
     {{"<!-- by hand -->", "<Vantaro>"},
      {"<!-- the name -->", "<Name>Shop</Name>"},
      {"<!-- in the style -->", "<Style>"},
      {"<!-- last in f -->", "</Function>"},
      {"<!-- last in the app -->", "<Views>"}},
     {}},
    {"comments of a view file, its controls and a container's",
     OWN::PlainProject,
     OWN::ViewWith("<!-- by hand -->",
              "<!-- the size --><Width>360</Width><Height>640</Height><Controls><!-- the greeting -->" +
                OWN::Label("greeting", "<!-- its text --><Text>Hel<!-- in the text -->lo</Text>") +
                "<Control Role=\"1001\"><Name>box</Name><Controls>" + OWN::Label("first", "") + "<!-- between -->" +
                OWN::Label("second", "<Hidden>1</Hidden><!-- last in second -->") +
                "</Controls></Control><!-- last of the view --></Controls>"),
     {},
     {{"<!-- by hand -->", "<Vantaro>"},
      {"<!-- the size -->", "<Width>"},
      {"<!-- the greeting -->", "<Control Role=\"1010\">", "<Name>greeting</Name>"},
      {"<!-- its text -->", "<!-- in the text -->", "<Text>", "<![CDATA[Hello]]>", "</Text>"},
      {"<!-- between -->", "<Control Role=\"1010\">", "<Name>second</Name>"},
      {"<!-- last in second -->", "</Control>"},
      {"<!-- last of the view -->", "</Controls>", "</View>"}}},
    {"a control's texts in a language the app never listed, and under a key its class does not have",
     OWN::ProjectWithBefore("", "<Translations><Language><Code>fr</Code><Name>French</Name></Language></Translations>"),
     OWN::ViewWith("", "<Controls>" +
                    OWN::Label("greeting", "<Text>Hello</Text><Languages><Language Code=\"de\"><text><![CDATA[\"Hallo\"]]>"
                                      "</text></Language><Language Code=\"fr\"><later><![CDATA[\"Plus tard\"]]></later>"
                                      "<text><![CDATA[\"Salut\"]]></text></Language></Languages>") +
                    "</Controls>"),
     {},
     {{"<Language Code=\"de\">", "<text>", "<![CDATA[\"Hallo\"]]>", "</text>", "</Language>"},
      {"<Language Code=\"fr\">", "<text>", "<![CDATA[\"Salut\"]]>", "</text>", "<later>", "<![CDATA[\"Plus tard\"]]>",
       "</later>", "</Language>"}}},
  };
  int Index = 0;
  for (const OWN::TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // Index is raised before use, giving case1, case2 and so on, so no case sees files of another.
    const QString Folder = Work.path() + QStringLiteral("/case%1").arg(++Index);
    const QString ViewFile = Folder + QStringLiteral("/__project/views/Main.xml");
    WriteBytes(Folder + QStringLiteral("/App.kov"), Case.Project);
    WriteBytes(ViewFile, Case.View);
    SaveWhole(Folder);
    // Read once after the first save, these bytes serve both the placement checks and the
    // comparison after the second.
    const QByteArray Project = ReadBytes(Folder + QStringLiteral("/App.kov"));
    const QByteArray View = ReadBytes(ViewFile);
    for (const OWN::TAdjacent& Pieces : Case.InProject)
      EXPECT_TRUE(OWN::AdjacentPattern(Pieces).match(QString::fromUtf8(Project)).hasMatch())
        << Pieces.join(" ").toStdString() << "\n" << Project.toStdString();
    for (const OWN::TAdjacent& Pieces : Case.InView)
      EXPECT_TRUE(OWN::AdjacentPattern(Pieces).match(QString::fromUtf8(View)).hasMatch())
        << Pieces.join(" ").toStdString() << "\n" << View.toStdString();
    // This opens what the first save wrote. Comparing bytes catches what a pattern lets through,
    // such as blanks that grow with each save.
    SaveWhole(Folder);
    EXPECT_EQ(ReadBytes(Folder + QStringLiteral("/App.kov")), Project);
    EXPECT_EQ(ReadBytes(ViewFile), View);
  }
}

} // namespace OWN
} // namespace
