// "Success." means an app the browser runs and platform projects their tools
// take: copies of the bundled example with generated code, values and option
// values (the platforms' rules and just outside them) compiled by the staged
// VantaroCLI, each judged by the real tools. Invariant: exit 0 means every
// script of the app parses in node (the browser's engine family) and every
// platform file passes its tool's own check (Capacitor's app ID and name
// checks, npm's version rule, Cordova's config.xml parser, the shell); and a
// piece those tools refuse never ends in exit 0.
#include "command/clitesting.h"
#include "support/generatorseeds.h"
#include "support/hangguard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

constexpr quint32 AppsSeed = 4901;
constexpr int CasesPerRound = 16;

// Generated code: a fragment joined from pieces that parse, with, when
// Broken, one piece that does not, each a way code is broken (an open
// bracket, a body that closes its function and opens another, the end of a
// CDATA section written back, a line comment taking what follows, a
// declaration of the handler's own names).
QString Code(TGeneratorRandom& R, bool Broken)
{
  static const QStringList Good = {
    QStringLiteral("app.count = (app.count || 0) + 1;"),
    QStringLiteral("const f = async () => { await Promise.resolve(1); };"),
    QStringLiteral("let { a, ...rest } = { a: 1, b: 2 };"),
    QStringLiteral("try { JSON.parse('x'); } catch { }"),
    // The nullish assignment, written so that no "??=" stands in the source:
    // that spelled a trigraph once, and the compiler still warns of it.
    QStringLiteral("app.x ?" "?= app.y?.z ?? 0;"),
    QStringLiteral("// a comment"),
    QStringLiteral("if (app.x) {\n  app.y = `t${app.x}`;\n}"),
  };
  static const QStringList Bad = {
    QStringLiteral("return (;"),          QStringLiteral("}, evil() {"),        QStringLiteral("}); (function () {"),
    QStringLiteral("window.__]]> = 1;"),  QStringLiteral("if (x) {"),           QStringLiteral("let view = 1;"),
    QStringLiteral("app.a = \"open;"),    QStringLiteral("x = /a/gg;"),         QStringLiteral("break;"),
  };
  QStringList Lines;
  const int Count = 1 + R.Below(3);
  for (int I = 0; I < Count; ++I) {
    // Each piece once: a declaration made twice in one scope (of "a", of
    // "f") does not parse, and such code is no code that parses.
    const QString Piece = R.Pick(Good);
    if (!Lines.contains(Piece))
      Lines.append(Piece);
  }
  if (Broken)
    Lines.insert(R.Below(Lines.size() + 1), R.Pick(Bad));
  return Lines.join(QLatin1Char('\n'));
}

// A resource value or translation: a JavaScript expression or, when
// Broken, what a model or a hand may give instead that does not parse in
// its place (the one rule of both refuses it).
QString Value(TGeneratorRandom& R, bool Broken)
{
  static const QStringList Good = {
    QStringLiteral("\"Hola mundo\""), QStringLiteral("'it\\'s'"),  QStringLiteral("`t 2`"),
    QStringLiteral("42"),             QStringLiteral("[1, \"a\"]"), QStringLiteral("{ a: \"b\" }"),
    QStringLiteral("\"a\\nb\""),     QStringLiteral("\"a\" +\n  \"b\""), QStringLiteral("new Date(0)"),
    QStringLiteral("`t ${1 + 1}`"),    QStringLiteral("[1, , 2]"),
  };
  static const QStringList Bad = {
    QStringLiteral("Hola mundo"), QStringLiteral("\"open"), QStringLiteral("\"x\" // note"),
    QStringLiteral("1}); ({y: 2"), QStringLiteral("<b>bold</b>"), QStringLiteral("\"a\" \"b\""),
  };
  return R.Pick(Broken ? Bad : Good);
}

// What one case breaks: nothing, or one piece of code, one value or one
// option value, from those just outside its platform's rule.
enum TBroken {
  bkNothing, bkFunction, bkAppEvent, bkViewEvent, bkControlEvent, bkResource, bkTranslation, bkId, bkName,
  bkVersion, bkDescription, bkPlatformVersion, bkJavaHome, bkExtraXml, bkElectron, bkCapacitorConfig, bkCount
};

