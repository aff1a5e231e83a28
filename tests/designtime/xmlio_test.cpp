// The value encodings every writer and reader of the model shares.
#include "designtime/project/viewxml.h"
#include "designtime/project/xmlio.h"
#include "shared/exceptions.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <iterator>

namespace {
namespace OWN {

using Vantaro::Designtime::TViewXml;
using Vantaro::Designtime::TXmlIO;

// The check is an EXPECT because ASSERT needs a function returning void; after a failed parse the
// caller gets the document as it is and its own checks fail in turn.
pugi::xml_document Parse(const char* Xml)
{
  pugi::xml_document Doc;
  EXPECT_TRUE(TXmlIO::LoadFromBytes(Doc, QByteArray(Xml)));
  return Doc;
}

// Saves Doc in the file form and parses it again, as a save and a load do.
void Reload(const pugi::xml_document& Doc, pugi::xml_document& Into)
{
  // The result goes into a parameter instead of a return value so that ASSERT can be used here.
  // Error is shown when the load fails.
  QString Error;
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Into, TXmlIO::SaveToBytes(Doc), &Error)) << Error.toStdString();
}

TEST(XmlIOTest, TextBooleanAndIntegerReadingRules)
{
  // Each element stands for one reading rule: blanks around a value, no content, blanks alone,
  // line breaks at the ends, and near misses of the accepted forms.
  const pugi::xml_document Doc =
    Parse("<R><Name>  My app \t</Name><Empty></Empty><Blank>   </Blank><Lines>\r\n  two words\r\n</Lines>"
          "<B1>1</B1><B2>true</B2><B3>0</B3><B4>false</B4><B5>True</B5><B6>yes</B6><B7></B7><B8> 1 </B8>"
          "<I1>42</I1><I2> -7 </I2><I3>abc</I3><I4></I4><I5>4.5</I5><I6>0x10</I6></R>");
  const pugi::xml_node R = Doc.child("R");
  // A default that is not empty keeps two cases apart: an element that is present but empty or
  // blank reads as an empty string, and only a missing one reads as the default.
  const QString Default = QStringLiteral("default");

  struct TTextCase { const char* Name; QString Expected; };
  for (const TTextCase& Case : {TTextCase{"Name", QStringLiteral("My app")}, TTextCase{"Empty", QString()},
                                TTextCase{"Blank", QString()}, TTextCase{"Lines", QStringLiteral("two words")},
                                TTextCase{"Missing", Default}})
    EXPECT_EQ(TXmlIO::ReadText(R, Case.Name, Default), Case.Expected) << Case.Name;

  // Every text that is not exactly one of the four reads as the default,
  // whichever default the caller gives.
  struct TBoolCase { const char* Name; int Expected; }; // -1: the default
  // Each text is read with both defaults, so a reader that answered a fixed value for unknown text
  // would fail one of the two rounds. Blanks around 1 are trimmed away, while True with a capital
  // is not recognised.
  for (const TBoolCase& Case : {TBoolCase{"B1", 1}, TBoolCase{"B2", 1}, TBoolCase{"B3", 0}, TBoolCase{"B4", 0},
                                TBoolCase{"B5", -1}, TBoolCase{"B6", -1}, TBoolCase{"B7", -1}, TBoolCase{"B8", 1},
                                TBoolCase{"Missing", -1}})
    for (const bool Def : {false, true})
      EXPECT_EQ(TXmlIO::ReadBoolean(R, Case.Name, Def), Case.Expected < 0 ? Def : Case.Expected == 1)
        << Case.Name << " default " << Def;

  struct TIntCase { const char* Name; int Expected; };
  // The whole text must be a decimal integer, apart from blanks around it. 4.5 does not read as 4
  // and 0x10 neither as 16 nor as 0: both give the default 99, a number that none of the texts
  // holds.
  for (const TIntCase& Case : {TIntCase{"I1", 42}, TIntCase{"I2", -7}, TIntCase{"I3", 99}, TIntCase{"I4", 99},
                               TIntCase{"I5", 99}, TIntCase{"I6", 99}, TIntCase{"Missing", 99}})
    EXPECT_EQ(TXmlIO::ReadInteger(R, Case.Name, 99), Case.Expected) << Case.Name;
}

