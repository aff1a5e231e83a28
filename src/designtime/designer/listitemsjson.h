#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace Vantaro::Designtime {

// Writes JSON text indented by two spaces per level, one member per line
// (lines ended by CR LF, as the project's files store texts),
// members in the order they are written (QJsonObject would sort them: the
// list properties' member order is part of what the generated app and
// older files expect). Strings are escaped as JSON requires and nothing
// more. An empty array or object is written as [] or {}.
class TIndentedJsonWriter
{
public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Precedes every value of an object.
  void Key(const QString& Name);
  void String(const QString& Value);
  void Bool(bool Value);

  const QString& Text() const { return FText; }

  // Value as a quoted JSON string.
  static QString Quote(const QString& Value);

private:
  void BeforeValue();
  void Begin(QChar Bracket);
  void End(QChar Bracket);
  QString Indent() const;

  QString FText;
  // Per open object or array: how many members or elements it has so far.
  QList<int> FCounts;
  bool FAfterKey = false;
};

// The list-valued properties (sidebar, navbar and dropdown items, media and
// carousel sources) are JSON arrays of objects held as texts. Reading one
// takes every object on its own: a member an object lacks reads as the
// empty text or false, never as the value of the object before it, and the
// members may come in any order and any letter case. A single object reads
// as a list of one. Members the list does not know are not kept.
class TListItemsJson
{
public:
  TListItemsJson() = delete;

  // The objects of a list text, in order; none for an empty (or blank)
  // text. Text that is not a well-formed JSON array or object, or an
  // array holding anything but objects, throws
  // Shared::EArgumentError with a message that says what is wrong and
  // where.
  static QList<QJsonObject> ReadObjects(const QString& Json);

  // The member named Key in any letter case (the first such member).
  static QJsonValue Member(const QJsonObject& Object, const QString& Key);
  // A text member; empty when absent or not a string.
  static QString Text(const QJsonObject& Object, const QString& Key);
  // A flag: true for the JSON true and for the text "true" in any letter
  // case (lists written by hand); anything else is false.
  static bool Flag(const QJsonObject& Object, const QString& Key);
};

// One entry of a sidebar or navbar menu; an entry of the first level also
// holds its sub-entries. The navbar's first level has no kind and no flags.
struct TMenuSubitem
{
  QString Text;
  QString Kind = QStringLiteral("none");
  QString Classes;
  QString Icon;
  bool Actived = false;
  bool Disabled = false;
};

struct TMenuItem : TMenuSubitem
{
  QList<TMenuSubitem> Items;
};

// The two menus' JSON forms. Sidebar objects: "text", "kind", "class",
// "icon", "actived", "disabled", "items" (sub-items with the first six);
// navbar objects: "text", "class", "icon", "items" (sub-items with "text",
// "class", "icon", "actived", "disabled"). Written in exactly that order.
class TMenuItemsJson
{
public:
  TMenuItemsJson() = delete;

  // WithKinds: the sidebar form (kind and flags at the first level too).
  static QList<TMenuItem> Read(const QString& Json, bool WithKinds);
  static QString Write(const QList<TMenuItem>& Items, bool WithKinds);
};

// The one-level lists: each row a list of column texts, each column one
// member. A member named in Flags is a Boolean in the JSON and "True" /
// "False" in its column; the others are strings.
class TRowsJson
{
public:
  TRowsJson() = delete;

  static QList<QStringList> Read(const QString& Json, const QStringList& Members, const QStringList& Flags = {});
  // Only exactly "True" in a flag column writes true.
  static QString Write(const QList<QStringList>& Rows, const QStringList& Members, const QStringList& Flags = {});
};

} // namespace Vantaro::Designtime
