// The file input: its elements, reading back every property, its value
// lists, the language keys it carries besides "title", its inspectors and
// its box.
#include "controlunits.h"
#include "designtime/controls/fileinputcontrol.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Saves file input controls to XML, loads them into other controls and compares the results, then
// checks the published properties, inspector groups and drawn box. Tests that write start from
// FileInput, which gives a control a name and a place; tests of reading rules feed hand-written
// XML to a bare control. Nothing is shared between tests, because each builds its own controls.
// The exact element order and whitespace are part of what is checked, so a change to the writer
// shows up here.
std::unique_ptr<TFileInputControl> FileInput()
{
  auto Control = std::make_unique<TFileInputControl>(UnitViewRect);
  NameAndPlace(*Control, QStringLiteral("file1"));
  return Control;
}

TEST(FileInputControl, WritesOnlyWhatDiffersFromTheDefaults)
{
  auto File = FileInput();
  EXPECT_EQ(OwnElements(*File), QString());
  TFileInputControl Copy(UnitViewRect);
  LoadBytes(Copy, SavedBytes(*File));
  EXPECT_EQ(Snapshot(Copy), Snapshot(*File));
  // The saved form held no element of the control's own, so this "sm" comes from the defaults that
  // Copy was built with, not from the XML.
  EXPECT_EQ(Copy.Size().Value(), QStringLiteral("sm"));

  File->Size().SetValue(QStringLiteral("lg"));
  // The doubled backslashes are C++ escapes: the value is c:\fakepath\a.png, and the writer puts
  // it into the element unchanged.
  File->Value = QStringLiteral("c:\\fakepath\\a.png");
  File->Title = QStringLiteral("Pick");
  File->TabIndex = 2;
  File->Accept().SetValue(QStringLiteral("image/*,video/*"));
  File->Multiple = true;
  File->Pilled = true;
  File->Capture().SetValue(QStringLiteral("environment"));
  File->EventOnBlur = QStringLiteral("b();");
  File->EventOnChange = QStringLiteral("c();");
  File->EventOnFocus = QStringLiteral("f();");
  // The written order is fixed by the class and differs from the order of the assignments above:
  // Capture comes first though it was set late, and Size closes the plain values though it was set
  // first. Booleans are written as 1, and event code goes into CDATA after the plain values.
  EXPECT_EQ(OwnElements(*File).toStdString(),
            "  <Capture>environment</Capture>\n  <Pilled>1</Pilled>\n  <Multiple>1</Multiple>\n"
            "  <Accept>image/*,video/*</Accept>\n  <TabIndex>2</TabIndex>\n  <Title>Pick</Title>\n"
            "  <Value>c:\\fakepath\\a.png</Value>\n  <Size>lg</Size>\n"
            "  <ChangeEvent>\n    <![CDATA[c();]]>\n  </ChangeEvent>\n"
            "  <BlurEvent>\n    <![CDATA[b();]]>\n  </BlurEvent>\n"
            "  <FocusEvent>\n    <![CDATA[f();]]>\n  </FocusEvent>\n");
}

TEST(FileInputControl, EveryPropertyChangedReadsBackEqual)
{
  auto File = FileInput();
  TFileInputControl Copy(UnitViewRect);
  // The entries that SetLanguageProperty filled with "title" alone gain no
  // empty "browse" or "placeholder" on reading: the bytes stay the same.
  ExpectEveryPropertyReadsBack(*File, Copy);
  // Goes one generation further: what Copy saves is loaded into a third control and saved again. A
  // loader that adds or drops something on the way would make the two byte strings differ even if
  // the values still compared equal.
  TFileInputControl Again(UnitViewRect);
  LoadBytes(Again, SavedBytes(Copy));
  EXPECT_EQ(SavedBytes(Again).toStdString(), SavedBytes(Copy).toStdString());
}

TEST(FileInputControl, ValuesAreReadByTheTextRules)
{
  struct TCase
  {
    const char* Element;
    bool Multiple;
    const char* Accept;
  };
  // Both "true" and "1" switch Multiple on, while "yes" and "0" leave it false. Blanks around a
  // list are cut, so " .pdf,.doc " is read as ".pdf,.doc", and a missing Accept element leaves the
  // value empty.
  for (const TCase& Case : {TCase{"<Multiple>true</Multiple><Accept> .pdf,.doc </Accept>", true, ".pdf,.doc"},
                            TCase{"<Multiple>1</Multiple><Accept>image/*</Accept>", true, "image/*"},
                            TCase{"<Multiple>yes</Multiple>", false, ""},
                            TCase{"<Multiple>0</Multiple>", false, ""}}) {
    SCOPED_TRACE(Case.Element);
    // A new control for each case, so that a value read in an earlier case cannot make a later one
    // pass.
    TFileInputControl File(UnitViewRect);
    LoadText(File, QStringLiteral("<Control Role=\"5001\">") + QLatin1String(Case.Element) +
                     QStringLiteral("</Control>"));
    EXPECT_EQ(File.Multiple, Case.Multiple);
    // A hand-typed list outside the offered items is kept as typed.
    EXPECT_EQ(File.Accept().Value(), QLatin1String(Case.Accept));
  }
  TFileAcceptProperty Accept;
  // The property object is itself the list of offered items, with the chosen value kept apart. The
  // cast makes the comparison look at the items, in order, rather than at the value.
  EXPECT_EQ(static_cast<const QStringList&>(Accept),
            (QStringList{QStringLiteral("image/*"), QStringLiteral("audio/*"), QStringLiteral("video/*"),
                         QStringLiteral("image/*,video/*"), QStringLiteral("image/*,video/*,audio/*"),
                         QStringLiteral(".jpg"), QStringLiteral(".jpg,.png")}));
  // Offering items selects none of them: the value stays empty until it is set or read.
  EXPECT_EQ(Accept.Value(), QString());
  TFileCaptureProperty Capture;
  EXPECT_EQ(static_cast<const QStringList&>(Capture), Split("user,environment"));
  EXPECT_EQ(Capture.Value(), QString());
}

