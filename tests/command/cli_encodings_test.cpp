// What a project or view file says reaches the app letter for letter, in
// whatever encoding the file declares, or the compile is refused naming the
// file and what could not be read: VantaroCLI run on copies of the example.
#include "command/clitesting.h"
#include "support/temphome.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

const QString Gallery = QStringLiteral("/__project/views/Gallery.xml");
const QString Project = QStringLiteral("/Hello.kov");
// The label "Gallery", written as a CDATA section in the example.
const QString GalleryLabel = QStringLiteral("<![CDATA[Gallery]]>");
// The text the function "greet" of the project file returns.
const QString Stranger = QStringLiteral("Hello, stranger!");

// Writes the file at Path again as the text Edit makes of it, in the
// encoding Encoding, its declaration naming Declared ("" for none): what
// another editor saves.
void Reencode(const QString& Path, const char* Encoding, const QString& Declared,
              const std::function<void(QString&)>& Edit, bool WithMark = false)
{
  QString Text = QString::fromUtf8(ReadBytes(Path));
  if (Text.startsWith(QChar(QChar::ByteOrderMark)))
    Text.remove(0, 1);
  Text.replace(QStringLiteral(" encoding=\"utf-8\""),
               Declared.isEmpty() ? QString() : QStringLiteral(" encoding=\"%1\"").arg(Declared));
  Edit(Text);
  QStringEncoder Encoder(Encoding, WithMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
  ASSERT_TRUE(Encoder.isValid()) << Encoding;
  const QByteArray Bytes = Encoder.encode(Text);
  ASSERT_FALSE(Encoder.hasError()) << Encoding;
  WriteBytes(Path, Bytes);
}

std::function<void(QString&)> Replacing(const QString& From, const QString& To)
{
  return [=](QString& Text) {
    ASSERT_TRUE(Text.contains(From)) << From.toStdString();
    Text.replace(From, To);
  };
}

// No edit: Reencode then only drops the byte-order mark (which would decide
// the encoding whatever the declaration says) and declares another.
void Unchanged(QString&) {}

// Everything the compile wrote below compiled/www, one text.
QByteArray CompiledWww(const QString& Dir)
{
  QByteArray All;
  for (const QByteArray& Bytes : FileContents(Dir + QStringLiteral("/compiled/www")))
    All += Bytes;
  return All;
}

// One copy of the example, compiled whole once: each case changes it, as
// another editor saves a file, compiles it as the next compile after that
// save does, and puts back what it changed (a file put back is a changed one
// to the compiler, so each case starts from the whole example). A fresh copy
// for each case made all the example's pictures again every time.
class CliEncodings : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FDir.isValid());
    FProject = CopyExample(FDir.path());
    FPutBack = std::make_unique<TPutBack>(QStringList{FDir.path() + Gallery, FDir.path() + Project});
    const TRun Whole = RunCli({FProject});
    ASSERT_EQ(Whole.ExitCode, 0) << Describe(Whole).toStdString();
  }

  // The example's own files back where a case changed them.
  void PutBack() const { (*FPutBack)(); }

  TTempHome FHome;
  QTemporaryDir FDir;
  QString FProject;
  std::unique_ptr<TPutBack> FPutBack;
};

