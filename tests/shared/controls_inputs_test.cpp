// The generators of the non-visual controls (HTTP request, timer, WebSocket),
// the text inputs and the text area, the switch, checkbox, radio button and
// range, the progress bar and the inline frame, through the real pipeline:
// their script objects against reviewed texts, the value forms that depend on
// what the node holds, their tags on a view and inside a frame control, and
// the generated methods and handlers run by node.

#include "shared/controlscompiler.h"

#include "unitstesting.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

// Reads a reviewed text from the test data. It is normalised like the cache texts it is compared
// with, so both sides must keep going through their normalising readers.
QString InputsGolden(const QString& Name)
{
  return ReadNormalized(TestDataDir(QStringLiteral("inputs")) + QStringLiteral("/expected/") + Name);
}

// Wraps the code of a handler in its element, as in <TickEvent><![CDATA[...]]></TickEvent>. The
// code must not contain "]]>", which would close the section early.
QString Cdata(const char* Element, const QString& Code)
{
  // Both values go into one arg call, which replaces the markers in a single pass. With two
  // chained calls, a "%1" or "%2" inside the first value could be replaced by the second.
  return QStringLiteral("<%1><![CDATA[%2]]></%1>").arg(QLatin1String(Element), Code);
}

// Fixture that writes a small project, compiles it and reads back what was generated. A test calls
// WriteApp, then Compile, and then looks at the cache texts with CacheText or at app.js with
// Template or RunAppJs. The order matters, since WriteApp sets the path that Compile uses and
// Compile makes the files that the readers open.
class ControlsInputsTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteUnitsTemplate(Home); }

  // The project and the output lie side by side in the temporary directory, so a test can delete
  // the project folder without touching the output.
  QString Dir() const { return Work.path() + QStringLiteral("/App"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  // The compiler keeps one script per control in the cache, named after unit and control: text1 on
  // Home is read from Home-text1_control.js. Equal control names in different units therefore do
  // not clash.
  QString CacheText(const QString& Unit, const QString& Control) const
  {
    return ReadCacheNormalized(Dir() + QStringLiteral("/__cache/") + Unit + QLatin1Char('-') + Control +
                          QStringLiteral("_control.js"));
  }

  // The view Home holding HomeControls, the dialog Box holding BoxControls
  // and the frame Bar (shown by the frame control "fc" on Home when
  // BarControls is given).
  void WriteApp(const QString& HomeControls, const QString& BoxControls = QString(),
                const QString& BarControls = QString())
  {
    // An empty BarControls leaves out the frame altogether: it is not listed in the project, no
    // view file is written for it, and Home gets no frame control.
    const bool HasBar = !BarControls.isEmpty();
    // The three lists are the views, the frames and the dialogs in this order. Each unit named
    // here needs its file from WriteView below.
    AppPath = WriteProject(Dir(), UnitListsXml({QStringLiteral("Home")},
                                               HasBar ? QStringList{QStringLiteral("Bar")} : QStringList{},
                                               {QStringLiteral("Box")}));
    // The frame control is added behind the given controls, so its tag is the last one in the
    // template of Home. The tag test relies on that when it compares the end of the template.
    WriteView(Dir(), QStringLiteral("Home"), QString(),
              HomeControls + (HasBar
                                ? ControlXml(1002, QStringLiteral("fc"), QStringLiteral("<FrameView>Bar</FrameView>"))
                                : QString()));
    // The dialog is listed in the project in each case, so its file is written even when
    // BoxControls is empty.
    WriteView(Dir(), QStringLiteral("Box"), QStringLiteral("<IsDialog>1</IsDialog>"), BoxControls);
    if (HasBar)
      WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"), BarControls);
  }

  // Compiles the project that WriteApp wrote last and demands success without a single error. A
  // failed ASSERT leaves this method but not the test that called it, so the comparisons after it
  // still run and may fail as well.
  void Compile()
  {
    // The cache goes first, so a text that CacheText finds afterwards was written by this run and
    // not left by an earlier one.
    QDir(Dir() + QStringLiteral("/__cache")).removeRecursively();
    // The full name is needed, because inside the class the plain name Compile means this method
    // and would hide the function of the namespace.
    const TCompileRecord Record = Vantaro::Tests::Compile(AppPath, Out());
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    // Success by itself is not enough: a run that succeeds and still lists errors fails here.
    ASSERT_TRUE(Record.Errors.isEmpty()) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  }

  // The template of the unit Name, as written into app.js.
  QString Template(const QString& Name) const
  {
    return UnitTemplate(ReadNormalized(Out() + QStringLiteral("www/app/scripts/app.js")), Name);
  }

  TTempHome Home;
  // QTemporaryDir deletes its folder when it is destroyed, and googletest builds a new fixture for
  // each test, so no project or output passes from one test to the next.
  QTemporaryDir Work;
  // Set by WriteApp and read by Compile, so it is empty until a project has been written.
  QString AppPath;
};

// ---- Script objects ----------------------------------------------------------------------

TEST_F(ControlsInputsTest, EachRoleWritesItsMembersAndHandlersInItsOrder)
{
  // One project covers the roles in all three kinds of unit: most controls on the view, ws1, http2
  // and timer2 in the dialog, barRange in the frame. Some controls are bare and show the defaults,
  // such as number1 and timer1; others carry quotes, blank lines, empty elements or text where a
  // number belongs, such as the Min of range1.
  WriteApp(
    ControlXml(4001, QStringLiteral("text1"),
               QStringLiteral("<Value>Say \"hi\"</Value><PlaceHolder>Name</PlaceHolder><Classes>wide</Classes>"
                              "<ReadOnly>1</ReadOnly><Pilled>true</Pilled><Size>lg</Size><TabIndex>4</TabIndex>") +
                 Cdata("ClickEvent", QStringLiteral("self.value = 'x';")) +
                 Cdata("KeyUpEvent", QStringLiteral("\nview.count++;\n"))) +
      ControlXml(4002, QStringLiteral("number1")) +
      ControlXml(4008, QStringLiteral("date1"), QStringLiteral("<Value>  </Value>")) +
      ControlXml(4009, QStringLiteral("time1"), QStringLiteral("<Value>10:30</Value>")) +
      ControlXml(4006, QStringLiteral("color1"), QStringLiteral("<Value>#ff0000</Value><ReadOnly>1</ReadOnly>")) +
      ControlXml(5004, QStringLiteral("notes1"),
                 QStringLiteral("<Value>\n\nfirst\nsecond \"two\"\n\n</Value><ReadOnly>1</ReadOnly>") +
                   Cdata("InputEvent", QStringLiteral("app.typed = self.value;"))) +
      ControlXml(5006, QStringLiteral("switch1"),
                 QStringLiteral("<Value>true</Value><Text>On</Text><TabIndex>2</TabIndex><Hidden>1</Hidden>") +
                   Cdata("ChangeEvent", QStringLiteral("app.on = self.value;"))) +
      ControlXml(5005, QStringLiteral("check1"), QStringLiteral("<Value>yes</Value>")) +
      ControlXml(5008, QStringLiteral("radio1"),
                 QStringLiteral("<Value>v</Value><Group>g</Group><Kind>pri\"mary</Kind><Title>T</Title>") +
                   Cdata("FocusEvent", QStringLiteral("app.focused = true;"))) +
      ControlXml(5007, QStringLiteral("range1"),
                 QStringLiteral("<Value>12.5</Value><Min>alert(1)</Min><Step></Step><Orientation>vertical</Orientation>"
                                "<Disabled>1</Disabled>") +
                   Cdata("InputEvent", QStringLiteral("app.level = self.value;")) +
                   Cdata("KeyUpEvent", QStringLiteral("app.key = event.key;"))) +
      ControlXml(
        1004, QStringLiteral("progress1"),
        QStringLiteral("<Value>75.5</Value><Striped>0</Striped><Kind>da\"nger</Kind><Caption>Wait</Caption>")) +
      ControlXml(1005, QStringLiteral("iframe1"),
                 QStringLiteral("<Source>https://example.com/?a=1&amp;b='2'</Source><Title>Map</Title>") +
                   Cdata("LoadEvent", QStringLiteral("app.loaded = true;"))) +
      ControlXml(6002, QStringLiteral("timer1")) + ControlXml(6001, QStringLiteral("http1")),
    ControlXml(6003, QStringLiteral("ws1"),
               QStringLiteral("<Url>wss://example.com/chat</Url><Protocols><![CDATA[chat\n json \n\n  \nlast]]>"
                              "</Protocols>") +
                 Cdata("OpenEvent", QStringLiteral("app.open = true;"))) +
      ControlXml(6001, QStringLiteral("http2"),
                 QStringLiteral("<Method>POST</Method><Timeout>250</Timeout><UserName>ada</UserName>"
                                "<Password>p\"w</Password><Cache>1</Cache><ContentType>false</ContentType>"
                                "<ResponseType>blob</ResponseType><Url>api/save</Url>") +
                   Cdata("DoneEvent", QStringLiteral("app.saved = self.response;"))) +
      ControlXml(6002, QStringLiteral("timer2"),
                 QStringLiteral("<Interval>250</Interval>") + Cdata("TickEvent", QStringLiteral("app.ticks++;"))),
    ControlXml(5007, QStringLiteral("barRange"),
               QStringLiteral("<Classes>x</Classes>") + Cdata("ClickEvent", QStringLiteral("app.barClicked = true;"))));
  Compile();

  // The whole text is compared, so a change in the order of the members or in a default shows up
  // as well as a wrong value. A control added to the view above needs its name here and a reviewed
  // file.
  for (const char* Name : {"text1", "number1", "date1", "time1", "color1", "notes1", "switch1", "check1", "radio1",
                           "range1", "progress1", "iframe1", "timer1", "http1"})
    EXPECT_EQ(CacheText(QStringLiteral("Home"), QLatin1String(Name)),
              InputsGolden(QLatin1String(Name) + QStringLiteral(".js")))
      << Name;
  // The controls of the dialog are stored under the name of their own unit, so they are looked up
  // under Box.
  for (const char* Name : {"ws1", "http2", "timer2"})
    EXPECT_EQ(CacheText(QStringLiteral("Box"), QLatin1String(Name)),
              InputsGolden(QLatin1String(Name) + QStringLiteral(".js")))
      << Name;
  // The frame's control passes through WithoutRandomSuffixes before the comparison, because a
  // fixed text could not match a part that changes with each run. The texts of the view and the
  // dialog are compared as they are.
  EXPECT_EQ(WithoutRandomSuffixes(CacheText(QStringLiteral("Bar"), QStringLiteral("barRange"))),
            InputsGolden(QStringLiteral("barRange.js")));
}

TEST_F(ControlsInputsTest, ValueFormsFollowWhatTheNodeHolds)
{
  // Role, the node's own elements, and a line the object must hold (or,
  // with Absent, must not hold).
  const struct
  {
    // The same role appears in several rows where different members of one object are checked or
    // where different input should lead to different forms.
    int Role;
    const char* Extra;
    // The text may span several members, as in "min: -2.5,\nmax: .5,\nstep: 0.25,", which then
    // fixes their order too. Numbers appear as the node spells them: 1e3 is not rewritten as 1000,
    // while "1,5" is no number and gives 0. Quotes inside strings become \x22, so a value cannot
    // end its string early.
    const char* Line;
    // False unless a row sets it, so a row with three values asks for the line to be present. The
    // rows that set it prove that a role leaves out a member it does not have, such as min for a
    // text input, even when the node holds that element.
    bool Absent = false;
  } Cases[] = {
    {6002, "<Interval>1.5</Interval>", "interval: 1000,"},
    {6002, "<Interval>-20</Interval>", "interval: -20,"},
    {6001, "<ContentType>application/json</ContentType>", "contentType: \"application/json\","},
    {6001, "<ContentType>False</ContentType>", "contentType: \"False\","},
    {6001, "", "contentType: \"application/x-www-form-urlencoded\","},
    {6001, "<ResponseType>false</ResponseType>", "responseType: \"\","},
    {6001, "<Timeout>soon</Timeout>", "timeout: 0,"},
    {6001, "<Method>PUT</Method><Url>a\"b</Url>", "url: \"a\\x22b\","},
    {6003, "", "protocols: [],"},
    {6003, "<Protocols><![CDATA[\n]]></Protocols>", "protocols: [],"},
    {6003, "<Protocols>no CDATA</Protocols>", "protocols: [\"no CDATA\"],"},
    {6003, "<Protocols><![CDATA[a\"b]]></Protocols>", "protocols: [\"a\\x22b\"],"},
    {4002, "<Value>1e3</Value><Min>-2.5</Min><Max>.5</Max><Step>0.25</Step>", "value: 1e3,"},
    {4002, "<Value>1e3</Value><Min>-2.5</Min><Max>.5</Max><Step>0.25</Step>", "min: -2.5,\nmax: .5,\nstep: 0.25,"},
    {4002, "<Value>1,5</Value><Min>x</Min>", "value: 0,"},
    {4002, "<Value>1,5</Value><Min>x</Min>", "min: 0,"},
    {4001, "<Min>1</Min>", "min:", true},
    {4006, "<ReadOnly>1</ReadOnly>", "readonly:", true},
    {4005, "", "type: \"email\","},
    {4007, "<ReadOnly>true</ReadOnly>", "readonly: true,"},
    {4008, "<Value>2024-05-01</Value>", "value: \"2024-05-01\","},
    {4008, "<Value>2024\"+alert(1)+\"</Value>", "value: \"2024\\x22+alert(1)+\\x22\","},
    {4009, "", "value: luxon.DateTime.now().toFormat(\"HH:mm\"),"},
    {5005, "<Value>1</Value><Kind>warning</Kind>", "value: true,"},
    {5006, "<Value> true</Value>", "value: false,"},
    {5008, "", "group: \"\","},
    {5007, "<Value>-3</Value><Max>1e2</Max>", "value: -3,"},
    {5007, "<Value>-3</Value><Max>1e2</Max>", "max: 1e2,"},
    {1004, "<Value>word</Value><Striped>false</Striped><Animated>0</Animated>", "value: 50,"},
    {1004, "<Value>word</Value><Striped>false</Striped><Animated>0</Animated>", "striped: false,\nanimated: false,"},
    {1004, "<Value>-7</Value>", "value: -7,"},
    {1005, "", "loadHandler() {}"},
  };
  for (const auto& Case : Cases) {
    // The trace names the role and the elements of the node, since each row uses the same unit and
    // control name and a failure could not be told apart otherwise.
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(Case.Role).arg(QLatin1String(Case.Extra)).toStdString());
    // The project of the row before is deleted as a whole, so the new one is compiled from its own
    // files alone.
    QDir(Dir()).removeRecursively();
    WriteApp(ControlXml(Case.Role, QStringLiteral("c"), QString::fromUtf8(Case.Extra)));
    Compile();
    // Compared without the indentation of the members.
    QString Object = CacheText(QStringLiteral("Home"), QStringLiteral("c"));
    // Members are indented by twelve blanks in the cache text. Removing each such run lets a row
    // with a line break match across members without repeating the indentation.
    Object.replace(QStringLiteral("            "), QString());
    // The two sides are equal when the line is found and expected, or not found and marked Absent,
    // so one check serves both kinds of row.
    EXPECT_EQ(Object.contains(QString::fromUtf8(Case.Line)), !Case.Absent) << Object.toStdString();
    // Whatever the node holds, the script stays valid.
    const TNodeResult Node = RunAppJs(Out(), QStringLiteral("console.log(typeof Home);"));
    // Finding a line does not prove that the script around it parses. Node has to load the whole
    // app.js before it reaches the statement, so a value that broke the syntax would fail here.
    EXPECT_TRUE(Node.Ok) << Node.Output.toStdString();
  }
}

