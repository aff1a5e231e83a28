#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace Vantaro::Designtime {

class TControlStyle;
class TPublishedObject;
class TStringsProperty;

// How a published property holds its value; the inspector chooses its row
// by TypeName, the generic code below by Kind.
enum class TPropertyKind {
  Text,      // QString; TypeName names the text type ("TStringProperty", "THtmlProperty", ...)
  Boolean,   // bool
  Integer,   // qint32
  ValueList, // an owned TStringsProperty descendant; the value is its Value
  Event,     // JavaScript code of one event (QString), edited by the events editor
  Style,     // an owned TControlStyle; its properties are reached as "Style.Property"
  Object     // anything else (the language entries); no value access
};

// The inspector categories a property belongs to.
namespace PropertyCategory {
inline const QString Designtime = QStringLiteral("Designtime"); // exists only in the designer
inline const QString Runtime = QStringLiteral("Runtime");       // reaches the generated app
// Empty: not shown in the general inspector (events, styles, languages).
} // namespace PropertyCategory

// One published property of a class: its name, declared type, category and
// the generic access to it. Get/Set take the object the class info belongs to
// (or a descendant); a null Set marks a read-only property.
struct TPropertyInfo
{
  QString Name;     // "Locked"
  QString TypeName; // "Boolean", "Integer", "TStringProperty", "TBootstrapKindProperty", "TControlStyle", ...
  TPropertyKind Kind = TPropertyKind::Text;
  QString Category; // PropertyCategory::Designtime / Runtime, or empty
  std::function<QVariant(const TPublishedObject& Object)> Get;
  std::function<void(TPublishedObject& Object, const QVariant& Value)> Set;
  // Kind ValueList: the list itself (Get/Set go through its Value).
  std::function<TStringsProperty*(TPublishedObject& Object)> ValueList;
  // Kind Style: the style object.
  std::function<TControlStyle*(TPublishedObject& Object)> Style;

  bool IsReadOnly() const { return !Set; }
};

// The published properties of one class, in declared order, and a link to
// the class it derives from. One static instance per class; the chain of
// Parent links is the class's published interface.
class TClassInfo
{
public:
  TClassInfo(const char* ClassName, const TClassInfo* Parent, QList<TPropertyInfo> Properties);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const QString& ClassName() const { return FClassName; }
  const TClassInfo* Parent() const { return FParent; }
  // This class's own properties, in declared order.
  const QList<TPropertyInfo>& OwnProperties() const { return FProperties; }
  // Every published property: this class's own first, then its parent's, up
  // to the root, each class in declared order. A name a derived class
  // publishes again hides the parent's entry.
  QList<const TPropertyInfo*> Properties() const;
  // The property named Name (letter case ignored), searched from this class
  // up; null when none.
  const TPropertyInfo* FindProperty(const QString& Name) const;
  // True when this class is ClassInfo or derives from it.
  bool InheritsFrom(const TClassInfo& ClassInfo) const;

private:
  QString FClassName;
  const TClassInfo* FParent;
  QList<TPropertyInfo> FProperties;
};

// The root of every object whose published properties the inspectors, the
// events editor, search and replace and the undo commands reach by name:
// the control classes, and later the design surface and the app document.
//
// A property path is a published property name, or a style property reached
// through its style ("NormalStyle.BackgroundColor"). Names are matched
// without regard to letter case, as the inspector matches them.
class TPublishedObject
{
public:
  TPublishedObject();
  virtual ~TPublishedObject();
  TPublishedObject(const TPublishedObject&) = delete;
  TPublishedObject& operator=(const TPublishedObject&) = delete;

  // The most-derived class's published interface.
  virtual const TClassInfo& ClassInfo() const = 0;
  // Every published property, most-derived class first (see TClassInfo).
  QList<const TPropertyInfo*> PublishedProperties() const { return ClassInfo().Properties(); }
  const TPropertyInfo* FindProperty(const QString& Name) const { return ClassInfo().FindProperty(Name); }

