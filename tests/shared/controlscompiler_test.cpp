// The control walks and generators through the real pipeline: the common
// shape of script objects and tags, the control styles with their rounding,
// the control cache, the pictures of controls, and the controls that cannot
// stand in the script, which are reported and left out.

#include "shared/controlscompiler.h"

#include "unitstesting.h"

#include <QRegularExpression>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TControlsCompiler;

// The expected texts of this file's controls lie in the units test data, in a folder of their own
// below "expected", one file per control name.
QString Golden(const QString& Name)
{
  return ReadNormalized(TestDataDir(QStringLiteral("units")) + QStringLiteral("/expected/controls/") + Name);
}

// The result goes into style rules as a percentage, so the text must not depend on how printf
// treats exact halves. The digits of the value's decimal expansion are rounded instead, halves
// away from zero, which is why -0.125 gives "-0.13" and not "-0.12".
TEST(FormatPercentTest, TwoDecimalsFromTheDecimalExpansionHalfAwayFromZero)
{
  const struct
  {
    // Quotients such as 40.0 / 480 * 100 are left as expressions to get the very double that a
    // style calculation gives: 8.333... becomes "8.33". The case -0.001 rounds to zero and must
    // lose its minus sign, and 99.995 must carry through both decimals into "100.00".
    double Value;
    const char* Text;
  } Cases[] = {
    {0.0, "0.00"},
    {10.0, "10.00"},
    {100.0, "100.00"},
    {48.0 / 480 * 100, "10.00"},
    {40.0 / 480 * 100, "8.33"},
    {2.0 / 3 * 100, "66.67"},
    {1.0 / 3 * 100, "33.33"},
    // Exact halves go up, where printf's "%.2f" rounds to even (0.12, 1.12, 3.12).
    {0.125, "0.13"},
    {1.125, "1.13"},
    {3.125, "3.13"},
    {0.375, "0.38"},
    // 2.675 is 2.67499999999999982 to 18 digits: the expansion decides.
    {2.675, "2.67"},
    {1.005, "1.00"},
    {0.005, "0.01"},
    {0.0049, "0.00"},
    {99.995, "100.00"},
    {99.9949, "99.99"},
    {-5.0 / 480 * 100, "-1.04"},
    {-0.125, "-0.13"},
    {-0.001, "0.00"},
    {1e-20, "0.00"},
    {123456789.125, "123456789.13"},
  };
  // Streams the double on failure, since several cases share the same expected text and the text
  // alone would not tell which one failed.
  for (const auto& Case : Cases)
    EXPECT_EQ(TControlsCompiler::FormatPercent(Case.Value), QLatin1String(Case.Text)) << Case.Value;
}

// QuoteText yields what stands between the double quotes of a script literal. Two demands meet
// here: the text must not end the literal or break the script, and well-formed escapes typed by
// the user must keep their meaning.
TEST(QuoteTextTest, EveryValueStaysInsideItsLiteral)
{
  // Input, and the value the generated literal holds when the script runs:
  // the text itself, except the user's own well-formed escapes.
  const struct
  {
    // The text as a user typed it, before the script sees it. The doubled backslashes are C++
    // spelling: the case "C:\\new" is the path C:\new, in which the script reads \n as a line
    // break, as the expected value shows.
    QString Input;
    QString Value;
  } Cases[] = {
    {QStringLiteral("plain"), QStringLiteral("plain")},
    {QStringLiteral("a \"b\" 'c'"), QStringLiteral("a \"b\" 'c'")},
    {QStringLiteral("back\\"), QStringLiteral("back\\")},
    {QStringLiteral("\\\""), QStringLiteral("\\\"")},
    {QStringLiteral("\\'"), QStringLiteral("\\'")},
    {QStringLiteral("C:\\new"), QStringLiteral("C:\new")},
    {QStringLiteral("a\\\\b"), QStringLiteral("a\\b")},
    {QStringLiteral("\\u00e9 \\x41 \\u{1F600}"), QString::fromUtf8("\u00e9 A \U0001F600")},
    {QStringLiteral("\\u00 \\u{} \\u{110000} \\x4"), QStringLiteral("\\u00 \\u{} \\u{110000} \\x4")},
    {QStringLiteral("\\1 \\08"), QStringLiteral("\\1 \\08")},
    {QStringLiteral("\\0"), QString(QChar(0))},
    {QStringLiteral("line1\r\nline2\rline3\nline4"), QStringLiteral("line1\r\nline2\rline3\nline4")},
    {QStringLiteral("\\\nx"), QStringLiteral("\\\nx")},
    {QString::fromUtf8("a\u2028b\u2029c"), QString::fromUtf8("a\u2028b\u2029c")},
    {QStringLiteral("</script> ${x} `"), QStringLiteral("</script> ${x} `")},
  };
  // Strict mode matters: it turns an octal escape left in a literal into a syntax error. All
  // literals stand in one script, so a single broken one fails the whole run instead of slipping
  // through.
  QString Script = QStringLiteral("\"use strict\";\nconst got = [\n");
  // Qt's JSON writer does the quoting of the wanted values, so the expectation does not pass
  // through the function under test.
  QJsonArray Wanted;
  for (const auto& Case : Cases) {
    // The double quotes are added here because QuoteText returns the inside of the literal without
    // them.
    Script += QLatin1Char('"') + TControlsCompiler::QuoteText(Case.Input) + QStringLiteral("\",\n");
    Wanted.append(Case.Value);
  }
  // JSON is pasted in as a script expression, and the comparison happens inside Node. The control
  // characters and odd separators of the cases therefore need not survive the way through the
  // standard output: a match prints "ok", and a mismatch prints its index and the value as JSON.
  Script +=
    QStringLiteral("];\nconst want = ") + QString::fromUtf8(QJsonDocument(Wanted).toJson(QJsonDocument::Compact)) +
    QStringLiteral(
      ";\nconsole.log(got.map((value, i) => value === want[i] ? 'ok' : i + ':' + JSON.stringify(value)).join(' '));");
  // The script text is part of the failure message, because a syntax error in one literal can be
  // understood just by looking at what was generated.
  const TNodeResult Node = RunNode(Script);
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString() << "\n" << Script.toStdString();
  QStringList AllOk;
  for (qsizetype I = 0; I < qsizetype(std::size(Cases)); ++I)
    AllOk.append(QStringLiteral("ok"));
  EXPECT_EQ(Node.Output, AllOk.join(QLatin1Char(' ')));
  // Every generated literal stays on one line of the written file.
  for (const auto& Case : Cases) {
    // The value check above would not notice a raw line break in every form, so the generated text
    // itself is examined. Both characters are looked for, since either one ends a line.
    const QString Quoted = TControlsCompiler::QuoteText(Case.Input);
    EXPECT_FALSE(Quoted.contains(QLatin1Char('\r')) || Quoted.contains(QLatin1Char('\n'))) << Quoted.toStdString();
  }
}

