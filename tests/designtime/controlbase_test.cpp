// The common part of every control: the control element written and read by
// the visual and non-visual bases, the language entries (filtering by the
// app's languages and their fixed key order), the code-editor metadata
// cache, the designer-box colours and the preview picture that falls back to
// the default one.
#include "controltesting.h"
#include "designtime/controls/buttoncontrols.h"
#include "designtime/controls/commentcontrol.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/controls/nonvisualcomponents.h"
#include "designtime/controls/rangecontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/compilertesting.h"
#include "shared/programconfig.h"
#include "support/temphome.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Tests what controls have in common, mostly through a visual and a non-visual test control.
// LoadedThenSaved() parses an element, loads it into a new control and writes it again, so a text
// in the writer's own layout must come back unchanged. The language tests place their controls in
// a holder linked to an app, because the app's language list decides which entries are written.
// Later tests cover the metadata cache and the designer box. Some of them set program-wide values,
// such as the metadata source, the configuration or the program folder, and clear them again so
// that other tests start from the defaults.
QString LoadedThenSaved(const QString& Text, bool NonVisual = false)
{
  // Element is only a handle into Doc, so Doc has to live until the load is done.
  pugi::xml_document Doc;
  const pugi::xml_node Element = ParseXml(Doc, Text);
  if (NonVisual) {
    TTestNonVisualControl Control(ViewRect);
    Control.LoadFromXML(Element, true);
    return SavedText(Control);
  }
  TTestVisualControl Control(ViewRect);
  Control.LoadFromXML(Element, true);
  return SavedText(Control);
}

TEST(ControlBase, NewControlsWriteTheCommonPartOnly)
{
  TTestVisualControl Visual(ViewRect);
  Visual.SetName(QStringLiteral("label1"));
  Visual.SetBounds(12, 34, 200, 20);
  // SetBounds(12, 34, ...) gives the left edge first, but the element writes Top, 34, before Left,
  // 12.
  EXPECT_EQ(SavedText(Visual).toStdString(), "<Control Role=\"1010\">\n"
                                             "  <Name>label1</Name>\n"
                                             "  <Top>34</Top>\n"
                                             "  <Left>12</Left>\n"
                                             "  <Width>200</Width>\n"
                                             "  <Height>20</Height>\n"
                                             "  <Languages />\n"
                                             "</Control>\n");

  TTestNonVisualControl NonVisual(ViewRect);
  NonVisual.SetName(QStringLiteral("timer1"));
  NonVisual.SetBounds(1, 2, 100, 200);
  NonVisual.SetLocked(true);
  // The lock of this component is part of its element, unlike the container's, which is not
  // written.
  EXPECT_EQ(SavedText(NonVisual).toStdString(), "<Control Role=\"6002\">\n"
                                                "  <Name>timer1</Name>\n"
                                                "  <Top>2</Top>\n"
                                                "  <Left>1</Left>\n"
                                                "  <Width>100</Width>\n"
                                                "  <Height>200</Height>\n"
                                                "  <Locked>1</Locked>\n"
                                                "  <Languages />\n"
                                                "</Control>\n");
}