TEST(XmlIOTest, CDataIsUntrimmedAbsentReadsAsDefaultAndPlainTextAsText)
{
  // Empty has a section with nothing in it, None has no content at all. The two must read
  // differently.
  const pugi::xml_document Doc =
    Parse("<R><Code><![CDATA[  keep  blanks \n]]></Code><Empty><![CDATA[]]></Empty><Plain>text</Plain><None/></R>");
  const pugi::xml_node R = Doc.child("R");
  const QString Default = QStringLiteral("default");
  EXPECT_EQ(TXmlIO::ReadCData(R, "Code", Default), QStringLiteral("  keep  blanks \n"));
  // An empty section is a value that was written, so it reads as an empty string and not as the
  // default.
  EXPECT_EQ(TXmlIO::ReadCData(R, "Empty", Default), QString());
  // A value written by hand without its section is the value, not missing:
  // read as missing, the next save would delete it.
  EXPECT_EQ(TXmlIO::ReadCData(R, "Plain", Default), QStringLiteral("text"));
  EXPECT_EQ(TXmlIO::ReadCData(R, "None", Default), Default);
  EXPECT_EQ(TXmlIO::ReadCData(R, "Missing", Default), Default);
}

// A CDATA section cannot hold "]]>": such code used to come back cut short.
TEST(XmlIOTest, CDataHoldingTheSectionEndSurvivesSaveAndLoad)
{
  // These put the section end alone, doubled, overlapping further brackets, at the end of the
  // text, and beside characters of several bytes. A value ending in two brackets is here because
  // the section's own end follows it directly.
  const QStringList Values = {QStringLiteral("if (a[b[0]]>1) { x = \"]]>\"; }"),
                              QStringLiteral("]]>"),
                              QStringLiteral("]]>]]>"),
                              QStringLiteral("]]]]>>"),
                              QStringLiteral("ends with ]]"),
                              QStringLiteral("x]]>"),
                              QStringLiteral(">]]"),
                              QString(),
                              QString::fromUtf8("\xC3\xBC\xE2\x82\xAC ]]> \xF0\x9F\x98\x80")};
  pugi::xml_document Doc;
  pugi::xml_node Root = TXmlIO::NewDocument(Doc, "R");
  // Each call adds another element of the same name rather than replacing the last, so the
  // document order is the order of Values.
  for (const QString& Value : Values)
    TXmlIO::WriteCData(Root, "Code", Value);

  pugi::xml_document Loaded;
  Reload(Doc, Loaded);
  int Index = 0;
  for (pugi::xml_node Code : Loaded.child("R").children("Code")) {
    // Guards the index used on the next line in case more elements come back than were written.
    ASSERT_LT(Index, Values.size());
    // The text may be spread over several sections, and all of them must be joined again. The
    // value "]]>" is stored as "]]" in one section and ">" in the next. The empty value must come
    // back empty, not as the default.
    EXPECT_EQ(TXmlIO::ElementCData(Code, QStringLiteral("default")), Values[Index]) << Index;
    ++Index;
  }
  // If elements had been lost, the loop would simply end early; this comparison notices it.
  EXPECT_EQ(Index, Values.size());
  // Each section is well-formed on its own: "]]" closes one, ">" opens the next.
  EXPECT_TRUE(TXmlIO::SaveToString(Doc).contains(QStringLiteral("<![CDATA[]]]]><![CDATA[>]]>")));
}

