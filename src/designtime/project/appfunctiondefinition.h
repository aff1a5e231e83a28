#pragma once

#include "designtime/project/objectlist.h"

#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Designtime {

// One parameter of a user function.
class TAppFunctionArgument
{
public:
  QString Name;
  QString AType = QStringLiteral("string"); // "string", "number", "boolean", "array", "object", "mixed"
  QString Description;

  // Writes Name, Type and Description (all always) into ArgumentElement.
  void SaveToXML(pugi::xml_node ArgumentElement) const;
  // Position is 1-based within the function; an absent Name reads as
  // "argument<Position>", an absent Type as "string".
  void LoadFromXML(const pugi::xml_node& ArgumentElement, int Position);
};

// One user function of the app (an element of the app's AppFunctions).
class TAppFunctionDefinition
{
public:
  QString Name;
  QString Code;
  QString Description;
  TObjectList<TAppFunctionArgument> Arguments;

  // Writes Name (text), Description (CDATA), Arguments (one Argument each, in
  // list order) and Code (CDATA), all always, into FunctionElement.
  void SaveToXML(pugi::xml_node FunctionElement) const;
  // Replaces every member from FunctionElement. Position is the 1-based
  // position of the Function element: an absent Name reads as
  // "function<Position>" (a present but empty one stays empty).
  void LoadFromXML(const pugi::xml_node& FunctionElement, int Position);
};

using TAppFunctions = TObjectList<TAppFunctionDefinition>;

// Appends one Function element per function to FunctionsElement, in list order.
void SaveFunctionsToXML(const TAppFunctions& Functions, pugi::xml_node FunctionsElement);
// Clears Functions and refills it from FunctionElements (the matches of
// "//Vantaro/App/Functions/Function", in document order).
void LoadFunctionsFromXML(TAppFunctions& Functions, const std::vector<pugi::xml_node>& FunctionElements);

} // namespace Vantaro::Designtime