TEST(ControlBase, EveryCommonItemIsWrittenInOrderAndReadBack)
{
  // Written exactly as the writer lays it out, with the indents, the order and the empty "title"
  // translation, because it is compared as a whole. The elements after Languages are the test
  // control's own part.
  const QString Text = QStringLiteral("<Control Role=\"1010\">\n"
                                      "  <Name>label7</Name>\n"
                                      "  <Top>-5</Top>\n"
                                      "  <Left>40</Left>\n"
                                      "  <Width>120</Width>\n"
                                      "  <Height>24</Height>\n"
                                      "  <Hidden>1</Hidden>\n"
                                      "  <Locked>1</Locked>\n"
                                      "  <Disabled>1</Disabled>\n"
                                      "  <Classes>lead text-muted</Classes>\n"
                                      "  <NormalStyle>color: #ff0000; font-size: 12px; </NormalStyle>\n"
                                      "  <HoverStyle>cursor: pointer; </HoverStyle>\n"
                                      "  <FocusStyle>border: 1px solid red; </FocusStyle>\n"
                                      "  <Languages>\n"
                                      "    <Language Code=\"es\">\n"
                                      "      <text>\n"
                                      "        <![CDATA[\"Hola\"]]>\n"
                                      "      </text>\n"
                                      "      <title>\n"
                                      "        <![CDATA[]]>\n"
                                      "      </title>\n"
                                      "    </Language>\n"
                                      "  </Languages>\n"
                                      "  <Text>\n"
                                      "    <![CDATA[Hello]]>\n"
                                      "  </Text>\n"
                                      "  <Kind>danger</Kind>\n"
                                      "  <Pilled>1</Pilled>\n"
                                      "  <TabIndex>3</TabIndex>\n"
                                      "  <ClickEvent>\n"
                                      "    <![CDATA[alert(1);]]>\n"
                                      "  </ClickEvent>\n"
                                      "</Control>\n");
  EXPECT_EQ(LoadedThenSaved(Text).toStdString(), Text.toStdString());

  pugi::xml_document Doc;
  TTestVisualControl Control(ViewRect);
  Control.LoadFromXML(ParseXml(Doc, Text), true);
  // Equal texts do not prove that each item reached its own property: two flags swapped in both
  // reading and writing would still match. A few are therefore read directly.
  EXPECT_TRUE(Control.Hidden());
  EXPECT_TRUE(Control.Locked());
  EXPECT_TRUE(Control.Disabled());
  // The style is written as one line of CSS, but loading splits it into separate properties.
  EXPECT_EQ(Control.NormalStyle().FontSize.toStdString(), "12px");
  EXPECT_EQ(Control.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QString()).toStdString(),
            "\"Hola\"");
}

TEST(ControlBase, MissingBoundsReadAsTheBaseDefaultsOnlyWithName)
{
  pugi::xml_document Doc;
  // The spaces around the name are there to be trimmed. One element serves all three loads, since
  // loading only reads it.
  const pugi::xml_node Element = ParseXml(Doc, QStringLiteral("<Control Role=\"1010\"><Name> x </Name></Control>"));

  TTestVisualControl Visual(ViewRect);
  Visual.LoadFromXML(Element, true);
  EXPECT_EQ(Visual.Name().toStdString(), "x");
  // These defaults differ by base: 200 by 50 for a visual control and 100 by 200 for a non-visual
  // one, both at 10, 10.
  EXPECT_EQ(QRect(Visual.Left(), Visual.Top(), Visual.Width(), Visual.Height()), QRect(10, 10, 200, 50));

  TTestNonVisualControl NonVisual(ViewRect);
  NonVisual.LoadFromXML(Element, true);
  EXPECT_EQ(QRect(NonVisual.Left(), NonVisual.Top(), NonVisual.Width(), NonVisual.Height()), QRect(10, 10, 100, 200));

  // Pasting: the caller has chosen the name and the bounds already.
  TTestVisualControl Pasted(ViewRect);
  Pasted.SetName(QStringLiteral("label2"));
  Pasted.SetBounds(1, 2, 3, 4);
  // With false neither the name "x" nor any default bounds may be applied. Otherwise a pasted
  // control would jump from 1, 2 to 10, 10 and lose its new name.
  Pasted.LoadFromXML(Element, false);
  EXPECT_EQ(Pasted.Name().toStdString(), "label2");
  EXPECT_EQ(QRect(Pasted.Left(), Pasted.Top(), Pasted.Width(), Pasted.Height()), QRect(1, 2, 3, 4));
}

TEST(ControlBase, BooleanAndIntegerTextsFollowTheElementRules)
{
  struct TCase
  {
    const char* Text;
    bool Hidden;
  };
  // Only the exact texts "1" and "true" mean true. "TRUE" shows that case matters, and "yes" or an
  // empty text gives false.
  for (const TCase& Case : {TCase{"1", true}, TCase{"true", true}, TCase{"0", false}, TCase{"false", false},
                            TCase{"yes", false}, TCase{"TRUE", false}, TCase{"", false}}) {
    pugi::xml_document Doc;
    TTestVisualControl Control(ViewRect);
    // The Top of "1x" is the same in every round: it must not be read as 1 by stopping at the
    // first letter.
    Control.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control><Hidden>%1</Hidden><Top>1x</Top></Control>")
                                        .arg(QString::fromLatin1(Case.Text))),
                        true);
    EXPECT_EQ(Control.Hidden(), Case.Hidden) << Case.Text;
    EXPECT_EQ(Control.Top(), 10) << "an integer that does not parse gives the default";
  }
}