// Calls the generator directly, without a project. Its text still has "\r" as the line break here;
// the cache texts in the other tests are read normalized and show "\n" instead.
TEST(ControlEventHandlerTest, ShortFormForBlankCodeAndTheOwnerOfSelf)
{
  // Blanks, tabs and line breaks together still count as no code. The handler stays as an empty
  // method, so a tag or a caller that names it finds one.
  EXPECT_EQ(TControlsCompiler::GetControlEventHandler(false, false, QStringLiteral("Home"), QStringLiteral("b1"),
                                                      QStringLiteral(" \r\n\t "), QStringLiteral("click")),
            QStringLiteral("\r            clickHandler() {},"));
  // Begins with two breaks and ends with one, so the expected text shows that the body is put in
  // unchanged, with the generator's own breaks added before and after it.
  const QString Body = QStringLiteral("\r\rself.text = 'x';\r");
  // The order of the generated lines carries the meaning: the lookups come first, then self, then
  // self.event, and the user's code last, so the code can already use all of them. The view case
  // finds self under the unit's name in views and not through the current view.
  EXPECT_EQ(TControlsCompiler::GetControlEventHandler(false, false, QStringLiteral("Home"), QStringLiteral("b1"), Body,
                                                      QStringLiteral("dblclick")),
            QStringLiteral("\r"
                           "\r            dblclickHandler(event) {"
                           "\r              let"
                           "\r                view = app._getCurrentView(),"
                           "\r                views = app._getLoadedViews(),"
                           "\r                frames = app._getLoadedFrames(),"
                           "\r                dialogs = app._getLoadedDialogs(),"
                           "\r                self = views[\"Home\"].b1;"
                           "\r                self.event = event;"
                           "\r\r") +
              Body + QStringLiteral("\r            },"));
  // The case with both flags set fixes the precedence: a unit that is marked as frame and dialog
  // is treated as a frame.
  const struct
  {
    bool IsFrame;
    bool IsDialog;
    const char* SelfLine;
  } Owners[] = {{false, true, "self = dialogs[\"V\"].c;"},
                {true, false, "self = frames[\"V\"].c;"},
                {true, true, "self = frames[\"V\"].c;"}};
  // Looks for the line of self alone, because the full shape of the handler is already compared
  // above and does not depend on the owner.
  for (const auto& Owner : Owners)
    EXPECT_TRUE(TControlsCompiler::GetControlEventHandler(Owner.IsFrame, Owner.IsDialog, QStringLiteral("V"),
                                                          QStringLiteral("c"), QStringLiteral("x();"),
                                                          QStringLiteral("click"))
                  .contains(QLatin1String(Owner.SelfLine)))
      << Owner.SelfLine;
}