// The value of an option: from Good, or from Bad when it is the broken one.
QString Option(TGeneratorRandom& R, bool Broken, const QStringList& Good, const QStringList& Bad)
{
  return R.Pick(Broken ? Bad : Good);
}

QString XmlText(const QString& Text) { return Text.toHtmlEscaped(); }

// One generated copy: the example with its code, values and option values
// (each drawn from those its platform takes and those just outside them)
// replaced; Bodies and Values are the scripts put in, for the judge.
struct TAppCopy
{
  QString Dir;
  QJsonArray Bodies;
  QJsonArray Values;
  QStringList Description;
  int Broken = 0;
};

// What a case of a round breaks: as its seed draws, or, for the first two
// cases of every round, nothing and one thing, so that every round judges
// both sides.
enum class TSide { Drawn, Nothing, Something };

TAppCopy MakeAppCopy(const QString& Dir, quint64 Seed, TSide Side)
{
  TGeneratorRandom R(Seed);
  TAppCopy Copy;
  Copy.Dir = Dir;
  const QString Project = CopyExample(Dir);

  // Nothing broken in one case of four, one thing in the others.
  int Broken = R.Chance(25) ? bkNothing : 1 + R.Below(bkCount - 1);
  if (Side == TSide::Nothing)
    Broken = bkNothing;
  else if (Side == TSide::Something && Broken == bkNothing)
    Broken = 1 + R.Below(bkCount - 1);
  const QString Function = Code(R, Broken == bkFunction);
  const QString Event = Code(R, Broken == bkAppEvent);
  const QString Show = Code(R, Broken == bkViewEvent);
  const QString Click = Code(R, Broken == bkControlEvent);
  const QString Resource = Value(R, Broken == bkResource);
  const QString Translation = Value(R, Broken == bkTranslation);
  for (const QString& Body : {Function, Event, Show, Click})
    Copy.Bodies.append(Body);
  Copy.Values = {Resource, Translation};

  const QString Id = Option(R, Broken == bkId, {QStringLiteral("com.quorvel.hello"), QStringLiteral("com.Example_1.A2")},
                            {QStringLiteral("com.my app"), QStringLiteral("com.\"q\".app"), QStringLiteral("com.a&<b.c"),
                             QStringLiteral("com.caf\u00e9.app"), QStringLiteral("com.1st.app"), QString(),
                             QStringLiteral("com.") + QString(300, QLatin1Char('a'))});
  const QString Name = Option(R, Broken == bkName, {QStringLiteral("Hello"), QString(45, QLatin1Char('n')),
                                                    QStringLiteral("Tom \"Q\" & Jerry")},
                              {QString(), QString(46, QLatin1Char('n'))});
  const QString Version = Option(R, Broken == bkVersion, {QStringLiteral("1.0.0"), QStringLiteral("2.10.3")},
                                 {QStringLiteral("1.0"), QStringLiteral("v1"), QStringLiteral("1.0-beta"),
                                  QStringLiteral("1\"2"), QString()});
  const QString Description = Option(R, Broken == bkDescription,
                                     {QStringLiteral("An app"), QString(250, QLatin1Char('d'))},
                                     {QString(251, QLatin1Char('d'))});
  const QString PlatformVersion =
    Option(R, Broken == bkPlatformVersion, {QStringLiteral("latest"), QString(), QStringLiteral("4.0.0")},
           {QStringLiteral("8.1.1\""), QStringLiteral("`id`"), QStringLiteral("$(id)")});
  const QString JavaHome = Option(R, Broken == bkJavaHome, {QString(), QStringLiteral("C:\\Tools & SDKs\\jdk")},
                                  {QStringLiteral("C:\\a\"b")});
  const QString ExtraXml = Option(R, Broken == bkExtraXml,
                                  {QString(), QStringLiteral("<preference name=\"A\" value=\"b\" />")},
                                  {QStringLiteral("<preference name=\"A\">")});
  const QString Electron = Option(R, Broken == bkElectron,
                                  {QString(), QStringLiteral("{\"browserWindow\": {\"width\": 800}}")},
                                  {QStringLiteral("{width: 800}")});
  const QString CapacitorConfig = Option(
    R, Broken == bkCapacitorConfig,
    {QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", \"webDir\": \"www\"}")},
    {QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", \"webDir\": \"www\""),
     QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", _SIGNING_OPTIONS_}")});
  Copy.Broken = Broken;
  Copy.Description = {QStringLiteral("id=") + Id, QStringLiteral("name=") + Name.left(8),
                      QStringLiteral("version=") + Version, QStringLiteral("platform version=") + PlatformVersion,
                      QStringLiteral("java home=") + JavaHome, QStringLiteral("extra xml=") + ExtraXml,
                      QStringLiteral("electron=") + Electron, QStringLiteral("capacitor=") + CapacitorConfig.right(20)};
  for (const QString& Body : {Function, Event, Show, Click})
    Copy.Description.append(QStringLiteral("code=") + Body);
  Copy.Description << QStringLiteral("value=") + Resource << QStringLiteral("translation=") + Translation;

  // Inside a CDATA section, as a project file writer keeps it: a "]]>" of
  // the text would end the section, so the section is split inside it.
  const auto InCdata = [](QString Text) { return Text.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")); };
  const auto Cdata = [&InCdata](const QString& Text) -> QString {
    return QStringLiteral("<![CDATA[") + InCdata(Text) + QStringLiteral("]]>");
  };
  // The first From in File replaced by To.
  const auto Replace = [](const QString& File, const QString& From, const QString& To) {
    QFile Text(File);
    if (!Text.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << File.toStdString();
      return;
    }
    QString Content = QString::fromUtf8(Text.readAll());
    Text.close();
    const qsizetype At = Content.indexOf(From);
    if (At < 0) {
      ADD_FAILURE() << "no " << From.toStdString() << " in " << File.toStdString();
      return;
    }
    Content.replace(At, From.size(), To);
    WriteBytes(File, Content.toUtf8());
  };
  Replace(Project, QStringLiteral("<ID>com.quorvel.hello</ID>"), QStringLiteral("<ID>") + XmlText(Id) + QStringLiteral("</ID>"));
  Replace(Project, QStringLiteral("<Name>Hello</Name>"), QStringLiteral("<Name>") + XmlText(Name) + QStringLiteral("</Name>"));
  Replace(Project, QStringLiteral("<Version>1.0.0</Version>"),
          QStringLiteral("<Version>") + XmlText(Version) + QStringLiteral("</Version><Description>") +
            XmlText(Description) + QStringLiteral("</Description>"));
  Replace(Project, QStringLiteral("<![CDATA[      name = String"),
          QStringLiteral("<![CDATA[") + InCdata(Function) + QStringLiteral("]]><![CDATA[\n      name = String"));
  Replace(Project, QStringLiteral("<MountedEvent><![CDATA[console.log(app.greet(\"world\"));]]>"),
          QStringLiteral("<MountedEvent>") + Cdata(Event));
  Replace(Project, QStringLiteral("<Resources />"),
          QStringLiteral("<Resources><Resource><Name>r</Name><Value>") + Cdata(Resource) +
            QStringLiteral("</Value><Languages><Language Code=\"es\"><Value>") + Cdata(Translation) +
            QStringLiteral("</Value></Language></Languages></Resource></Resources>"));
  Replace(Project, QStringLiteral("<Translations />"),
          QStringLiteral("<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>"));
  Replace(Project, QStringLiteral("<Config />\r\n      <Plugins />"),
          QStringLiteral("<Config><JsonConfig>") + Cdata(CapacitorConfig) + QStringLiteral("</JsonConfig></Config>\r\n      <Plugins />"));
  Replace(Project, QStringLiteral("<Plugins />\r\n      <Electron />"),
          QStringLiteral("<Plugins />\r\n      <Electron><CordovaVersion>") + XmlText(PlatformVersion) +
            QStringLiteral("</CordovaVersion><Settings>") + Cdata(Electron) + QStringLiteral("</Settings></Electron>"));
  Replace(Project, QStringLiteral("<Config />\r\n      <Paths />"),
          QStringLiteral("<Config><ExtraXML>") + Cdata(ExtraXml) + QStringLiteral("</ExtraXML></Config>\r\n      <Paths><JavaHome>") +
            XmlText(JavaHome) + QStringLiteral("</JavaHome></Paths>"));
  const QString Main = Dir + QStringLiteral("/__project/views/Main.xml");
  Replace(Main, QStringLiteral("<![CDATA[app.mainShown"),
          QStringLiteral("<![CDATA[") + InCdata(Show) + QStringLiteral("\napp.mainShown"));
  Replace(Main, QStringLiteral("<![CDATA[view.greeting.text"),
          QStringLiteral("<![CDATA[") + InCdata(Click) + QStringLiteral("\nview.greeting.text"));
  return Copy;
}

