#include "designtime/project/xmlcomments.h"

#include <cstring>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

bool HasElements(const pugi::xml_node& Node)
{
  for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling())
    if (Child.type() == pugi::node_element)
      return true;
  return false;
}

// The place of Element among its siblings of the same name.
int IndexOfName(const pugi::xml_node& Element)
{
  int Index = 0;
  for (pugi::xml_node Sibling = Element.previous_sibling(Element.name()); Sibling;
       Sibling = Sibling.previous_sibling(Element.name()))
    ++Index;
  return Index;
}

pugi::xml_node NthChild(const pugi::xml_node& Parent, const QByteArray& Name, int Index)
{
  pugi::xml_node Child = Parent.child(Name.constData());
  for (int I = 0; Child && I < Index; ++I)
    Child = Child.next_sibling(Name.constData());
  return Child;
}

} // namespace OWN
} // namespace

void TXmlComments::Collect(const pugi::xml_node& Node, const TSkip& Skip)
{
  FComments.clear();
  QList<TStep> Path;
  CollectBelow(Node, Path, Skip);
}

void TXmlComments::CollectBelow(const pugi::xml_node& Node, QList<TStep>& Path, const TSkip& Skip)
{
  for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling()) {
    if (Child.type() == pugi::node_comment) {
      TComment Comment;
      Comment.Path = Path;
      Comment.Text = Child.value();
      for (pugi::xml_node Next = Child.next_sibling(); Next; Next = Next.next_sibling())
        if (Next.type() == pugi::node_element) {
          Comment.Before = Next.name();
          Comment.BeforeIndex = OWN::IndexOfName(Next);
          break;
        }
      FComments.append(Comment);
      continue;
    }
    if (Child.type() != pugi::node_element || (Skip && Skip(Child)))
      continue;
    if (!OWN::HasElements(Child)) {
      // Inside a value: kept just before the value's element.
      for (pugi::xml_node Inner = Child.first_child(); Inner; Inner = Inner.next_sibling())
        if (Inner.type() == pugi::node_comment)
          FComments.append({Path, Child.name(), OWN::IndexOfName(Child), Inner.value()});
      continue;
    }
    Path.append({Child.name(), OWN::IndexOfName(Child)});
    CollectBelow(Child, Path, Skip);
    Path.removeLast();
  }
}

void TXmlComments::Restore(pugi::xml_node Node) const
{
  for (const TComment& Comment : FComments) {
    // The deepest element of the path that is written again; the comment
    // goes to its end when the path does not go on.
    pugi::xml_node Parent = Node;
    bool Whole = true;
    for (const TStep& Step : Comment.Path) {
      const pugi::xml_node Next = OWN::NthChild(Parent, Step.Name, Step.Index);
      if (!Next || !OWN::HasElements(Next)) {
        Whole = false;
        break;
      }
      Parent = Next;
    }
    const pugi::xml_node Before =
      Whole && !Comment.Before.isEmpty() ? OWN::NthChild(Parent, Comment.Before, Comment.BeforeIndex) : pugi::xml_node();
    pugi::xml_node Added = Before ? Parent.insert_child_before(pugi::node_comment, Before)
                                  : Parent.append_child(pugi::node_comment);
    Added.set_value(Comment.Text.constData());
  }
}

} // namespace Vantaro::Designtime
