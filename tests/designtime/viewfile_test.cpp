// The view file of a view, frame or dialog: which elements each kind writes,
// what reading makes of sizes, names and events, the controls kept exactly as
// read, and files that must be refused.
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"
#include "designtime/project/xmlio.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "support/temphome.h"

#include <QStringEncoder>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::EFileError;
using Vantaro::Shared::EXmlError;

// The names of the child elements of View in the file text.
QStringList ViewElements(const QByteArray& Bytes)
{
  pugi::xml_document Doc;
  EXPECT_TRUE(TXmlIO::LoadFromBytes(Doc, Bytes));
  QStringList Names;
  for (pugi::xml_node Child : Doc.document_element().child("View").children())
    Names.append(QString::fromUtf8(Child.name()));
  return Names;
}

QStringList L(std::initializer_list<const char*> Items)
{
  QStringList List;
  for (const char* Item : Items)
    List.append(QString::fromLatin1(Item));
  return List;
}

void SetEveryValue(TViewDocument& View)
{
  View.Classes = QStringLiteral("a b");
  View.Size.SetValue(QStringLiteral("lg"));
  View.Fullscreen.SetValue(QStringLiteral("fullscreen"));
  View.NormalStyle.Color = QStringLiteral("#010101");
  View.HoverStyle.Opacity = QStringLiteral("0.5");
  View.FocusStyle.Margin = QStringLiteral("1px");
  View.InAnimation.SetValue(QStringLiteral("zoomIn"));
  View.OutAnimation.SetValue(QStringLiteral("zoomOut"));
  View.TransitionName = QStringLiteral("fade");
  View.TransitionMode.SetValue(QStringLiteral("out-in"));
  for (const TViewDocument::TEventInfo& Event : TViewDocument::Events())
    View.*Event.Member = QString::fromLatin1(Event.Property);
}

TEST(ViewFileTest, EachKindWritesItsOwnElementsInFileOrder)
{
  const QStringList Events = L({"ShowEvent",      "CreatedEvent",   "HideEvent",       "ClickEvent",
                              "DblClickEvent",  "MouseUpEvent",   "MouseDownEvent",  "MouseEnterEvent",
                              "MouseLeaveEvent", "MouseMoveEvent", "ContextMenuEvent", "SwipeRightEvent",
                              "SwipeLeftEvent"});
  struct TCase
  {
    const char* Label;
    bool IsFrame;
    bool IsDialog;
    QStringList Expected;
  };
  const QList<TCase> Cases = {
    {"view", false, false,
     L({"Name", "Width", "Height", "Classes", "NormalStyle", "HoverStyle", "FocusStyle", "InAnimation",
                 "OutAnimation", "TransitionName", "TransitionMode"}) +
       Events + L({"Controls"})},
    {"dialog", false, true,
     L({"Name", "Width", "Height", "IsDialog", "DialogSize", "DialogFullscreen", "Classes", "NormalStyle",
                 "HoverStyle", "FocusStyle"}) +
       Events + L({"Controls"})},
    {"frame", true, false, L({"Name", "Width", "Height", "IsFrame"}) + Events + L({"Controls"})},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    TViewDocument View(QStringLiteral("doc"), 320, 480, Case.IsFrame, Case.IsDialog);
    SetEveryValue(View);
    EXPECT_EQ(ViewElements(View.SaveToBytes()), Case.Expected);
    // With nothing set, only the name, the size, the kind and the controls.
    TViewDocument Plain(QStringLiteral("doc"), 320, 480, Case.IsFrame, Case.IsDialog);
    QStringList Minimal = L({"Name", "Width", "Height"});
    if (Case.IsFrame)
      Minimal << QStringLiteral("IsFrame");
    if (Case.IsDialog)
      Minimal << QStringLiteral("IsDialog");
    Minimal << QStringLiteral("Controls");
    EXPECT_EQ(ViewElements(Plain.SaveToBytes()), Minimal);
  }
}

