#pragma once

#include "designtime/project/designobject.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Vantaro::Designtime {

// The event code and the long texts of a design object, reached by name:
// what the events editor and the long-property editor read and write.
// Stateless.
//
// Events: a plug-in control has its component's events (in definition
// order, code kept by the control); the app, a view document and every
// other control have one text property "EventOn<Name>" per event, shown as
// <Name>: the app's and the view's in their tables' order, a control's in
// its published order (own class first, then its ancestors).
//
// Long texts: a plug-in control's component property of that name (its
// declared default until set); any other object's published property of
// exactly that name, as text. The app and the view documents reach their
// long texts through Published() once they publish their properties; until
// then the app's "Style" and "Metatags" and the view's "Classes" and
// "TransitionName" are reached directly.
class TDesignObjectCode
{
public:
  TDesignObjectCode() = delete;

  // The events as the editor shows them (without "EventOn").
  static QStringList EventNames(const TDesignObject& Object);
  // The code of the event shown as Name (exactly); nullopt when the object
  // has no such event.
  static std::optional<QString> EventCode(const TDesignObject& Object, const QString& Name);
  // Stores Code; false when the object has no such event.
  static bool SetEventCode(const TDesignObject& Object, const QString& Name, const QString& Code);

  // The text of the long property PropName (exactly); nullopt when the
  // object has none of that name.
  static std::optional<QString> PropText(const TDesignObject& Object, const QString& PropName);
  // Stores Text; false when there is no such property or it refuses it.
  static bool SetPropText(const TDesignObject& Object, const QString& PropName, const QString& Text);

  // The name the object is known by: the control's or the view's name, the
  // app's name.
  static QString ObjectName(const TDesignObject& Object);
  // True when Inner is Outer or lies inside it: a control inside a
  // container (at any depth), a control on a view document, anything of
  // the app.
  static bool IsInside(const TDesignObject& Inner, const TDesignObject& Outer);
};

} // namespace Vantaro::Designtime
