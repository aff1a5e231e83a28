#pragma once

// Helpers of the control tests: two small control types standing for the
// classes built on the bases, recording inspectors, the plug-in catalogue of
// tests/data/plugins and XML text helpers.

#include "designtime/controls/controlsxml.h"
#include "designtime/controls/nonvisualcontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/visualcontrol.h"
#include "designtime/project/viewxml.h"
#include "designtime/project/xmlio.h"
#include "shared/apppluginsmodule.h"
#include "shared/controltypes.h"
#include "shared/strutils.h"
#include "support/programfolder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace Vantaro::Tests {

// The size of the view the control tests lay their controls out on.
inline const QRect ViewRect(0, 0, 360, 640);

// A control type as the control Parts describe one: a translatable text, a
// value list that redraws the box, a plain Boolean, a tab index, an event.
class TTestVisualControl : public Designtime::TVisualControl
{
public:
  static constexpr qint32 TestRole = 1010;

  explicit TTestVisualControl(const QRect& ViewRect) : Designtime::TVisualControl(ViewRect)
  {
    FKind.OnSelectedChange = [this](Designtime::TStringsProperty*) { RenderHtml(); };
    SetRole(TestRole);
  }

  static const Designtime::TClassInfo& StaticClassInfo()
  {
    using C = TTestVisualControl;
    static const Designtime::TClassInfo Info(
        "TTestVisualControl", &Designtime::TVisualControl::StaticClassInfo(),
        {
            Designtime::Published::Event<C>("EventOnClick", &C::EventOnClick),
            Designtime::Published::Text<C>("Text", "TTranslatableProperty", Designtime::PropertyCategory::Runtime,
                                           &C::Text, &C::SetText),
            Designtime::Published::List<C>("Kind", "TBootstrapKindProperty", Designtime::PropertyCategory::Runtime,
                                           &C::Kind),
            Designtime::Published::Boolean<C>("Pilled", Designtime::PropertyCategory::Runtime, &C::Pilled),
            Designtime::Published::Integer<C>("TabIndex", Designtime::PropertyCategory::Runtime, &C::TabIndex),
        });
    return Info;
  }
  const Designtime::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnClick;
  bool Pilled = false;
  qint32 TabIndex = 0;
  QString Text() const { return FText; }
  void SetText(const QString& Value)
  {
    if (FText == Value)
      return;
    FText = Value;
    RenderHtml();
  }
  Designtime::TStringsProperty& Kind() { return FKind; }

  int RenderCount = 0;
  void RenderHtml() override
  {
    ++RenderCount;
    LookRef().Caption = FText;
    LookRef().FaceFromColor = Shared::TControlTypes::KindToBgColor(FKind.Value());
    LookChanged();
  }

  void GetTranslatableProps(QStringList& Properties) const override
  {
    Properties = {QStringLiteral("text"), QStringLiteral("title")};
  }
  QString GetTranslatablePropValue(const QString& PropName) const override
  {
    if (PropName == QLatin1String("text"))
      return QLatin1Char('"') + Shared::TStrUtils::QuoteJavascript(FText) + QLatin1Char('"');
    return QString();
  }

protected:
  void SaveOwnToXML(pugi::xml_node Element) const override
  {
    Designtime::TXmlIO::WriteCDataIfNotEmpty(Element, "Text", FText);
    Designtime::TXmlIO::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("primary"));
    Designtime::TXmlIO::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
    Designtime::TXmlIO::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
    Designtime::TXmlIO::WriteCDataIfNotEmpty(Element, "ClickEvent", EventOnClick);
  }
  void LoadOwnFromXML(const pugi::xml_node& Element) override
  {
    FText = Designtime::TXmlIO::ReadCData(Element, "Text");
    FKind.SetValue(Designtime::TXmlIO::ReadText(Element, "Kind", QStringLiteral("primary")));
    Pilled = Designtime::TXmlIO::ReadBoolean(Element, "Pilled", false);
    TabIndex = Designtime::TXmlIO::ReadInteger(Element, "TabIndex", 0);
    EventOnClick = Designtime::TXmlIO::ReadCData(Element, "ClickEvent");
  }

private:
  QString FText;
  Designtime::TBootstrapKindProperty FKind;
};

// A component without a visual form: a URL and an event.
class TTestNonVisualControl : public Designtime::TNonVisualControl
{
public:
  static constexpr qint32 TestRole = 6002;

  explicit TTestNonVisualControl(const QRect& ViewRect) : Designtime::TNonVisualControl(ViewRect)
  {
    SetRole(TestRole);
    SetRoleIcon();
  }

  static const Designtime::TClassInfo& StaticClassInfo()
  {
    using C = TTestNonVisualControl;
    static const Designtime::TClassInfo Info(
        "TTestNonVisualControl", &Designtime::TNonVisualControl::StaticClassInfo(),
        {
            Designtime::Published::Event<C>("EventOnTimer", &C::EventOnTimer),
            Designtime::Published::Text<C>("Url", "TStringProperty", Designtime::PropertyCategory::Runtime, &C::Url),
        });
    return Info;
  }
  const Designtime::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnTimer;
  QString Url;

protected:
  void SaveOwnToXML(pugi::xml_node Element) const override
  {
    Designtime::TXmlIO::WriteTextIfNotEmpty(Element, "Url", Url);
    Designtime::TXmlIO::WriteCDataIfNotEmpty(Element, "TimerEvent", EventOnTimer);
  }
  void LoadOwnFromXML(const pugi::xml_node& Element) override
  {
    Url = Designtime::TXmlIO::ReadText(Element, "Url");
    EventOnTimer = Designtime::TXmlIO::ReadCData(Element, "TimerEvent");
  }
};