// The fixture of the tests that compile a project. WriteHome must come before Run, as it sets
// AppPath. Calling it again in a test rewrites the project but leaves the __cache folder alone, so
// the next Run meets caches of the earlier text, and tests that need a clean start remove the
// folders themselves.
class ControlsCompilerTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteUnitsTemplate(Home); }

  QString Dir() const { return Work.path() + QStringLiteral("/App"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  // Lies inside the project folder. Removing Out() leaves these files in place, while removing
  // Dir() takes them away together with the project.
  QString Cache(const QString& Name) const { return Dir() + QStringLiteral("/__cache/") + Name; }
  // Empty text is a possible answer, so tests that care about the existence of a cache file ask
  // for the file itself through Cache.
  QString CacheText(const QString& Name) const { return ReadCacheNormalized(Cache(Name)); }
  QString AppJs() const { return ReadNormalized(Out() + QStringLiteral("www/app/scripts/app.js")); }

  // One view Home holding Controls (plus Frames, each a frame view of its
  // own, and AppXml in the App element).
  void WriteHome(const QString& Controls, const QString& AppXml = QString(), const QStringList& Frames = {},
                 const QString& HomeFields = QString())
  {
    // AppXml follows the unit lists inside the App element, which lets a test set the app's size
    // or its image files without another helper. Frames are named here, and their files come from
    // the test.
    AppPath = WriteProject(Dir(), UnitListsXml({QStringLiteral("Home")}, Frames) + AppXml);
    WriteView(Dir(), QStringLiteral("Home"), HomeFields, Controls);
  }

  // The template of the unit Name, as written into app.js.
  QString Template(const QString& Name) const { return UnitTemplate(AppJs(), Name); }

  // Uses the same project, output and caches on every call. Repeated calls in a test show what an
  // unchanged or slightly changed project does.
  TCompileRecord Run() { return Compile(AppPath, Out()); }

  TTempHome Home;
  QTemporaryDir Work;
  QString AppPath;
};

// ---- Script objects and tags -------------------------------------------------------

TEST_F(ControlsCompilerTest, EachRoleWritesItsMembersInTheCommonShape)
{
  // plainPush shows the defaults and fullPush the same role with its members set. Several values
  // test the reading itself: the Hidden of picture is " true" with a blank and counts as false,
  // its TabIndex "abc" becomes 0, the FocusEvent holds just a line break and counts as blank, and
  // the BlurEvent is plain text with entities instead of CDATA.
  WriteHome(
    ControlXml(3001, QStringLiteral("plainPush")) +
      ControlXml(3001, QStringLiteral("fullPush"),
                 QStringLiteral("<Classes>wide</Classes><Hidden>1</Hidden><Disabled>true</Disabled>"
                                "<Text><![CDATA[ Say \"hi\"\n]]></Text><Kind>danger</Kind><Pilled>1</Pilled>"
                                "<Outline>1</Outline><Active>1</Active><Size>lg</Size><LeftBadge>3</LeftBadge>"
                                "<LeftBadgeKind>info</LeftBadgeKind><LeftBadgePilled>1</LeftBadgePilled>"
                                "<RightBadge>new</RightBadge><RightBadgeKind>dark</RightBadgeKind>"
                                "<RightBadgePilled>1</RightBadgePilled><TabIndex>-1</TabIndex>"
                                "<LeftIcon>bi bi-star</LeftIcon><RightIcon>bi bi-x</RightIcon>"
                                "<Title>It's \"it\"</Title><ClickEvent><![CDATA[self.text = 'done';]]></ClickEvent>"
                                "<FocusEvent><![CDATA[\n]]></FocusEvent><BlurEvent>self.text = &quot;left&quot;;</BlurEvent>")) +
      ControlXml(3003, QStringLiteral("picture"),
                 QStringLiteral("<Image>https://example.com/a.png</Image><TabIndex>abc</TabIndex>"
                                "<Hidden> true</Hidden><MouseEnterEvent><![CDATA[view.x = 1;]]></MouseEnterEvent>")) +
      ControlXml(1010, QStringLiteral("caption"),
                 QStringLiteral("<Input>na\"me</Input><Text>not a CDATA</Text><LeftIcon>bi bi-info</LeftIcon>")) +
      ControlXml(
        1001, QStringLiteral("box"),
        QStringLiteral("<Title>Box</Title><ContextMenuEvent><![CDATA[event.preventDefault();]]></ContextMenuEvent>")) +
      ControlXml(1002, QStringLiteral("frame1"), QStringLiteral("<FrameView>Bar</FrameView><Classes>c</Classes>")),
    QString(), {QStringLiteral("Bar")});
  // The button on the frame is there for the name: objects of a frame's controls get a random
  // suffix in their name, which the controls of the view above do not have.
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(3001, QStringLiteral("barPush"),
                       QStringLiteral("<Classes>x</Classes><ClickEvent><![CDATA[go();]]></ClickEvent>")));
  const TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();

  // The names have to match the controls above and the golden files. barPush is not among them,
  // because its text needs the random suffix replaced first.
  for (const char* Name : {"plainPush", "fullPush", "picture", "caption", "box", "frame1"})
    EXPECT_EQ(CacheText(QStringLiteral("Home-") + QLatin1String(Name) + QStringLiteral("_control.js")),
              Golden(QLatin1String(Name) + QStringLiteral(".js")))
      << Name;
  // The suffix differs from one compile to the next, so it is replaced by a fixed word before the
  // comparison with the stored text.
  EXPECT_EQ(WithoutRandomSuffixes(CacheText(QStringLiteral("Bar-barPush_control.js"))),
            Golden(QStringLiteral("barPush.js")));
  const TNodeResult Node = RunAppJs(
    Out(),
    QStringLiteral(
      "const home = Home.data.call({});\n"
      "console.log(JSON.stringify([home.fullPush.text, home.fullPush.title, home.caption.input, home.caption.text,\n"
      "  home.picture.tabIndex, home.picture.hidden, home.fullPush.tabIndex]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // Code and captions written as plain text are read as they stand.
  EXPECT_EQ(Node.Output,
            QStringLiteral("[\" Say \\\"hi\\\"\\n\",\"It's \\\"it\\\"\",\"na\\\"me\",\"not a CDATA\",0,false,-1]"));
}

// The tag of a container encloses the tags of its children, however deep they nest. The controls
// of a frame are repeated inside each frame control that shows it, bound through that control's
// frameView.
TEST_F(ControlsCompilerTest, TagsNestContainersAndBindAFramesControlsThroughItsFrameControl)
{
  // Two frame controls show the same frame. If the tags were bound to the frame by name instead of
  // through the control, both sets would look alike, and the check below would fail.
  WriteHome(ControlXml(1001, QStringLiteral("box"),
                       QStringLiteral("<Controls>") + ControlXml(1010, QStringLiteral("inner")) +
                         ControlXml(1001, QStringLiteral("box2"),
                                    QStringLiteral("<Controls>") + ControlXml(3001, QStringLiteral("deep")) +
                                      QStringLiteral("</Controls>")) +
                         QStringLiteral("</Controls>")) +
              ControlXml(1001, QStringLiteral("empty")) + ControlXml(3003, QStringLiteral("pic")) +
              ControlXml(1002, QStringLiteral("fc"), QStringLiteral("<FrameView>Bar</FrameView>")) +
              ControlXml(1002, QStringLiteral("fc2"), QStringLiteral("<FrameView>Bar</FrameView>")),
            QString(), {QStringLiteral("Bar")});
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(1010, QStringLiteral("barLabel")) +
              ControlXml(1001, QStringLiteral("barBox"),
                         QStringLiteral("<Controls>") + ControlXml(3001, QStringLiteral("barPush")) +
                           QStringLiteral("</Controls>")));
  ASSERT_TRUE(Run().Success);
  // %1 is the name of the frame control. The nested barPush is bound as frameView.barPush and not
  // through barBox, because the members of a frame are flat like those of a view.
  const QString FrameTags = QStringLiteral("<kov-label v-bind=\"%1.frameView.barLabel\"></kov-label>"
                                           "<kov-container v-bind=\"%1.frameView.barBox\">"
                                           "<kov-push-button v-bind=\"%1.frameView.barPush\"></kov-push-button>"
                                           "</kov-container>");
  // Compares the whole template, so the order of the tags counts as well: the sidebar first, then
  // the controls in the order of the view. The container without children still gets an opening
  // and a closing tag.
  EXPECT_EQ(Template(QStringLiteral("Home")),
            QStringLiteral("<transition v-bind:[app.viewTransitionName]=\"transitionName\" "
                           "v-bind:[app.viewTransitionMode]=\"transitionMode\" "
                           "v-bind:[app.viewInAnimation]=\"'animate__animated ' + 'animate__' + inAnimation\" "
                           "v-bind:[app.viewOutAnimation]=\"'animate__animated ' + 'animate__' +  outAnimation\">"
                           "<div id=\"Home\" v-bind:class=\"['app-view', classes]\">"
                           "<kov-sidebar v-bind=\"app.sidebar\"></kov-sidebar>"
                           "<kov-container v-bind=\"box\"><kov-label v-bind=\"inner\"></kov-label>"
                           "<kov-container v-bind=\"box2\"><kov-push-button v-bind=\"deep\"></kov-push-button>"
                           "</kov-container></kov-container>"
                           "<kov-container v-bind=\"empty\"></kov-container>"
                           "<kov-image-push v-bind=\"pic\"></kov-image-push>"
                           "<kov-frame v-bind=\"fc\">") +
              FrameTags.arg(QStringLiteral("fc")) + QStringLiteral("</kov-frame><kov-frame v-bind=\"fc2\">") +
              FrameTags.arg(QStringLiteral("fc2")) + QStringLiteral("</kov-frame></div></transition>"));
  // The data object is flat: a container's children follow it.
  const TNodeResult Node = RunAppJs(
    Out(),
    QStringLiteral("console.log(Object.keys(Home.data.call({})).slice(8).join() + ' ' + Object.keys(Bar).join());"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // The slice skips the eight members that the view's data has before its controls, so a member
  // added to the view itself shifts the result of this and the other tests that use the same
  // number. Bar is a plain object with name and event ahead of its controls.
  EXPECT_EQ(Node.Output, QStringLiteral("box,inner,box2,deep,empty,pic,fc,fc2 name,event,barLabel,barBox,barPush"));
}

// A control without a usable name or role is left out, and the walk goes on with its siblings. The
// exception is a container without a name: nothing could bind its element, so what it holds goes
// with it.
TEST_F(ControlsCompilerTest, WalksSkipWhatHasNoMemberAndFollowTheDesignersListRules)
{
  // Each node stands for one way to drop out: the note, a button without a name, a control without
  // a role on the view and another one in a container, a timer inside a container, and a container
  // without a name that holds a label.
  WriteHome(ControlXml(7001, QStringLiteral("note")) + QStringLiteral("<Control Role=\"3001\"><Top>1</Top></Control>") +
            QStringLiteral("<Control><Name>roleless</Name></Control>") +
            ControlXml(1001, QStringLiteral("box"),
                       QStringLiteral("<Controls>") + ControlXml(1010, QStringLiteral("first")) +
                         ControlXml(6002, QStringLiteral("timerInBox")) +
                         QStringLiteral("<Control><Name>noRole</Name></Control>") +
                         ControlXml(1010, QStringLiteral("afterNoRole")) + QStringLiteral("</Controls>")) +
            QStringLiteral("<Control Role=\"1001\"><Controls>") + ControlXml(1010, QStringLiteral("inNameless")) +
            QStringLiteral("</Controls></Control>"));
  const TCompileRecord Record = Run();
  // Each control left out is reported (the designer's note is no part of the
  // app), and the run fails; what is left is generated all the same.
  EXPECT_FALSE(Record.Success);
  // The order is that of the walk, with the contents of a container reported where the container
  // stands. The nameless container gives two messages, one for itself and one that names the child
  // lost with it, so no named control vanishes unmentioned.
  EXPECT_EQ(Record.Errors,
            QStringList({QStringLiteral("A control without a name in \"Home\" (role \"3001\"). The control is left out."),
                         QStringLiteral("Unknown control role \"\" of the control \"roleless\" in \"Home\". The control "
                                        "is left out."),
                         QStringLiteral("The control \"timerInBox\" in \"Home\" can't stand inside a container. The "
                                        "control is left out."),
                         QStringLiteral("Unknown control role \"\" of the control \"noRole\" in \"Home\". The control "
                                        "is left out."),
                         QStringLiteral("A container without a name in \"Home\". The container is left out together with "
                                        "the controls inside it."),
                         QStringLiteral("The controls inside a control without a name in \"Home\" are left out with it: "
                                        "\"inNameless\".")}));
  // The data object and the tags come from separate walks over the same controls. Both are
  // checked, because a member without an element, or an element bound to no member, would show up
  // in just one of them.
  const TNodeResult Node =
    RunAppJs(Out(), QStringLiteral("console.log(Object.keys(Home.data.call({})).slice(8).join());"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // A child without a role is left out alone: the controls after it keep
  // their members and their elements.
  EXPECT_EQ(Node.Output, QStringLiteral("box,first,afterNoRole"));
  EXPECT_TRUE(Template(QStringLiteral("Home"))
                .contains(QStringLiteral("<kov-container v-bind=\"box\"><kov-label v-bind=\"first\"></kov-label>"
                                         "<kov-label v-bind=\"afterNoRole\"></kov-label></kov-container></div>")));
  // entryList sorts by name, which is why the expected files are in alphabetical order and not in
  // the order of the view. A control that is left out writes no cache file.
  const QStringList CacheFiles = QDir(Dir() + QStringLiteral("/__cache")).entryList(QDir::Files);
  EXPECT_EQ(CacheFiles.filter(QStringLiteral("_control.js")),
            QStringList({QStringLiteral("Home-afterNoRole_control.js"), QStringLiteral("Home-box_control.js"),
                         QStringLiteral("Home-first_control.js")}));
}

// The rule under test is that a control holding others is either written with all of them or
// reported together with them. A role that cannot hold controls must therefore be refused when it
// does, even though the same control alone would compile.
TEST_F(ControlsCompilerTest, EveryControlIsWrittenWithWhatItHoldsOrNamedWithIt)
{
  // A container given another role (a button's, written with blanks or not,
  // or a note's) compiled as that role and lost its children without a
  // word; a plug-in role without a component vanished from the script.
  const auto Holding = [](const char* Role, const QString& Name, const QString& Child) {
    // Role is text and not a number, so that a case can put blanks around it. All three values go
    // into one arg call, which does not search an inserted text for further place markers.
    return QStringLiteral("<Control Role=\"%1\"><Name>%2</Name><Controls>%3</Controls></Control>")
      .arg(QLatin1String(Role), Name, ControlXml(1010, Child));
  };
  // Of the two roles written with blanks, the container must be kept and the button refused, for
  // the same reason as the button without blanks. The label "after" at the end shows whether the
  // walk goes on behind all the refused controls.
  WriteHome(Holding(" 1001 ", QStringLiteral("spacedBox"), QStringLiteral("inSpaced")) +
            Holding(" 3001 ", QStringLiteral("spacedButton"), QStringLiteral("inButton")) +
            Holding("3001", QStringLiteral("button"), QStringLiteral("inPlainButton")) +
            Holding("7001", QStringLiteral("note"), QStringLiteral("inNote")) +
            ControlXml(20000, QStringLiteral("noComponent")) + ControlXml(20001, QStringLiteral("noTicker")) +
            ControlXml(20000, QStringLiteral("ghost"), QStringLiteral("<ID>nosuch</ID>")) +
            ControlXml(3001, QStringLiteral("after")));
  const TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  // A refused holder takes two messages, its own and one that lists its children. A note without
  // children is skipped silently, but here it holds a label and is reported like the others. A
  // plug-in control that names no component and one whose component is not installed get different
  // messages.
  EXPECT_EQ(Record.Errors,
            QStringList({QStringLiteral("The control \"spacedButton\" in \"Home\" holds other controls, which only a "
                                        "container can. The control is left out."),
                         QStringLiteral("The controls inside \"spacedButton\" in \"Home\" are left out with it: "
                                        "\"inButton\"."),
                         QStringLiteral("The control \"button\" in \"Home\" holds other controls, which only a container "
                                        "can. The control is left out."),
                         QStringLiteral("The controls inside \"button\" in \"Home\" are left out with it: "
                                        "\"inPlainButton\"."),
                         QStringLiteral("The control \"note\" in \"Home\" holds other controls, which only a container "
                                        "can. The control is left out."),
                         QStringLiteral("The controls inside \"note\" in \"Home\" are left out with it: \"inNote\"."),
                         QStringLiteral("The plug-in control \"noComponent\" in \"Home\" names no plug-in component. "
                                        "The control is left out."),
                         QStringLiteral("The plug-in control \"noTicker\" in \"Home\" names no plug-in component. The "
                                        "control is left out."),
                         QStringLiteral("The plug-in component of the control \"ghost\" in \"Home\" is not installed. "
                                        "The control is left out.")}))
    << Record.Errors.join(QLatin1Char('\n')).toStdString();
  // The blanks around a role are no part of it, here as in the designer.
  const TNodeResult Node =
    RunAppJs(Out(), QStringLiteral("console.log(Object.keys(Home.data.call({})).slice(8).join());"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // spacedBox was written with the role " 1001 " and is there with its child, so the blanks were
  // cut before the role was compared.
  EXPECT_EQ(Node.Output, QStringLiteral("spacedBox,inSpaced,after"));
  EXPECT_TRUE(Template(QStringLiteral("Home"))
                .contains(QStringLiteral("<kov-container v-bind=\"spacedBox\"><kov-label v-bind=\"inSpaced\"></kov-label>"
                                         "</kov-container><kov-push-button v-bind=\"after\"></kov-push-button></div>")));
  // What is left out leaves no style rule behind either.
  const QString Styles = ReadNormalized(Out() + QStringLiteral("www/app/styles/fixed.css"));
  for (const char* Name : {"spacedButton", "inButton", "noComponent", "ghost"})
    EXPECT_FALSE(Styles.contains(QStringLiteral("#") + QLatin1String(Name) + QStringLiteral(" {"))) << Name;
}

// ---- Styles ---------------------------------------------------------------------------

TEST_F(ControlsCompilerTest, ControlStylesPlaceEachControlInItsParent)
{
  // Each case writes a project of its own and checks both style variants of one control. The fixed
  // rule takes over the pixels, and the scaled rule divides top and height by the parent's height
  // and left and width by its width.
  const struct
  {
    const char* Title;
    QString AppXml;
    // ControlXml takes the box as top, left, width, height. In the first case 48, 16, 288, 40 in
    // an app of 320 by 480 gives 48/480 = 10.00%, 16/320 = 5.00%, 288/320 = 90.00% and 40/480 =
    // 8.33%.
    QString Controls;
    QString Frame; // controls of the frame Bar (400 by 100), when given
    // The unit and the control joined by a dash, as in the cache file names. The '$' of a name
    // stays as it is here, while the selector in the rule needs a backslash before it.
    const char* CacheName;
    // A control on a view is selected by two ids and a control on a frame by a class such as
    // .Bar-l, since a frame can stand in several views and an id must be unique. State rules
    // follow the box in the order normal, hover, focus, with the blanks around their text cut.
    const char* Fixed;
    // The parent decides the percentages. In the container of 200 by 100, left 50 gives 25.00%; in
    // a container without a size the control is measured as if it stood in the app. On the frame
    // of 400 by 100, left 100 gives 25.00%. An app of no size gives 0.00% throughout instead of a
    // division by zero.
    const char* Scaled;
  } Cases[] = {
    {"in the app",
     {},
     ControlXml(3001, QStringLiteral("button1"), {}, 48, 16, 288, 40),
     {},
     "Home-button1",
     "\n#Home #button1 { position: absolute; top: 48px; left: 16px; width: 288px; height: 40px; }",
     "\n#Home #button1 { position: absolute; top: 10.00%; left: 5.00%; width: 90.00%; height: 8.33%; }"},
    {"without a box",
     {},
     QStringLiteral("<Control Role=\"1010\"><Name>l</Name></Control>"),
     {},
     "Home-l",
     "\n#Home #l { position: absolute; top: 10px; left: 10px; width: 200px; height: 100px; }",
     "\n#Home #l { position: absolute; top: 2.08%; left: 3.13%; width: 62.50%; height: 20.83%; }"},
    {"above and left of the view",
     QStringLiteral("<Width>400</Width><Height>600</Height>"),
     ControlXml(1010, QStringLiteral("l"), {}, -5, -40, 400, 60),
     {},
     "Home-l",
     "\n#Home #l { position: absolute; top: -5px; left: -40px; width: 400px; height: 60px; }",
     "\n#Home #l { position: absolute; top: -0.83%; left: -10.00%; width: 100.00%; height: 10.00%; }"},
    {"in a container without a size",
     {},
     QStringLiteral("<Control Role=\"1001\"><Name>box</Name><Controls>") +
       ControlXml(1010, QStringLiteral("l"), {}, 48, 16, 288, 40) + QStringLiteral("</Controls></Control>"),
     {},
     "Home-l",
     "\n#Home #l { position: absolute; top: 48px; left: 16px; width: 288px; height: 40px; }",
     "\n#Home #l { position: absolute; top: 10.00%; left: 5.00%; width: 90.00%; height: 8.33%; }"},
    {"in a container",
     {},
     ControlXml(1001, QStringLiteral("box"),
                QStringLiteral("<Controls>") + ControlXml(1010, QStringLiteral("l"), {}, 25, 50, 100, 50) +
                  QStringLiteral("</Controls>"),
                0, 0, 200, 100),
     {},
     "Home-l",
     "\n#Home #l { position: absolute; top: 25px; left: 50px; width: 100px; height: 50px; }",
     "\n#Home #l { position: absolute; top: 25.00%; left: 25.00%; width: 50.00%; height: 50.00%; }"},
    {"on a frame",
     {},
     {},
     ControlXml(1010, QStringLiteral("l"), {}, 50, 100, 200, 30),
     "Bar-l",
     "\n.Bar-l { position: absolute; top: 50px; left: 100px; width: 200px; height: 30px; }",
     "\n.Bar-l { position: absolute; top: 50.00%; left: 25.00%; width: 50.00%; height: 30.00%; }"},
    {"with state styles",
     {},
     ControlXml(3001, QStringLiteral("b"),
                QStringLiteral("<NormalStyle>color: red;</NormalStyle><HoverStyle> color: blue; </HoverStyle>"
                               "<FocusStyle>outline: none;</FocusStyle>"),
                0, 0, 32, 48),
     {},
     "Home-b",
     "\n#Home #b { position: absolute; top: 0px; left: 0px; width: 32px; height: 48px; }\n#Home #b {color: red;}"
     "\n#Home #b:hover {color: blue;}\n#Home #b:focus {outline: none;}",
     "\n#Home #b { position: absolute; top: 0.00%; left: 0.00%; width: 10.00%; height: 10.00%; }\n#Home #b {color: "
     "red;}"
     "\n#Home #b:hover {color: blue;}\n#Home #b:focus {outline: none;}"},
    // A '$' is valid in a name and refused by a bare selector.
    {"with a $ in its name",
     {},
     ControlXml(1010, QStringLiteral("about$Title"), QStringLiteral("<HoverStyle>color: red;</HoverStyle>"), 48, 16,
                288, 40),
     {},
     "Home-about$Title",
     "\n#Home #about\\$Title { position: absolute; top: 48px; left: 16px; width: 288px; height: 40px; }"
     "\n#Home #about\\$Title:hover {color: red;}",
     "\n#Home #about\\$Title { position: absolute; top: 10.00%; left: 5.00%; width: 90.00%; height: 8.33%; }"
     "\n#Home #about\\$Title:hover {color: red;}"},
    {"on a frame, with a $ in its name",
     {},
     {},
     ControlXml(1010, QStringLiteral("l$"), {}, 50, 100, 200, 30),
     "Bar-l$",
     "\n.Bar-l\\$ { position: absolute; top: 50px; left: 100px; width: 200px; height: 30px; }",
     "\n.Bar-l\\$ { position: absolute; top: 50.00%; left: 25.00%; width: 50.00%; height: 30.00%; }"},
    {"in an app of no size",
     QStringLiteral("<Width>0</Width><Height>0</Height>"),
     ControlXml(1010, QStringLiteral("l"), {}, 5, 5, 10, 10),
     {},
     "Home-l",
     "\n#Home #l { position: absolute; top: 5px; left: 5px; width: 10px; height: 10px; }",
     "\n#Home #l { position: absolute; top: 0.00%; left: 0.00%; width: 0.00%; height: 0.00%; }"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    // Several cases use the same cache names, such as Home-l. Without this removal a case would be
    // answered from the cache of an earlier one and compare the wrong box.
    QDir(Dir()).removeRecursively();
    const bool HasFrame = !Case.Frame.isEmpty();
    WriteHome(Case.Controls, Case.AppXml, HasFrame ? QStringList{QStringLiteral("Bar")} : QStringList{});
    // The frame has a size of its own, different from the app's, so percentages taken from the app
    // by mistake would not match.
    if (HasFrame)
      WriteView(Dir(), QStringLiteral("Bar"),
                QStringLiteral("<IsFrame>1</IsFrame><Width>400</Width><Height>100</Height>"), Case.Frame);
    const TCompileRecord Record = Run();
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    // A cache file ends with a line break.
    EXPECT_EQ(CacheText(QLatin1String(Case.CacheName) + QStringLiteral("_fixed.css")),
              QLatin1String(Case.Fixed) + QLatin1Char('\n'));
    // The scaled text is checked twice, here in the control's cache and below in the published
    // stylesheet, which shows that the cached rule also reaches the output.
    EXPECT_EQ(CacheText(QLatin1String(Case.CacheName) + QStringLiteral("_scaled.css")),
              QLatin1String(Case.Scaled) + QLatin1Char('\n'));
    EXPECT_TRUE(
      ReadNormalized(Out() + QStringLiteral("www/app/styles/scaled.css")).contains(QLatin1String(Case.Scaled)));
  }
}

// ---- Pictures ---------------------------------------------------------------------------

TEST_F(ControlsCompilerTest, ControlPicturesArePublishedOnEveryCompile)
{
  // An absolute path, used as it is by the nested control and in the status text. The control "ok"
  // names the same file by a relative path with a backslash.
  const QString Picture = Dir() + QStringLiteral("/pics/ok.png");
  WriteBytes(Picture, "first picture");
  // Four ways to name a picture: relative, a web address, a path to no file, and absolute inside a
  // container. The first and the last mean the same file.
  WriteHome(
    ControlXml(3003, QStringLiteral("ok"), QStringLiteral("<Image>pics\\ok.png</Image>")) +
    ControlXml(3003, QStringLiteral("web"), QStringLiteral("<Image>https://example.com/x.png?a=\"1\"</Image>")) +
    ControlXml(3003, QStringLiteral("missing"), QStringLiteral("<Image>nowhere/missing.png</Image>")) +
    ControlXml(
      1001, QStringLiteral("box"),
      QStringLiteral("<Controls>") +
        ControlXml(3003, QStringLiteral("nested"), QStringLiteral("<Image>") + Picture + QStringLiteral("</Image>")) +
        QStringLiteral("</Controls>")));
  const QString Published = Out() + QStringLiteral("www/app/images/ok.png");
  // The status names the source in full and the target relative to the published app. The test
  // counts this text to tell a copy from a picture that was already in place.
  const QString CopyStatus = QStringLiteral("Copy \"") + Picture + QStringLiteral("\" file to \"app/images/ok.png\"");

  TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ReadBytes(Published), QByteArray("first picture"));
  // Two controls show the picture, but it is copied once per compile.
  EXPECT_EQ(Record.Statuses.count(CopyStatus), 1);
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral(
             "const home = Home.data.call({});\n"
             "console.log(JSON.stringify([home.ok.image, home.web.image, home.missing.image, home.nested.image]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // Both spellings of the one file lead to the same published name. The web address and the path
  // that leads nowhere stay as written, and the latter did not fail the compile.
  EXPECT_EQ(Node.Output, QStringLiteral("[\"app/images/ok.png\",\"https://example.com/x.png?a=\\\"1\\\"\","
                                        "\"nowhere/missing.png\",\"app/images/ok.png\"]"));

  // Unchanged: nothing to copy.
  Record = Run();
  EXPECT_FALSE(Record.HasStatus(CopyStatus));
  // A fresh output folder with the unit from the cache, then with the
  // controls from the cache: the picture comes back both times.
  ASSERT_TRUE(QDir(Out()).removeRecursively());
  // The output is gone but the unit's cache is complete, so the view is skipped. Publishing must
  // not depend on generating the view, or the picture would be lost here.
  Record = Run();
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Skipping unmodified \"Home\"")));
  EXPECT_EQ(ReadBytes(Published), QByteArray("first picture"));
  // The second path: with Home_view.js gone the view is prepared again, while its controls still
  // come from their own caches. A copy made just when a control's text is generated would not
  // happen.
  ASSERT_TRUE(QFile::remove(Published));
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("Home_view.js"))));
  Record = Run();
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  EXPECT_EQ(ReadBytes(Published), QByteArray("first picture"));
  // A changed picture replaces the published one.
  WriteBytes(Picture, "second, larger picture");
  // The new content also differs in length from the old one, so a comparison of sizes is enough to
  // notice the change.
  Record = Run();
  EXPECT_EQ(ReadBytes(Published), QByteArray("second, larger picture"));
  EXPECT_EQ(Record.Statuses.count(CopyStatus), 1);
}

// Two pictures with one file name meet in one images folder. Whichever is compiled first takes the
// plain name, and the other gets a suffix; once given, the names must not change, because cached
// texts of other units already contain them.
TEST_F(ControlsCompilerTest, SameNamedPicturesFromDifferentFoldersKeepTheirOwnNames)
{
  // Both files are called logo.png but lie in different folders and have different contents, so
  // the test can tell from the bytes which picture a published name stands for.
  const QString PictureA = Dir() + QStringLiteral("/pics/a/logo.png");
  const QString PictureB = Dir() + QStringLiteral("/pics/b/logo.png");
  WriteBytes(PictureA, "picture A");
  WriteBytes(PictureB, "picture B, larger");
  // Home shows B; the frame Bar, compiled before every view, will show A.
  const auto WriteUnits = [&](bool BarShowsA) {
    // Home shows picture B twice, once as an image and once as a poster inside a container, to
    // prove that both members and both depths use the same published name.
    WriteHome(ControlXml(3003, QStringLiteral("two"), QStringLiteral("<Image>pics/b/logo.png</Image>")) +
                ControlXml(1001, QStringLiteral("box"),
                           QStringLiteral("<Controls>") +
                             ControlXml(2005, QStringLiteral("video"), QStringLiteral("<Poster>pics/b/logo.png</Poster>")) +
                             QStringLiteral("</Controls>")),
              QString(), {QStringLiteral("Bar")});
    WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
              BarShowsA ? ControlXml(1008, QStringLiteral("pic"), QStringLiteral("<Url>pics/a/logo.png</Url>"))
                        : QString());
    // As the environment does when a unit changes: its cache files go.
    for (const QString& File : QDir(Dir() + QStringLiteral("/__cache")).entryList({QStringLiteral("Bar*")}))
      QFile::remove(Cache(File));
  };
  // Gives the three names as the running script sees them: the image, the poster, and the picture
  // on the frame or null while the frame has none.
  const auto Images = [&] {
    const TNodeResult Node = RunAppJs(Out(), QStringLiteral("const home = Home.data.call({});\n"
                                                            "console.log(JSON.stringify([home.two.image, "
                                                            "home.video.poster, Bar.pic ? Bar.pic.url : null]));"));
    // EXPECT and not ASSERT, because the lambda returns a value and the ASSERT macros work just in
    // functions that return nothing.
    EXPECT_TRUE(Node.Ok) << Node.Output.toStdString();
    return Node.Output;
  };
  const QString Images_ = Out() + QStringLiteral("www/app/images/");

  // B alone takes its file name; nothing needs keeping.
  WriteUnits(false);
  ASSERT_TRUE(Run().Success);
  EXPECT_EQ(Images(), QStringLiteral("[\"app/images/logo.png\",\"app/images/logo.png\",null]"));
  // The file that keeps the names appears when two pictures compete for one name. Without a
  // conflict there is nothing to remember.
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("@pictures.txt"))));

  // A comes first now and takes the file name; B gets its own, and Home,
  // whose cached text named B by the file name, is compiled again.
  WriteUnits(true);
  // Home was not changed since the last compile, yet it must not be skipped: its cached text still
  // says logo.png, which now stands for picture A.
  TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  // The back reference \1 demands that Home's image and poster have the same name. That name is
  // the base name, a dash and eight hex digits; the frame's picture has the plain name.
  const QRegularExpression Names(QStringLiteral("^\\[\"(app/images/logo-[0-9a-f]{8}\\.png)\",\"\\1\",\"app/images/logo\\.png\"\\]$"));
  const QRegularExpressionMatch Match = Names.match(Images());
  // Stops the test when there is no match, since the name of B used in the rest of the test is
  // taken from the first capture.
  ASSERT_TRUE(Match.hasMatch()) << Images().toStdString();
  const QString NameOfB = Match.captured(1).mid(QStringLiteral("app/images/").size());
  // Checks the bytes as well as the names: logo.png held picture B after the first compile and
  // must have been replaced by picture A.
  EXPECT_EQ(ReadBytes(Images_ + QStringLiteral("logo.png")), QByteArray("picture A"));
  EXPECT_EQ(ReadBytes(Images_ + NameOfB), QByteArray("picture B, larger"));
  EXPECT_TRUE(QFileInfo::exists(Cache(QStringLiteral("@pictures.txt"))));

  // The names stay, whichever unit comes first from now on, and unchanged
  // pictures are not copied again.
  WriteUnits(false);
  // Picture A is no longer shown, so the plain name would be free again. B keeps its suffix all
  // the same, which spares the other units a new compile and the images a new copy.
  Record = Run();
  EXPECT_TRUE(Record.Statuses.filter(QStringLiteral("Copy \"")).isEmpty()) << Record.Statuses.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Images(), QStringLiteral("[\"app/images/%1\",\"app/images/%1\",null]").arg(NameOfB));
  WriteUnits(true);
  Record = Run();
  // Picture A comes back and finds its plain name still its own, with the file already published,
  // so this compile copies nothing either.
  EXPECT_TRUE(Record.Statuses.filter(QStringLiteral("Copy \"")).isEmpty());
  EXPECT_EQ(Images(), QStringLiteral("[\"app/images/%1\",\"app/images/%1\",\"app/images/logo.png\"]").arg(NameOfB));
}

