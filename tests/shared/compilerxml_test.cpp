// The reading rules by which every compiler step reads the project document.
#include "shared/compilerxml.h"

#include "compilertesting.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using Vantaro::Shared::TCompilerXml;

// Fixture for the tests that read one shared sample. Each test gets its own parsed copy, so a test
// that changed the tree could not affect another.
class CompilerXmlTest : public ::testing::Test
{
protected:
  // A failed ASSERT here keeps the test body from running, so the tests may use App without
  // checking it again.
  void SetUp() override
  {
    // Each element stands for one reading case, and an element called Missing is left out on
    // purpose. Split shows how code with "]]>" is stored: in "a[b[0]]]]>" the first two brackets
    // are text and the last "]]>" closes the section, and the next section goes on with "> 1) {}".
    const char* Xml = "<Vantaro><App>"
                      "<Name>  My app \t</Name><Empty></Empty><Blank>   </Blank>"
                      "<T1>1</T1><T2>true</T2><F1>0</F1><F2>false</F2><Cap>True</Cap><Yes>yes</Yes>"
                      "<Int> 42 </Int><Neg>-7</Neg><Abc>abc</Abc><Hex>$FF</Hex>"
                      "<Code><![CDATA[  keep  blanks \n]]></Code><Plain>text only</Plain>"
                      "<Split><![CDATA[if (a[b[0]]]]><![CDATA[> 1) {}]]></Split>"
                      "<File Path=\"  a.css \" Query=\"\" Role=\" 1001 \" />"
                      "<Functions><Function><Name>f1</Name></Function><Function><Name>f2</Name></Function></Functions>"
                      "</App></Vantaro>";
    ASSERT_TRUE(Doc.load_string(Xml));
    // The search is given the document and not the root element, yet it finds App one level below
    // Vantaro. SelectionsFollowDocumentOrder checks this rule by itself.
    App = TCompilerXml::SelectNode(Doc, "App");
    ASSERT_TRUE(App);
  }

  // Doc owns the tree and App is a mere handle into it. Loading Doc again or destroying it would
  // leave App dangling, so both live as long as the fixture.
  pugi::xml_document Doc;
  pugi::xml_node App;
};

TEST_F(CompilerXmlTest, TextIsTrimmedAndDefaultsOnlyWhenMissing)
{
  // The default is not empty, so a result of "" can be told from a fallback. Empty and Blank are
  // present and must read as "", and Missing alone yields the default.
  const QString Default = QStringLiteral("default");
  EXPECT_EQ(TCompilerXml::ReadText(App, "Name", Default), QStringLiteral("My app"));
  EXPECT_EQ(TCompilerXml::ReadText(App, "Empty", Default), QString());
  EXPECT_EQ(TCompilerXml::ReadText(App, "Blank", Default), QString());
  EXPECT_EQ(TCompilerXml::ReadText(App, "Missing", Default), Default);
}

TEST_F(CompilerXmlTest, BooleansAreExactAndIntegersDecimal)
{
  // Each element is read twice, once with each default. Equal columns mean that the text itself
  // decided the value; a false and true pair means that the reader fell back to the default.
  struct TCase
  {
    const char* Name;
    bool DefaultFalse;
    bool DefaultTrue;
  };
  // Just "1", "true", "0" and "false" are recognised here. "True" differs by its case and "yes" by
  // its word, so both give the default, and so does an empty element, although ReadText takes an
  // empty element as a value.
  for (const TCase& Case : {TCase{"T1", true, true}, TCase{"T2", true, true}, TCase{"F1", false, false},
                            TCase{"F2", false, false}, TCase{"Cap", false, true}, TCase{"Yes", false, true},
                            TCase{"Empty", false, true}, TCase{"Missing", false, true}}) {
    EXPECT_EQ(TCompilerXml::ReadBoolean(App, Case.Name, false), Case.DefaultFalse) << Case.Name;
    EXPECT_EQ(TCompilerXml::ReadBoolean(App, Case.Name, true), Case.DefaultTrue) << Case.Name;
  }
  // The sample holds " 42 " with blanks, so this also shows that the text is trimmed before it is
  // converted.
  EXPECT_EQ(TCompilerXml::ReadInteger(App, "Int", 320), 42);
  EXPECT_EQ(TCompilerXml::ReadInteger(App, "Neg", 320), -7);
  // 320 is none of the numbers in the sample, so getting it back proves the fallback. "$FF" is not
  // taken as hexadecimal: a result of 255 would fail here.
  for (const char* Name : {"Abc", "Hex", "Empty", "Missing"})
    EXPECT_EQ(TCompilerXml::ReadInteger(App, Name, 320), 320) << Name;
}