TEST(XmlIOTest, FileFormHasBomDeclarationIndentAndCrLfEverywhere)
{
  pugi::xml_document Doc;
  pugi::xml_node Root = TXmlIO::NewDocument(Doc, "Vantaro");
  pugi::xml_node App = TXmlIO::AddElement(Root, "App");
  TXmlIO::WriteText(App, "Name", QStringLiteral("A & <B>"));
  // The value holds each kind of line break once: LF, CR and the pair. The pair must stay a single
  // break and not be doubled by the conversion of its halves.
  TXmlIO::WriteCData(App, "Code", QStringLiteral("one\ntwo\rthree\r\nfour"));

  const QByteArray Bytes = TXmlIO::SaveToBytes(Doc);
  // The three leading bytes are the UTF-8 byte order mark. The declaration must follow at once and
  // end in CR LF as well.
  ASSERT_TRUE(Bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n")) << Bytes.constData();
  EXPECT_TRUE(Bytes.endsWith("</Vantaro>\r\n"));
  EXPECT_TRUE(Bytes.contains("\r\n  <App>\r\n    <Name>A &amp; &lt;B&gt;</Name>"));
  // No line break other than CR LF, inside values included.
  EXPECT_EQ(Bytes.count("\n"), Bytes.count("\r\n"));
  // The comparison above finds an LF without its CR; this one finds a CR without its LF.
  EXPECT_EQ(Bytes.count("\r"), Bytes.count("\r\n"));

  pugi::xml_document Loaded;
  Reload(Doc, Loaded);
  const pugi::xml_node LoadedApp = Loaded.child("Vantaro").child("App");
  EXPECT_EQ(TXmlIO::ReadText(LoadedApp, "Name"), QStringLiteral("A & <B>"));
  // The value does not come back exactly as it was given: the lone LF and the lone CR are now CR
  // LF. Code that compares a value before and after a save has to allow for that.
  EXPECT_EQ(TXmlIO::ReadCData(LoadedApp, "Code"), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
}

TEST(XmlIOTest, SaveToFileReplacesTheFileAndLoadsBack)
{
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("a.kov"));
  pugi::xml_document Doc;
  pugi::xml_node Root = TXmlIO::NewDocument(Doc, "R");
  TXmlIO::WriteText(Root, "V", QStringLiteral("first"));
  TXmlIO::SaveToFile(Doc, Path);
  // Changes the text node in place, so the second save writes a different value over a file that
  // already exists.
  Root.child("V").first_child().set_value("second");
  TXmlIO::SaveToFile(Doc, Path);

  pugi::xml_document Loaded;
  QString Error;
  ASSERT_TRUE(TXmlIO::LoadFromFile(Loaded, Path, &Error)) << Error.toStdString();
  EXPECT_EQ(TXmlIO::ReadText(Loaded.child("R"), "V"), QStringLiteral("second"));

  // Loading reports trouble by returning false and filling Error, for a missing file as for tags
  // that do not match. Saving reports it by an exception instead.
  EXPECT_FALSE(TXmlIO::LoadFromFile(Loaded, Dir.filePath(QStringLiteral("missing.kov")), &Error));
  EXPECT_FALSE(Error.isEmpty());
  EXPECT_FALSE(TXmlIO::LoadFromBytes(Loaded, QByteArray("<R><open></R>"), &Error));
  EXPECT_FALSE(Error.isEmpty());
  // A save does not create missing folders.
  EXPECT_THROW(TXmlIO::SaveToFile(Doc, Dir.filePath(QStringLiteral("no/such/dir/a.kov"))),
               Vantaro::Shared::EFileError);
}

// Restores the default locale however the test ends.
class GermanLocale
{
public:
  // The locale is kept in the initialiser, before the body replaces the default; the other way
  // round German would be saved.
  GermanLocale() : FSaved(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  // Runs on an early return from a failed ASSERT too, so later tests do not inherit the comma as
  // decimal sign.
  ~GermanLocale() { QLocale::setDefault(FSaved); }

private:
  QLocale FSaved;
};

TEST(XmlIOTest, RealsUseThePointWhateverTheLocale)
{
  GermanLocale German;
  // Without this check the test could pass on a system where the German locale had no effect, and
  // would then show nothing.
  ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

  struct TCase { double Value; const char* Text; };
  // The texts show at most 15 significant digits, no grouping and no trailing zeros. 0.1 + 0.2 is
  // stored as slightly more than 0.3, but the difference lies beyond the fifteenth digit and
  // disappears. 1e20 needs more digits than that and takes the exponent form.
  for (const TCase& Case : {TCase{1.5, "1.5"}, TCase{-0.25, "-0.25"}, TCase{1234567.0, "1234567"},
                            TCase{0.1 + 0.2, "0.3"}, TCase{1.0 / 3.0, "0.333333333333333"},
                            TCase{1e20, "1e+20"}, TCase{0.0, "0"}})
    EXPECT_EQ(TXmlIO::FormatReal(Case.Value), QString::fromLatin1(Case.Text));

  pugi::xml_document Doc;
  pugi::xml_node Root = TXmlIO::NewDocument(Doc, "R");
  TXmlIO::WriteReal(Root, "A", 12.75);
  // Numbers as a German user would write them. They are not read in part, as 12 or 1.234, but
  // refused whole, so the default of -1 comes back although the locale would accept them.
  TXmlIO::WriteText(Root, "Comma", QStringLiteral("12,75"));
  TXmlIO::WriteText(Root, "Grouped", QStringLiteral("1.234,5"));
  pugi::xml_document Loaded;
  Reload(Doc, Loaded);
  const pugi::xml_node R = Loaded.child("R");
  EXPECT_DOUBLE_EQ(TXmlIO::ReadReal(R, "A", -1), 12.75);
  EXPECT_DOUBLE_EQ(TXmlIO::ReadReal(R, "Comma", -1), -1);
  EXPECT_DOUBLE_EQ(TXmlIO::ReadReal(R, "Grouped", -1), -1);
  EXPECT_DOUBLE_EQ(TXmlIO::ReadReal(R, "Missing", -1), -1);
}

TEST(XmlIOTest, DateTimeTextForm)
{
  // The 42 milliseconds must be padded to three digits: written as .42 they would mean 420.
  const QDateTime Moment(QDate(2026, 8, 22), QTime(9, 5, 3, 42), Qt::LocalTime);
  EXPECT_EQ(TXmlIO::FormatDateTime(Moment), QStringLiteral("2026-08-22T09:05:03.042"));
  EXPECT_EQ(TXmlIO::ParseDateTime(QStringLiteral("2026-08-22T09:05:03.042"), QDateTime()), Moment);

  // ZeroDate marks a value that is a time without a date. The date is left out of the text, which
  // then begins with T, and reading such a text puts ZeroDate back, so the round trip ends at an
  // equal value.
  const QDateTime TimeOnly(TXmlIO::ZeroDate(), QTime(23, 59, 58, 7), Qt::LocalTime);
  EXPECT_EQ(TXmlIO::FormatDateTime(TimeOnly), QStringLiteral("T23:59:58.007"));
  EXPECT_EQ(TXmlIO::ParseDateTime(QStringLiteral("T23:59:58.007"), QDateTime()), TimeOnly);

  // A valid moment that occurs in none of the texts below, so getting it back can only mean that
  // the text was refused.
  const QDateTime Default(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
  // Nothing is read in part: a date alone, a time without seconds, a month 13, an hour 25, wrong
  // separators, a stray letter before the T and letters for milliseconds each give the default.
  for (const char* Bad : {"", "2026-08-22", "2026-13-01T00:00:00.000", "2026-08-22T25:00:00.000",
                          "2026-08-22T09:05", "2026/08/22T09:05:03.042", "xT09:05:03.042", "2026-08-22T09:05:03.abc"})
    EXPECT_EQ(TXmlIO::ParseDateTime(QString::fromLatin1(Bad), Default), Default) << Bad;
}

TEST(XmlIOTest, ConditionalWritersSkipTheReaderDefault)
{
  pugi::xml_document Doc;
  pugi::xml_node R = TXmlIO::NewDocument(Doc, "R");
  // The last argument of the IfNot writers is the default the reader will use. A value equal to it
  // is left out, since reading the missing element gives the same value. Writer and reader must
  // therefore agree on that default.
  TXmlIO::WriteTextIfNotEmpty(R, "A", QString());
  TXmlIO::WriteTextIfNot(R, "B", QStringLiteral("x"), QStringLiteral("x"));
  TXmlIO::WriteTextIfNot(R, "C", QStringLiteral("X"), QStringLiteral("x")); // case counts
  TXmlIO::WriteCDataIfNotEmpty(R, "D", QString());
  TXmlIO::WriteBooleanIfNot(R, "E", true, true);
  TXmlIO::WriteBooleanIfNot(R, "F", false, true);
  TXmlIO::WriteIntegerIfNot(R, "G", 6, 6);
  TXmlIO::WriteIntegerIfNot(R, "H", -3, 6);

  QStringList Written;
  // Gathers whatever was written, in document order, so an element too many shows as well as one
  // too few.
  for (pugi::xml_node Child : R.children())
    Written << QString::fromUtf8(Child.name()) + QLatin1Char('=') + TXmlIO::ElementText(Child);
  // Of the eight calls three write: X differs from x, false from a default of true, written as 0,
  // and -3 from 6.
  EXPECT_EQ(Written, QStringList({QStringLiteral("C=X"), QStringLiteral("F=0"), QStringLiteral("H=-3")}));
}

TEST(XmlIOTest, ANameThatCannotBeAnElementNameIsNeverWritten)
{
  // Plug-in property and event names become element names: a bad one would
  // write a file that no reader parses again.
  pugi::xml_document Doc;
  pugi::xml_node R = TXmlIO::NewDocument(Doc, "R");
  // Names are passed as UTF-8, so the last one, with accented letters, is valid although it is not
  // ASCII.
  for (const char* Good : {"Color", "_x", "a-b.c_9", "\xC3\xA9t\xC3\xA9"})
    EXPECT_NO_THROW(TXmlIO::WriteCData(R, Good, QStringLiteral("v"))) << Good;
  // Counted before the bad names are tried, to be compared with the count after them.
  const int Written = int(std::distance(R.children().begin(), R.children().end()));
  // Digits and the hyphen may stand inside a name but not begin it. The colon is refused too,
  // although XML itself lets it appear in names.
  for (const char* Bad : {"", "two words", "9lives", "a<b", "on\"click", "x:y", "a&b", "-x"}) {
    EXPECT_THROW(TXmlIO::WriteCData(R, Bad, QStringLiteral("v")), Vantaro::Shared::EXmlError) << Bad;
    EXPECT_THROW(TXmlIO::WriteText(R, Bad, QStringLiteral("v")), Vantaro::Shared::EXmlError) << Bad;
    EXPECT_THROW(TXmlIO::AddElement(R, Bad), Vantaro::Shared::EXmlError) << Bad;
  }
  // The name must be checked before the element is added. If a writer threw after adding it, the
  // document would keep a broken element and the count would differ.
  EXPECT_EQ(int(std::distance(R.children().begin(), R.children().end())), Written) << "nothing of them written";
  pugi::xml_document Again;
  // The document with the accepted names must still parse after the refused attempts.
  Reload(Doc, Again);
}

// What a strict XML reader says of Bytes; empty when it reads them whole.
QString StrictError(const QByteArray& Bytes)
{
  // An error shows only when the reader reaches the place, so the whole input has to be read.
  // atEnd() also becomes true on an error, which ends the loop. This is a different parser from
  // the one the model uses, so it judges the bytes independently.
  QXmlStreamReader Reader(Bytes);
  while (!Reader.atEnd())
    Reader.readNext();
  return Reader.hasError() ? Reader.errorString() : QString();
}

TEST(XmlIOTest, CharactersXmlForbidsAreDroppedAndCounted)
{
  const QChar High(0xD83D);
  const QChar Low(0xDE00);
  // Kept is what must remain of Value; the difference in length is the expected count of dropped
  // characters.
  const struct
  {
    const char* What;
    QString Value;
    QString Kept;
  } Cases[] = {
    {"the allowed controls and edges",
     QStringLiteral("\t\n\r ") + QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFD) + QChar(0x7F),
     QStringLiteral("\t\n\r ") + QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFD) + QChar(0x7F)},
    {"a pair and the last character", QString(High) + Low + QChar(0xDBFF) + QChar(0xDFFF),
     QString(High) + Low + QChar(0xDBFF) + QChar(0xDFFF)},
    {"every other control", QStringLiteral("a") + QChar(0) + QChar(1) + QChar(8) + QChar(0xB) + QChar(0xC) +
                              QChar(0xE) + QChar(0x1F) + QStringLiteral("b"),
     QStringLiteral("ab")},
    {"the two non-characters", QChar(0xFFFE) + QStringLiteral("x") + QChar(0xFFFF), QStringLiteral("x")},
    {"unpaired surrogates", QString(Low) + High + QStringLiteral("y") + High, QStringLiteral("y")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // A document holds what the writers were given; the file form drops.
    qint64 Dropped = 0;
    // DocumentText gives the form a document stores, and XmlChars filters that form as the file
    // will have it.
    EXPECT_EQ(TXmlIO::XmlChars(TXmlIO::DocumentText(Case.Value), &Dropped), Case.Kept.toUtf8());
    // For the row of other controls, nine characters go in and two are kept, so seven must be
    // counted.
    EXPECT_EQ(Dropped, Case.Value.size() - Case.Kept.size());
  }

  // Every writer keeps them until the file is made, which drops them from
  // text, CDATA and attributes, says how many, and reads with a strict
  // reader; the document itself is left as it is.
  const QString Value = QStringLiteral("v") + QChar(0xB) + QChar(0) + QStringLiteral("w") + QChar(0xFFFF);
  pugi::xml_document Doc;
  pugi::xml_node R = TXmlIO::NewDocument(Doc, "R");
  TXmlIO::WriteText(R, "T", Value);
  TXmlIO::WriteCData(R, "C", Value);
  TXmlIO::WriteAttribute(R, "A", Value);
  // Three forbidden characters in each of three places make 9. The zero character is among them: a
  // plain zero byte would end a pugixml string and hide what follows, so the document has to hold
  // it in another form.
  EXPECT_EQ(TXmlIO::CountForbiddenChars(Doc), 9);
  qint64 Dropped = 0;
  const QByteArray Bytes = TXmlIO::SaveToBytes(Doc, &Dropped);
  EXPECT_EQ(Dropped, 9);
  EXPECT_EQ(TXmlIO::CountForbiddenChars(Doc), 9) << "the caller's document is not changed";
  EXPECT_EQ(StrictError(Bytes), QString()) << Bytes.toStdString();
  pugi::xml_document Again;
  Reload(Doc, Again);
  // The letter after the forbidden characters must still be there: they are taken out one by one,
  // and the value is not cut at the first.
  EXPECT_EQ(TXmlIO::ReadText(Again.document_element(), "T"), QStringLiteral("vw"));
  EXPECT_EQ(TXmlIO::ReadCData(Again.document_element(), "C"), QStringLiteral("vw"));
  EXPECT_EQ(TXmlIO::ReadAttribute(Again.document_element(), "A"), QStringLiteral("vw"));
  // Nothing to drop: nothing counted.
  pugi::xml_document Plain;
  TXmlIO::WriteText(TXmlIO::NewDocument(Plain, "R"), "T", QStringLiteral("caf\u00e9"));
  // Set back to zero because the variable still holds the 9 from above.
  Dropped = 0;
  TXmlIO::SaveToBytes(Plain, &Dropped);
  EXPECT_EQ(Dropped, 0);
}

TEST(XmlIOTest, AViewFileNeverHoldsACharacterXmlForbidsEvenFromAnElementKeptAsRead)
{
  // An element kept as read elsewhere (a control of no known class) carries
  // its values past the writers; the view file's layout drops them too.
  pugi::xml_document Doc;
  pugi::xml_node Control = TXmlIO::NewDocument(Doc, "Vantaro").append_child("Control");
  // These values are set through pugixml directly, so the checks and conversions of TXmlIO's
  // writers never see them.
  Control.append_attribute("Role").set_value("42\x0B");
  Control.append_child("Name").append_child(pugi::node_pcdata).set_value("odd\x01");
  Control.append_child("Code").append_child(pugi::node_cdata).set_value("go();\x0C\xEF\xBF\xBE");
  Control.append_child("Text").append_child(pugi::node_pcdata).set_value("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
  // Bytes that are no UTF-8: a stray continuation, a cut sequence, an
  // encoded surrogate.
  Control.append_child("Bytes").append_child(pugi::node_pcdata).set_value("a\x80" "b\xE2\x82" "c\xED\xA0\x80" "d");
  qint64 Dropped = 0;
  const QByteArray Bytes = TViewXml::SaveToBytes(Doc, &Dropped);
  // One in Role, one in Name and two in Code leave four for Bytes, where six bytes disappear. The
  // count is therefore not simply one of bytes.
  EXPECT_EQ(Dropped, 8);
  EXPECT_EQ(StrictError(Bytes), QString()) << Bytes.toStdString();
  EXPECT_TRUE(Bytes.contains("Role=\"42\""));
  EXPECT_TRUE(Bytes.contains("<Name>odd</Name>"));
  EXPECT_TRUE(Bytes.contains("<![CDATA[go();]]>"));
  EXPECT_TRUE(Bytes.contains("<Text>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</Text>")) << "what XML allows is written as it is";
  // Damaged sequences are removed without taking the letters next to them along.
  EXPECT_TRUE(Bytes.contains("<Bytes>abcd</Bytes>"));
}

TEST(XmlIOTest, StringListText)
{
  const QStringList Lines = {QStringLiteral("-a"), QString(), QStringLiteral("b c")};
  // The last line gets its CR LF like the others, and the empty line in the middle is a bare CR
  // LF.
  EXPECT_EQ(TXmlIO::ListToText(Lines), QStringLiteral("-a\r\n\r\nb c\r\n"));
  // The final line break ends the last line and does not begin a further, empty one; otherwise the
  // list would grow by an entry with each round trip.
  EXPECT_EQ(TXmlIO::TextToList(TXmlIO::ListToText(Lines)), Lines);
  // A lone LF and a lone CR each end a line when reading, and a last line without a break still
  // counts.
  EXPECT_EQ(TXmlIO::TextToList(QStringLiteral("x\ny\rz")), QStringList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
  // Empty text is an empty list, not a list with one empty string, and the next line shows the
  // same in the other direction.
  EXPECT_TRUE(TXmlIO::TextToList(QString()).isEmpty());
  EXPECT_EQ(TXmlIO::ListToText({}), QString());
}

} // namespace OWN
} // namespace