  // The value at Path: QString for texts, value lists, events and styles (a
  // style gives its CSS text), bool and qint32 otherwise; an invalid QVariant
  // for an unknown path or an Object property.
  virtual QVariant GetPropValue(const QString& Path) const;
  // Sets the value at Path through the property's setter (a value list
  // through SetValue, so its change event fires). False for an unknown or
  // read-only path or a value that does not convert; nothing changes then.
  virtual bool SetPropValue(const QString& Path, const QVariant& Value);
  // True when Path names something GetPropValue can read.
  virtual bool HasProp(const QString& Path) const;
  // Called by editors and undo commands after they changed the value at
  // Path (SetPropValue itself does not call it): the object brings what
  // depends on the value up to date (a visual control redraws its box).
  virtual void PropChanged(const QString& Path) { (void)Path; }

  // Outlives the object as an expired weak pointer: holders of object
  // pointers that may outlive the object (undo commands) test it first.
  std::weak_ptr<void> AliveToken() const { return FAliveToken; }

private:
  std::shared_ptr<int> FAliveToken;
};

// ---- Declaring properties --------------------------------------------------
// Helpers that build TPropertyInfo entries for a class C from its members or
// accessors, so a class's table reads as one line per property:
//
//   static const TClassInfo Info("TLabelControl", &TVisualControl::StaticClassInfo(), {
//     Published::Text<TLabelControl>("Text", "TTranslatableProperty", PropertyCategory::Runtime,
//                                     &TLabelControl::Text, &TLabelControl::SetText),
//     Published::List<TLabelControl>("Kind", "TBootstrapKindProperty", PropertyCategory::Runtime,
//                                     &TLabelControl::FKind), ...
//   });
namespace Published {

template <class C>
const C& As(const TPublishedObject& Object)
{
  return static_cast<const C&>(Object);
}
template <class C>
C& As(TPublishedObject& Object)
{
  return static_cast<C&>(Object);
}

// A text property over a getter and an optional setter (null: read-only).
template <class C>
TPropertyInfo Text(const char* Name, const char* TypeName, const QString& Category, QString (C::*Getter)() const,
                   void (C::*Setter)(const QString&) = nullptr, TPropertyKind Kind = TPropertyKind::Text)
{
  TPropertyInfo Info{QLatin1String(Name), QLatin1String(TypeName), Kind, Category, {}, {}, {}, {}};
  Info.Get = [Getter](const TPublishedObject& O) { return QVariant((As<C>(O).*Getter)()); };
  if (Setter)
    Info.Set = [Setter](TPublishedObject& O, const QVariant& V) { (As<C>(O).*Setter)(V.toString()); };
  return Info;
}

// A text property stored in a plain member (setting it runs no code).
template <class C>
TPropertyInfo Text(const char* Name, const char* TypeName, const QString& Category, QString C::*Member,
                   TPropertyKind Kind = TPropertyKind::Text)
{
  TPropertyInfo Info{QLatin1String(Name), QLatin1String(TypeName), Kind, Category, {}, {}, {}, {}};
  Info.Get = [Member](const TPublishedObject& O) { return QVariant(As<C>(O).*Member); };
  Info.Set = [Member](TPublishedObject& O, const QVariant& V) { As<C>(O).*Member = V.toString(); };
  return Info;
}

// The JavaScript code of one event, in a plain member.
template <class C>
TPropertyInfo Event(const char* Name, QString C::*Member)
{
  return Text<C>(Name, "TEventCode", QString(), Member, TPropertyKind::Event);
}

template <class C>
TPropertyInfo Boolean(const char* Name, const QString& Category, bool (C::*Getter)() const,
                      void (C::*Setter)(bool) = nullptr)
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("Boolean"), TPropertyKind::Boolean, Category, {}, {}, {}, {}};
  Info.Get = [Getter](const TPublishedObject& O) { return QVariant((As<C>(O).*Getter)()); };
  if (Setter)
    Info.Set = [Setter](TPublishedObject& O, const QVariant& V) { (As<C>(O).*Setter)(V.toBool()); };
  return Info;
}