TEST_F(ControlsCompilerTest, AControlPictureNeverTakesANameAnotherOwnerHasInTheImages)
{
  // app.js showed the app image files/logo.png for a control whose picture
  // is other/logo.png, and a control picture named icon.png was replaced by
  // the app's icon. The picture of the very file an app image copies is
  // that image, under its name.
  const struct
  {
    const char* Picture;
    // The entries of the app's own image list, which are copied into the same folder as the
    // pictures of controls and compete with them for names.
    const char* AppImages;
    // True when the control's picture must get a name with a suffix. It is false in the one case
    // where the control and the single app image of that name mean the same file. ICON.png needs a
    // suffix too, so names that differ just in case are treated as equal.
    bool OwnName;
  } Cases[] = {
    {"other/logo.png", "<File Path=\"files/logo.png\" />", true},
    {"pics/icon.png", "", true},
    {"pics/ICON.png", "", true},
    {"pics/icon-192.png", "", true},
    {"files/logo.png", "<File Path=\"files/logo.png\" />", false},
    // A later app image of the name is the one copied there.
    {"files/logo.png", "<File Path=\"files/logo.png\" /><File Path=\"more/logo.png\" />", true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Picture) + " beside " + Case.AppImages);
    // Both folders go, since the cases share names: a kept cache would carry the picture names of
    // the case before, and a kept output would hold its files.
    QDir(Dir()).removeRecursively();
    QDir(Out()).removeRecursively();
    WriteBytes(Dir() + QStringLiteral("/files/logo.png"), "the app image");
    WriteBytes(Dir() + QStringLiteral("/more/logo.png"), "the later app image");
    // In the last two cases the control's picture is files/logo.png, which was just written as an
    // app image. Writing it again would change the content the app image is expected to have.
    if (!QFileInfo::exists(Dir() + QLatin1Char('/') + QLatin1String(Case.Picture)))
      WriteBytes(Dir() + QLatin1Char('/') + QLatin1String(Case.Picture), "the control's picture");
    // Reads the source back instead of assuming its text, because it is either the control's own
    // picture or the app image, depending on the case.
    const QByteArray Shown = ReadBytes(Dir() + QLatin1Char('/') + QLatin1String(Case.Picture));
    WriteHome(ControlXml(3003, QStringLiteral("pic"), QStringLiteral("<Image>%1</Image>").arg(QLatin1String(Case.Picture))),
              QStringLiteral("<Files><Images>%1</Images></Files>").arg(QLatin1String(Case.AppImages)));

    const TCompileRecord Record = Run();
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    const TNodeResult Node = RunAppJs(Out(), QStringLiteral("console.log(Home.data.call({}).pic.image);"));
    ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
    // Cuts the folder off the path the script shows, which leaves the bare file name for the
    // pattern and for reading the published file.
    const QString Name = Node.Output.trimmed().mid(QStringLiteral("app/images/").size());
    const QString FileName = QFileInfo(QLatin1String(Case.Picture)).fileName();
    // The pattern is built from the picture's base name, so icon-192.png must become icon-192, a
    // dash, eight hex digits and .png. The base names of the cases contain no character with a
    // special meaning in a pattern.
    if (Case.OwnName)
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QFileInfo(FileName).completeBaseName() +
                                     QStringLiteral("-[0-9a-f]{8}\\.png$"))
                    .match(Name)
                    .hasMatch())
        << Name.toStdString();
    else
      EXPECT_EQ(Name, FileName);
    // Holds for both outcomes: whatever name was chosen, the file under it has the content of the
    // control's picture and not that of another owner.
    EXPECT_EQ(ReadBytes(Out() + QStringLiteral("www/app/images/") + Name), Shown);
    // With two app images of one name the later one wins the plain name. The control shows the
    // earlier file, which is why it needs a name of its own although that file is in the list.
    if (QByteArray(Case.AppImages).contains("more/")) {
      EXPECT_EQ(ReadBytes(Out() + QStringLiteral("www/app/images/logo.png")), QByteArray("the later app image"));
    }
  }
}