TEST(ControlBase, ClassesAreWrittenUnchangedAndReadTrimmed)
{
  TTestVisualControl Control(ViewRect);
  Control.SetClasses(QStringLiteral(" wide "));
  const QString Saved = SavedText(Control);
  EXPECT_TRUE(Saved.contains(QStringLiteral("<Classes> wide </Classes>"))) << Saved.toStdString();

  pugi::xml_document Doc;
  TTestVisualControl Read(ViewRect);
  Read.LoadFromXML(ParseXml(Doc, Saved), true);
  // Trimming happens on reading only, so " wide " is saved with its spaces and becomes "wide"
  // after one load.
  EXPECT_EQ(Read.Classes().toStdString(), "wide");
}

// ---- Language entries ---------------------------------------------------------------

class ControlLanguages : public ::testing::Test
{
protected:
  // App is declared before Holder and so outlives it, which matters because Holder keeps a pointer
  // to App.
  TTempHome Home;
  TStagedProgramFolder Program;
  TAppModule App;
  TViewControls Holder;

  void SetUp() override
  {
    // Through this link a control in Holder reaches the app's languages. A control without a
    // holder has no such list and writes its entries regardless, as the "es" entry in
    // EveryCommonItemIsWrittenInOrderAndReadBack shows.
    Holder.AppModuleRef = &App;
    App.Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
  }
};

TEST_F(ControlLanguages, OnlyLanguagesRemovedFromTheAppLeaveTheFileButAllStayInMemory)
{
  auto* Control = static_cast<TTestVisualControl*>(Holder.AddControl(std::make_unique<TTestVisualControl>(ViewRect)));
  Control->SetLanguageProperty(QStringLiteral("fr"), QStringLiteral("text"), QStringLiteral("\"Bonjour\""));
  Control->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("\"Hola\""));
  Control->SetLanguageProperty(QStringLiteral("de"), QStringLiteral("text"), QStringLiteral("\"Hallo\""));
  // The three codes now stand for three cases: "es" was listed before its text was set, "fr" after
  // it, and "de" is never listed.
  App.Translations.AddLanguage(QStringLiteral("fr"), QStringLiteral("French"));

  // A language the app never listed (texts pasted from another app, left
  // by another program) is the user's text: written as it was.
  QString Saved = SavedText(*Control);
  for (const char* Code : {"es", "fr", "de"})
    EXPECT_TRUE(Saved.contains(QStringLiteral("<Language Code=\"%1\">").arg(QLatin1String(Code)))) << Saved.toStdString();

  // Removed by the author: left out of the file, kept in memory.
  App.Translations.RemoveLanguage(App.Translations.IndexOfLanguage(QStringLiteral("fr")));
  // Absence from the app's list cannot be what drops an entry, for "de" is absent too and is still
  // written. What counts is that "fr" was listed and then removed.
  Saved = SavedText(*Control);
  // The bare letters are searched for in the whole text, so no other name or value in this test
  // may contain "fr".
  EXPECT_FALSE(Saved.contains(QStringLiteral("fr"))) << Saved.toStdString();
  EXPECT_TRUE(Saved.contains(QStringLiteral("<Language Code=\"de\">"))) << Saved.toStdString();
  EXPECT_EQ(Control->GetLanguageProperty(QStringLiteral("fr"), QStringLiteral("text"), QString()).toStdString(),
            "\"Bonjour\"");

  // A changed code leaves the old one's texts out the same way.
  App.Translations.ChangeCode(*App.Translations.FindLanguage(QStringLiteral("es")), QStringLiteral("ca"));
  // The code is searched for with its quotes, because a bare "es" also occurs in the element name
  // Languages.
  EXPECT_FALSE(SavedText(*Control).contains(QStringLiteral("\"es\"")));

  // Once the app lists the language again, the entry is written again.
  App.Translations.AddLanguage(QStringLiteral("fr"), QStringLiteral("French"));
  // This works because removal only filtered the file: the text set at the start was still in
  // memory and needs no second edit.
  EXPECT_TRUE(SavedText(*Control).contains(QStringLiteral("<Language Code=\"fr\">")));
}