// The judge, in one node for a round: for each copy, what its tools refuse
// of what it wrote (exit 0) or of what was put in (any exit).
QString JudgeScript()
{
  return QStringLiteral(R"JS(
const fs = require('fs'), path = require('path'), vm = require('vm'), cp = require('child_process');
const tools = process.argv[1];
const semver = require(path.join(tools, 'semver'));
const { checkAppId, checkAppName } = require(path.join(tools, '@capacitor/cli/dist/common.js'));
const { ConfigParser } = require(path.join(tools, 'cordova-common'));
const copies = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const read = (f) => fs.readFileSync(f, 'utf8').replace(/^\uFEFF/, '');
(async () => {
  const verdicts = [];
  for (const c of copies) {
    const bad = [];
    // A body by itself, as the engine's Function constructor takes one; a
    // value in its place among members. Nothing is run.
    const parses = (make) => { try { make(); return true; } catch (e) { return false; } };
    const refused = [];
    c.bodies.forEach((b) => { if (!parses(() => new Function('event', b))) refused.push('code: ' + b); });
    c.values.forEach((v) => { if (!parses(() => new vm.Script('({x: ' + v + ',\ny: 0})'))) refused.push('value: ' + v); });
    if (c.exit === 0) {
      if (refused.length) bad.push('exit 0, yet node refuses ' + refused.join(' | '));
      const out = path.join(c.dir, 'compiled');
      for (const f of fs.readdirSync(path.join(out, 'www/app/scripts')).filter((f) => f.endsWith('.js'))) {
        try { new vm.Script(read(path.join(out, 'www/app/scripts', f))); } catch (e) { bad.push(f + ': ' + e.message); }
      }
      const config = JSON.parse(read(path.join(out, 'capacitor/capacitor.config.json')));
      const idProblem = await checkAppId({}, config.appId);
      if (idProblem) bad.push('Capacitor: ' + idProblem.trim().split('\n')[0]);
      const nameProblem = await checkAppName({}, config.appName);
      if (nameProblem) bad.push('Capacitor: ' + nameProblem);
      for (const p of ['capacitor/package.json', 'cordova/package.json']) {
        const v = JSON.parse(read(path.join(out, p))).version;
        if (!semver.valid(v)) bad.push(p + ': npm refuses the version ' + JSON.stringify(v));
      }
      try { new ConfigParser(path.join(out, 'cordova/config.xml')); } catch (e) { bad.push('config.xml: ' + e.message); }
      JSON.parse(read(path.join(out, 'cordova/electron_settings.json')));
      JSON.parse(read(path.join(out, 'manifest.json')));
      for (const dir of ['cordova', 'capacitor'])
        for (const f of fs.readdirSync(path.join(out, dir)).filter((f) => f.endsWith('.sh'))) {
          const r = cp.spawnSync('sh', ['-n', path.join(out, dir, f)], { encoding: 'utf8' });
          if (r.status !== 0) bad.push(f + ': ' + r.stderr.trim());
        }
    }
    verdicts.push(bad);
  }
  console.log(JSON.stringify(verdicts));
})().catch((e) => { console.log(JSON.stringify({ crash: String(e && e.stack || e) })); });
)JS");
}