// ---- Tags -------------------------------------------------------------------------------

TEST_F(ControlsInputsTest, TagsBindTheObjectAndItsValueOnAViewAndThroughAFrameControl)
{
  // One control of each visual role, with names of one to three letters. The same text is used on
  // the view and in the frame, so the tags in both places can be compared with one pattern.
  const QString Visual = ControlXml(4001, QStringLiteral("t")) + ControlXml(4002, QStringLiteral("n")) +
                         ControlXml(4003, QStringLiteral("p")) + ControlXml(4009, QStringLiteral("tm")) +
                         ControlXml(5004, QStringLiteral("ta")) + ControlXml(5006, QStringLiteral("sw")) +
                         ControlXml(5005, QStringLiteral("cb")) + ControlXml(5008, QStringLiteral("rd")) +
                         ControlXml(5007, QStringLiteral("rg")) + ControlXml(1004, QStringLiteral("pg")) +
                         ControlXml(1005, QStringLiteral("fr"));
  // Besides the visual controls Home gets a timer, an HTTP request and a WebSocket, and last a
  // text input that has nothing but a name. That one must still get the same tag as a fully
  // described control.
  WriteApp(Visual + ControlXml(6002, QStringLiteral("tick")) + ControlXml(6001, QStringLiteral("req")) +
             ControlXml(6003, QStringLiteral("sock")) +
             QStringLiteral("<Control Role=\"4001\"><Name>noBox</Name></Control>"),
           QString(), Visual);
  Compile();

  // The marker stands for the path to the object and is replaced wherever it occurs. With an empty
  // path the first tag binds t.value and t; with "fc.frameView." it binds fc.frameView.t.value and
  // fc.frameView.t. The inline frame alone has no v-model, and the inputs of roles 4001, 4003 and
  // 4009 share one tag.
  const QString Tags = QStringLiteral("<kov-text-input v-model=\"%1t.value\" v-bind=\"%1t\"></kov-text-input>"
                                      "<kov-number-input v-model=\"%1n.value\" v-bind=\"%1n\"></kov-number-input>"
                                      "<kov-text-input v-model=\"%1p.value\" v-bind=\"%1p\"></kov-text-input>"
                                      "<kov-text-input v-model=\"%1tm.value\" v-bind=\"%1tm\"></kov-text-input>"
                                      "<kov-textarea-input v-model=\"%1ta.value\" v-bind=\"%1ta\"></kov-textarea-input>"
                                      "<kov-switch-input v-model=\"%1sw.value\" v-bind=\"%1sw\"></kov-switch-input>"
                                      "<kov-checkbox-input v-model=\"%1cb.value\" v-bind=\"%1cb\"></kov-checkbox-input>"
                                      "<kov-radio-input v-model=\"%1rd.value\" v-bind=\"%1rd\"></kov-radio-input>"
                                      "<kov-range-input v-model=\"%1rg.value\" v-bind=\"%1rg\"></kov-range-input>"
                                      "<kov-progress v-model=\"%1pg.value\" v-bind=\"%1pg\"></kov-progress>"
                                      "<kov-iframe v-bind=\"%1fr\"></kov-iframe>");
  // The tags follow the order in which the controls were written. The three non-visual controls
  // bind just their object, and the controls of the frame stand between the opening and closing
  // tag of kov-frame, reached through fc.
  const QString Expected = Tags.arg(QString()) +
                           QStringLiteral("<kov-timer v-bind=\"tick\"></kov-timer>"
                                          "<kov-http v-bind=\"req\"></kov-http>"
                                          "<kov-websocket v-bind=\"sock\"></kov-websocket>"
                                          "<kov-text-input v-model=\"noBox.value\" v-bind=\"noBox\"></kov-text-input>"
                                          "<kov-frame v-bind=\"fc\">") +
                           Tags.arg(QStringLiteral("fc.frameView.")) +
                           QStringLiteral("</kov-frame></div></transition>");
  const QString Home = Template(QStringLiteral("Home"));
  // Comparing the end of the template fixes the order of the tags and the closing elements, and
  // leaves the opening part of the view free to differ.
  EXPECT_TRUE(Home.endsWith(Expected)) << Home.toStdString();
  // The frame's own template is the same as a view's: only a frame control
  // gives the frameView form.
  EXPECT_TRUE(Template(QStringLiteral("Bar")).contains(Tags.arg(QString())));
}