TEST_F(ControlLanguages, KeysAreWrittenInTheClassOrderWhateverTheOrderOfEditing)
{
  auto* Control = static_cast<TTestVisualControl*>(Holder.AddControl(std::make_unique<TTestVisualControl>(ViewRect)));
  // Edited title first, then text, then a key the class does not know.
  Control->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("\"T\""));
  // The two unknown keys are set in reverse alphabetical order, so finding alpha before zeta shows
  // that they are sorted and not written as they were entered.
  Control->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("zeta"), QStringLiteral("\"Z\""));
  Control->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("alpha"), QStringLiteral("\"A\""));
  Control->SetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("\"X\""));
  const QString Saved = SavedText(*Control);
  const qsizetype Text = Saved.indexOf(QStringLiteral("<text>"));
  const qsizetype Title = Saved.indexOf(QStringLiteral("<title>"));
  const qsizetype Alpha = Saved.indexOf(QStringLiteral("<alpha>"));
  const qsizetype Zeta = Saved.indexOf(QStringLiteral("<zeta>"));
  // indexOf gives -1 for a missing key. With Text at 0 or more and each later position larger,
  // this one check also proves that all four keys were written.
  EXPECT_TRUE(Text >= 0 && Text < Title && Title < Alpha && Alpha < Zeta) << Saved.toStdString();

  // The same text at every save, and after a load.
  EXPECT_EQ(SavedText(*Control).toStdString(), Saved.toStdString());
  pugi::xml_document Doc;
  auto* Read = static_cast<TTestVisualControl*>(Holder.AddControl(std::make_unique<TTestVisualControl>(ViewRect)));
  Read->LoadFromXML(ParseXml(Doc, Saved), true);
  // Only the class's keys are read back, each in the class's order.
  const QString Again = SavedText(*Read);
  EXPECT_LT(Again.indexOf(QStringLiteral("<text>")), Again.indexOf(QStringLiteral("<title>")));
  // Compared with its own earlier save and not with Saved, since alpha and zeta are not read back
  // and the text is therefore shorter.
  EXPECT_EQ(SavedText(*Read).toStdString(), Again.toStdString());
}

TEST(ControlTranslations, GetLanguagePropertyAnswersTheFirstEntryHoldingTheKey)
{
  TTestVisualControl Control(ViewRect);
  Control.SetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("\"T\""));
  // Languages only grow: a second entry of the same code is possible from a file.
  pugi::xml_document Doc;
  // The control already has an "es" entry with a title, and loading adds to the entries instead of
  // replacing them. Of the three in the element only the first has a code, so the count becomes 2.
  Control.LoadFromXML(ParseXml(Doc, QStringLiteral("<Control><Languages><Language Code=\"es\"><text><![CDATA[ \"Hola\" ]]>"
                                                   "</text></Language><Language Code=\"\"><text><![CDATA[x]]></text>"
                                                   "</Language><Language><text><![CDATA[y]]></text></Language>"
                                                   "</Languages></Control>")),
                      false);
  ASSERT_EQ(Control.Languages().Count(), 2) << "entries without a code are skipped";
  // The first "es" entry holds only the title, so the search has to go on to the second one. The
  // spaces inside the CDATA section are part of the value and are not trimmed.
  EXPECT_EQ(Control.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("text"), QStringLiteral("d")).toStdString(),
            " \"Hola\" ");
  EXPECT_EQ(Control.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("d")).toStdString(),
            "\"T\"");
  // Codes are matched by case, so "ES" finds nothing and the caller's default comes back.
  EXPECT_EQ(Control.GetLanguageProperty(QStringLiteral("ES"), QStringLiteral("text"), QStringLiteral("d")).toStdString(),
            "d");

  Control.SetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral(" \r\n "));
  // A translation of nothing but white space counts as missing, so the default is given.
  EXPECT_EQ(Control.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("title"), QStringLiteral("d")).toStdString(),
            "d");

  Control.SetLanguageProperty(QStringLiteral("de"), QStringLiteral("text"), QStringLiteral("\"Hallo\""));
  EXPECT_EQ(Control.Languages().Last()->Code.toStdString(), "de");
  const QString Saved = SavedText(Control);
  // Languages keep the order in which they were added: "de" comes after "es" although it sorts
  // before it. Only the keys within an entry have a fixed order.
  EXPECT_LT(Saved.indexOf(QStringLiteral("Code=\"es\"")), Saved.indexOf(QStringLiteral("Code=\"de\"")));
}

