// A controls text pasted from outside the program: what it may bring into a
// view, what it passes over and what ends the paste, all or nothing; and the
// program's own text, which brings back whole what the view held.
#include "controltesting.h"
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/controlsclipboard.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class ClipboardPaste : public ::testing::Test
{
protected:
  TTestCatalogue Catalogue;
  TViewControls Holder;
  TControlNames Names{[this] { return TControlCreation::NamesInUse(Holder, QStringLiteral("Main")); }};

  void SetUp() override { Holder.ViewRect = QRect(0, 0, 360, 640); }

  TControlsClipboard::TPasteResult Paste(const QString& Elements, TPasteMode Mode = TPasteMode::Clipboard)
  {
    return TControlsClipboard::AddControlsFromXML(QStringLiteral("<QuorvelVantaroControls>") + Elements +
                                                    QStringLiteral("</QuorvelVantaroControls>"),
                                                  Holder, nullptr, Names, false, Mode);
  }

  static QString Label(const char* Name)
  {
    return QStringLiteral("<Control Role=\"1010\"><Name>%1</Name><Text><![CDATA[x]]></Text></Control>")
      .arg(QLatin1String(Name));
  }
};

TEST_F(ClipboardPaste, TextFromOutsideBringsInNothingTheGeneratedAppCannotHave)
{
  const QString MissingPlugin = QStringLiteral("<Control Role=\"20000\"><ID>0123456789ab0123456789ab</ID>"
                                               "<Name>chart1</Name></Control>");
  struct TCase
  {
    const char* What;
    QString Element;
    // Empty: the element is passed over and the others go in.
    QString Error;
  };
  const QList<TCase> Cases = {
    {"a path for a name", Label("../../evil"), QStringLiteral("\"../../evil\" is not a valid identifier.")},
    {"a blank in the name", Label("has space"), QStringLiteral("\"has space\" is not a valid identifier.")},
    {"a name starting with a digit", Label("1st"), QStringLiteral("\"1st\" is not a valid identifier.")},
    {"a plug-in that is not installed", MissingPlugin,
     QStringLiteral("We cannot locate the plugin component by the provided ID")},
    // A known component whose insert name gives no identifier to generate
    // names from.
    {"a component that names no control",
     QStringLiteral("<Control Role=\"20000\"><ID>%1</ID></Control>").arg(Catalogue.ID(QStringLiteral("Map"))),
     QStringLiteral("\"1\" is not a valid identifier.")},
    {"a refused name inside a container",
     QStringLiteral("<Control Role=\"1001\"><Name>box</Name><Controls>%1</Controls></Control>")
       .arg(Label("has space")),
     QStringLiteral("\"has space\" is not a valid identifier.")},
    {"a role that is not a whole number", QStringLiteral("<Control Role=\"abc\"><Name>odd</Name></Control>"), {}},
    {"no role", QStringLiteral("<Control><Name>odd</Name></Control>"), {}},
    {"a role no list has", QStringLiteral("<Control Role=\"4242\"><Name>odd</Name></Control>"), {}},
    {"a plug-in control without its ID", QStringLiteral("<Control Role=\"20000\"><Name>odd</Name></Control>"), {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    Holder.Clear();
    const auto Result = Paste(Label("before") + Case.Element + Label("after"));
    EXPECT_TRUE(Result.Accepted);
    EXPECT_EQ(Result.Error, Case.Error);
    if (Case.Error.isEmpty()) {
      EXPECT_EQ(Holder.ControlNames(true), (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
      EXPECT_EQ(Result.Added.size(), 2);
    } else {
      EXPECT_EQ(Holder.Count(), 0) << "all or nothing: not even the control before it";
      EXPECT_TRUE(Result.Added.isEmpty());
    }
  }

  // All four at once, as another program could put them on the clipboard:
  // the first refused name ends the paste and the view stays as it was.
  Holder.Clear();
  const auto All = Paste(QStringLiteral("<Control Role=\"abc\"><Name>odd</Name></Control>") + Label("../../evil") +
                         Label("has space") + MissingPlugin);
  EXPECT_EQ(All.Error, QStringLiteral("\"../../evil\" is not a valid identifier."));
  EXPECT_EQ(Holder.Count(), 0);

  // Identifiers in letters of any script are names, as the compiler reads
  // them: they go in under their own names.
  Holder.Clear();
  const QStringList Scripts = {QString::fromUtf8("käufer"), QString::fromUtf8("名前"), QString::fromUtf8("Über_2")};
  QString Elements;
  for (const QString& Name : Scripts)
    Elements += QStringLiteral("<Control Role=\"1010\"><Name>%1</Name></Control>").arg(Name);
  const auto Named = Paste(Elements);
  EXPECT_TRUE(Named.Error.isEmpty()) << Named.Error.toStdString();
  EXPECT_EQ(Holder.ControlNames(true), Scripts);
}

TEST_F(ClipboardPaste, TheProgramsOwnTextBringsBackWhatTheViewHeldUnread)
{
  const QString Kept = QStringLiteral("<Control Role=\"abc\"><Name>odd</Name><Text><![CDATA[t]]></Text></Control>"
                                      "<Control Role=\"20000\"><ID>0123456789ab0123456789ab</ID><Name>chart1</Name>"
                                      "<Properties><Color><![CDATA[red]]></Color></Properties></Control>");
  for (const TPasteMode Mode : {TPasteMode::OwnText, TPasteMode::Undo}) {
    SCOPED_TRACE(int(Mode));
    Holder.Clear();
    const auto Result = Paste(Kept, Mode);
    EXPECT_TRUE(Result.Error.isEmpty()) << Result.Error.toStdString();
    ASSERT_EQ(Result.Added.size(), 2);
    EXPECT_TRUE(dynamic_cast<TRawControl*>(Result.Added[0]));
    auto* Chart = dynamic_cast<TPluginVisualControl*>(Result.Added[1]);
    ASSERT_TRUE(Chart);
    EXPECT_TRUE(Chart->HasKeptElement());
    EXPECT_EQ(Holder.ControlNames(true), (QStringList{QStringLiteral("odd"), QStringLiteral("chart1")}));
  }
  // The same text from outside: the missing plug-in refuses the paste.
  Holder.Clear();
  EXPECT_FALSE(Paste(Kept).Error.isEmpty());
  EXPECT_EQ(Holder.Count(), 0);
}

// A long session of deletions keeps a bounded undo list: past the count or
// the amount of text the oldest entries go, newest first as ever, and the
// newest stays even when it alone is larger than the bound.
TEST(ControlsUndoList, KeepsTheNewestDeletionsWithinItsBounds)
{
  TControlsUndoList Undo;
  const int Deletions = TControlsUndoList::MaxEntries * 3;
  for (int I = 0; I < Deletions; ++I)
    Undo.AddHistory(QString::number(I));
  EXPECT_EQ(Undo.Count(), TControlsUndoList::MaxEntries);
  TControlsUndoList::TUndoItem Item;
  for (int I = Deletions - 1; Undo.GetUndo(Item); --I) {
    ASSERT_EQ(Item.ItemData, QString::number(I));
    Undo.RemoveUndo();
  }
  EXPECT_FALSE(Undo.CanUndo());

  // By the text: two entries of more than half the bound do not fit
  // together; one larger than the bound is still undone.
  const QString Half(TControlsUndoList::MaxCharacters / 2 + 1, QLatin1Char('x'));
  Undo.AddHistory(QStringLiteral("small"));
  Undo.AddHistory(Half);
  Undo.AddHistory(Half + QLatin1Char('y'));
  EXPECT_EQ(Undo.Count(), 1);
  ASSERT_TRUE(Undo.GetUndo(Item));
  EXPECT_TRUE(Item.ItemData.endsWith(QLatin1Char('y')));
  const QString Whole(TControlsUndoList::MaxCharacters * 2, QLatin1Char('z'));
  Undo.AddHistory(Whole);
  EXPECT_EQ(Undo.Count(), 1);
  // What was taken off is counted off: small entries fit again.
  Undo.RemoveUndo();
  for (int I = 0; I < 3; ++I)
    Undo.AddHistory(Half.left(10));
  EXPECT_EQ(Undo.Count(), 3);
}

} // namespace OWN
} // namespace
