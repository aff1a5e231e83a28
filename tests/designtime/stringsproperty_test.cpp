// The value-list property types.
#include "designtime/controls/stringsproperty.h"

#include "support/temphome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

// One list object goes through the whole sequence, so each case starts from the value the case
// before it left behind and the order of the cases matters.
TEST(StringsPropertyTest, ValueChangesRaiseOneEventAndAnyTextIsAccepted)
{
  TTextAlignStyleProperty List;
  QStringList Seen;
  TStringsProperty* Sender = nullptr;
  // The handler records both the sender and the value read back through it, so Seen also shows
  // that the new value is already stored when the event is raised.
  List.OnSelectedChange = [&](TStringsProperty* S) {
    Sender = S;
    Seen << S->Value();
  };

  struct TCase { QString Set; bool Raises; };
  // Raises depends on the previous entry: "center" raises after the empty start and not when
  // repeated, while the closing empty text raises because "sideways" stood before it.
  for (const TCase& Case : {TCase{QString(), false},                    // already empty
                            TCase{QStringLiteral("center"), true},
                            TCase{QStringLiteral("center"), false},     // same text again
                            TCase{QStringLiteral("Center"), true},      // letter case counts
                            TCase{QStringLiteral("sideways"), true},    // not an item: kept all the same
                            TCase{QString(), true}}) {
    // Comparing sizes isolates the events of this one call. For "Center" the count goes from 1 to
    // 2, and for the repeated "center" it stays at 1.
    const qsizetype Before = Seen.size();
    List.SetValue(Case.Set);
    EXPECT_EQ(List.Value(), Case.Set);
    EXPECT_EQ(Seen.size() - Before, Case.Raises ? 1 : 0) << Case.Set.toStdString();
  }
  EXPECT_EQ(Sender, &List);
  // Storing "sideways" must not add it to the choices, or the size here would be 7.
  EXPECT_EQ(List.size(), 6); // the items never change with the value

  // Without a handler a change is stored all the same.
  TResizeProperty Unbound;
  Unbound.SetValue(QStringLiteral("both"));
  EXPECT_EQ(Unbound.Value(), QStringLiteral("both"));
}

TEST(StringsPropertyTest, ListsHaveTheirItemsAndInitialValues)
{
  struct TCase
  {
    // The lists are of different types, so each is held through the base class. The unique_ptr
    // makes TCase move-only, which is why Cases is a plain array: building a QList from a braced
    // list would need copies.
    std::unique_ptr<TStringsProperty> List;
    int Count;
    const char* First;
    const char* Last;
    // The initial value is separate from the items: TResizeProperty offers "none" first yet starts
    // with empty text, and TBootstrapSizeProperty starts at "md", its second item.
    const char* Value;
  };
  TCase Cases[] = {
    {std::make_unique<TResizeProperty>(), 6, "none", "inherit", ""},
    {std::make_unique<TCursorProperty>(), 37, "alias", "initial", ""},
    {std::make_unique<TOverflowProperty>(), 6, "visible", "inherit", ""},
    {std::make_unique<TFontStyleProperty>(), 5, "normal", "inherit", ""},
    {std::make_unique<TFontWeightProperty>(), 15, "normal", "inherit", ""},
    {std::make_unique<TFontFamilyProperty>(), 13, "Georgia, serif", "\"Lucida Console\", Monaco, monospace", ""},
    {std::make_unique<TTextAlignStyleProperty>(), 6, "left", "inherit", ""},
    {std::make_unique<TObjectFitStyleProperty>(), 5, "fill", "scale-down", ""},
    {std::make_unique<TInAnimationProperty>(), 44, "", "jello", ""},
    {std::make_unique<TOutAnimationProperty>(), 53, "", "hinge", ""},
    {std::make_unique<TBootstrapSizeProperty>(), 4, "sm", "xl", "md"},
    {std::make_unique<TTransitionModeProperty>(), 3, "", "in-out", ""},
    {std::make_unique<TDialogFullscreenProperty>(), 7, "none", "fullscreen-xxl-down", ""},
    {std::make_unique<TBootstrapKindProperty>(), 10, "none", "link", "primary"},
    {std::make_unique<TTextDirectionProperty>(), 2, "ltr", "rtl", "ltr"},
    {std::make_unique<TThemeColorProperty>(), 2, "light", "dark", "light"},
    {std::make_unique<THeaderAlignProperty>(), 3, "left", "center", "left"},
    {std::make_unique<TSidebarDirectionProperty>(), 2, "left", "right", "left"},
  };
  for (const TCase& Case : Cases) {
    const TStringsProperty& List = *Case.List;
    // The cases carry no title, so the first 60 characters of the joined items tell which list
    // failed, for example "sm|md|lg|xl".
    SCOPED_TRACE(List.join(QLatin1Char('|')).left(60).toStdString());
    EXPECT_EQ(List.size(), Case.Count);
    EXPECT_EQ(List.first(), QString::fromUtf8(Case.First));
    EXPECT_EQ(List.last(), QString::fromUtf8(Case.Last));
    EXPECT_EQ(List.Value(), QString::fromUtf8(Case.Value));
    // removeDuplicates edits the list in place and returns how many entries it removed, so it runs
    // on a copy and 0 means that no item repeats.
    QStringList Copy = List;
    EXPECT_EQ(Copy.removeDuplicates(), 0); // each choice offered once
  }

  // The orders that differ between lists on purpose.
  const TCursorProperty Cursor;
  EXPECT_FALSE(Cursor.contains(QStringLiteral("inherit")));
  const TOutAnimationProperty Out;
  // The out animations put right before left here and the in animations left before right, so
  // sorting the lists or sharing one order would break one of these two checks.
  EXPECT_LT(Out.indexOf(QStringLiteral("fadeOutBottomRight")), Out.indexOf(QStringLiteral("fadeOutBottomLeft")));
  const TInAnimationProperty In;
  EXPECT_LT(In.indexOf(QStringLiteral("fadeInBottomLeft")), In.indexOf(QStringLiteral("fadeInBottomRight")));
  // indexOf returns -1 for an entry that is not in the list.
  EXPECT_EQ(In.indexOf(QStringLiteral("slideInUp")), -1);
}

