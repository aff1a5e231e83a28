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

using namespace Vantaro::Designtime;

// The size of the view the control tests lay their controls out on.
inline const QRect ViewRect(0, 0, 360, 640);

// A control type as the control Parts describe one: a translatable text, a
// value list that redraws the box, a plain Boolean, a tab index, an event.
class TTestVisualControl : public TVisualControl
{
public:
  static constexpr qint32 TestRole = 1010;

  explicit TTestVisualControl(const QRect& ViewRect) : TVisualControl(ViewRect)
  {
    FKind.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
    SetRole(TestRole);
  }

  static const TClassInfo& StaticClassInfo()
  {
    using C = TTestVisualControl;
    static const TClassInfo Info("TTestVisualControl", &TVisualControl::StaticClassInfo(),
                                 {
                                   Published::Event<C>("EventOnClick", &C::EventOnClick),
                                   Published::Text<C>("Text", "TTranslatableProperty", PropertyCategory::Runtime,
                                                      &C::Text, &C::SetText),
                                   Published::List<C>("Kind", "TBootstrapKindProperty", PropertyCategory::Runtime,
                                                      &C::Kind),
                                   Published::Boolean<C>("Pilled", PropertyCategory::Runtime, &C::Pilled),
                                   Published::Integer<C>("TabIndex", PropertyCategory::Runtime, &C::TabIndex),
                                 });
    return Info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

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
  TStringsProperty& Kind() { return FKind; }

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
    TXmlIO::WriteCDataIfNotEmpty(Element, "Text", FText);
    TXmlIO::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("primary"));
    TXmlIO::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
    TXmlIO::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
    TXmlIO::WriteCDataIfNotEmpty(Element, "ClickEvent", EventOnClick);
  }
  void LoadOwnFromXML(const pugi::xml_node& Element) override
  {
    FText = TXmlIO::ReadCData(Element, "Text");
    FKind.SetValue(TXmlIO::ReadText(Element, "Kind", QStringLiteral("primary")));
    Pilled = TXmlIO::ReadBoolean(Element, "Pilled", false);
    TabIndex = TXmlIO::ReadInteger(Element, "TabIndex", 0);
    EventOnClick = TXmlIO::ReadCData(Element, "ClickEvent");
  }

private:
  QString FText;
  TBootstrapKindProperty FKind;
};

// A component without a visual form: a URL and an event.
class TTestNonVisualControl : public TNonVisualControl
{
public:
  static constexpr qint32 TestRole = 6002;

  explicit TTestNonVisualControl(const QRect& ViewRect) : TNonVisualControl(ViewRect)
  {
    SetRole(TestRole);
    SetRoleIcon();
  }

  static const TClassInfo& StaticClassInfo()
  {
    using C = TTestNonVisualControl;
    static const TClassInfo Info("TTestNonVisualControl", &TNonVisualControl::StaticClassInfo(),
                                 {
                                   Published::Event<C>("EventOnTimer", &C::EventOnTimer),
                                   Published::Text<C>("Url", "TStringProperty", PropertyCategory::Runtime, &C::Url),
                                 });
    return Info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  QString EventOnTimer;
  QString Url;

protected:
  void SaveOwnToXML(pugi::xml_node Element) const override
  {
    TXmlIO::WriteTextIfNotEmpty(Element, "Url", Url);
    TXmlIO::WriteCDataIfNotEmpty(Element, "TimerEvent", EventOnTimer);
  }
  void LoadOwnFromXML(const pugi::xml_node& Element) override
  {
    Url = TXmlIO::ReadText(Element, "Url");
    EventOnTimer = TXmlIO::ReadCData(Element, "TimerEvent");
  }
};

// A factory with the bases of the library and the two test types, so the
// tests do not depend on which control types a program links.
inline std::unique_ptr<TControlFactory> MakeTestFactory(bool WithTestTypes = true)
{
  auto Factory = std::make_unique<TControlFactory>();
  for (const qint32 Role : {Shared::ControlRole::Container, Shared::ControlRole::PluginVisual,
                            Shared::ControlRole::PluginNonVisual})
    Factory->Register(Role, [](qint32 R, const QRect& ViewRect) {
      return TControlFactory::Default().Create(R, ViewRect);
    });
  if (WithTestTypes) {
    Factory->Register(TTestVisualControl::TestRole, [](qint32, const QRect& ViewRect) -> std::unique_ptr<TControlBase> {
      return std::make_unique<TTestVisualControl>(ViewRect);
    });
    Factory->Register(TTestNonVisualControl::TestRole,
                      [](qint32, const QRect& ViewRect) -> std::unique_ptr<TControlBase> {
                        return std::make_unique<TTestNonVisualControl>(ViewRect);
                      });
  }
  return Factory;
}

// What FillPropsInspectors gave.
class TRecordingPropsInspector : public IPropsInspector
{
public:
  void AddInspectorProps(const QString& Category, TPublishedObject&, const QStringList& Props) override
  {
    Categories.append({Category, Props});
  }
  void AddGridRow(const TGridRow& Row) override { Rows.append(Row); }

  QList<QPair<QString, QStringList>> Categories;
  QList<TGridRow> Rows;
};

class TRecordingStyleInspectors : public IStyleInspectors
{
public:
  struct TEntry
  {
    TStyleState State;
    QString Category;
    TControlStyle* Style;
    QStringList Props;
  };
  void AddStyleCategory(TStyleState State, const QString& Category, TControlStyle& Style,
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
  return QString::fromUtf8(TViewXml::ElementToBytes(Element)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Saves Control into a fresh parent and returns its element's text.
inline QString SavedText(const IXMLControl& Control)
{
  pugi::xml_document Doc;
  pugi::xml_node Parent = Doc.append_child("Controls");
  Control.SaveToXML(Parent);
  return XmlText(Parent.first_child());
}

// The element's bytes in view-file layout (CR LF kept).
inline QByteArray SavedBytes(const IXMLControl& Control)
{
  pugi::xml_document Doc;
  pugi::xml_node Parent = Doc.append_child("Controls");
  Control.SaveToXML(Parent);
  return TViewXml::ElementToBytes(Parent.first_child());
}

// Reads the bytes of a saved element into Control, as a view file gives them.
inline void LoadBytes(IXMLControl& Control, const QByteArray& Bytes, bool WithName = true)
{
  pugi::xml_document Doc;
  QString Error;
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Doc, Bytes, &Error)) << Error.toStdString();
  Control.LoadFromXML(Doc.document_element(), WithName);
}

// Parses Text into Doc and returns its root element.
inline pugi::xml_node ParseXml(pugi::xml_document& Doc, const QString& Text)
{
  QString Error;
  EXPECT_TRUE(TXmlIO::LoadFromString(Doc, Text, &Error)) << Error.toStdString();
  return Doc.document_element();
}

} // namespace Vantaro::Tests