TEST_F(CompilerXmlTest, CDataIsUntrimmedAndAttributesTrimmed)
{
  // Leading, doubled and trailing blanks and the final line break all survive, where ReadText
  // would trim the ends.
  EXPECT_EQ(TCompilerXml::ReadCData(App, "Code"), QStringLiteral("  keep  blanks \n"));
  // A hand-written value without a section is read, not taken for missing.
  EXPECT_EQ(TCompilerXml::ReadCData(App, "Plain", QStringLiteral("d")), QStringLiteral("text only"));
  EXPECT_EQ(TCompilerXml::ReadCData(App, "Missing", QStringLiteral("d")), QStringLiteral("d"));
  // Code holding "]]>" comes in adjacent sections and is read whole.
  EXPECT_EQ(TCompilerXml::ReadCData(App, "Split"), QStringLiteral("if (a[b[0]]> 1) {}"));

  // The attributes follow the rules of element text: " a.css " is trimmed, the empty Query stays
  // empty in spite of its default, and the absent Type gives the default.
  const pugi::xml_node File = App.child("File");
  EXPECT_EQ(TCompilerXml::ReadAttribute(File, "Path"), QStringLiteral("a.css"));
  EXPECT_EQ(TCompilerXml::ReadAttribute(File, "Query", QStringLiteral("d")), QString());
  EXPECT_EQ(TCompilerXml::ReadAttribute(File, "Type", QStringLiteral("d")), QStringLiteral("d"));
  // Role is stored as " 1001 " and is trimmed before conversion. Path holds text that is no
  // number, so the next read falls back to -1.
  EXPECT_EQ(TCompilerXml::ReadAttributeInteger(File, "Role", -1), 1001);
  EXPECT_EQ(TCompilerXml::ReadAttributeInteger(File, "Path", -1), -1);
}

TEST_F(CompilerXmlTest, SelectionsFollowDocumentOrder)
{
  // A path beginning with "//" is accepted from the document. The size is asserted before the
  // elements are indexed, since a shorter vector would be read out of bounds.
  const std::vector<pugi::xml_node> Absolute = TCompilerXml::SelectNodes(Doc, "//Vantaro/App/Functions/Function");
  ASSERT_EQ(Absolute.size(), 2u);
  EXPECT_EQ(TCompilerXml::ReadText(Absolute[0], "Name"), QStringLiteral("f1"));
  EXPECT_EQ(TCompilerXml::ReadText(Absolute[1], "Name"), QStringLiteral("f2"));
  EXPECT_EQ(TCompilerXml::SelectNodes(App, "Functions/Function").size(), 2u);
  EXPECT_TRUE(TCompilerXml::SelectNodes(App, "Nothing/Here").empty());
  // A malformed path gives an empty list like a path without matches. An exception from the XPath
  // engine would fail the test at this call.
  EXPECT_TRUE(TCompilerXml::SelectNodes(App, "[[not xpath").empty());

  // A list of lists, walked without a query, in the XPath's document order.
  pugi::xml_document Lists;
  // Two Controls lists stand apart under V. The Control numbered 9 lies one list deeper and must
  // not be selected, X must be skipped for its name, and Other between the lists must not end the
  // walk.
  ASSERT_TRUE(Lists.load_string("<V><Controls><Control n='1'/><X/><Control n='2'><Controls><Control n='9'/>"
                                "</Controls></Control></Controls><Other/><Controls><Control n='3'/></Controls></V>"));
  std::vector<int> Walked;
  // as_int gives 0 for an absent attribute, so a wrongly selected node would show up as a 0 in the
  // list.
  for (const pugi::xml_node& Node : TCompilerXml::SelectNodes(Lists.child("V"), "Controls/Control"))
    Walked.push_back(Node.attribute("n").as_int());
  EXPECT_EQ(Walked, (std::vector<int>{1, 2, 3}));
  std::vector<int> Queried;
  // The same path goes through pugixml's own query, so the walk is held to the XPath result as
  // well as to the literal list 1, 2, 3.
  for (const pugi::xpath_node& Node : Lists.child("V").select_nodes("Controls/Control"))
    Queried.push_back(Node.node().attribute("n").as_int());
  EXPECT_EQ(Walked, Queried);

  // From the document the search starts at the document element, which a
  // path naming it returns itself.
  EXPECT_EQ(TCompilerXml::SelectNode(Doc, "Vantaro"), Doc.document_element());
  EXPECT_EQ(TCompilerXml::SelectNode(Doc, "App"), App);
  // Without a match a null node comes back, which converts to false.
  EXPECT_FALSE(TCompilerXml::SelectNode(App, "Missing"));
}

