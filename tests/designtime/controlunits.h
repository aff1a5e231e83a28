#pragma once

// Helpers of the tests of the input, list, range, check, progress, table,
// navbar, iframe, image, media, component and comment controls: a
// control's own elements as text, every property changed (real numbers
// too) and read back, and what the inspectors receive.

#include "controlcases.h"

#include <QMap>
#include <QVariant>
#include <functional>
#include <memory>

namespace Vantaro::Tests {

inline const QRect UnitViewRect(0, 0, 360, 640);

// Named and placed as the designer would.
inline void NameAndPlace(TControlBase& Control, const QString& Name)
{
  Control.SetName(Name);
  Control.SetBounds(10, 20, 200, 40);
}

// The saved element's own part: what follows the common part (after the
// language entries), without the closing tag. Lines as written, LF only.
inline QString OwnElements(const IXMLControl& Control)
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

// Like ChangeEveryProperty, with the real numbers (type "Double", edited as
// text) given a value with a fraction.
inline QStringList ChangeEveryPropertyOf(TPublishedObject& Control)
{
  QStringList Changed;
  for (const TPropertyInfo* Property : Control.PublishedProperties()) {
    if (Property->IsReadOnly() && Property->Kind != TPropertyKind::Style)
      continue;
    const QString& Name = Property->Name;
    const QVariant Old = Control.GetPropValue(Name);
    QVariant New;
    if (Property->TypeName == QLatin1String("Double")) {
      New = Old.toDouble() + 0.25;
    } else {
      switch (Property->Kind) {
      case TPropertyKind::Text:
        if (Property->TypeName == QLatin1String("TComponentName"))
          New = QStringLiteral("renamed7");
        else
          New = QString(Name + QStringLiteral(" \"one\" & 'two'\r\n  <b>three</b> ]]> end"));
        break;
      case TPropertyKind::Event:
        New = QString(QStringLiteral("if (a < b) {\r\n  alert(\"") + Name + QStringLiteral("]]>\");\r\n}\r\n"));
        break;
      case TPropertyKind::Boolean: New = !Old.toBool(); break;
      case TPropertyKind::Integer: New = Old.toInt() - 13; break;
      case TPropertyKind::ValueList: {
        TStringsProperty* List = Property->ValueList(Control);
        New = QStringLiteral("custom-value");
        for (qsizetype Index = List->size() - 1; Index >= 0; --Index)
          if (List->at(Index) != Old.toString()) {
            New = List->at(Index);
            break;
          }
        break;
      }
      case TPropertyKind::Style:
        EXPECT_TRUE(Control.SetPropValue(Name + QStringLiteral(".Color"), QStringLiteral("#123456")));
        EXPECT_TRUE(Control.SetPropValue(Name + QStringLiteral(".Padding"), QStringLiteral("1px 2px")));
        Changed.append(Name);
        continue;
      case TPropertyKind::Object: continue;
      }
    }
    EXPECT_TRUE(Control.SetPropValue(Name, New)) << Name.toStdString();
    EXPECT_NE(Control.GetPropValue(Name), Old) << Name.toStdString();
    Changed.append(Name);
  }
  return Changed;
}

// Changes every property of Control, translates every key into two
// languages, writes it and reads the bytes into Copy (a new control of the
// same type), then expects the same values and translations, and the same
// bytes written again (unless SameBytes is false: a control whose reading
// completes its language entries). Skip names properties the control type
// does not write for its role.
inline void ExpectEveryPropertyReadsBack(TControlBase& Control, TControlBase& Copy,
                                         const QStringList& Skip = QStringList(), bool SameBytes = true)
{
  const QStringList Changed = ChangeEveryPropertyOf(Control);
  EXPECT_GE(Changed.size(), 5);
  TranslateEveryKey(Control, QStringLiteral("es"));
  TranslateEveryKey(Control, QStringLiteral("de"));
  LoadBytes(Copy, SavedBytes(Control));
  const auto Before = Snapshot(Control);
  const auto After = Snapshot(Copy);
  for (auto It = Before.constBegin(); It != Before.constEnd(); ++It)
    if (!Skip.contains(It.key()))
      EXPECT_EQ(After.value(It.key()), It.value()) << It.key().toStdString();
  for (const QString& Code : {QStringLiteral("es"), QStringLiteral("de")})
    for (const QString& Key : Control.TranslatableProps())
      EXPECT_EQ(Copy.GetLanguageProperty(Code, Key, QString()), Control.GetLanguageProperty(Code, Key, QString()))
        << Key.toStdString();
  if (SameBytes)
    EXPECT_EQ(SavedBytes(Copy).toStdString(), SavedBytes(Control).toStdString());
}

// The names of the group "Runtime" (after the base's "Designtime" group).
inline QStringList RuntimeGroup(IInspectControl& Control)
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
inline QList<QPair<QString, QStringList>> StyleGroups(TVisualControl& Control)
{
  TRecordingStyleInspectors Styles;
  Control.FillStyleInspectors(Styles);
  const qsizetype PerState = Styles.Entries.size() / 3;
  EXPECT_EQ(PerState * 3, Styles.Entries.size());
  QList<QPair<QString, QStringList>> Groups;
  for (qsizetype I = 0; I < Styles.Entries.size(); ++I) {
    const auto& Entry = Styles.Entries[I];
    const TStyleState State = I < PerState ? TStyleState::Normal : I < 2 * PerState ? TStyleState::Hover
                                                                                    : TStyleState::Focus;
    EXPECT_EQ(Entry.State, State);
    TControlStyle* Expected = State == TStyleState::Normal  ? &Control.NormalStyle()
                              : State == TStyleState::Hover ? &Control.HoverStyle()
                                                            : &Control.FocusStyle();
    EXPECT_EQ(Entry.Style, Expected);
    if (I < PerState)
      Groups.append({Entry.Category, Entry.Props});
    else
      EXPECT_EQ(Entry.Props, Groups[I % PerState].second);
    // Every member names a property of the style.
    for (const QString& Prop : Entry.Props)
      EXPECT_GE(TControlStyle::IndexOfProperty(Prop), 0) << Prop.toStdString();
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
inline void LoadText(IXMLControl& Control, const QString& Text, bool WithName = true)
{
  pugi::xml_document Doc;
  Control.LoadFromXML(ParseXml(Doc, Text), WithName);
}

} // namespace Vantaro::Tests