template <class C>
TPropertyInfo Boolean(const char* Name, const QString& Category, bool C::*Member)
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("Boolean"), TPropertyKind::Boolean, Category, {}, {}, {}, {}};
  Info.Get = [Member](const TPublishedObject& O) { return QVariant(As<C>(O).*Member); };
  Info.Set = [Member](TPublishedObject& O, const QVariant& V) { As<C>(O).*Member = V.toBool(); };
  return Info;
}

template <class C>
TPropertyInfo Integer(const char* Name, const QString& Category, qint32 (C::*Getter)() const,
                      void (C::*Setter)(qint32) = nullptr)
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("Integer"), TPropertyKind::Integer, Category, {}, {}, {}, {}};
  Info.Get = [Getter](const TPublishedObject& O) { return QVariant((As<C>(O).*Getter)()); };
  if (Setter)
    Info.Set = [Setter](TPublishedObject& O, const QVariant& V) { (As<C>(O).*Setter)(V.toInt()); };
  return Info;
}

template <class C>
TPropertyInfo Integer(const char* Name, const QString& Category, qint32 C::*Member)
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("Integer"), TPropertyKind::Integer, Category, {}, {}, {}, {}};
  Info.Get = [Member](const TPublishedObject& O) { return QVariant(As<C>(O).*Member); };
  Info.Set = [Member](TPublishedObject& O, const QVariant& V) { As<C>(O).*Member = V.toInt(); };
  return Info;
}

// A value list held as a member object of type L (a TStringsProperty
// descendant). TypeName is L's class name ("TBootstrapKindProperty").
template <class C, class L>
TPropertyInfo List(const char* Name, const char* TypeName, const QString& Category, L C::*Member)
{
  TPropertyInfo Info{QLatin1String(Name), QLatin1String(TypeName), TPropertyKind::ValueList, Category, {}, {}, {}, {}};
  Info.ValueList = [Member](TPublishedObject& O) -> TStringsProperty* { return &(As<C>(O).*Member); };
  Info.Get = [Member](const TPublishedObject& O) { return QVariant((As<C>(O).*Member).Value()); };
  Info.Set = [Member](TPublishedObject& O, const QVariant& V) { (As<C>(O).*Member).SetValue(V.toString()); };
  return Info;
}

// A value list reached through an accessor (for lists held by pointer).
template <class C>
TPropertyInfo List(const char* Name, const char* TypeName, const QString& Category,
                   TStringsProperty& (C::*Accessor)())
{
  TPropertyInfo Info{QLatin1String(Name), QLatin1String(TypeName), TPropertyKind::ValueList, Category, {}, {}, {}, {}};
  Info.ValueList = [Accessor](TPublishedObject& O) -> TStringsProperty* { return &(As<C>(O).*Accessor)(); };
  Info.Get = [Accessor](const TPublishedObject& O) {
    return QVariant((const_cast<C&>(As<C>(O)).*Accessor)().Value());
  };
  Info.Set = [Accessor](TPublishedObject& O, const QVariant& V) { (As<C>(O).*Accessor)().SetValue(V.toString()); };
  return Info;
}

// A style object reached through an accessor.
template <class C>
TPropertyInfo Style(const char* Name, TControlStyle& (C::*Accessor)())
{
  TPropertyInfo Info{QLatin1String(Name), QStringLiteral("TControlStyle"), TPropertyKind::Style, QString(), {}, {}, {}, {}};
  Info.Style = [Accessor](TPublishedObject& O) { return &(As<C>(O).*Accessor)(); };
  return Info;
}

// A property without value access (the language entries).
inline TPropertyInfo Object(const char* Name, const char* TypeName)
{
  return TPropertyInfo{QLatin1String(Name), QLatin1String(TypeName), TPropertyKind::Object, QString(), {}, {}, {}, {}};
}

} // namespace Published

} // namespace Vantaro::Designtime