// ---- Controls that cannot stand in the script ------------------------------------------

TEST_F(ControlsCompilerTest, ControlsThatCannotStandInTheScriptAreReportedAndLeftOut)
{
  // Names that cannot be a member beside those of the view, or that are no valid name at all: a
  // blank, a leading digit, a script keyword, the view's own members. A '$' is refused here at the
  // start of a name, while the style test accepts one inside. The checks below include the closing
  // quote, so "class" is not counted for "classes".
  const char* Refused[] = {"my button",    "class",    "name",    "app",  "classes",
                           "clickHandler", "_private", "$dollar", "Math", "2nd"};
  // A good label comes first and a button of the same name follows later, so that the duplicate is
  // the button and the label is expected to remain.
  QString Controls = ControlXml(1010, QStringLiteral("kept"));
  for (const char* Name : Refused)
    Controls += ControlXml(1010, QLatin1String(Name).toString().toHtmlEscaped());
  // A frame control naming no frame would have no member and no tag.
  Controls += ControlXml(3001, QStringLiteral("kept")) + ControlXml(9999, QStringLiteral("future")) +
              ControlXml(1002, QStringLiteral("noFrame"), QStringLiteral("<Text><![CDATA[Buy]]></Text>")) +
              ControlXml(1001, QStringLiteral("badBox"),
                         QStringLiteral("<Controls>") + ControlXml(1010, QStringLiteral("in box")) +
                           ControlXml(1010, QStringLiteral("inBox")) + QStringLiteral("</Controls>"));
  WriteHome(Controls, QString(), {QStringLiteral("Bar")});
  // The frame tries to show a frame itself, which is refused. The label after it shows that the
  // rest of the frame is still compiled.
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(1002, QStringLiteral("frameInFrame"), QStringLiteral("<FrameView>Bar</FrameView>")) +
              ControlXml(1010, QStringLiteral("onFrame")));

  TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  for (const char* Name : Refused)
    EXPECT_EQ(
      Record.Errors.filter(QStringLiteral("Invalid control name \"") + QLatin1String(Name) + QLatin1Char('"')).size(),
      1)
      << Name;
  // The first control of a name wins. The script below confirms this by the kept text, which is
  // the label's empty one.
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Duplicate control name \"kept\" in \"Home\"")).size(), 1);
  // badBox has a valid name in spite of its looks. Just its child "in box" is refused, and the
  // child "inBox" stays.
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Invalid control name \"in box\" in \"Home\"")).size(), 1);
  EXPECT_EQ(
    Record.Errors.filter(QStringLiteral("Unknown control role \"9999\" of the control \"future\" in \"Home\"")).size(), 1);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("The frame control \"noFrame\" in \"Home\" names no frame.")).size(), 1);
  EXPECT_EQ(
    Record.Errors.filter(QStringLiteral("The control \"frameInFrame\" can't stand on the frame \"Bar\"")).size(), 1);
  // The refused names plus five others: the duplicate, "in box", the unknown role, the frame
  // control without a frame and the one standing on a frame. The total makes sure that no further
  // message appears.
  EXPECT_EQ(Record.Errors.size(), int(std::size(Refused)) + 5) << Record.Errors.join(QLatin1Char('\n')).toStdString();

  const TNodeResult Node =
    RunAppJs(Out(), QStringLiteral("const home = Home.data.call({});\n"
                                   "console.log(Object.keys(home).slice(8).join() + ' ' + home.name + ' ' + "
                                   "home.kept.text + ' ' + Object.keys(Bar).join());"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // The view's name is still "Home", although a control called "name" was among the refused ones
  // and would have replaced it. The two blanks in a row stand around the empty text of the label.
  EXPECT_EQ(Node.Output, QStringLiteral("kept,badBox,inBox Home  name,event,onFrame"));
  const QString Tags = Template(QStringLiteral("Home"));
  // Counts the opening tags, so a refused control that left an element without a member would
  // raise the number.
  EXPECT_EQ(Tags.count(QStringLiteral("<kov-")), 4) << Tags.toStdString(); // sidebar, kept, badBox, inBox
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Home-future_control.js"))));
  // Units with a control left out are not cached: the next compile says so again.
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Home_view.js"))));
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Bar_view.js"))));
  // The same project once more. Had the incomplete units been cached, this compile would pass
  // without a word and the user would lose sight of the controls left out.
  Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_EQ(Record.Errors.size(), int(std::size(Refused)) + 5);
}

// The view "a" with the control "b_c" and the view "a_b" with the control "c" would both give
// a_b_c if the parts were joined by an underscore. The dash keeps them apart as a-b_c and a_b-c.
TEST_F(ControlsCompilerTest, ControlCacheNamesNeverCollideAcrossViews)
{
  AppPath = WriteProject(Dir(), UnitListsXml({QStringLiteral("a"), QStringLiteral("a_b")}));
  WriteView(Dir(), QStringLiteral("a"), QString(),
            ControlXml(1010, QStringLiteral("b_c"), QStringLiteral("<Text><![CDATA[first]]></Text>")));
  // The top of 99 marks this control's style, as its text marks its script, so a mix-up in either
  // kind of cache file can be seen.
  WriteView(Dir(), QStringLiteral("a_b"), QString(),
            ControlXml(1010, QStringLiteral("c"), QStringLiteral("<Text><![CDATA[second]]></Text>"), 99));
  ASSERT_TRUE(Run().Success);
  EXPECT_TRUE(CacheText(QStringLiteral("a-b_c_control.js")).contains(QStringLiteral("first")));
  EXPECT_TRUE(CacheText(QStringLiteral("a_b-c_control.js")).contains(QStringLiteral("second")));
  EXPECT_TRUE(CacheText(QStringLiteral("a_b-c_fixed.css")).contains(QStringLiteral("top: 99px")));
  // Compiled again from the controls' caches, each view keeps its own.
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("a_view.js"))));
  // With the caches of both views gone, the views are built from the caches of their controls.
  // This is the moment when two controls sharing one file would both show the same text.
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("a_b_view.js"))));
  ASSERT_TRUE(Run().Success);
  // Each view's data is read on its own, and the two texts are printed in the order of the views,
  // so swapped caches give "second first".
  const TNodeResult Node =
    RunAppJs(Out(), QStringLiteral("console.log(a.data.call({}).b_c.text + ' ' + a_b.data.call({}).c.text);"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output, QStringLiteral("first second"));
  EXPECT_TRUE(ReadNormalized(Out() + QStringLiteral("www/app/styles/fixed.css"))
                .contains(QStringLiteral("#a_b #c { position: absolute; top: 99px;")));
}