TEST(ViewFileTest, TheFileLayoutPutsEventSectionsOnLinesOfTheirOwn)
{
  TViewDocument View(QStringLiteral("main"), 360, 640, false, false);
  View.EventOnClick = QStringLiteral("a();\nb();");
  View.Classes = QStringLiteral("x & y");
  EXPECT_EQ(View.SaveToBytes(), QByteArray("\xEF\xBB\xBF"
                                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                           "<Vantaro>\r\n"
                                           "  <View>\r\n"
                                           "    <Name>main</Name>\r\n"
                                           "    <Width>360</Width>\r\n"
                                           "    <Height>640</Height>\r\n"
                                           "    <Classes>x &amp; y</Classes>\r\n"
                                           "    <ClickEvent>\r\n"
                                           "      <![CDATA[a();\r\nb();]]>\r\n"
                                           "    </ClickEvent>\r\n"
                                           "    <Controls />\r\n"
                                           "  </View>\r\n"
                                           "</Vantaro>\r\n"));
}

TEST(ViewFileTest, ReadingFollowsTheKindAndKeepsTheSurfaceSizeOfViews)
{
  // A frame shows the stored size; a view and a dialog keep the app's size
  // and write the stored one back.
  const QByteArray Stored = "<Vantaro><View><Name>x</Name><Width>200</Width><Height>97</Height>"
                            "<IsFrame>1</IsFrame><DialogSize>sm</DialogSize></View></Vantaro>";
  TViewDocument Frame(QStringLiteral("x"), 400, 700, true, false);
  Frame.LoadFromBytes(Stored, QStringLiteral("x.xml"), true);
  EXPECT_EQ(Frame.LayoutWidth(), 200);
  EXPECT_EQ(Frame.LayoutHeight(), 97);
  EXPECT_EQ(Frame.Size.Value(), QStringLiteral("xl")); // read only for dialogs

  const QByteArray ViewBytes = "<Vantaro><View><Name>v</Name><Width>200</Width><Height>200</Height></View></Vantaro>";
  TViewDocument View(QStringLiteral("v"), 400, 700, false, false);
  View.LoadFromBytes(ViewBytes, QStringLiteral("v.xml"), true);
  EXPECT_EQ(View.LayoutWidth(), 400);
  EXPECT_EQ(View.LayoutHeight(), 700);
  EXPECT_EQ(View.FrameWidth(), 200);
  EXPECT_TRUE(View.SaveToBytes().contains("<Width>200</Width>"));

  TViewDocument Dialog(QStringLiteral("d"), 400, 700, false, true);
  Dialog.LoadFromBytes("<Vantaro><View><DialogSize>sm</DialogSize></View></Vantaro>", QStringLiteral("d"), false);
  EXPECT_EQ(Dialog.Size.Value(), QStringLiteral("sm"));
  EXPECT_EQ(Dialog.Fullscreen.Value(), QStringLiteral("none"));
  EXPECT_EQ(Dialog.FrameWidth(), 200);
  EXPECT_EQ(Dialog.Name(), QStringLiteral("d"));
}

TEST(ViewFileTest, NamesRootsEventsAndFlagsReadAsTheFileSays)
{
  TViewDocument Unnamed(QStringLiteral("listed"), 320, 480, false, false);
  Unnamed.LoadFromBytes("<Other><View><Width>1</Width></View></Other>", QStringLiteral("f"), true);
  EXPECT_EQ(Unnamed.Name(), QStringLiteral("View"));

  TViewDocument RootIsView(QStringLiteral("listed"), 320, 480, false, false);
  RootIsView.IsModified = true;
  RootIsView.LoadFromBytes("<View><Name> stored </Name><ClickEvent>plain text</ClickEvent>"
                           "<HideEvent><![CDATA[ keep\r\n ]]></HideEvent></View>",
                           QStringLiteral("f"), true);
  EXPECT_EQ(RootIsView.Name(), QStringLiteral("stored"));
  EXPECT_EQ(RootIsView.EventOnClick, QStringLiteral("plain text"));
  EXPECT_EQ(RootIsView.EventOnHide, QStringLiteral(" keep\r\n "));
  EXPECT_TRUE(RootIsView.IsModified); // loading leaves the flag alone
}

