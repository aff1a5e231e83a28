// The app document's published values and what it shows of them in the
// property and style panels.

#include "designtime/project/appmodule.h"

#include "designtime/controls/controlbase.h"

namespace Vantaro::Designtime {

const TClassInfo& TAppModule::StaticClassInfo()
{
  using C = TAppModule;
  // The app's values are no part of a control: they carry no category of
  // the general inspector, which the app fills by name.
  const QString None;
  static const TClassInfo Info("TAppModule", nullptr, [&None] {
    TPropertyInfo AppName{QStringLiteral("AppName"), QStringLiteral("TStringProperty"), TPropertyKind::Text,
                          None, {}, {}, {}, {}};
    AppName.Get = [](const TPublishedObject& O) { return QVariant(Published::As<C>(O).AppName()); };
    AppName.Set = [](TPublishedObject& O, const QVariant& V) { Published::As<C>(O).SetAppName(V.toString()); };
    QList<TPropertyInfo> Properties = {
      Published::Text<C>("Language", "TStringProperty", None, &C::Language),
      Published::Text<C>("LanguageName", "TStringProperty", None, &C::LanguageName),
      AppName,
      Published::Text<C>("Version", "TStringProperty", None, &C::Version),
      Published::Text<C>("LargeName", "TStringProperty", None, &C::LargeName),
      Published::Text<C>("ShortName", "TStringProperty", None, &C::ShortName),
      Published::Text<C>("Description", "TStringProperty", None, &C::Description),
      Published::List<C, TTextDirectionProperty>("TextDirection", "TTextDirectionProperty", None, &C::TextDirection),
      Published::Integer<C>("Width", None, &C::Width, &C::SetWidth),
      Published::Integer<C>("Height", None, &C::Height, &C::SetHeight),
      Published::Integer<C>("MaxWidth", None, &C::MaxWidth),
      Published::Integer<C>("MaxHeight", None, &C::MaxHeight),
      Published::Text<C>("ID", "TStringProperty", None, &C::ID),
      Published::Boolean<C>("Scale", None, &C::Scale),
      Published::List<C, TThemeProperty>("Theme", "TThemeProperty", None, &C::Theme),
      Published::List<C, TThemeColorProperty>("ThemeColor", "TThemeColorProperty", None, &C::ThemeColor),
      Published::Integer<C>("BuildNumber", None, &C::BuildNumber),
      Published::Boolean<C>("AutoincrementBuild", None, &C::AutoincrementBuild),
      Published::Text<C>("Style", "TCssProperty", None, &C::Style),
      Published::Text<C>("Metatags", "THtmlProperty", None, &C::Metatags),
      Published::Text<C>("AuthorUrl", "TStringProperty", None, &C::AuthorUrl),
      Published::Text<C>("AuthorName", "TStringProperty", None, &C::AuthorName),
      Published::Text<C>("AuthorEmail", "TStringProperty", None, &C::AuthorEmail),
      Published::Text<C>("SidebarHeader", "TStringProperty", None, &C::SidebarHeader),
      Published::List<C, TSidebarDirectionProperty>("SidebarDirection", "TSidebarDirectionProperty", None,
                                                    &C::SidebarDirection),
      Published::Text<C>("SidebarImageUrl", "TStringProperty", None, &C::SidebarImageUrl),
      Published::Text<C>("SidebarItems", "TSidebarItemsProperty", None, &C::SidebarItems),
      Published::List<C, TBootstrapKindProperty>("SidebarHeaderKind", "TBootstrapKindProperty", None,
                                                 &C::SidebarHeaderKind),
      Published::List<C, THeaderAlignProperty>("SidebarHeaderAlign", "THeaderAlignProperty", None,
                                               &C::SidebarHeaderAlign),
    };
    for (const TEventInfo& Event : AppEvents())
      Properties.append(Published::Event<C>(Event.Property, Event.Member));
    return Properties;
  }());
  return Info;
}

void TAppModule::FillPropsInspectors(IPropsInspector& Inspector)
{
  Inspector.AddInspectorProps(
    QStringLiteral("General"), *this,
    {QStringLiteral("ID"), QStringLiteral("AppName"), QStringLiteral("ShortName"), QStringLiteral("Description"),
     QStringLiteral("Scale"), QStringLiteral("Theme"), QStringLiteral("ThemeColor"), QStringLiteral("Width"),
     QStringLiteral("Height"), QStringLiteral("MaxWidth"), QStringLiteral("MaxHeight"), QStringLiteral("Style"),
     QStringLiteral("Metatags"), QStringLiteral("TextDirection"), QStringLiteral("Language"),
     QStringLiteral("LanguageName")});
  Inspector.AddInspectorProps(QStringLiteral("Sidebar"), *this,
                              {QStringLiteral("SidebarDirection"), QStringLiteral("SidebarImageUrl"),
                               QStringLiteral("SidebarHeader"), QStringLiteral("SidebarHeaderKind"),
                               QStringLiteral("SidebarHeaderAlign"), QStringLiteral("SidebarItems")});
}

void TAppModule::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  // No text, box, layout or animation categories for the app; its border
  // category starts with the shorthand.
  static const TControlBase::TStyleCategories Categories = [] {
    TControlBase::TStyleCategories Result;
    for (const auto& Category : TControlBase::ContainerStyleCategories()) {
      const QString& Name = Category.first;
      if (Name == QLatin1String("Color") || Name == QLatin1String("Interface") || Name == QLatin1String("Font") ||
          Name == QLatin1String("Background"))
        Result.append(Category);
      else if (Name == QLatin1String("Border")) {
        QStringList Props = {QStringLiteral("Border")};
        for (const QString& Prop : Category.second)
          if (Prop != QLatin1String("Border") && Prop != QLatin1String("BoxShadow") &&
              Prop != QLatin1String("BoxDecorationBreak"))
            Props.append(Prop);
        Result.append({Name, Props});
      }
    }
    return Result;
  }();
  TControlBase::AddStyleCategories(Inspectors, Categories, NormalStyle, HoverStyle, FocusStyle);
}

} // namespace Vantaro::Designtime