// ---- Code-editor metadata -------------------------------------------------------------

TEST(ControlMetadata, IsComputedOnceAndReusedAfterARename)
{
  int Calls = 0;
  // Stands in for the real source of metadata and counts its calls. It appends to the declarations
  // it is given, which is why the first result starts with "// view".
  TControlBase::EditorMetadataSource = [&Calls](TControlBase& Control, const QString& Prefix, QString& Declarations,
                                                QJsonArray& Completions) {
    ++Calls;
    Declarations += QStringLiteral("\n\ndeclare const ") + Control.Name() + QLatin1Char(';');
    Completions.append(QString(Prefix + QLatin1Char('.') + Control.Name()));
  };
  TTestVisualControl Control(ViewRect);
  Control.SetName(QStringLiteral("label1"));
  QString Declarations = QStringLiteral("// view");
  QJsonArray Completions;
  Control.GetEditorJavaScriptMetadata(QStringLiteral("views.Main"), Declarations, Completions);
  EXPECT_EQ(Declarations.toStdString(), "// view\n\ndeclare const label1;");
  // The first call sets this flag, and the second call then answers from the kept result.
  EXPECT_TRUE(Control.JSEditorReuseMetadata());

  Control.SetName(QStringLiteral("renamed"));
  QString Again = QStringLiteral("ignored");
  QJsonArray More = {QStringLiteral("first")};
  Control.GetEditorJavaScriptMetadata(QStringLiteral("views.Main"), Again, More);
  EXPECT_EQ(Calls, 1);
  // The kept declarations include the "// view" that the first caller passed in, and they
  // overwrite "ignored". A caller that already has text must not expect it to survive a reused
  // answer.
  EXPECT_EQ(Again.toStdString(), Declarations.toStdString()) << "the kept text replaces the caller's";
  // Completions behave differently from the declarations: the kept ones are appended, so "first"
  // stays at index 0 and the old entry follows at index 1.
  ASSERT_EQ(More.size(), 2);
  // The entry still says label1 after the rename, because setting the name does not discard the
  // kept metadata.
  EXPECT_EQ(More.at(1).toString().toStdString(), "views.Main.label1");
  // The source holds a reference to the local Calls, so it must not stay installed once this test
  // has ended.
  TControlBase::EditorMetadataSource = nullptr;
}

// ---- The designer box -----------------------------------------------------------------------

