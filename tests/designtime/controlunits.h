#pragma once

// Helpers of the tests of the input, list, range, check, progress, table,
// navbar, iframe, image, media, component and comment controls: controls
// named and placed, their own elements as text, and what the inspectors
// receive.

#include "controlcases.h"

#include <functional>
#include <memory>

namespace Vantaro::Tests {

inline const QRect UnitViewRect(0, 0, 360, 640);

// Named and placed as the designer would.
inline void NameAndPlace(Designtime::TControlBase& Control, const QString& Name)
{
  Control.SetName(Name);
  Control.SetBounds(10, 20, 200, 40);
}

// A new control of class C, named and placed.
template <class C>
std::unique_ptr<C> Placed(const QString& Name)
{
  auto Control = std::make_unique<C>(UnitViewRect);
  NameAndPlace(*Control, Name);
  return Control;
}

// The saved element's own part: what follows the common part (after the
// language entries), without the closing tag. Lines as written, LF only.
inline QString OwnElements(const Designtime::IXMLControl& Control)
{
  const QString Text = SavedText(Control);
  qsizetype Start = Text.indexOf(QStringLiteral("  <Languages />\n"));
  if (Start >= 0) {
    Start += 16;
  } else {
    Start = Text.indexOf(QStringLiteral("  </Languages>\n"));
    Start = Start < 0 ? 0 : Start + 15;
  }
  QString Own = Text.mid(Start);
  Own.chop(QStringLiteral("</Control>\n").size());
  return Own;
}

// One row of a table of own elements: what a control made by Make writes
// after the common part.
struct TOwnElementsCase
{
  const char* Title;
  std::function<std::unique_ptr<Designtime::TControlBase>()> Make;
  const char* Expected;
};

inline void ExpectOwnElements(const QList<TOwnElementsCase>& Cases)
{
  for (const TOwnElementsCase& Case : Cases) {
    SCOPED_TRACE(Case.Title);
    EXPECT_EQ(OwnElements(*Case.Make()).toStdString(), Case.Expected);
  }
}

// The names of the group "Runtime" (after the base's "Designtime" group).
inline QStringList RuntimeGroup(Designtime::IInspectControl& Control)
{
  TRecordingPropsInspector Props;
  Control.FillPropsInspectors(Props);
  EXPECT_GE(Props.Categories.size(), 1);
  if (Props.Categories.isEmpty())
    return {};
  EXPECT_EQ(Props.Categories[0], qMakePair(QStringLiteral("Designtime"),
                                           QStringList{QStringLiteral("Top"), QStringLiteral("Left"),
                                                       QStringLiteral("Width"), QStringLiteral("Height"),
                                                       QStringLiteral("Locked")}));
  if (Props.Categories.size() < 2)
    return {};
  EXPECT_EQ(Props.Categories.size(), 2);
  EXPECT_EQ(Props.Categories[1].first, QStringLiteral("Runtime"));
  return Props.Categories[1].second;
}

// The style categories of the normal inspector, name -> members; checks
// that hover and focus get the same with their own style objects.
inline QList<QPair<QString, QStringList>> StyleGroups(Designtime::TVisualControl& Control)
{
  TRecordingStyleInspectors Styles;
  Control.FillStyleInspectors(Styles);
  const qsizetype PerState = Styles.Entries.size() / 3;
  EXPECT_EQ(PerState * 3, Styles.Entries.size());
  QList<QPair<QString, QStringList>> Groups;
  for (qsizetype I = 0; I < Styles.Entries.size(); ++I) {
    const auto& Entry = Styles.Entries[I];
    const Designtime::TStyleState State = I < PerState       ? Designtime::TStyleState::Normal
                                          : I < 2 * PerState ? Designtime::TStyleState::Hover
                                                             : Designtime::TStyleState::Focus;
    EXPECT_EQ(Entry.State, State);
    Designtime::TControlStyle* Expected = State == Designtime::TStyleState::Normal  ? &Control.NormalStyle()
                                          : State == Designtime::TStyleState::Hover ? &Control.HoverStyle()
                                                                                    : &Control.FocusStyle();
    EXPECT_EQ(Entry.Style, Expected);
    if (I < PerState)
      Groups.append({Entry.Category, Entry.Props});
    else
      EXPECT_EQ(Entry.Props, Groups[I % PerState].second);
    // Every member names a property of the style.
    for (const QString& Prop : Entry.Props)
      EXPECT_GE(Designtime::TControlStyle::IndexOfProperty(Prop), 0) << Prop.toStdString();
  }
  return Groups;
}

inline QStringList GroupNames(const QList<QPair<QString, QStringList>>& Groups)
{
  QStringList Names;
  for (const auto& Group : Groups)
    Names.append(Group.first);
  return Names;
}

inline QStringList GroupMembers(const QList<QPair<QString, QStringList>>& Groups, const QString& Name)
{
  for (const auto& Group : Groups)
    if (Group.first == Name)
      return Group.second;
  return {};
}

inline QStringList Split(const char* Names)
{
  return QString::fromLatin1(Names).split(QLatin1Char(','));
}

// Loads the element Text (a whole "Control" element) into Control with its
// name.
inline void LoadText(Designtime::IXMLControl& Control, const QString& Text, bool WithName = true)
{
  pugi::xml_document Doc;
  Control.LoadFromXML(ParseXml(Doc, Text), WithName);
}

} // namespace Vantaro::Tests
