/*
 * Turns lists of menu entries and of table-like rows into indented JSON text and back. Reading
 * goes through TListItemsJson, which parses the whole text into objects and looks members up
 * leniently, so a missing or mistyped member becomes an empty text or false. Writing goes through
 * TIndentedJsonWriter, which appends to one text and keeps a stack of counts, one per open
 * bracket, to place commas, line breaks and indentation. Its calls must nest, and inside an object
 * a Key must come before each value.
 */
#include "designtime/designer/listitemsjson.h"

#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Vantaro::Designtime {

// ---- Writer --------------------------------------------------------------------------------

namespace {
namespace OWN {

// The line break of the project's texts: a view file stores its texts with
// CR LF, so a list written with it reads back exactly as it was written.
const QString LineBreak = QStringLiteral("\r\n");

} // namespace OWN
} // namespace

QString TIndentedJsonWriter::Quote(const QString& Value)
{
  // The JSON document's own escaping: quotes, backslashes and control
  // characters; the text of an array of one string without its brackets.
  const QByteArray Array = QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact);
  // For the value A the array is ["A"], 5 bytes, and the middle 3 are the quoted string.
  return QString::fromUtf8(Array.mid(1, Array.size() - 2));
}

QString TIndentedJsonWriter::Indent() const
{
  // Two spaces for each bracket still open, so callers must push or pop FCounts before asking for
  // the indentation they want.
  return QString(FCounts.size() * 2, QLatin1Char(' '));
}

void TIndentedJsonWriter::BeforeValue()
{
  // A value that follows its key stays on the key's line and is not counted again, since Key
  // already counted the pair.
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  // The outermost value has no container, so it gets neither a comma nor a leading line break.
  if (FCounts.isEmpty())
    return;
  // The count before the increment tells whether something precedes this value: 0 for the first,
  // which takes no comma.
  if (FCounts.last()++ > 0)
    FText += QLatin1Char(',');
  FText += OWN::LineBreak + Indent();
}

void TIndentedJsonWriter::Begin(QChar Bracket)
{
  BeforeValue();
  FText += Bracket;
  // Pushed after the bracket is written, so the container itself is indented at its parent's level
  // and its contents one level deeper.
  FCounts.append(0);
}

void TIndentedJsonWriter::End(QChar Bracket)
{
  // Popped before Indent is called, which lines the closing bracket up with the line that opened
  // it. An End without its Begin would take from an empty list.
  const int Count = FCounts.takeLast();
  // An empty container closes on the same line, as [] or {}. An array holding one object is closed
  // on a line of its own.
  if (Count > 0)
    FText += OWN::LineBreak + Indent();
  FText += Bracket;
}

void TIndentedJsonWriter::BeginObject() { Begin(QLatin1Char('{')); }

void TIndentedJsonWriter::EndObject() { End(QLatin1Char('}')); }

void TIndentedJsonWriter::BeginArray() { Begin(QLatin1Char('[')); }

void TIndentedJsonWriter::EndArray() { End(QLatin1Char(']')); }

void TIndentedJsonWriter::Key(const QString& Name)
{
  // Needs an open object, because the count of the innermost container is changed without a check.
  if (FCounts.last()++ > 0)
    FText += QLatin1Char(',');
  FText += OWN::LineBreak + Indent() + Quote(Name) + QStringLiteral(": ");
  FAfterKey = true;
}

void TIndentedJsonWriter::String(const QString& Value)
{
  BeforeValue();
  FText += Quote(Value);
}

void TIndentedJsonWriter::Bool(bool Value)
{
  BeforeValue();
  FText += Value ? QStringLiteral("true") : QStringLiteral("false");
}

// ---- Reading -------------------------------------------------------------------------------