TEST(ControlLook, NewBoxesTakeTheColoursOfTheWindowStyle)
{
  TTempHome Home;
  // The light colours below are those used when there is no configuration, so one left in place by
  // another test would spoil the comparison.
  ASSERT_EQ(Shared::ProgramConfig, nullptr);
  {
    TTestVisualControl Light(ViewRect);
    EXPECT_EQ(Light.Look().FontColor, 0x1F1F1F);
    EXPECT_EQ(Light.Look().FaceFromColor, 0xF8F8F8);
  }
  Shared::TProgramConfig Config;
  Shared::ProgramConfig = &Config;
  Config.GUI.DarkTheme = true;
  TTestVisualControl Dark(ViewRect);
  TTestNonVisualControl DarkComponent(ViewRect);
  // Config is a local, so the pointer is cleared before it ends. The checks that follow still see
  // the dark colours, since a box takes them when it is created and does not look them up again.
  Shared::ProgramConfig = nullptr;
  // The dark style swaps the two light colours: 0xF8F8F8 moves from the face to the font, and
  // 0x1F1F1F from the font to the face.
  EXPECT_EQ(Dark.Look().FontColor, 0xF8F8F8);
  EXPECT_EQ(Dark.Look().FaceToColor, 0x1F1F1F);
  EXPECT_EQ(DarkComponent.Look().FaceFromColor, 0x1F1F1F);
  // The component box: its role's icon, centred, with one grey bevel.
  EXPECT_EQ(DarkComponent.Look().ImageIndex, TControlBase::ImageIndexByControlRole(6002));
  EXPECT_TRUE(DarkComponent.Look().GlyphCentered);
  ASSERT_EQ(DarkComponent.Look().Bevels.size(), 1);
  EXPECT_EQ(DarkComponent.Look().Bevels.first().ShadowColor, 0x999999);
}

TEST(ControlLook, APictureThatCannotBeLoadedShowsTheDefaultPicture)
{
  QTemporaryDir Work;
  const QString Good = Work.filePath(QStringLiteral("good.png"));
  // The odd size of 4 by 3 identifies this picture when it is shown.
  QImage(4, 3, QImage::Format_RGB32).save(Good);
  const QString Damaged = Work.filePath(QStringLiteral("damaged.png"));
  // Eight bytes of PNG signature and ten of text make 18. The file looks like a picture from its
  // start, and it fails only when it is decoded.
  WriteBytes(Damaged, QByteArray("\x89PNG\r\n\x1a\nnot really", 18));

  {
    TStagedProgramFolder Program; // holds Images/404.en-US.png
    TControlLook Look;
    EXPECT_TRUE(Look.SetPreviewPicture(Good));
    EXPECT_EQ(Look.Picture.size(), QSize(4, 3));
    EXPECT_FALSE(Look.PictureIsDefault);

    // The three ways to fail are a file that does not decode, a path with no file and a folder.
    // Look is the same object throughout, so the good picture must also be replaced and not left
    // standing.
    for (const QString& Bad : {Damaged, Work.filePath(QStringLiteral("missing.png")), Work.path()}) {
      EXPECT_FALSE(Look.SetPreviewPicture(Bad)) << Bad.toStdString();
      EXPECT_TRUE(Look.PictureIsDefault);
      EXPECT_FALSE(Look.Picture.isNull()) << "the default picture stands in";
      // The path that was asked for is kept even while the default picture is shown, so the two
      // must not be taken to belong together.
      EXPECT_EQ(Look.PicturePath.toStdString(), Bad.toStdString());
    }
  }
  // Without a default picture either, the box shows no picture and nothing fails.
  Shared::TProgramPaths::SetProgramFolderOverride(Work.path());
  TControlLook Look;
  EXPECT_FALSE(Look.SetPreviewPicture(Damaged));
  EXPECT_TRUE(Look.Picture.isNull());
  Shared::TProgramPaths::SetProgramFolderOverride(QString());
  Look.SetPreviewPicture(QString());
  EXPECT_TRUE(Look.Picture.isNull());
  // An empty path means that no picture is wanted, so the default is not used in its place.
  EXPECT_FALSE(Look.PictureIsDefault);
}