TEST(ViewFileTest, CodeHoldingTheCdataEndSurvivesSaveAndLoad)
{
  TViewDocument View(QStringLiteral("v"), 320, 480, false, false);
  View.EventOnShow = QStringLiteral("x = a[b[0]]>1 ? \"]]>\" : \"]]]]>\";");
  const QByteArray Bytes = View.SaveToBytes();
  TViewDocument Back(QStringLiteral("v"), 320, 480, false, false);
  Back.LoadFromBytes(Bytes, QStringLiteral("v"), true);
  EXPECT_EQ(Back.EventOnShow, View.EventOnShow);
  EXPECT_EQ(Back.SaveToBytes(), Bytes);
}

class ViewFileOnDiskTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const QString FileName = Work.path() + QStringLiteral("/App.kov");
    ASSERT_TRUE(App.SetupAppLocation(Work.path(), FileName));
  }
  QString ViewsDir() const { return App.ProjectViewsDirPath(); }

  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TRecordingPrompts Prompts;
  TAppModule App;
};

TEST_F(ViewFileOnDiskTest, ControlsLoadIntoObjectsAndSaveInTheirOwnForm)
{
  // Shop.xml is written by hand; Shop.saved.xml is what the controls write
  // of it (every bound written, empty language lists, the label's keys in
  // class order, the control without a role kept as read), reviewed once.
  const QByteArray Fixture = ReadBytes(TestDataDir(QStringLiteral("project/Shop.xml")));
  const QByteArray Saved = ReadBytes(TestDataDir(QStringLiteral("project/Shop.saved.xml")));
  ASSERT_FALSE(Fixture.isEmpty());
  ASSERT_FALSE(Saved.isEmpty());
  WriteBytes(ViewsDir() + QStringLiteral("Shop.xml"), Fixture);
  // The app still lists French, so the label's French text is kept.
  App.Translations.AddLanguage(QStringLiteral("fr"), QStringLiteral("French"));

  TViewDocument View(QStringLiteral("Shop"), 360, 640, false, false);
  View.AppModuleRef = &App;
  View.LoadFromXML(true);
  EXPECT_EQ(View.Classes, QStringLiteral("shop & more"));
  EXPECT_EQ(View.NormalStyle.FontSize, QStringLiteral("12px"));
  EXPECT_TRUE(View.EventOnShow.startsWith(QStringLiteral("if (a[b[0]]>0) {\r\n")));
  // Containers are walked, not listed; a control without a role is kept as
  // it was read, and the one after it is read too.
  EXPECT_EQ(View.ControlNames(), L({"buyButton", "price", "chart", "orphan", "afterOrphan"}));
  EXPECT_EQ(View.SaveToBytes(), Saved);
  View.SaveToXML();
  EXPECT_EQ(ReadBytes(ViewsDir() + QStringLiteral("Shop.xml")), Saved);

  // What the controls wrote reads back to the same file.
  TViewDocument Again(QStringLiteral("Shop"), 360, 640, false, false);
  Again.AppModuleRef = &App;
  Again.LoadFromXML(true);
  EXPECT_EQ(Again.SaveToBytes(), Saved);
}