QList<QJsonObject> TListItemsJson::ReadObjects(const QString& Json)
{
  // A blank text is an empty list, not an error; the parser would reject it.
  if (Json.trimmed().isEmpty())
    return {};
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Json.toUtf8(), &Error);
  if (Error.error != QJsonParseError::NoError)
    throw Shared::EArgumentError(Shared::Format(Shared::Translate(QStringLiteral("The list is not valid JSON: %s (at character %d).")),
                                        {Error.errorString(), qint64(Error.offset) + 1}));
  // The reader takes only an array or an object as a whole text.
  if (Document.isObject())
    return {Document.object()};
  // One item that is not an object rejects the whole list, and the message counts items from 1.
  QList<QJsonObject> Objects;
  const QJsonArray Array = Document.array();
  for (qsizetype Index = 0; Index < Array.size(); ++Index) {
    if (!Array.at(Index).isObject())
      throw Shared::EArgumentError(
        Shared::Format(Shared::Translate(QStringLiteral("Item %d of the list is not a JSON object.")), {Index + 1}));
    Objects.append(Array.at(Index).toObject());
  }
  return Objects;
}

// The exact spelling wins even when its value has the wrong type: with "text": 5 and "Text": "A",
// asking for "text" gives 5, which Text then turns into an empty string.
QJsonValue TListItemsJson::Member(const QJsonObject& Object, const QString& Key)
{
  const auto Exact = Object.constFind(Key);
  if (Exact != Object.constEnd())
    return *Exact;
  for (auto It = Object.constBegin(); It != Object.constEnd(); ++It)
    if (It.key().compare(Key, Qt::CaseInsensitive) == 0)
      return *It;
  // Undefined is neither a string nor a Boolean and converts to an empty array, so callers need no
  // separate test for a missing member.
  return QJsonValue(QJsonValue::Undefined);
}

QString TListItemsJson::Text(const QJsonObject& Object, const QString& Key)
{
  const QJsonValue Value = Member(Object, Key);
  return Value.isString() ? Value.toString() : QString();
}