TEST(CompilerXmlFieldTest, AFieldIsAllOfItsCharacterData)
{
  // Each field element F parsed alone; a piece after a comment or an empty
  // section, read as missing, would rename a control or empty its text.
  const QString Default = QStringLiteral("default");
  // Text is what ElementText must give and CData what ElementCData must give. They differ where a
  // section has blanks at its ends: " a " and " b " join to " a  b ", which ElementText trims
  // after joining, not piece by piece, to "a  b".
  const struct
  {
    const char* Xml;
    const char16_t* Text;
    // A null pointer means that the default is expected. An empty section is present and reads as
    // "", while an element with no character data at all is missing to ElementCData but empty to
    // ElementText.
    const char16_t* CData;
  } Cases[] = {
    {"<F>lab<!-- c -->el1</F>", u"label1", u"label1"},
    {"<F>label<![CDATA[]]>About</F>", u"labelAbout", u"labelAbout"},
    {"<F><![CDATA[label1]]></F>", u"label1", u"label1"},
    {"<F> a <?pi x?>b </F>", u"a b", u"a b"},
    {"<F>a<b>x</b>c</F>", u"ac", u"ac"},
    {"<F>Total: it&apos;s &quot;100%&quot;</F>", u"Total: it's \"100%\"", u"Total: it's \"100%\""},
    {"<F>\r\n  plain text\r\n</F>", u"plain text", u"plain text"},
    {"<F><![CDATA[ a ]]><!-- c --><![CDATA[ b ]]></F>", u"a  b", u" a  b "},
    {"<F>\r\n  <![CDATA[ x ]]>\r\n</F>", u"x", u" x "},
    {"<F><![CDATA[if (a[b[0]]]]><![CDATA[> 1) {}]]></F>", u"if (a[b[0]]> 1) {}", u"if (a[b[0]]> 1) {}"},
    {"<F><![CDATA[]]></F>", u"", u""},
    {"<F></F>", u"", nullptr},
    {"<F />", u"", nullptr},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Xml);
    pugi::xml_document Doc;
    ASSERT_TRUE(Doc.load_string(Case.Xml));
    const pugi::xml_node Field = Doc.child("F");
    EXPECT_EQ(TCompilerXml::ElementText(Field, Default), QString::fromUtf16(Case.Text));
    // The null check must come before the conversion, because a null CData stands for the default
    // and not for an empty string.
    EXPECT_EQ(TCompilerXml::ElementCData(Field, Default), Case.CData ? QString::fromUtf16(Case.CData) : Default);
    EXPECT_EQ(TCompilerXml::ReadText(Doc, "F", Default), QString::fromUtf16(Case.Text));
  }
  // A null node counts as a missing element for both readers, so a failed lookup can be passed on
  // unchecked.
  EXPECT_EQ(TCompilerXml::ElementText(pugi::xml_node(), Default), Default);
  EXPECT_EQ(TCompilerXml::ElementCData(pugi::xml_node(), Default), Default);
}