// A control whose script cache is gone is generated again, and its style
// with it: the rules cached beside the old script may describe an old box.
TEST_F(ControlsCompilerTest, AControlGeneratedAgainGetsItsStyleAgainAlsoInAContainer)
{
  // The two labels get the same top, one directly on the view and one in a container, because the
  // styles of nested controls are reached by another level of the walk. The container has a size
  // of its own and does not move.
  const auto HomeWithLabelAt = [this](int Top) {
    WriteHome(ControlXml(1010, QStringLiteral("upper"), {}, Top) + QStringLiteral("<Control Role=\"1001\"><Name>box</Name>") +
              QStringLiteral("<Width>300</Width><Height>300</Height><Controls>") +
              ControlXml(1010, QStringLiteral("inner"), {}, Top) + QStringLiteral("</Controls></Control>"));
  };
  // The first compile fills the caches with the box at 11. The style files from it stay in place
  // for the rest of the test.
  HomeWithLabelAt(11);
  ASSERT_TRUE(Run().Success);
  HomeWithLabelAt(77);
  // Removes the view's cache and, below, the script caches of both labels, but not their style
  // caches. These still say 11 while the project already says 77.
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("Home_view.js"))));
  for (const char* Name : {"upper", "inner"}) {
    SCOPED_TRACE(Name);
    ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("Home-") + QLatin1String(Name) + QStringLiteral("_control.js"))));
  }
  ASSERT_TRUE(Run().Success);
  const QString Fixed = ReadNormalized(Out() + QStringLiteral("www/app/styles/fixed.css"));
  for (const char* Name : {"upper", "inner"}) {
    SCOPED_TRACE(Name);
    // The check before the stylesheet shows that the cached rule itself was renewed. Otherwise a
    // later compile from the cache would bring the old box back.
    EXPECT_TRUE(CacheText(QStringLiteral("Home-") + QLatin1String(Name) + QStringLiteral("_fixed.css"))
                  .contains(QStringLiteral("top: 77px")));
    EXPECT_TRUE(Fixed.contains(QStringLiteral(" #") + QLatin1String(Name) + QStringLiteral(" { position: absolute; top: 77px;")));
  }
}

