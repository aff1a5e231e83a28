#pragma once

// Helpers of the control-type tests: the published interface of a class as
// "Name:Type" lines, every property of a control changed through its
// published interface, a snapshot of every value, and the comparison of a
// control with its copy read back from XML.

#include "controltesting.h"

#include <QMap>
#include <QVariant>

namespace Vantaro::Tests {

// The class's own published properties, in declared order, as "Name:Type".
inline QStringList OwnProperties(const Designtime::TClassInfo& Info)
{
  QStringList Lines;
  for (const Designtime::TPropertyInfo& Property : Info.OwnProperties())
    Lines.append(Property.Name + QLatin1Char(':') + Property.TypeName);
  return Lines;
}

// The style properties the snapshot and the change cover.
inline const QStringList& SampledStyleProps()
{
  static const QStringList Props = {QStringLiteral("Color"), QStringLiteral("BackgroundColor"),
                                    QStringLiteral("TextAlign"), QStringLiteral("Padding")};
  return Props;
}

// Every readable value, by property path (styles through a few of their
// properties and their whole CSS text).
inline QMap<QString, QVariant> Snapshot(const Designtime::TPublishedObject& Control)
{
  QMap<QString, QVariant> Values;
  for (const Designtime::TPropertyInfo* Property : Control.PublishedProperties()) {
    if (Property->Kind == Designtime::TPropertyKind::Object)
      continue;
    Values.insert(Property->Name, Control.GetPropValue(Property->Name));
    if (Property->Kind == Designtime::TPropertyKind::Style)
      for (const QString& Name : SampledStyleProps())
        Values.insert(Property->Name + QLatin1Char('.') + Name,
                      Control.GetPropValue(Property->Name + QLatin1Char('.') + Name));
  }
  return Values;
}

// Gives every settable property a value other than its current one and
// returns the names changed. Texts get line breaks, quotes, markup and a
// CDATA end; real numbers (type "Double", edited as text) gain a fraction;
// Booleans flip; integers go negative; value lists take another of their
// items; styles get declarations.
inline QStringList ChangeEveryProperty(Designtime::TPublishedObject& Control)
{
  QStringList Changed;
  for (const Designtime::TPropertyInfo* Property : Control.PublishedProperties()) {
    if (Property->IsReadOnly() && Property->Kind != Designtime::TPropertyKind::Style)
      continue;
    const QString& Name = Property->Name;
    const QVariant Old = Control.GetPropValue(Name);
    QVariant New;
    if (Property->TypeName == QLatin1String("Double")) {
      New = Old.toDouble() + 0.25;
    } else {
      switch (Property->Kind) {
      case Designtime::TPropertyKind::Text:
        if (Property->TypeName == QLatin1String("TComponentName"))
          New = QStringLiteral("renamed7");
        else
          New = QString(Name + QStringLiteral(" \"one\" & 'two'\r\n  <b>three</b> ]]> end"));
        break;
      case Designtime::TPropertyKind::Event:
        New = QString(QStringLiteral("if (a < b) {\r\n  alert(\"") + Name + QStringLiteral("]]>\");\r\n}\r\n"));
        break;
      case Designtime::TPropertyKind::Boolean: New = !Old.toBool(); break;
      case Designtime::TPropertyKind::Integer: New = Old.toInt() - 13; break;
      case Designtime::TPropertyKind::ValueList: {
        Designtime::TStringsProperty* List = Property->ValueList(Control);
        New = QStringLiteral("custom-value");
        for (qsizetype Index = List->size() - 1; Index >= 0; --Index)
          if (List->at(Index) != Old.toString()) {
            New = List->at(Index);
            break;
          }
        break;
      }
      case Designtime::TPropertyKind::Style:
        EXPECT_TRUE(Control.SetPropValue(Name + QStringLiteral(".Color"), QStringLiteral("#123456")));
        EXPECT_TRUE(Control.SetPropValue(Name + QStringLiteral(".BackgroundColor"), QStringLiteral("#abcdef")));
        EXPECT_TRUE(Control.SetPropValue(Name + QStringLiteral(".TextAlign"), QStringLiteral("right")));
        EXPECT_TRUE(Control.SetPropValue(Name + QStringLiteral(".Padding"), QStringLiteral("1px 2px")));
        Changed.append(Name);
        continue;
      case Designtime::TPropertyKind::Object: continue;
      }
    }
    EXPECT_TRUE(Control.SetPropValue(Name, New)) << Name.toStdString();
    EXPECT_NE(Control.GetPropValue(Name), Old) << Name.toStdString();
    Changed.append(Name);
  }
  return Changed;
}

// Stores a translation of every translatable key of Control for Code.
inline void TranslateEveryKey(Designtime::TControlBase& Control, const QString& Code)
{
  for (const QString& Key : Control.TranslatableProps())
    Control.SetLanguageProperty(Code, Key,
                                QString(QStringLiteral("\"") + Code + QLatin1Char('-') + Key +
                                        QStringLiteral("\"\r\nsecond line")));
}

// Writes Control in view-file layout and reads the bytes into a new object
// of the same class, with its name.
template <class C>
std::unique_ptr<C> ReadBack(const C& Control)
{
  auto Copy = std::make_unique<C>(Control.ViewRect());
  LoadBytes(*Copy, SavedBytes(Control));
  return Copy;
}

// Changes every property of Control, translates every key into two
// languages, writes it and reads the bytes into Copy (a new control of the
// same type), then expects the same values and translations, and the same
// bytes written again (unless SameBytes is false: a control whose reading
// completes its language entries). Skip names properties the control type
// does not write for its role. Returns the names changed.
inline QStringList ExpectEveryPropertyReadsBack(Designtime::TControlBase& Control, Designtime::TControlBase& Copy,
                                                const QStringList& Skip = QStringList(), bool SameBytes = true)
{
  const QStringList Changed = ChangeEveryProperty(Control);
  EXPECT_GE(Changed.size(), 5);
  TranslateEveryKey(Control, QStringLiteral("es"));
  TranslateEveryKey(Control, QStringLiteral("de"));
  LoadBytes(Copy, SavedBytes(Control));
  const auto Before = Snapshot(Control);
  const auto After = Snapshot(Copy);
  for (auto It = Before.constBegin(); It != Before.constEnd(); ++It) {
    if (!Skip.contains(It.key())) {
      EXPECT_EQ(After.value(It.key()), It.value()) << It.key().toStdString();
    }
  }
  for (const QString& Code : {QStringLiteral("es"), QStringLiteral("de")})
    for (const QString& Key : Control.TranslatableProps())
      EXPECT_EQ(Copy.GetLanguageProperty(Code, Key, QString()), Control.GetLanguageProperty(Code, Key, QString()))
        << Key.toStdString();
  if (SameBytes) {
    EXPECT_EQ(SavedBytes(Copy).toStdString(), SavedBytes(Control).toStdString());
  }
  return Changed;
}

// The same, read into a new control of Control's class.
template <class C>
QStringList ExpectEveryPropertyReadsBack(C& Control)
{
  C Copy(Control.ViewRect());
  return ExpectEveryPropertyReadsBack(Control, Copy);
}

} // namespace Vantaro::Tests