TEST(FileInputControl, LanguageEntriesCarryBrowseAndPlaceholder)
{
  TFileInputControl File(UnitViewRect);
  LoadText(File, QStringLiteral("<Control Role=\"5001\"><Name>file1</Name><Languages>"
                                "<Language Code=\"es\"><title><![CDATA[\"Elegir\"]]></title></Language>"
                                "<Language><title><![CDATA[\"skipped\"]]></title></Language>"
                                "<Language Code=\"de\"><browse><![CDATA[\"Durchsuchen\"]]></browse>"
                                "<placeholder><![CDATA[\"Keine Datei\"]]></placeholder></Language>"
                                "</Languages></Control>"));
  // Three Language elements give two entries, because the middle one has no Code. So "es" is at
  // index 0 and "de" moves up to index 1.
  ASSERT_EQ(File.Languages().Count(), 2);
  // Each entry holds the keys its element holds, no empty ones added.
  EXPECT_EQ(File.Languages()[0]->Resources.keys(), QStringList{QStringLiteral("title")});
  EXPECT_EQ(File.Languages()[1]->Resources.keys(),
            (QStringList{QStringLiteral("browse"), QStringLiteral("placeholder")}));
  // The double quotes inside the CDATA belong to the stored text and are neither stripped on
  // reading nor added on writing.
  EXPECT_EQ(File.GetLanguageProperty(QStringLiteral("de"), QStringLiteral("browse"), QString()),
            QStringLiteral("\"Durchsuchen\""));
  // Only "title" is translatable, but the other two are written back.
  EXPECT_EQ(File.TranslatableProps(), QStringList{QStringLiteral("title")});
  const QString Saved = SavedText(File);
  EXPECT_TRUE(Saved.contains(QStringLiteral("<Language Code=\"es\">\n      <title>\n        <![CDATA[\"Elegir\"]]>\n"
                                            "      </title>\n    </Language>\n"
                                            "    <Language Code=\"de\">\n"
                                            "      <browse>\n        <![CDATA[\"Durchsuchen\"]]>\n      </browse>\n"
                                            "      <placeholder>\n        <![CDATA[\"Keine Datei\"]]>\n      </placeholder>\n")))
    << Saved.toStdString();
  // A paste into a control that has entries already appends after them.
  TFileInputControl Again(UnitViewRect);
  Again.SetLanguageProperty(QStringLiteral("fr"), QStringLiteral("title"), QStringLiteral("\"Choisir\""));
  pugi::xml_document Doc;
  Again.LoadFromXML(ParseXml(Doc, Saved), false);
  // One "fr" entry plus the two loaded ones make three: "fr" stays at index 0, "es" follows at 1
  // and "de" at 2. The check on index 0 shows that the entry already there gained no keys from the
  // load.
  ASSERT_EQ(Again.Languages().Count(), 3);
  EXPECT_EQ(Again.Languages()[0]->Resources.keys(), QStringList{QStringLiteral("title")});
  EXPECT_EQ(Again.Languages()[2]->Resources.value(QStringLiteral("placeholder")), QStringLiteral("\"Keine Datei\""));
}

TEST(FileInputControl, InterfaceInspectorsAndBox)
{
  // Names, types and order are all compared, so a property that is published, renamed or moved
  // needs the same change here.
  EXPECT_EQ(OwnProperties(TFileInputControl::StaticClassInfo()),
            Split("EventOnChange:TEventCode,EventOnFocus:TEventCode,EventOnBlur:TEventCode,EventOnClick:TEventCode,"
                  "EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,EventOnMouseMove:TEventCode,"
                  "EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,EventOnMouseLeave:TEventCode,"
                  "EventOnContextMenu:TEventCode,Size:TBootstrapSizeProperty,Capture:TFileCaptureProperty,"
                  "Pilled:Boolean,Multiple:Boolean,Accept:TFileAcceptProperty,TabIndex:Integer,"
                  "Title:TStringProperty,Value:TStringProperty"));
  auto File = FileInput();
  // Title and Value are published but do not appear in this group.
  EXPECT_EQ(RuntimeGroup(*File), Split("Name,Size,TabIndex,Accept,Pilled,Classes,Hidden,Disabled,Multiple,Capture"));
  EXPECT_EQ(GroupNames(StyleGroups(*File)), Split("Animation,Color,Interface,Font,Border,Box,Layout"));

  File->Title = QStringLiteral("A \"b\"");
  // The translatable value is a quoted string literal. Each inner quote becomes \x22, so A "b"
  // cannot end the literal early.
  EXPECT_EQ(File->GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"A \\x22b\\x22\"");
  // Keys are matched by case: "title" is known, "Title" gives an empty string.
  EXPECT_EQ(File->GetTranslatablePropValue(QStringLiteral("Title")), QString());

  // The box always shows the name, whatever Value holds.
  File->Value = QStringLiteral("chosen.png");
  File->RenderHtml();
  EXPECT_EQ(File->Look().Caption, QStringLiteral("file1"));
  EXPECT_EQ(File->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::File));
  EXPECT_EQ(File->Look().FontSize, 8);
  // The font size follows the size property at once, without another RenderHtml: 8 for the default
  // "sm", 10 for "md".
  File->Size().SetValue(QStringLiteral("md"));
  EXPECT_EQ(File->Look().FontSize, 10);
}

} // namespace OWN
} // namespace
