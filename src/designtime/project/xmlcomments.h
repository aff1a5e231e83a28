#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// The comments of a part of a file, kept by the object that reads and
// writes that part (a view, a control, the project file), so that a save
// writes back the text a person or another program put there. No reader
// takes a value from a comment; it is the user's text all the same.
//
// A comment is kept by the path of the element that held it and the element
// that followed it, and written back at the same place: before that element
// when it is written again, else at the end of the deepest element of the
// path that is. A comment inside a value (<Text>a<!-- x -->b</Text>) goes
// just before the value's element: the value is written in one piece, which
// a comment inside would split. Restored at those places, the comments of a
// part are read back at the same places, so an unchanged part is written
// with the same bytes at every save.
class TXmlComments
{
public:
  // Elements whose comments another object keeps (a control inside a view).
  using TSkip = std::function<bool(const pugi::xml_node& Element)>;

  // Keeps every comment below Node (a document or an element), apart from
  // those inside elements Skip names; replaces what was kept before.
  void Collect(const pugi::xml_node& Node, const TSkip& Skip = {});
  // Puts the kept comments into Node, the same part as written anew.
  void Restore(pugi::xml_node Node) const;
  bool IsEmpty() const { return FComments.isEmpty(); }
  void Clear() { FComments.clear(); }

private:
  struct TStep
  {
    QByteArray Name;
    int Index = 0; // among the siblings of that name
  };
  struct TComment
  {
    QList<TStep> Path;  // from the part's node to the element that held it
    QByteArray Before;  // the element it came before; empty at the end
    int BeforeIndex = 0;
    QByteArray Text;
  };

  void CollectBelow(const pugi::xml_node& Node, QList<TStep>& Path, const TSkip& Skip);

  QList<TComment> FComments;
};

} // namespace Vantaro::Designtime