TEST(CompilerXmlFieldTest, AViewFileHoldsOneViewInOneRoot)
{
  // Found and Damaged are separate because a file without a view is no error: it gives a null node
  // and no problem. A second view or a second root gives a null node and a problem text.
  const struct
  {
    const char* Xml;
    const char* Found; // the view's Name, or null
    bool Damaged;
  } Cases[] = {
    {"<Vantaro><View><Name>a</Name></View></Vantaro>", "a", false},
    {"<View><Name>a</Name></View>", "a", false},
    {"<Vantaro><Other /><View><Name>a</Name></View></Vantaro>", "a", false},
    {"<Vantaro><Other /></Vantaro>", nullptr, false},
    {"<Vantaro><View><Name>a</Name></View><View><Name>b</Name></View></Vantaro>", nullptr, true},
    {"<Vantaro><View><Name>a</Name></View></Vantaro><Vantaro />", nullptr, true},
    {"<View><Name>a</Name></View><!-- c --><View><Name>b</Name></View>", nullptr, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Xml);
    pugi::xml_document Doc;
    // pugixml itself accepts several root elements, so the load succeeds for each row and the
    // refusal has to come from ViewElement.
    ASSERT_TRUE(Doc.load_string(Case.Xml));
    // The text is filled beforehand, so a sound file passes only if ViewElement clears what an
    // earlier call left behind.
    QString Problem = QStringLiteral("stale");
    const pugi::xml_node View = TCompilerXml::ViewElement(Doc, Problem);
    EXPECT_EQ(Problem.isEmpty(), !Case.Damaged) << Problem.toStdString();
    if (Case.Found)
      EXPECT_EQ(TCompilerXml::ReadText(View, "Name"), QString::fromLatin1(Case.Found));
    else
      EXPECT_FALSE(View);
  }
}

TEST(CompilerXmlLoadTest, DamagedFilesAreReportedWithoutThrowing)
{
  QTemporaryDir Dir;
  const QString Path = Dir.path() + QStringLiteral("/p.kov");
  pugi::xml_document Doc;
  QString Error;

  // The file begins with a UTF-8 byte order mark, which must not keep the document from loading.
  Vantaro::Tests::WriteBytes(Path, "\xEF\xBB\xBF<Vantaro><App><Name>x</Name></App></Vantaro>");
  EXPECT_TRUE(TCompilerXml::LoadFile(Doc, Path, {Dir.path()}, Error));
  EXPECT_EQ(TCompilerXml::ReadText(TCompilerXml::SelectNode(Doc, "App"), "Name"), QStringLiteral("x"));

  Vantaro::Tests::WriteBytes(Path, "<Vantaro><App>");
  EXPECT_FALSE(TCompilerXml::LoadFile(Doc, Path, {Dir.path()}, Error));
  EXPECT_TRUE(Error.startsWith(Path)) << Error.toStdString();
  // Doc held the valid project from the load before. After the failed load that content is gone,
  // so a caller cannot go on with old data.
  EXPECT_FALSE(Doc.document_element());

  EXPECT_FALSE(TCompilerXml::LoadFile(Doc, Dir.path() + QStringLiteral("/missing.kov"), {Dir.path()}, Error));

  // An empty file is an empty document, not a damaged one.
  Vantaro::Tests::WriteBytes(Path, "");
  EXPECT_TRUE(TCompilerXml::LoadFile(Doc, Path, {Dir.path()}, Error));
  EXPECT_FALSE(TCompilerXml::SelectNode(Doc, "App"));
}