TEST_F(ViewFileOnDiskTest, BadFilesAreRefusedBeforeAnyValueChanges)
{
  struct TCase
  {
    const char* Label;
    QByteArray Bytes; // none: the file is missing
    bool IsXmlError;
    const char* MessagePart;
  };
  const QList<TCase> Cases = {
    {"missing", QByteArray(), false, "cannot be read"},
    {"damaged", "<Vantaro><View><Name>a</View>", true, "is damaged"},
    {"no view", "<Vantaro><Views /></Vantaro>", true, "holds no view"},
    {"parent folder as name", "<Vantaro><View><Name>..</Name></View></Vantaro>", true, "\"..\""},
    {"path as name", "<Vantaro><View><Name>a/b</Name><Classes>x</Classes></View></Vantaro>", true, "\"a/b\""},
    // The next save would write the first one only.
    {"second view", "<Vantaro><View><Name>page</Name></View><View><Name>page</Name><Classes>x</Classes></View></Vantaro>",
     true, "is damaged: it holds a second \"View\" element"},
    {"second root", "<Vantaro><View><Name>page</Name></View></Vantaro><Vantaro />", true,
     "is damaged: it holds a second root element"},
    // Read as the compiler reads it: what it would refuse is never opened,
    // lest the next save write the file back with the letters or names
    // changed.
    {"Latin-1 bytes declared UTF-8",
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantaro><View><Name>page</Name>\n<Classes>caf\xE9</Classes>"
     "</View></Vantaro>",
     true, "is damaged: line 3 holds bytes that are not valid in the encoding \"utf-8\" it declares"},
    {"an encoding no decoder knows", "<?xml version=\"1.0\" encoding=\"x-klingon\"?><Vantaro />", true,
     "is damaged: it declares the encoding \"x-klingon\", which cannot be read"},
    {"a reference to a character XML forbids", "<Vantaro><View><Name>pa&#0;ge</Name></View></Vantaro>", true,
     "is damaged: a reference to a character that XML does not allow, at line 1 (&#0;)"},
    {"an external entity",
     "<!DOCTYPE Vantaro [<!ENTITY ext SYSTEM \"/etc/hostname\">]><Vantaro><View><Name>page</Name>"
     "<Classes>&ext;</Classes></View></Vantaro>",
     true, "is damaged: the entity \"ext\" at line 1 is external, and nothing outside the file is ever read"},
    {"an entity referring to another",
     "<!DOCTYPE Vantaro [<!ENTITY a \"x\"><!ENTITY b \"&a;&a;\">]><Vantaro><View><Name>page</Name>"
     "<Classes>&b;</Classes></View></Vantaro>",
     true, "is damaged: the entity \"b\" at line 1 holds markup or refers to another entity, which is not read"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    QFile::remove(ViewsDir() + QStringLiteral("page.xml"));
    if (!Case.Bytes.isEmpty())
      WriteBytes(ViewsDir() + QStringLiteral("page.xml"), Case.Bytes);
    TViewDocument View(QStringLiteral("page"), 320, 480, false, false);
    View.AppModuleRef = &App;
    View.Classes = QStringLiteral("before");
    QString Message;
    bool XmlError = false;
    try {
      View.LoadFromXML(true);
      ADD_FAILURE() << "loaded";
    } catch (const EXmlError& Error) {
      XmlError = true;
      Message = Error.Message();
    } catch (const EFileError& Error) {
      Message = Error.Message();
    }
    EXPECT_EQ(XmlError, Case.IsXmlError);
    EXPECT_TRUE(Message.contains(QLatin1String(Case.MessagePart))) << Message.toStdString();
    EXPECT_EQ(View.Name(), QStringLiteral("page"));
    EXPECT_EQ(View.Classes, QStringLiteral("before"));
  }
}

TEST_F(ViewFileOnDiskTest, ValuesInPiecesOrAsPlainTextSurviveTheNextSave)
{
  // Gallery.xml is the example's view as the program writes it. Edited by
  // hand, its values come in pieces or without their sections; each must
  // read as its whole text, so that a save writes the file the program
  // would have written, and nothing else changes but a comment that split
  // a value: it is kept, on a line of its own before the value's element.
  const QByteArray Written = ReadBytes(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello/__project/views/Gallery.xml"));
  ASSERT_FALSE(Written.isEmpty());
  const struct
  {
    const char* Case;
    QByteArray From, To;
    QByteArray Element = QByteArray(); // the value's element, where a comment is kept
  } Cases[] = {
    {"a name split by a comment", "<Name>galleryTitle</Name>", "<Name>gallery<!-- c -->Title</Name>",
     "        <Name>galleryTitle</Name>"},
    {"a name split by an empty section", "<Name>galleryTitle</Name>", "<Name>gallery<![CDATA[]]>Title</Name>"},
    {"a name given as a section", "<Name>galleryTitle</Name>", "<Name><![CDATA[galleryTitle]]></Name>"},
    {"a caption as plain text", "<Text>\r\n          <![CDATA[Gallery]]>\r\n        </Text>", "<Text>Gallery</Text>"},
    {"code split by a comment", "<![CDATA[app.$router.push(\"/Main\");]]>",
     "<![CDATA[app.$router.]]><!-- c --><![CDATA[push(\"/Main\");]]>", "        <ClickEvent>\r\n          <![CDATA[app"},
    {"code as plain text with entities", "<![CDATA[app.$router.push(\"/Main\");]]>",
     "app.$router.push(&quot;/Main&quot;);"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    QByteArray Edited = Written;
    ASSERT_EQ(Edited.count(Case.From), 1);
    Edited.replace(Case.From, Case.To);
    WriteBytes(ViewsDir() + QStringLiteral("Gallery.xml"), Edited);
    TViewDocument View(QStringLiteral("Gallery"), 360, 640, false, false);
    View.AppModuleRef = &App;
    View.LoadFromXML(true);
    EXPECT_TRUE(View.ControlNames().contains(QStringLiteral("galleryTitle")));
    View.SaveToXML();
    QByteArray Expected = Written;
    if (!Case.Element.isEmpty()) {
      ASSERT_EQ(Expected.count(Case.Element), 1);
      Expected.replace(Case.Element, QByteArray(QByteArray("        <!-- c -->\r\n") + Case.Element));
    }
    EXPECT_EQ(ReadBytes(ViewsDir() + QStringLiteral("Gallery.xml")), Expected);
  }
}

// Another editor may write the file in another encoding it declares, or
// spell letters as entities of its own: each reads letter for letter, and
// the next save writes the file the program writes, in UTF-8.
TEST_F(ViewFileOnDiskTest, AnyDeclaredEncodingAndInternalEntitiesReadLetterForLetter)
{
  const QByteArray Mark = "\xEF\xBB\xBF";
  const QByteArray Written = ReadBytes(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello/__project/views/Gallery.xml"));
  ASSERT_TRUE(Written.startsWith(Mark));
  const QString Caption = QStringLiteral("<![CDATA[Gallery]]>");
  const QString Letters = QStringLiteral("Café € œ Š");
  // The text without its byte-order mark, as the program writes it.
  const QString Expected = QString::fromUtf8(Written.mid(3)).replace(Caption, QStringLiteral("<![CDATA[%1]]>").arg(Letters));
  ASSERT_TRUE(Expected.contains(Letters));
  const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  const auto Declared = [&](const QString& Encoding) {
    return QString(Expected).replace(Declaration, QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(Encoding));
  };
  const auto Encoded = [](const QString& Text, const char* Encoding, bool WithMark = false) {
    QStringEncoder Encoder(Encoding, WithMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return QByteArray(Encoder.encode(Text));
  };
  const struct
  {
    const char* Case;
    QByteArray Bytes;
  } Cases[] = {
    {"windows-1252", Encoded(Declared(QStringLiteral("windows-1252")), "windows-1252")},
    {"ISO-8859-15", Encoded(Declared(QStringLiteral("ISO-8859-15")), "ISO-8859-15")},
    {"UTF-16 with its byte-order mark", Encoded(Declared(QStringLiteral("UTF-16")), "UTF-16BE", true)},
    {"internal entities",
     Expected.toUtf8()
       .replace("<Vantaro>", "<!DOCTYPE Vantaro [\r\n<!ENTITY caption 'Caf&#233; \xE2\x82\xAC \xC5\x93 &#x160;'>\r\n"
                             "<!ENTITY caption 'not the first'>\r\n]>\r\n<Vantaro>")
       .replace(QByteArray("<![CDATA[" + Letters.toUtf8() + "]]>"), "&caption;")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    WriteBytes(ViewsDir() + QStringLiteral("Gallery.xml"), Case.Bytes);
    TViewDocument View(QStringLiteral("Gallery"), 360, 640, false, false);
    View.AppModuleRef = &App;
    View.LoadFromXML(true);
    EXPECT_EQ(View.SaveToBytes(), Mark + Expected.toUtf8());
  }
}

TEST_F(ViewFileOnDiskTest, ADocumentWithoutAViewsFolderOrWithAPathForANameWritesNothing)
{
  TViewDocument Loose(QStringLiteral("loose"), 320, 480, false, false);
  EXPECT_TRUE(Loose.FilePath().isEmpty());
  Loose.SaveToXML();

  TViewDocument Escaping(QStringLiteral("../escape"), 320, 480, false, false);
  Escaping.AppModuleRef = &App;
  EXPECT_TRUE(Escaping.FilePath().isEmpty());
  const QMap<QString, QByteArray> Before = TreeDigest(Work.path());
  Escaping.SaveToXML();
  EXPECT_EQ(TreeDigest(Work.path()), Before);
  EXPECT_FALSE(QFileInfo::exists(App.ProjectDirPath() + QStringLiteral("escape.xml")));
}

} // namespace OWN
} // namespace