// ---- The generated code at work ------------------------------------------------------------

TEST_F(ControlsInputsTest, GeneratedMethodsAndHandlersWorkOnTheirObjects)
{
  // The handlers write to a log that the script below declares. They look the name up when they
  // run and not when the objects are built, so it is enough that log exists before the first
  // event. Each handler also reads self, which shows that it works on its own control.
  WriteApp(
    ControlXml(6002, QStringLiteral("ticker"),
               QStringLiteral("<Interval>40</Interval>") +
                 Cdata("TickEvent", QStringLiteral("log.push('tick ' + self.name);"))) +
      ControlXml(6001, QStringLiteral("req"),
                 QStringLiteral("<Url>api/x</Url><Method>POST</Method><ContentType>false</ContentType>") +
                   Cdata("DoneEvent", QStringLiteral("log.push('done ' + self.statusCode + ' ' + self.response);")) +
                   Cdata("FailEvent", QStringLiteral("log.push('fail ' + self.statusCode + ' ' + errorThrown);"))) +
      ControlXml(4008, QStringLiteral("day")) + ControlXml(5008, QStringLiteral("choice")),
    ControlXml(6003, QStringLiteral("sock"),
               QStringLiteral("<Url>ws://h/</Url><Protocols><![CDATA[chat\njson\n]]></Protocols>") +
                 Cdata("OpenEvent", QStringLiteral("log.push('open ' + self.status);")) +
                 Cdata("MessageEvent", QStringLiteral("log.push('message ' + self.message);")) +
                 Cdata("CloseEvent", QStringLiteral("log.push('close ' + self.code + ' ' + self.reason);")) +
                 Cdata("ErrorEvent", QStringLiteral("log.push('error ' + self.status);"))));
  Compile();

  // Stand-ins for the browser, jQuery, luxon and the run-time's app.
  const TNodeResult Node = RunAppJs(Out(), QStringLiteral(R"(
const log = [];
const timers = new Map();
let nextTimer = 1;
globalThis.setInterval = (fn, ms) => { timers.set(nextTimer, [fn, ms]); return nextTimer++; };
globalThis.clearInterval = (id) => { timers.delete(id); };
let ajax;
globalThis.$ = { ajax(settings) { ajax = settings; const chain = { fail(f) { chain.onFail = f; return chain; }, done(f) { chain.onDone = f; return chain; } }; ajax.chain = chain; return chain; } };
class FakeSocket { constructor(url, protocols) { this.url = url; this.protocols = protocols; this.readyState = 0; this.sent = []; FakeSocket.last = this; }
  send(m) { this.sent.push(m); } close() { this.readyState = 3; } }
globalThis.WebSocket = FakeSocket;
globalThis.luxon = { DateTime: { now: () => ({ toFormat: (f) => "now as " + f }) } };
let home, box;
globalThis.app = {
  _getCurrentView: () => home, _getLoadedViews: () => ({ Home: home }), _getLoadedFrames: () => ({}),
  _getLoadedDialogs: () => ({ Box: box }), _transformHttpRequest: (http) => "data of " + http.url,
};
home = Home.data.call({ $root: {} });
box = Box.data.call({ $root: {} });
const out = [];
const ticker = home.ticker;
ticker.start();
out.push(timers.size, ticker.timer !== null, timers.get(ticker.timer)[1]);
timers.get(ticker.timer)[0]();
ticker.setInterval(10);
out.push(timers.size, timers.get(ticker.timer)[1], ticker.interval);
ticker.stop();
out.push(timers.size, ticker.timer);
ticker.setInterval(99);
out.push(timers.size);

const req = home.req;
req.setHeader("X-A", "1");
req.execute();
out.push(ajax.url, ajax.method, ajax.contentType, ajax.processData, ajax.data, JSON.stringify(ajax.headers), ajax.xhrFields.responseType);
ajax.chain.onDone("ok", "success", { status: 200 });
ajax.chain.onFail({ status: 500 }, "error", "Server Error");
out.push(req.statusCode, req.textStatus, req.errorThrown);

const sock = box.sock;
out.push(sock.socket, JSON.stringify(sock.protocols));
sock.open();
const socket = FakeSocket.last;
out.push(socket.url, JSON.stringify(socket.protocols));
socket.readyState = 1; socket.onopen({ type: "open" });
socket.onmessage({ data: "hi" });
sock.send("hello");
out.push(socket.sent.join(), sock.message);
socket.readyState = 3; socket.onclose({ code: 4000, reason: "done" });
socket.onerror({});
out.push(sock.code, sock.reason, sock.status);

out.push(home.day.value, home.choice.app === app);
console.log(JSON.stringify(out));
console.log(log.join(" | "));
)"));
  // An exception anywhere in the script would leave the output incomplete, so the run must have
  // succeeded before its lines are read.
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  const QStringList Lines = Node.Output.split(QLatin1Char('\n'));
  // The script prints the collected values and then the log, one line each. Any further output,
  // such as a stray message from the generated code, fails here before the lines are indexed.
  ASSERT_EQ(Lines.size(), 2) << Node.Output.toStdString();
  // The first row follows the timer: one timer of 40, then one of 10, since setInterval replaces a
  // running timer, then none after stop, and still none after setInterval(99), which does not
  // start a stopped one. The status 500 is from the failure, which was reported after the success.
  // The null behind "hello" is sock.message, which is empty again once its handler has run.
  EXPECT_EQ(Lines[0], QStringLiteral(R"([1,true,40,1,10,10,0,null,0,)"
                                     R"("api/x","POST",false,false,"data of api/x","{\"X-A\":\"1\"}","",)"
                                     R"(500,"error","Server Error",)"
                                     R"(null,"[\"chat\",\"json\"]","ws://h/","[\"chat\",\"json\"]",)"
                                     R"("hello",null,4000,"done",3,)"
                                     R"("now as yyyy-MM-dd",true])"));
  // The log shows what the handlers saw while they ran. "message hi" proves that the message was
  // set during the handler, although it reads as null afterwards, and "open 1" and "error 3" show
  // that status follows the readyState of the socket.
  EXPECT_EQ(Lines[1], QStringLiteral("tick ticker | done 200 ok | fail 500 Server Error | open 1 | message hi | "
                                     "close 4000 done | error 3"));
}

} // namespace OWN
} // namespace