// A character XML forbids, raw or referenced, is refused with its line, where
// the parser would cut the text at it; the characters XML allows, and the
// same text inside a CDATA section or a comment, read as before.
TEST(CompilerXmlLoadTest, CharactersXmlForbidsAreRefusedWithTheirLineWhereverTheyStand)
{
  QTemporaryDir Dir;
  const QString Path = Dir.path() + QStringLiteral("/p.kov");
  pugi::xml_document Doc;
  QString Error;
  // The refused numbers lie at the borders: 31 is the last control character below the blank, D800
  // the first surrogate, and 1114112 is 0x110000, one past the allowed 0x10FFFF. The number of
  // twenty digits does not fit into 64 bits and must not wrap round to an allowed value.
  const struct
  {
    const char* Name;
    const char* Refused; // "" when the file loads
  } Cases[] = {
    {"a&#0;b", "&#0;"},          {"a&#x1;b", "&#x1;"},       {"a&#31;b", "&#31;"},
    {"a&#xFFFE;b", "&#xFFFE;"},  {"a&#xD800;b", "&#xD800;"}, {"a&#1114112;b", "&#1114112;"},
    {"a&#99999999999999999999;b", "&#99999999999999999999;"},
    {"a&#9;b", ""},              {"a&#x10FFFF;b", ""},       {"a&#65;b", ""},
    {"<![CDATA[a&#0;b]]>", ""},  {"a<!-- &#0; -->b", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Vantaro::Tests::WriteBytes(Path, QByteArray("<Vantaro>\n<App>\n<Name>") + Case.Name + "</Name></App></Vantaro>");
    const bool Loaded = TCompilerXml::LoadFile(Doc, Path, {Dir.path()}, Error);
    EXPECT_EQ(Loaded, !*Case.Refused) << Error.toStdString();
    if (*Case.Refused) {
      // The message quotes the reference as the file spells it, so "&#x1;" stays hexadecimal and
      // "&#31;" decimal.
      EXPECT_EQ(Error, Path + QStringLiteral(": a reference to a character that XML does not allow, at line 3 (") +
                         QLatin1String(Case.Refused) + QLatin1Char(')'));
    }
  }

  // The file is scanned many bytes at a time: a forbidden character, raw or
  // referenced, is found at any place in a long text, and the tabs and line
  // breaks around it are no such character.
  const struct
  {
    // A raw character is reported by its code point, as U+0001, since it may be invisible in the
    // message; a reference is reported as written.
    QByteArray Piece;
    const char* Said; // "" when the piece is allowed
  } Pieces[] = {
    {"\x01", "a character that XML does not allow, at line 3 (U+0001)"},
    {"\x0B", "a character that XML does not allow, at line 3 (U+000B)"},
    {"\x1F", "a character that XML does not allow, at line 3 (U+001F)"},
    {"\xEF\xBF\xBE", "a character that XML does not allow, at line 3 (U+FFFE)"},
    {"&#1;", "a reference to a character that XML does not allow, at line 3 (&#1;)"},
    {"\t", ""},
    {"\xEF\xBC\xA1", ""}, // U+FF21: the same lead byte, an allowed character
    {"&amp;&#65;<b/>", ""},
  };
  const QByteArray Text(40, 'x');
  for (const auto& Piece : Pieces) {
    // The end is included, so the piece stands at 41 places, from before the first x to behind the
    // last. A check that misses the border between two blocks of bytes would fail at one of them.
    for (int At = 0; At <= Text.size(); ++At) {
      SCOPED_TRACE(Piece.Piece.toHex().toStdString() + " at " + std::to_string(At));
      Vantaro::Tests::WriteBytes(Path, QByteArray("<Vantaro>\n<App>\n<Name>") + Text.left(At) + Piece.Piece +
                                         Text.mid(At) + "</Name>\t\r\n</App></Vantaro>");
      const bool Loaded = TCompilerXml::LoadFile(Doc, Path, {Dir.path()}, Error);
      EXPECT_EQ(Loaded, !*Piece.Said) << Error.toStdString();
      if (*Piece.Said) {
        EXPECT_EQ(Error, Path + QStringLiteral(": ") + QString::fromUtf8(Piece.Said));
      }
    }
  }
}

// Entities of a document type declaration go in place of their references
// in texts and attribute values alike, as the first declaration of a name
// says; CDATA sections and comments hold no references, and a reference
// to an entity nothing declares stays as it was written.
TEST(CompilerXmlLoadTest, InternalEntitiesAreExpandedWhereTheParserReadsReferences)
{
  QTemporaryDir Dir;
  const QString Path = Dir.path() + QStringLiteral("/p.kov");
  pugi::xml_document Doc;
  QString Error;
  // The attribute Id holds "&v;" in each row, so one row checks the expansion in an attribute and
  // in a text at once.
  const struct
  {
    const char* Case;
    const char* Subset;  // the declaration's internal subset
    const char* Content; // of the Name element, whose attribute Id is "&v;"
    const char* Name;    // what Name reads, or the problem when it is refused
    // An empty Id marks a row that must be refused, and Name then holds the problem text instead
    // of the value.
    const char* Id;
  } Cases[] = {
    {"a text", "<!ENTITY v \"Hello\">", "Total &v; end", "Total Hello end", "Hello"},
    {"quotes in an attribute", "<!ENTITY v 'say \"hi\" it&apos;s'>", "&v;", "say \"hi\" it's", "say \"hi\" it's"},
    {"character references and predefined entities", "<!ENTITY v \"&#233;&#x20AC; &amp; &lt;\">", "&v;",
     "\xC3\xA9\xE2\x82\xAC & <", "\xC3\xA9\xE2\x82\xAC & <"},
    {"the first declaration binds", "<!ENTITY v \"first\"><!ENTITY v \"second\">", "&v;", "first", "first"},
    {"comments, sections, other declarations", "<!-- &v; --><?pi &v;?><!ELEMENT Name ANY><!ATTLIST App Id CDATA \">\">"
     "<!ENTITY v \"x\">", "<![CDATA[&v;]]><!-- &v; -->&v;", "&v;x", "x"},
    {"an undeclared entity", "<!ENTITY v \"x\">", "&nbsp;", "&nbsp;", "x"},
    {"an external entity never used", "<!ENTITY v \"x\"><!ENTITY e SYSTEM \"/etc/hostname\">", "&v;", "x", "x"},
    {"an external entity", "<!ENTITY v SYSTEM \"/etc/hostname\">", "&v;",
     "the entity \"v\" at line 2 is external, and nothing outside the file is ever read", ""},
    {"a public external entity", "<!ENTITY v PUBLIC \"-//x\" \"x.ent\">", "&v;",
     "the entity \"v\" at line 2 is external, and nothing outside the file is ever read", ""},
    {"an entity holding markup", "<!ENTITY v \"<b>x</b>\">", "&v;",
     "the entity \"v\" at line 2 holds markup or refers to another entity, which is not read", ""},
    {"a parameter entity", "<!ENTITY % p \"x\"> %p;", "x", "the parameter entity \"p\" at line 1 is not read", ""},
    {"an entity of an external subset", "", "&v;",
     "the entity \"v\" at line 2 is declared outside the file, which is never read", ""},
    {"a declaration cut off", "<!ENTITY v \"x", "x", "its document type declaration cannot be read (line 1)", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    const QByteArray Doctype = *Case.Subset ? QByteArray("<!DOCTYPE Vantaro [") + Case.Subset + "]>"
                                            : QByteArray("<!DOCTYPE Vantaro SYSTEM \"vantaro.dtd\">");
    Vantaro::Tests::WriteBytes(Path, Doctype + "\n<Vantaro><App Id=\"&v;\">\n<Name>" +
                                         Case.Content + "</Name></App></Vantaro>");
    const bool Loaded = TCompilerXml::LoadFile(Doc, Path, {Dir.path()}, Error);
    if (!*Case.Id) {
      EXPECT_FALSE(Loaded);
      EXPECT_EQ(Error, Path + QStringLiteral(": ") + QString::fromUtf8(Case.Name));
      // A refused file has no content to compare, so the row ends here.
      continue;
    }
    ASSERT_TRUE(Loaded) << Error.toStdString();
    const pugi::xml_node App = TCompilerXml::SelectNode(Doc, "App");
    // Both values come from the same load. In the first row v is "Hello", so the text becomes
    // "Total Hello end" and Id becomes "Hello".
    EXPECT_EQ(TCompilerXml::CharacterData(App.child("Name")), QString::fromUtf8(Case.Name));
    EXPECT_EQ(TCompilerXml::ReadAttribute(App, "Id"), QString::fromUtf8(Case.Id));
  }
}

} // namespace OWN
} // namespace