// Each a copy of the example whose view file or project file another editor
// wrote in another encoding: the compile succeeds and the app holds the
// letters, never a replacement character.
TEST_F(CliEncodings, EveryDeclaredEncodingReachesTheAppLetterForLetter)
{
  const struct
  {
    const char* Case;
    QString File;
    const char* Encoding;
    QString Declared;
    bool WithMark;
    QString Letters;
  } Cases[] = {
    {"windows-1252", Gallery, "windows-1252", QStringLiteral("windows-1252"), false, QStringLiteral("Café € œ „Š“")},
    {"ISO-8859-15", Gallery, "ISO-8859-15", QStringLiteral("ISO-8859-15"), false, QStringLiteral("Café € œ Ž")},
    {"ISO-8859-1", Gallery, "ISO-8859-1", QStringLiteral("ISO-8859-1"), false, QStringLiteral("Café ñ ¤ ÿ")},
    {"Latin-1 by its other name", Gallery, "ISO-8859-1", QStringLiteral("latin1"), false, QStringLiteral("Café ñ")},
    {"UTF-16 with its byte-order mark", Gallery, "UTF-16LE", QStringLiteral("UTF-16"), true,
     QStringLiteral("Café Ω € 日本 \U0001F600")},
    {"UTF-8 without a declared encoding", Gallery, "UTF-8", QString(), false, QStringLiteral("Café Ω €")},
    {"a project file in windows-1252", Project, "windows-1252", QStringLiteral("windows-1252"), false,
     QStringLiteral("Olá, forasteiro €!")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    const bool InProject = Case.File == Project;
    Reencode(FDir.path() + Case.File, Case.Encoding, Case.Declared,
             InProject ? Replacing(Stranger, Case.Letters) : Replacing(GalleryLabel, Case.Letters), Case.WithMark);
    const TRun Run = RunCli({FProject});
    ASSERT_TRUE(Run.Finished);
    EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
    const QByteArray Www = CompiledWww(FDir.path());
    EXPECT_TRUE(Www.contains(Case.Letters.toUtf8())) << Describe(Run).toStdString();
    EXPECT_FALSE(Www.contains("\xEF\xBF\xBD")) << "a replacement character";
    PutBack();
  }
}

// Internal entities of a document type declaration are put in place; one
// the file holds as it stands in a CDATA section is no reference.
TEST_F(CliEncodings, InternalEntitiesAreExpandedWhereTheyStand)
{
  ReplaceInFile(FDir.path() + Gallery, "<Vantaro>",
                "<!DOCTYPE Vantaro [\r\n  <!-- greetings -->\r\n  <!ENTITY greet \"Hello &amp; 'welcome' &#233;\">\r\n"
                "  <!ENTITY cls 'hello-title'>\r\n  <!ENTITY greet \"not the first\">\r\n]>\r\n<Vantaro>");
  ReplaceInFile(FDir.path() + Gallery, "<![CDATA[Gallery]]>", "Total &greet; end");
  ReplaceInFile(FDir.path() + Gallery, "<Classes>hello-title</Classes>", "<Classes>&cls;</Classes>");
  ReplaceInFile(FDir.path() + Gallery, "<![CDATA[A container in a container]]>", "<![CDATA[Kept &greet; as typed]]>");
  const TRun Run = RunCli({FProject});
  ASSERT_TRUE(Run.Finished);
  EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
  const QByteArray Www = CompiledWww(FDir.path());
  // As the label's text is quoted in app.js.
  EXPECT_TRUE(Www.contains(QStringLiteral("text: \"Total Hello & \\x27welcome\\x27 é end\"").toUtf8()))
    << Www.mid(Www.indexOf("Total"), 80).toStdString();
  EXPECT_FALSE(Www.contains("not the first"));
  EXPECT_TRUE(Www.contains("Kept &greet; as typed"));
  EXPECT_EQ(Www.count("&greet;"), 1);
  EXPECT_FALSE(Www.contains("&cls;"));
}

// What cannot be read as it was written is refused naming the file and
// what stands in the way; nothing of the file is compiled.
TEST_F(CliEncodings, WhatCannotBeReadIsRefusedNamingTheFile)
{
  QByteArray Laughs = "<!DOCTYPE Vantaro [<!ENTITY lol \"lol\">";
  for (int I = 1; I <= 9; ++I)
    Laughs += "<!ENTITY lol" + QByteArray::number(I) + " \"" +
              QByteArray("&lol" + (I > 1 ? QByteArray::number(I - 1) : QByteArray()) + ";").repeated(10) + "\">";
  Laughs += "]>\r\n<Vantaro>";
  const QByteArray Long = "<!DOCTYPE Vantaro [<!ENTITY long \"" + QByteArray(1 << 20, 'x') + "\">]>\r\n<Vantaro>";
  const struct
  {
    const char* Case;
    QString File;
    std::function<void(const QString& Path)> Damage;
    QString Says;
  } Cases[] = {
    {"an encoding no decoder knows", Gallery,
     [](const QString& Path) { Reencode(Path, "UTF-8", QStringLiteral("x-klingon"), Unchanged); },
     QStringLiteral("it declares the encoding \"x-klingon\", which cannot be read")},
    {"Latin-1 bytes declared UTF-8", Gallery,
     [](const QString& Path) { Reencode(Path, "ISO-8859-1", QStringLiteral("UTF-8"), Replacing(GalleryLabel, QStringLiteral("Café"))); },
     QStringLiteral("line 18 holds bytes that are not valid in the encoding \"UTF-8\" it declares")},
    {"Latin-1 bytes and no declared encoding", Gallery,
     [](const QString& Path) { Reencode(Path, "ISO-8859-1", QString(), Replacing(GalleryLabel, QStringLiteral("Café"))); },
     QStringLiteral("line 18 holds bytes that are not valid UTF-8, the encoding it is read in")},
    {"UTF-16 declared without being written in it", Gallery,
     [](const QString& Path) { Reencode(Path, "UTF-8", QStringLiteral("UTF-16"), Unchanged); },
     QStringLiteral("it declares the encoding \"UTF-16\", in which it is not written")},
    {"US-ASCII declared, Latin-1 written", Gallery,
     [](const QString& Path) { Reencode(Path, "ISO-8859-1", QStringLiteral("US-ASCII"), Replacing(GalleryLabel, QStringLiteral("Café"))); },
     QStringLiteral("line 18 holds bytes that are not valid in the encoding \"US-ASCII\" it declares")},
    {"an external entity", Gallery,
     [](const QString& Path) {
       ReplaceInFile(Path, "<Vantaro>", "<!DOCTYPE Vantaro [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\r\n<Vantaro>");
       ReplaceInFile(Path, "<![CDATA[Gallery]]>", "&ext;");
     },
     QStringLiteral("the entity \"ext\" at line 19 is external, and nothing outside the file is ever read")},
    {"a billion laughs", Gallery,
     [&](const QString& Path) {
       ReplaceInFile(Path, "<Vantaro>", Laughs);
       ReplaceInFile(Path, "<![CDATA[Gallery]]>", "&lol9;");
     },
     QStringLiteral("the entity \"lol9\" at line 19 holds markup or refers to another entity, which is not read")},
    {"an entity holding markup", Gallery,
     [](const QString& Path) {
       ReplaceInFile(Path, "<Vantaro>", "<!DOCTYPE Vantaro [<!ENTITY b \"<b>bold</b>\">]>\r\n<Vantaro>");
       ReplaceInFile(Path, "<![CDATA[Gallery]]>", "&b;");
     },
     QStringLiteral("the entity \"b\" at line 19 holds markup or refers to another entity, which is not read")},
    {"a parameter entity", Gallery,
     [](const QString& Path) {
       ReplaceInFile(Path, "<Vantaro>",
                     "<!DOCTYPE Vantaro [<!ENTITY % decl \"<!ENTITY greet 'Hi'>\"> %decl;]>\r\n<Vantaro>");
     },
     QStringLiteral("the parameter entity \"decl\" at line 2 is not read")},
    // A small file that expands into a huge one: refused once past 8 MB at a
    // hundred times its own size, naming the entity that goes past.
    {"references that expand a file a hundredfold", Gallery,
     [&](const QString& Path) {
       ReplaceInFile(Path, "<Vantaro>", Long);
       ReplaceInFile(Path, "<![CDATA[Gallery]]>", QByteArray("&long;").repeated(300));
     },
     QStringLiteral("the entity \"long\" at line 19 makes it expand past 8 MB, more than 100 times its own size")},
    {"references that would outgrow a project file", Gallery,
     [&](const QString& Path) {
       ReplaceInFile(Path, "<Vantaro>", Long.repeated(1).replace(QByteArray(1 << 20, 'x'), QByteArray(3 << 20, 'x')));
       ReplaceInFile(Path, "<![CDATA[Gallery]]>", QByteArray("&long;").repeated(90));
     },
     QStringLiteral("its entities would make it larger than 256 MB")},
    {"a project file in an encoding no decoder knows", Project,
     [](const QString& Path) { Reencode(Path, "UTF-8", QStringLiteral("x-klingon"), Unchanged); },
     QStringLiteral("it declares the encoding \"x-klingon\", which cannot be read")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    const QString Path = FDir.path() + Case.File;
    Case.Damage(Path);
    const QByteArray Damaged = ReadBytes(Path);
    const TRun Run = RunCli({FProject});
    ASSERT_TRUE(Run.Finished) << "a hang";
    EXPECT_EQ(Run.ExitCode, 1) << Describe(Run).toStdString();
    ExpectOutcome(Run, QStringLiteral("Failed."));
    const QString Says = Case.File == Project
                           ? QStringLiteral("Can't load the app project file: %1: %2").arg(Path, Case.Says)
                           : QStringLiteral("Can't load the view file of \"Gallery\": %1: %2. The view is left out.")
                               .arg(Path, Case.Says);
    EXPECT_TRUE(TimedTexts(Run).contains(Says)) << Says.toStdString() << "\n" << Describe(Run).toStdString();
    EXPECT_EQ(ReadBytes(Path), Damaged) << "the refused file changed";
    PutBack();
  }
}

} // namespace OWN
} // namespace
