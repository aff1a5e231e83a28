/*
 * Turns a language code into the flag picture that stands for it. A code is split into its
 * language and optional parts; a two-letter part with a picture on disk decides, otherwise the
 * language does, through a small table or by its own letters. Each candidate is tested against the
 * flags folder, so a country is returned only when its PNG was found at that moment. Nothing is
 * kept between calls but constant tables and patterns.
 */
#include "shared/languageflags.h"

#include "shared/programpaths.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Languages whose code is not the code of the country whose flag shows them.
const QHash<QString, QString>& LanguageCountries()
{
  // Keys are lower case, as CountryOf looks them up. Values are file names without the extension,
  // so "ca" can lead to catalonia.png. A language missing here is tried under its own code: "fr"
  // needs no row.
  static const QHash<QString, QString> Countries = {
      {QStringLiteral("en"), QStringLiteral("gb")}, {QStringLiteral("ja"), QStringLiteral("jp")},
      {QStringLiteral("zh"), QStringLiteral("cn")}, {QStringLiteral("ko"), QStringLiteral("kr")},
      {QStringLiteral("ar"), QStringLiteral("sa")}, {QStringLiteral("he"), QStringLiteral("il")},
      {QStringLiteral("el"), QStringLiteral("gr")}, {QStringLiteral("cs"), QStringLiteral("cz")},
      {QStringLiteral("da"), QStringLiteral("dk")}, {QStringLiteral("sv"), QStringLiteral("se")},
      {QStringLiteral("uk"), QStringLiteral("ua")}, {QStringLiteral("hi"), QStringLiteral("in")},
      {QStringLiteral("fa"), QStringLiteral("ir")}, {QStringLiteral("vi"), QStringLiteral("vn")},
      {QStringLiteral("sq"), QStringLiteral("al")}, {QStringLiteral("et"), QStringLiteral("ee")},
      {QStringLiteral("ga"), QStringLiteral("ie")}, {QStringLiteral("ka"), QStringLiteral("ge")},
      {QStringLiteral("kk"), QStringLiteral("kz")}, {QStringLiteral("sl"), QStringLiteral("si")},
      {QStringLiteral("sr"), QStringLiteral("rs")}, {QStringLiteral("nb"), QStringLiteral("no")},
      {QStringLiteral("nn"), QStringLiteral("no")}, {QStringLiteral("ms"), QStringLiteral("my")},
      {QStringLiteral("bn"), QStringLiteral("bd")}, {QStringLiteral("ur"), QStringLiteral("pk")},
      {QStringLiteral("sw"), QStringLiteral("tz")}, {QStringLiteral("be"), QStringLiteral("by")},
      {QStringLiteral("hy"), QStringLiteral("am")}, {QStringLiteral("tl"), QStringLiteral("ph")},
      {QStringLiteral("fil"), QStringLiteral("ph")}, {QStringLiteral("af"), QStringLiteral("za")},
      {QStringLiteral("zu"), QStringLiteral("za")}, {QStringLiteral("ca"), QStringLiteral("catalonia")},
      {QStringLiteral("cy"), QStringLiteral("wales")}, {QStringLiteral("gd"), QStringLiteral("scotland")},
      {QStringLiteral("ta"), QStringLiteral("lk")}, {QStringLiteral("km"), QStringLiteral("kh")},
      {QStringLiteral("lo"), QStringLiteral("la")}, {QStringLiteral("my"), QStringLiteral("mm")},
      {QStringLiteral("ne"), QStringLiteral("np")}, {QStringLiteral("si"), QStringLiteral("lk")},
      {QStringLiteral("mn"), QStringLiteral("mn")}, {QStringLiteral("gl"), QStringLiteral("es")},
      {QStringLiteral("eu"), QStringLiteral("es")}};
  return Countries;
}

bool FlagExists(const QString& Country)
{
  // An empty name would otherwise ask for a file called just ".png".
  return !Country.isEmpty() && QFileInfo::exists(TLanguageFlags::FlagsDirPath() + Country + QStringLiteral(".png"));
}

} // namespace OWN
} // namespace

QString TLanguageFlags::FlagsDirPath()
{
  // The folder is joined without a separator, so GetProgramFolder must end with one; callers
  // likewise append a file name straight to this result.
  return TProgramPaths::GetProgramFolder() + QStringLiteral("Images/Flags/");
}

QString TLanguageFlags::CountryOf(const QString& LanguageCode)
{
  // "pt_BR", "en-US", "zh_Hans_CN": a language, then optional parts; a
  // two-letter part is a region.
  static const QRegularExpression Shape(QStringLiteral("\\A([A-Za-z]{2,3})((?:[_-][A-Za-z0-9]+)*)\\z"));
  const QRegularExpressionMatch match = Shape.match(LanguageCode.trimmed());
  if (!match.hasMatch())
    return {};
  // The captured tail begins with its separator: "_Hans_CN" splits into an empty part, "Hans" and
  // "CN", and the empty one is dropped.
  const QStringList parts = match.captured(2).split(QRegularExpression(QStringLiteral("[_-]")), Qt::SkipEmptyParts);
  // Searched from the end, so the last two-letter part with a flag wins. In "es_419" no part has
  // two letters, and the language decides.
  for (auto part = parts.crbegin(); part != parts.crend(); ++part)
    if (part->size() == 2 && OWN::FlagExists(part->toLower()))
      return part->toLower();
  const QString language = match.captured(1).toLower();
  const QString country = OWN::LanguageCountries().value(language, language);
  return OWN::FlagExists(country) ? country : QString();
}

QString TLanguageFlags::FlagFilePath(const QString& LanguageCode)
{
  const QString country = CountryOf(LanguageCode);
  // CountryOf has already found this file, so it is not tested again.
  return country.isEmpty() ? QString() : FlagsDirPath() + country + QStringLiteral(".png");
}

} // namespace Vantaro::Shared