TEST(StringsPropertyTest, ThemeListComesFromTheThemesFolder)
{
  QTemporaryDir Dir;
  // Five files give four themes: "dark.rtl.css" gets no entry of its own, and "my.theme.css"
  // becomes "My.theme" because just the last suffix goes and the first letter is raised.
  for (const char* Name : {"dark.css", "dark.rtl.css", "light.css", "my.theme.css", "Default.css"}) {
    QFile File(QDir(Dir.path()).filePath(QString::fromLatin1(Name)));
    // Opening for writing creates the file. Nothing is written to it, so the list has to come from
    // file names alone.
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  }
  QDir(Dir.path()).mkdir(QStringLiteral("sub.css")); // folders are no themes

  TThemeProperty Themes(Dir.path() + QLatin1Char('/'));
  QStringList Items = Themes;
  // Sorting a copy keeps the check independent of the order in which the folder is read.
  Items.sort();
  EXPECT_EQ(Items, QStringList({QStringLiteral("Dark"), QStringLiteral("Default"), QStringLiteral("Light"),
                                QStringLiteral("My.theme")}));
  EXPECT_EQ(Themes.Value(), QStringLiteral("Default"));

  // A folder that does not exist gives an empty list, and the value is still "Default" although no
  // such item is offered.
  TThemeProperty Missing(Dir.path() + QStringLiteral("/none/"));
  EXPECT_TRUE(Missing.isEmpty());
  EXPECT_EQ(Missing.Value(), QStringLiteral("Default"));
}

TEST(StringsPropertyTest, ThemeListReadsTheUserThemesFolder)
{
  // Home has to exist before the property below is built, as its folder receives the theme that
  // the property is expected to find.
  Vantaro::Tests::TTempHome Home;
  const QString ThemesDir = Home.UserFolder() + QStringLiteral("Themes/");
  ASSERT_TRUE(QDir().mkpath(ThemesDir));
  QFile File(ThemesDir + QStringLiteral("ocean.css"));
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.close();

  // Built without a path, the property reads Themes under the user folder. The exact match also
  // shows that no built-in entry is added to what the folder holds.
  const TThemeProperty Themes;
  EXPECT_EQ(QStringList(Themes), QStringList({QStringLiteral("Ocean")}));
}

} // namespace OWN
} // namespace