class CompiledApps : public ::testing::Test
{
protected:
  QTemporaryDir FWork{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                        ? QStringLiteral("/dev/shm/vantaro-compiled-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vantaro-compiled-XXXXXX")};
};

TEST_F(CompiledApps, ExitZeroMeansEveryScriptParsesAndEveryPlatformFilePassesItsToolGenerated)
{
  const QString Tools = QStringLiteral(VANTARO_SOURCE_DIR "/tests/platform/node_modules");
  ASSERT_TRUE(QFileInfo(Tools + QStringLiteral("/@capacitor/cli/dist/common.js")).isFile())
    << "the platform tools are missing: run tools/install-deps.sh";
  for (const quint32 Round : GeneratorSeeds(AppsSeed)) {
    QJsonArray Copies;
    std::vector<TAppCopy> Made;
    int Compiled = 0;
    for (int I = 0; I < CasesPerRound; ++I) {
      const quint64 Seed = CaseSeed(Round, I);
      const TSide Side = I == 0 ? TSide::Nothing : I == 1 ? TSide::Something : TSide::Drawn;
      TAppCopy Copy = MakeAppCopy(FWork.path() + QStringLiteral("/round%1/%2").arg(Round).arg(I), Seed, Side);
      const TRun Run = RunCli({Copy.Dir + QStringLiteral("/Hello.kov")});
      ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
      Compiled += Run.ExitCode == 0 ? 1 : 0;
      // What a case breaks, the platform's tool refuses (the judge checks
      // the code and values; the options come from its rules' edges): no
      // such case may end in exit 0, and one that breaks nothing must.
      if ((Copy.Broken != bkNothing) != (Run.ExitCode != 0))
        ADD_FAILURE() << "case seed " << Seed << " breaks " << Copy.Broken << ", exit " << Run.ExitCode << "\n"
                      << Describe(Run).right(1500).toStdString();
      Copies.append(QJsonObject{{QStringLiteral("dir"), Copy.Dir}, {QStringLiteral("exit"), Run.ExitCode},
                                {QStringLiteral("bodies"), Copy.Bodies}, {QStringLiteral("values"), Copy.Values}});
      Copy.Description.prepend(QStringLiteral("case seed %1 (exit %2)").arg(Seed).arg(Run.ExitCode));
      Made.push_back(Copy);
    }
    const QString List = FWork.path() + QStringLiteral("/copies.json");
    {
      QFile File(List);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write(QJsonDocument(Copies).toJson());
    }
    QProcess Node;
    Node.start(QStringLiteral("node"), {QStringLiteral("-e"), JudgeScript(), Tools, List});
    ASSERT_TRUE(Node.waitForFinished(Vantaro::Tests::HangGuardMs));
    const QJsonDocument Verdicts = QJsonDocument::fromJson(Node.readAllStandardOutput());
    ASSERT_TRUE(Verdicts.isArray()) << Node.readAllStandardError().toStdString() << Verdicts.toJson().toStdString();
    QStringList Reports;
    for (qsizetype I = 0; I < Verdicts.array().size(); ++I) {
      QStringList Bad;
      for (const QJsonValue Verdict : Verdicts.array().at(I).toArray())
        Bad.append(Verdict.toString());
      if (!Bad.isEmpty())
        Reports.append(Made[size_t(I)].Description.join(QStringLiteral("; ")) + QStringLiteral("\n  ") +
                       Bad.join(QStringLiteral("\n  ")));
    }
    std::printf("Round seed %u (VANTARO_GENERATOR_SEED=%u): %d copies, %d compiled\n", unsigned(Round),
                unsigned(Round), CasesPerRound, Compiled);
    EXPECT_TRUE(Reports.isEmpty()) << Reports.size() << " copies broke the rule:\n"
                                   << Reports.mid(0, 5).join(QLatin1Char('\n')).toStdString();
    // A round that compiled nothing or everything judged one side only.
    EXPECT_GT(Compiled, 0) << "round seed " << Round;
    EXPECT_LT(Compiled, CasesPerRound) << "round seed " << Round;
    QDir(FWork.path() + QStringLiteral("/round%1").arg(Round)).removeRecursively();
    if (HasFailure())
      break;
  }
}

} // namespace OWN
} // namespace