bool TListItemsJson::Flag(const QJsonObject& Object, const QString& Key)
{
  const QJsonValue Value = Member(Object, Key);
  if (Value.isBool())
    return Value.toBool();
  // Text such as "TRUE" counts as set; numbers, null and a missing member count as false.
  return Value.isString() && Value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// ---- Menus ---------------------------------------------------------------------------------

namespace {
namespace OWN {

const QString TextKey = QStringLiteral("text");
const QString KindKey = QStringLiteral("kind");
const QString ClassKey = QStringLiteral("class");
const QString IconKey = QStringLiteral("icon");
const QString ActivedKey = QStringLiteral("actived");
const QString DisabledKey = QStringLiteral("disabled");
const QString ItemsKey = QStringLiteral("items");

// A kind the object leaves out is the kind of a new entry.
QString KindOf(const QJsonObject& Object)
{
  const QJsonValue Value = TListItemsJson::Member(Object, KindKey);
  return Value.isString() ? Value.toString() : QStringLiteral("none");
}

// The members of one entry, as the entry's level has them.
void ReadEntry(const QJsonObject& Object, bool WithKind, bool WithFlags, TMenuSubitem& Entry)
{
  // Members skipped by WithKind or WithFlags keep the values Entry came with.
  Entry.Text = TListItemsJson::Text(Object, TextKey);
  if (WithKind)
    Entry.Kind = KindOf(Object);
  Entry.Classes = TListItemsJson::Text(Object, ClassKey);
  Entry.Icon = TListItemsJson::Text(Object, IconKey);
  if (WithFlags) {
    Entry.Actived = TListItemsJson::Flag(Object, ActivedKey);
    Entry.Disabled = TListItemsJson::Flag(Object, DisabledKey);
  }
}

// Must mirror ReadEntry: both take the same two switches, and a member added to only one of them
// would be lost between reading and writing.
void WriteEntry(TIndentedJsonWriter& Writer, const TMenuSubitem& Entry, bool WithKind, bool WithFlags)
{
  Writer.Key(TextKey);
  Writer.String(Entry.Text);
  if (WithKind) {
    Writer.Key(KindKey);
    Writer.String(Entry.Kind);
  }
  Writer.Key(ClassKey);
  Writer.String(Entry.Classes);
  Writer.Key(IconKey);
  Writer.String(Entry.Icon);
  if (WithFlags) {
    Writer.Key(ActivedKey);
    Writer.Bool(Entry.Actived);
    Writer.Key(DisabledKey);
    Writer.Bool(Entry.Disabled);
  }
}

} // namespace OWN
} // namespace

QList<TMenuItem> TMenuItemsJson::Read(const QString& Json, bool WithKinds)
{
  QList<TMenuItem> Items;
  for (const QJsonObject& Object : TListItemsJson::ReadObjects(Json)) {
    TMenuItem Item;
    // WithKinds also decides whether top-level entries have flags, while sub-entries always have
    // them.
    OWN::ReadEntry(Object, WithKinds, WithKinds, Item);
    // A missing "items", or one that is not an array, gives an entry without sub-entries.
    for (const QJsonValue& Value : TListItemsJson::Member(Object, OWN::ItemsKey).toArray()) {
      // Sub-entries that are not objects say nothing a sub-entry holds.
      if (!Value.isObject())
        continue;
      TMenuSubitem Subitem;
      OWN::ReadEntry(Value.toObject(), WithKinds, true, Subitem);
      Item.Items.append(Subitem);
    }
    Items.append(Item);
  }
  return Items;
}

// Pass the same WithKinds as for Read. Members that Read does not know are not carried over, so
// they are gone from the written text.
QString TMenuItemsJson::Write(const QList<TMenuItem>& Items, bool WithKinds)
{
  TIndentedJsonWriter Writer;
  Writer.BeginArray();
  for (const TMenuItem& Item : Items) {
    Writer.BeginObject();
    OWN::WriteEntry(Writer, Item, WithKinds, WithKinds);
    // Written even when there are no sub-entries, as "items": [].
    Writer.Key(OWN::ItemsKey);
    Writer.BeginArray();
    for (const TMenuSubitem& Subitem : Item.Items) {
      Writer.BeginObject();
      OWN::WriteEntry(Writer, Subitem, WithKinds, true);
      Writer.EndObject();
    }
    Writer.EndArray();
    Writer.EndObject();
  }
  Writer.EndArray();
  return Writer.Text();
}

// ---- One-level lists -------------------------------------------------------------------------

QList<QStringList> TRowsJson::Read(const QString& Json, const QStringList& Members, const QStringList& Flags)
{
  QList<QStringList> Rows;
  for (const QJsonObject& Object : TListItemsJson::ReadObjects(Json)) {
    QStringList Row;
    // Cells follow the order of Members, one per name, so a column number means the same member in
    // every row. Flags become the words True and False.
    for (const QString& Member : Members)
      Row.append(Flags.contains(Member)
                   ? (TListItemsJson::Flag(Object, Member) ? QStringLiteral("True") : QStringLiteral("False"))
                   : TListItemsJson::Text(Object, Member));
    Rows.append(Row);
  }
  return Rows;
}

QString TRowsJson::Write(const QList<QStringList>& Rows, const QStringList& Members, const QStringList& Flags)
{
  TIndentedJsonWriter Writer;
  Writer.BeginArray();
  for (const QStringList& Row : Rows) {
    Writer.BeginObject();
    for (qsizetype Column = 0; Column < Members.size(); ++Column) {
      Writer.Key(Members.at(Column));
      // A row shorter than Members yields an empty cell here, written as "" or false; cells beyond
      // Members are not written.
      const QString Cell = Row.value(Column);
      // The comparison is exact, matching the word Read produces: "True" is written as true, any
      // other cell, "true" included, as false.
      if (Flags.contains(Members.at(Column)))
        Writer.Bool(Cell == QLatin1String("True"));
      else
        Writer.String(Cell);
    }
    Writer.EndObject();
  }
  Writer.EndArray();
  return Writer.Text();
}

} // namespace Vantaro::Designtime
