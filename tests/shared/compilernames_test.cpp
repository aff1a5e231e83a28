#include <gtest/gtest.h>

#include "shared/compilernames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {
namespace OWN {

using Vantaro::Shared::TCompilerNames;
using TNameKind = TCompilerNames::TNameKind;

// A parameter of a user function stands in the method the compiler writes,
// after which the method declares view, views, frames and dialogs: each of
// these names made app.js a syntax error, and the dialog took them all.
TEST(CompilerNamesTest, ArgumentNamesThatWouldBreakTheMethodAreRefused)
{
  const QString Reserved = QStringLiteral("it is a reserved word of JavaScript");
  const QString Local = QStringLiteral("the function's code already has a variable of this name");
  const struct
  {
    const char* Name;
    QString Problem;
  } Cases[] = {
    {"class", Reserved},
    {"delete", Reserved},
    {"eval", Reserved},
    {"this", Reserved},
    {"undefined", Reserved},
    {"arguments", Reserved},
    {"view", Local},
    {"views", Local},
    {"frames", Local},
    {"dialogs", Local},
    {"a", QStringLiteral("another argument of the function has this name")},
    {"1a", QStringLiteral("an argument name must be a JavaScript identifier")},
    {"a-b", QStringLiteral("an argument name must be a JavaScript identifier")},
    {"b", QString()},
    {"View", QString()},
    {"\u00e9t\u00e9", QString()},
  };
  const QStringList Earlier = {QStringLiteral("a")};
  for (const auto& Case : Cases) {
    const QString Name = QString::fromUtf8(Case.Name);
    EXPECT_EQ(TCompilerNames::ArgumentNameProblem(Name, Earlier), Case.Problem) << Case.Name;
    EXPECT_EQ(TCompilerNames::InvalidArgumentMessage(Name, Earlier),
              Case.Problem.isEmpty() ? QString() : QStringLiteral("Invalid name \"%1\": %2.").arg(Name, Case.Problem))
      << Case.Name;
  }
}

// A language code is a key of the run-time's list of languages, an array:
// appLangs["length"] = {...} threw "Invalid array length" and every later
// language was missing; a method's name hid the method. A code is also
// part of its cache file's name.
TEST(CompilerNamesTest, LanguageCodesTheListAlreadyHasOrAFileNameCantHoldAreRefused)
{
  const QString Member = QStringLiteral("the app's list of languages already has a member of this name");
  const QString FileName = QStringLiteral("names used in file names can't contain \"/\", \"\\\" or \"..\"");
  const struct
  {
    const char* Code;
    QString Problem;
  } Cases[] = {
    {"length", Member},
    {"push", Member},
    {"map", Member},
    {"toReversed", Member},
    {"constructor", Member},
    {"__proto__", Member},
    {"hasOwnProperty", Member},
    {"toString", Member},
    {"es/ES", FileName},
    {"es..", FileName},
    {"es", QString()},
    {"fr_CA", QString()},
    {"Length", QString()},
    {"lengths", QString()},
    // The compiler takes what the dialog's stricter rule refuses.
    {"fr-CA", QString()},
  };
  for (const auto& Case : Cases) {
    const QString Code = QString::fromUtf8(Case.Code);
    EXPECT_EQ(TCompilerNames::LanguageCodeProblem(Code), Case.Problem) << Case.Code;
    EXPECT_EQ(TCompilerNames::NameProblem(TNameKind::Language, Code), Case.Problem) << Case.Code;
  }
}

// A name stands in its cache file names as it is: one a byte longer than
// the cache folder's file system takes is refused with the compiler's
// message, one that just fits is taken, whatever the limit and whatever
// the letters' length in UTF-8.
TEST(CompilerNamesTest, NamesAreHeldToTheirCacheFilesLimitInBytes)
{
  struct TKind
  {
    TNameKind Kind;
    int Suffix; // bytes the longest cache file name adds to the name
    const char* Message;
  };
  const TKind Kinds[] = {
    {TNameKind::Function, 12, "The name \"%1\" is too long for its cache file: at most %2 bytes in UTF-8, and it has %3."},
    {TNameKind::Language, 12, "The name \"%1\" is too long for its cache file: at most %2 bytes in UTF-8, and it has %3."},
    {TNameKind::View, 11, "The name \"%1\" is too long for its cache files: at most %2 bytes in UTF-8, and it has %3."},
    {TNameKind::Dialog, 11, "The name \"%1\" is too long for its cache files: at most %2 bytes in UTF-8, and it has %3."},
    {TNameKind::Frame, 11, "The name \"%1\" is too long for its cache files: at most %2 bytes in UTF-8, and it has %3."},
  };
  for (const qsizetype NameMax : {qsizetype(255), qsizetype(143)}) {
    for (const TKind& Kind : Kinds) {
      for (const QString& Letter : {QStringLiteral("a"), QStringLiteral("\u00e9"), QStringLiteral("\u540d")}) {
        // "A" and then as many letters as the limit takes, and one more.
        const qsizetype Limit = NameMax - Kind.Suffix;
        QString Fits = QStringLiteral("A");
        while (QFile::encodeName(Fits + Letter).size() <= Limit)
          Fits += Letter;
        const QString Over = Fits + Letter;
        SCOPED_TRACE(QStringLiteral("%1 bytes, %2").arg(NameMax).arg(Letter).toStdString());
        EXPECT_EQ(TCompilerNames::NameLengthMessage(Kind.Kind, Fits, NameMax), QString());
        EXPECT_EQ(TCompilerNames::InvalidNameMessage(Kind.Kind, Fits, NameMax), QString());
        const QString Message = QString::fromUtf8(Kind.Message)
                                  .arg(Over)
                                  .arg(Limit)
                                  .arg(QFile::encodeName(Over).size());
        EXPECT_EQ(TCompilerNames::NameLengthMessage(Kind.Kind, Over, NameMax), Message);
        EXPECT_EQ(TCompilerNames::InvalidNameMessage(Kind.Kind, Over, NameMax), Message);
      }
    }
    // A control's files hold its view's name: the two share the room.
    const QString View(100, QLatin1Char('v'));
    const QString Control = QStringLiteral("c") + QString(NameMax - 12 - 100 - 1, QLatin1Char('x'));
    EXPECT_EQ(TCompilerNames::NameLengthMessage(TNameKind::Control, Control, NameMax, View), QString());
    EXPECT_EQ(TCompilerNames::NameLengthMessage(TNameKind::Control, Control + QLatin1Char('x'), NameMax, View),
              QStringLiteral("The names of \"%1\" and its control \"%2x\" are too long for the control's cache files: "
                             "at most %3 bytes in UTF-8 together, and they have %4.")
                .arg(View, Control)
                .arg(NameMax - 12)
                .arg(NameMax - 11));
  }
  // Resources are in no file name.
  EXPECT_EQ(TCompilerNames::InvalidNameMessage(TNameKind::Resource, QString(300, QLatin1Char('r'))), QString());
  // The names: 250 and 300 letters.
  EXPECT_FALSE(TCompilerNames::InvalidNameMessage(TNameKind::Function, QString(250, QLatin1Char('f'))).isEmpty());
  EXPECT_FALSE(TCompilerNames::InvalidNameMessage(TNameKind::Language, QString(300, QLatin1Char('l'))).isEmpty());
}

// The limit is the cache folder's file system's, also before the folder is
// made: the environment asks it of a project that never compiled.
TEST(CompilerNamesTest, TheFileNameLimitIsThatOfTheNearestFolderThatExists)
{
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const long Expected = ::pathconf(QFile::encodeName(Dir.path()).constData(), _PC_NAME_MAX);
  ASSERT_GT(Expected, 0);
  EXPECT_EQ(TCompilerNames::FileNameMax(Dir.path()), Expected);
  EXPECT_EQ(TCompilerNames::FileNameMax(Dir.path() + QStringLiteral("/App/__cache/")), Expected);
  EXPECT_FALSE(QFileInfo::exists(Dir.path() + QStringLiteral("/App"))) << "asking makes no folder";
}

// The cache files of a unit are told by how the compiler names them, not
// by what their names begin with: a view's removal or rename took the
// files of another view whose name begins with its name, and the user's
// notes beside them.
TEST(CompilerNamesTest, AUnitsCacheFilesAreThoseTheCompilerNamesForItAndNoOthers)
{
  const QString About = QStringLiteral("about");
  QStringList Its;
  for (const char* Kind : {"view.js", "fixed.css", "scaled.css", "refs.json"})
    Its.append(TCompilerNames::UnitCacheFileName(About, Kind));
  for (const char* Control : {"title", "a_b", "_x", "$id", "\u00e9t\u00e9"})
    for (const char* Kind : {"control.js", "fixed.css", "scaled.css"})
      Its.append(TCompilerNames::ControlCacheFileName(About, QString::fromUtf8(Control), Kind));
  for (const QString& Name : Its)
    EXPECT_TRUE(TCompilerNames::IsUnitCacheFileName(Name, About)) << Name.toStdString();

  const char* const Others[] = {
    "aboutZ_view.js", "about2-title_control.js", "aboutme.docx", "about-my-notes.txt", "about_view.js.bak",
    "about_notes.txt", "about-_control.js", "about-1st_control.js", "about-a-b_control.js", "about-title_view.js",
    "about-title_refs.json", "About_view.js", "about", "about_", "-title_control.js", "view_about.js",
  };
  for (const char* Name : Others)
    EXPECT_FALSE(TCompilerNames::IsUnitCacheFileName(QString::fromUtf8(Name), About)) << Name;
  // A unit whose name extends another's by "_": its files are its own.
  EXPECT_FALSE(TCompilerNames::IsUnitCacheFileName(TCompilerNames::UnitCacheFileName(QStringLiteral("a_b"), "view.js"),
                                                   QStringLiteral("a")));
  EXPECT_FALSE(TCompilerNames::IsUnitCacheFileName(QStringLiteral("_view.js"), QString()));
}

} // namespace OWN
} // namespace