// A view's cached text depends on more than the view's own file: it names the frames it shows. The
// test adds and removes a frame while the view stays the same, and the view has to follow each
// time.
TEST_F(ControlsCompilerTest, FrameControlFollowsTheFramesOfTheProjectWhateverTheCache)
{
  // The same control is used in all three steps, so any change in the result comes from the list
  // of frames in the project.
  const QString Controls = ControlXml(1002, QStringLiteral("fc"), QStringLiteral("<FrameView>Bar</FrameView>"));
  // The frame is not in the project yet.
  WriteHome(Controls);
  TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  // A frame control that names an unknown frame is reported but not left out, unlike one that
  // names none: its element and its member stay in the app.
  EXPECT_EQ(Record.Errors,
            QStringList({QStringLiteral("The frame control \"fc\" in \"Home\" shows \"Bar\", which is not a "
                                        "frame of the app.")}));
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Home_view.js"))));
  EXPECT_TRUE(AppJs().contains(QStringLiteral("<kov-frame v-bind=\"fc\"></kov-frame>")));
  // frameView must be null and not a name that the script does not define, since a reference to an
  // undeclared Bar would throw as soon as the data is built.
  TNodeResult Node = RunAppJs(Out(), QStringLiteral("console.log(String(Home.data.call({}).fc.frameView));"));
  EXPECT_EQ(Node.Output, QStringLiteral("null"));

  // The frame added, the caches left as they are: the frame shows.
  WriteHome(Controls, QString(), {QStringLiteral("Bar")});
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(1010, QStringLiteral("l")));
  // The control's cache from the failed compile may still be there. The frame shows all the same,
  // so a cached text with null must not be used once the frame exists.
  Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Template(QStringLiteral("Home"))
                .contains(QStringLiteral(
                  "<kov-frame v-bind=\"fc\"><kov-label v-bind=\"fc.frameView.l\"></kov-label></kov-frame>")));
  // Compares by identity: the control refers to the frame's object itself, so changes made through
  // either one are seen by the other.
  Node = RunAppJs(Out(), QStringLiteral("console.log(Home.data.call({}).fc.frameView === Bar);"));
  EXPECT_EQ(Node.Output, QStringLiteral("true"));

  // The frame gone again: the cached view would name it, so it is compiled
  // again, and the app still runs.
  WriteHome(Controls);
  // The cached view from the successful compile names Bar, which the script no longer defines. The
  // status below proves that this cache was not used.
  Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  Node = RunAppJs(Out(), QStringLiteral("console.log(String(Home.data.call({}).fc.frameView));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // Back to the state of the first step, which shows that the result depends on the project and
  // not on the compiles that came before.
  EXPECT_EQ(Node.Output, QStringLiteral("null"));
}

} // namespace OWN
} // namespace