// A factory with the bases of the library and the two test types, so the
// tests do not depend on which control types a program links.
inline std::unique_ptr<Designtime::TControlFactory> MakeTestFactory(bool WithTestTypes = true)
{
  auto Factory = std::make_unique<Designtime::TControlFactory>();
  for (const qint32 Role : {Shared::ControlRole::Container, Shared::ControlRole::PluginVisual,
                            Shared::ControlRole::PluginNonVisual})
    Factory->Register(Role, [](qint32 R, const QRect& ViewRect) {
      return Designtime::TControlFactory::Default().Create(R, ViewRect);
    });
  if (WithTestTypes) {
    Factory->Register(TTestVisualControl::TestRole,
                      [](qint32, const QRect& ViewRect) -> std::unique_ptr<Designtime::TControlBase> {
                        return std::make_unique<TTestVisualControl>(ViewRect);
                      });
    Factory->Register(TTestNonVisualControl::TestRole,
                      [](qint32, const QRect& ViewRect) -> std::unique_ptr<Designtime::TControlBase> {
                        return std::make_unique<TTestNonVisualControl>(ViewRect);
                      });
  }
  return Factory;
}

// What FillPropsInspectors gave.
class TRecordingPropsInspector : public Designtime::IPropsInspector
{
public:
  void AddInspectorProps(const QString& Category, Designtime::TPublishedObject&, const QStringList& Props) override
  {
    Categories.append({Category, Props});
  }
  void AddGridRow(const Designtime::TGridRow& Row) override { Rows.append(Row); }

  QList<QPair<QString, QStringList>> Categories;
  QList<Designtime::TGridRow> Rows;
};

class TRecordingStyleInspectors : public Designtime::IStyleInspectors
{
public:
  struct TEntry
  {
    Designtime::TStyleState State;
    QString Category;
    Designtime::TControlStyle* Style;
    QStringList Props;
  };
  void AddStyleCategory(Designtime::TStyleState State, const QString& Category, Designtime::TControlStyle& Style,
                        const QStringList& Props) override
  {
    Entries.append({State, Category, &Style, Props});
  }
  QList<TEntry> Entries;
};

// The test plug-ins installed as the program's catalogue for the test's life.
class TTestCatalogue
{
public:
  TTestCatalogue() : FCatalogue(TestDataDir(QStringLiteral("plugins/catalogue")))
  {
    FPrevious = Shared::AppPluginsModule;
    Shared::AppPluginsModule = &FCatalogue;
  }
  ~TTestCatalogue() { Shared::AppPluginsModule = FPrevious; }

  Shared::TAppPluginsModule& Catalogue() { return FCatalogue; }
  // The component named Name (the first one in load order).
  Shared::TAppPluginComponent* Component(const QString& Name) const
  {
    for (const auto& Plugin : FCatalogue.Plugins())
      for (const auto& Comp : Plugin->Components)
        if (Comp->Name == Name)
          return Comp.get();
    return nullptr;
  }
  QString ID(const QString& Name) const
  {
    const Shared::TAppPluginComponent* Comp = Component(Name);
    return Comp ? Comp->ID : QString();
  }

private:
  Shared::TAppPluginsModule FCatalogue;
  Shared::TAppPluginsModule* FPrevious = nullptr;
};

// ---- XML text ----------------------------------------------------------------------

// The element in view-file layout, as text (CR LF turned into LF for
// readable expectations).
inline QString XmlText(const pugi::xml_node& Element)
{
  return QString::fromUtf8(Designtime::TViewXml::ElementToBytes(Element))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Saves Control into a fresh parent and returns its element's text.
inline QString SavedText(const Designtime::IXMLControl& Control)
{
  pugi::xml_document Doc;
  pugi::xml_node Parent = Doc.append_child("Controls");
  Control.SaveToXML(Parent);
  return XmlText(Parent.first_child());
}

// The element's bytes in view-file layout (CR LF kept).
inline QByteArray SavedBytes(const Designtime::IXMLControl& Control)
{
  pugi::xml_document Doc;
  pugi::xml_node Parent = Doc.append_child("Controls");
  Control.SaveToXML(Parent);
  return Designtime::TViewXml::ElementToBytes(Parent.first_child());
}

// Reads the bytes of a saved element into Control, as a view file gives them.
inline void LoadBytes(Designtime::IXMLControl& Control, const QByteArray& Bytes, bool WithName = true)
{
  pugi::xml_document Doc;
  QString Error;
  ASSERT_TRUE(Designtime::TXmlIO::LoadFromBytes(Doc, Bytes, &Error)) << Error.toStdString();
  Control.LoadFromXML(Doc.document_element(), WithName);
}

// Parses Text into Doc and returns its root element.
inline pugi::xml_node ParseXml(pugi::xml_document& Doc, const QString& Text)
{
  QString Error;
  EXPECT_TRUE(Designtime::TXmlIO::LoadFromString(Doc, Text, &Error)) << Error.toStdString();
  return Doc.document_element();
}

} // namespace Vantaro::Tests
