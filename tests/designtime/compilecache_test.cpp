// The environment's upkeep of the compiler's cache: only fragments a
// compile wrote are removed, from the cache folder reached inside the
// project folder, never through a link; "Delete app cache" leaves the
// user's files and the folder that holds them.
#include "designtime/project/compilecache.h"
#include "projecttesting.h"

#include <QTemporaryDir>

#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// Every operation of the upkeep, on the cache folder Cache, for a unit
// "about" with a control "title", a function "greet" and a language "fr".
const struct
{
  const char* Name;
  std::function<void(const QString& Cache)> Run;
} Operations[] = {
  {"a view's files", [](const QString& Cache) { TCompileCache::RemoveViewCache(Cache, QStringLiteral("about")); }},
  {"a control's files",
   [](const QString& Cache) {
     TCompileCache::RemoveControlCache(Cache, QStringLiteral("about"), QStringLiteral("title"));
   }},
  {"a function's file",
   [](const QString& Cache) { TCompileCache::RemoveFunctionCache(Cache, QStringLiteral("greet")); }},
  {"a language's file", [](const QString& Cache) { TCompileCache::RemoveLanguageCache(Cache, QStringLiteral("fr")); }},
  {"everything of a view",
   [](const QString& Cache) { TCompileCache::RemoveAllViewCache(Cache, QStringLiteral("about")); }},
  {"the views' scripts",
   [](const QString& Cache) { TCompileCache::RemoveViewsJsCache(Cache, {QStringLiteral("about")}); }},
  {"the whole cache", [](const QString& Cache) { TCompileCache::RemoveAll(Cache); }},
};

// The fragments Operations remove, between them.
const char* const Fragments[] = {"about_view.js",         "about_fixed.css",   "about_scaled.css", "about_refs.json",
                                 "about-title_control.js", "greet_function.js", "fr_language.js",
                                 // Codes of any letters a compile takes.
                                 "pt.BR_language.js",     "中文_language.js"};

TEST(CompileCacheTest, NothingALinkLeadsToIsRemoved)
{
  // A link at the cache folder, or at a fragment's own place, to a folder
  // or a file outside holding what a compile writes and the user's notes.
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const QString Outside = Work.path() + QStringLiteral("/outside/");
  for (const char* Name : Fragments)
    WriteCacheFragment(Outside + QString::fromUtf8(Name));
  WriteBytes(Outside + QStringLiteral("about-my-notes.txt"), "the user's");
  const QMap<QString, QByteArray> Before = TreeDigest(Outside);

  const QString Linked = Work.path() + QStringLiteral("/Linked/__cache/");
  ASSERT_TRUE(QDir().mkpath(Work.path() + QStringLiteral("/Linked")));
  ASSERT_TRUE(QFile::link(Outside, Linked.chopped(1)));
  const QString Own = Work.path() + QStringLiteral("/Own/__cache/");
  ASSERT_TRUE(QDir().mkpath(Own));
  for (const char* Name : Fragments)
    ASSERT_TRUE(QFile::link(Outside + QString::fromUtf8(Name), Own + QString::fromUtf8(Name)));

  EXPECT_FALSE(TCompileCache::Exists(Linked)) << "no folder of the project's own";
  EXPECT_TRUE(TCompileCache::Exists(Own));
  // The greyed command says why: the link, by its place.
  EXPECT_TRUE(TCompileCache::Refusal(Linked).contains(QStringLiteral("\"%1\" is a link").arg(Linked.chopped(1))))
    << TCompileCache::Refusal(Linked).toStdString();
  EXPECT_EQ(TCompileCache::Refusal(Own), QString());
  EXPECT_EQ(TCompileCache::Refusal(Work.path() + QStringLiteral("/None/__cache/")), QString());
  for (const auto& Operation : Operations) {
    SCOPED_TRACE(Operation.Name);
    Operation.Run(Linked);
    Operation.Run(Own);
    EXPECT_EQ(TreeDigest(Outside), Before);
    EXPECT_TRUE(QFileInfo(Linked.chopped(1)).isSymLink());
  }
  EXPECT_EQ(TCompileCache::RemoveAll(Linked), TCompileCache::TRemoval::Failed);
}

TEST(CompileCacheTest, DeletingTheAppCacheRemovesTheFolderOnlyWhenNothingElseIsInIt)
{
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const QString Cache = Work.path() + QStringLiteral("/Shop/__cache/");
  const auto Fill = [&] {
    for (const char* Name : Fragments)
      WriteCacheFragment(Cache + QString::fromUtf8(Name));
    WriteCacheFragment(Cache + QStringLiteral("@project.txt"));
  };

  Fill();
  EXPECT_EQ(TCompileCache::RemoveAll(Cache), TCompileCache::TRemoval::Removed);
  EXPECT_FALSE(QFileInfo::exists(Cache));
  EXPECT_TRUE(QFileInfo(Work.path() + QStringLiteral("/Shop")).isDir());
  EXPECT_EQ(TCompileCache::RemoveAll(Cache), TCompileCache::TRemoval::Removed) << "nothing to remove";

  // The user's files, one named as a fragment, and a folder of theirs.
  Fill();
  const QMap<QString, QByteArray> Theirs = {{QStringLiteral("aboutme.docx"), "the user's"},
                                            {QStringLiteral("about_view.js.bak"), "the user's"},
                                            // Copies of a fragment, begun as it begins.
                                            {QStringLiteral("about_view.js.orig"), QByteArray(CacheFragmentBytes)},
                                            {QStringLiteral("home_view copy.js"), QByteArray(CacheFragmentBytes)},
                                            {QStringLiteral("greet_function.js"), "the user's own script"},
                                            {QStringLiteral("drafts/about_view.js"), QByteArray(CacheFragmentBytes)}};
  for (auto It = Theirs.cbegin(); It != Theirs.cend(); ++It)
    WriteBytes(Cache + It.key(), It.value());
  EXPECT_EQ(TCompileCache::RemoveAll(Cache), TCompileCache::TRemoval::KeptOthers);
  for (auto It = Theirs.cbegin(); It != Theirs.cend(); ++It)
    EXPECT_EQ(ReadOrMissing(Cache + It.key()), It.value()) << It.key().toStdString();
  QStringList Left = QDir(Cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  Left.sort();
  EXPECT_EQ(Left, (QStringList{QStringLiteral("about_view.js.bak"), QStringLiteral("about_view.js.orig"),
                               QStringLiteral("aboutme.docx"), QStringLiteral("drafts"),
                               QStringLiteral("greet_function.js"), QStringLiteral("home_view copy.js")}));
  EXPECT_TRUE(TCompileCache::Exists(Cache));

  // A never-saved app has no cache.
  EXPECT_EQ(TCompileCache::RemoveAll(QString()), TCompileCache::TRemoval::Failed);
  EXPECT_FALSE(TCompileCache::Exists(QString()));
}

} // namespace OWN
} // namespace