TEST(ControlLook, APictureWrittenAgainWithItsSizeAndTimeIsShownAsItIsNow)
{
  // Pictures are kept decoded while their file is the version read: a
  // picture written in place with as many bytes and its old time put back,
  // as an editor that keeps times writes it, is another version.
  QTemporaryDir Work;
  const QString Path = Work.filePath(QStringLiteral("picture.png"));
  const auto Picture = [](const QColor& Colour) { return PngOf(Colour, 4, 100); };
  // The two files must be equally long, or the size alone would give the change away and the test
  // would prove nothing.
  ASSERT_EQ(Picture(Qt::red).size(), Picture(Qt::blue).size());
  WriteBytes(Path, Picture(Qt::red));
  TControlLook Look;
  ASSERT_TRUE(Look.SetPreviewPicture(Path));
  EXPECT_EQ(Look.Picture.pixelColor(1, 1), QColor(Qt::red));

  // The times are taken before the file is written again, so that they can be put back afterwards.
  struct stat Old;
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Old), 0);
  {
    // ReadWrite overwrites the bytes in place without truncating, so it stays the same file. The
    // block closes it before the times are restored; a later flush would set a new time.
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    File.write(Picture(Qt::blue));
  }
  // utimensat expects the access time first and the modification time second. Both are passed with
  // their nanoseconds, so even a fine comparison sees no difference.
  const struct timespec Times[2] = {Old.st_atim, Old.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
  ASSERT_TRUE(Look.SetPreviewPicture(Path));
  // Path, size and modification time are now all as before, so a cache that compared only those
  // would still show red. The change time does differ, because utimensat cannot set it back.
  EXPECT_EQ(Look.Picture.pixelColor(1, 1), QColor(Qt::blue));
}

TEST(ControlBase, NonVisualElementKeepsItsOwnPartAfterTheCommonOne)
{
  const QString Text = QStringLiteral("<Control Role=\"6002\">\n"
                                      "  <Name>timer1</Name>\n"
                                      "  <Top>10</Top>\n"
                                      "  <Left>10</Left>\n"
                                      "  <Width>100</Width>\n"
                                      "  <Height>200</Height>\n"
                                      "  <Languages />\n"
                                      "  <Url>https://example.test/</Url>\n"
                                      "  <TimerEvent>\n"
                                      "    <![CDATA[tick();]]>\n"
                                      "  </TimerEvent>\n"
                                      "</Control>\n");
  // The second argument selects the non-visual control. Its own elements, Url and TimerEvent, have
  // to stay behind Languages.
  EXPECT_EQ(LoadedThenSaved(Text, true).toStdString(), Text.toStdString());
}

// The box of a frame, range, designer note, HTTP client, timer or web socket
// shows its name until something else is set on it; other boxes keep their
// caption when the name changes.
TEST(ControlBase, TheCaptionFollowsTheNameOnlyWhereTheBoxShowsTheName)
{
  struct TCase
  {
    const char* Name;
    // A factory, so that each case builds its own new control when its turn comes.
    std::function<std::unique_ptr<TControlBase>()> Make;
    // Whether the caption is expected to change along with the name.
    bool Follows;
  };
  const TCase Cases[] = {
    {"frame", [] { return std::make_unique<TFrameControl>(ViewRect); }, true},
    {"range", [] { return std::make_unique<TRangeInputControl>(ViewRect); }, true},
    {"note", [] { return std::make_unique<TDesignerCommentControl>(ViewRect); }, true},
    {"http client", [] { return std::make_unique<THttpClientControl>(ViewRect); }, true},
    {"timer", [] { return std::make_unique<TTimerControl>(ViewRect); }, true},
    {"web socket", [] { return std::make_unique<TWebsocketControl>(ViewRect); }, true},
    {"push button", [] { return std::make_unique<TPushButtonControl>(ViewRect); }, false},
  };
  for (const TCase& Case : Cases) {
    const std::unique_ptr<TControlBase> Control = Case.Make();
    Control->SetName(QStringLiteral("first"));
    // Caption and name start out equal for every kind of box, so the rename that follows tests
    // only whether the box follows its name.
    Control->SetDisplayText(QStringLiteral("first"));
    Control->SetName(QStringLiteral("second"));
    EXPECT_EQ(Control->DisplayText(), Case.Follows ? QStringLiteral("second") : QStringLiteral("first")) << Case.Name;
    // A caption that differs from the name stays.
    Control->SetDisplayText(QStringLiteral("own text"));
    Control->SetName(QStringLiteral("third"));
    // Boxes that follow their name also keep this caption: before the rename the name was "second"
    // and the caption "own text", so the two no longer matched.
    EXPECT_EQ(Control->DisplayText(), QStringLiteral("own text")) << Case.Name;
    EXPECT_EQ(Control->Name(), QStringLiteral("third")) << Case.Name;
  }
}

} // namespace OWN
} // namespace
