// The HTTP request, timer and WebSocket components: their elements, reading
// back every property, the HTTP value lists, their language entries (the
// HTTP component's URL alone is translated), inspectors and boxes.
#include "controlunits.h"
#include "designtime/controls/nonvisualcomponents.h"

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Each row holds a label, a maker of the component and the text its own elements should give. The
// three empty texts say that a freshly placed component adds no elements, so a default on which
// the constructor and the writer disagree shows up here.
TEST(NonVisualComponents, ElementsAreWrittenOnlyWhenTheyDiffer)
{
  ExpectOwnElements({
    {"new http", [] { return Placed<THttpClientControl>(QStringLiteral("http1")); }, ""},
    {"new timer", [] { return Placed<TTimerControl>(QStringLiteral("timer1")); }, ""},
    {"new websocket", [] { return Placed<TWebsocketControl>(QStringLiteral("websocket1")); }, ""},
    {"http: every element in its order", [] {
       // The properties are set in another order than the expected elements: ResponseType is set
       // first and written after ContentType, and EventOnDone is set before EventOnFail although
       // FailEvent comes first. The element order therefore comes from the writer and not from the
       // assignments.
       auto C = Placed<THttpClientControl>(QStringLiteral("http1"));
       C->ResponseType().SetValue(QStringLiteral("blob"));
       C->ContentType().SetValue(QStringLiteral("false"));
       C->Method().SetValue(QStringLiteral("POST"));
       C->Timeout = 3000;
       C->Cache = true;
       // The space at the end must survive in the Password element; a writer that trimmed its text
       // would fail this row.
       C->Password = QStringLiteral("s3cret ");
       C->UserName = QStringLiteral("ann");
       C->Url = QStringLiteral("https://example.org/api");
       C->EventOnDone = QStringLiteral("done();");
       C->EventOnFail = QStringLiteral("fail();");
       return C;
     },
     "  <Url>https://example.org/api</Url>\n  <UserName>ann</UserName>\n  <Password>s3cret </Password>\n"
     "  <Cache>1</Cache>\n  <Timeout>3000</Timeout>\n  <Method>POST</Method>\n  <ContentType>false</ContentType>\n"
     "  <ResponseType>blob</ResponseType>\n  <FailEvent>\n    <![CDATA[fail();]]>\n  </FailEvent>\n"
     "  <DoneEvent>\n    <![CDATA[done();]]>\n  </DoneEvent>\n"},
    {"timer", [] {
       auto C = Placed<TTimerControl>(QStringLiteral("timer1"));
       C->Interval = 250;
       C->EventOnTick = QStringLiteral("tick();");
       return C;
     },
     "  <Interval>250</Interval>\n  <TickEvent>\n    <![CDATA[tick();]]>\n  </TickEvent>\n"},
    {"websocket: two protocols in one text", [] {
       auto C = Placed<TWebsocketControl>(QStringLiteral("websocket1"));
       C->EventOnMessage = QStringLiteral("m();");
       C->EventOnOpen = QStringLiteral("o();");
       // Line breaks are CRLF in memory and bare line feeds in the saved section, and the one
       // after the last protocol stays.
       C->Protocols = QStringLiteral("chat\r\nsuperchat\r\n");
       C->Url = QStringLiteral("wss://example.org/ws");
       return C;
     },
     "  <Url>wss://example.org/ws</Url>\n  <Protocols>\n    <![CDATA[chat\nsuperchat\n]]>\n  </Protocols>\n"
     "  <OpenEvent>\n    <![CDATA[o();]]>\n  </OpenEvent>\n  <MessageEvent>\n    <![CDATA[m();]]>\n"
     "  </MessageEvent>\n"},
  });

  // What does not parse gives the defaults; unknown list words are kept.
  THttpClientControl Http(UnitViewRect);
  // Neither yes nor soon can be read as the type of its property, so Cache becomes false and
  // Timeout 0. PATCH is not among the words of the method list, yet it is text and is taken as it
  // stands.
  LoadText(Http, QStringLiteral("<Control Role=\"6001\"><Cache>yes</Cache><Timeout>soon</Timeout>"
                                "<Method>PATCH</Method></Control>"));
  EXPECT_FALSE(Http.Cache);
  EXPECT_EQ(Http.Timeout, 0);
  EXPECT_EQ(Http.Method().Value(), QStringLiteral("PATCH"));
  EXPECT_EQ(Http.ContentType().Value(), QStringLiteral("application/x-www-form-urlencoded"));
  EXPECT_EQ(Http.ResponseType().Value(), QString());
  LoadText(Http, QStringLiteral("<Control Role=\"6001\"><Cache>true</Cache></Control>"));
  EXPECT_TRUE(Http.Cache);
  TTimerControl Timer(UnitViewRect);
  LoadText(Timer, QStringLiteral("<Control Role=\"6002\"><Interval>1s</Interval></Control>"));
  // The leading digit of 1s is not used: the text as a whole is no number, so the interval is 1000
  // and not 1.
  EXPECT_EQ(Timer.Interval, 1000);
}

TEST(NonVisualComponents, EveryPropertyChangedReadsBackEqual)
{
  {
    // The braces end the trace together with the component it names, so a failure in the shared
    // helper is reported under the right one.
    SCOPED_TRACE("http");
    ExpectEveryPropertyReadsBack(*Placed<THttpClientControl>(QStringLiteral("http1")));
  }
  {
    SCOPED_TRACE("timer");
    ExpectEveryPropertyReadsBack(*Placed<TTimerControl>(QStringLiteral("timer1")));
  }
  {
    SCOPED_TRACE("websocket");
    auto Control = Placed<TWebsocketControl>(QStringLiteral("websocket1"));
    TWebsocketControl Copy(UnitViewRect);
    ExpectEveryPropertyReadsBack(*Control, Copy);
    // Saving turns the breaks into bare line feeds, so the loader has to put the carriage returns
    // back.
    EXPECT_TRUE(Copy.Protocols.contains(QStringLiteral("\r\n")));
  }
}

TEST(NonVisualComponents, OnlyTheHttpUrlIsTranslated)
{
  // The second Language has no Code and must be dropped on loading, which is why the count below
  // is 1. The stored text includes its own double quotes, and they come back as part of the value.
  const QString Languages = QStringLiteral("<Languages><Language Code=\"es\"><url><![CDATA[\"https://es.example.org\"]]>"
                                           "</url></Language><Language><url><![CDATA[\"x\"]]></url></Language>"
                                           "</Languages>");
  THttpClientControl Http(UnitViewRect);
  LoadText(Http, QStringLiteral("<Control Role=\"6001\">") + Languages + QStringLiteral("</Control>"));
  ASSERT_EQ(Http.Languages().Count(), 1);
  EXPECT_EQ(Http.GetLanguageProperty(QStringLiteral("es"), QStringLiteral("url"), QString()),
            QStringLiteral("\"https://es.example.org\""));
  Http.Url = QStringLiteral("https://example.org/?q='x'");
  EXPECT_EQ(Http.TranslatableProps(), QStringList{QStringLiteral("url")});
  // The URL is returned inside double quotes with its single quotes escaped: 'x' becomes
  // \x27x\x27. The doubled backslash in the expected text stands for one.
  EXPECT_EQ(Http.GetTranslatablePropValue(QStringLiteral("url")).toStdString(),
            "\"https://example.org/?q=\\x27x\\x27\"");
  EXPECT_EQ(Http.GetTranslatablePropValue(QStringLiteral("Url")), QString());

  // The timer and the WebSocket component have no translatable text; the
  // texts their element holds all the same are kept and written back.
  TTimerControl Timer(UnitViewRect);
  TWebsocketControl Socket(UnitViewRect);
  for (TNonVisualControl* Control : {static_cast<TNonVisualControl*>(&Timer), static_cast<TNonVisualControl*>(&Socket)}) {
    LoadText(*Control, QStringLiteral("<Control Role=\"6002\">") + Languages + QStringLiteral("</Control>"));
    EXPECT_EQ(Control->Languages().Count(), 1);
    EXPECT_TRUE(Control->TranslatableProps().isEmpty());
    EXPECT_TRUE(SavedText(*Control).contains(QStringLiteral("<![CDATA[\"https://es.example.org\"]]>")))
      << SavedText(*Control).toStdString();
  }
}

TEST(NonVisualComponents, InterfaceInspectorsAndBox)
{
  // The lists pair names with types in a fixed order and leave out what is inherited: Name is
  // missing here although the run-time groups below show it.
  EXPECT_EQ(OwnProperties(THttpClientControl::StaticClassInfo()),
            Split("Url:TStringProperty,UserName:TStringProperty,Password:TStringProperty,Cache:Boolean,"
                  "Timeout:Integer,Method:THttpMethodProperty,ContentType:THttpContentTypeProperty,"
                  "ResponseType:THttpResponseTypeProperty,EventOnDone:TEventCode,EventOnFail:TEventCode"));
  EXPECT_EQ(OwnProperties(TTimerControl::StaticClassInfo()), Split("Interval:Integer,EventOnTick:TEventCode"));
  EXPECT_EQ(OwnProperties(TWebsocketControl::StaticClassInfo()),
            Split("Url:TStringProperty,Protocols:TArrayProperty,EventOnOpen:TEventCode,EventOnMessage:TEventCode,"
                  "EventOnClose:TEventCode,EventOnError:TEventCode"));
  EXPECT_EQ(static_cast<const QStringList&>(THttpMethodProperty()), Split("GET,POST,HEAD,PUT,DELETE"));
  EXPECT_EQ(static_cast<const QStringList&>(THttpContentTypeProperty()),
            Split("multipart/form-data,application/x-www-form-urlencoded,application/json,false"));
  // The empty word is a choice of its own. The outer parentheses keep the comma inside the braces
  // from splitting the macro's arguments.
  EXPECT_EQ(static_cast<const QStringList&>(THttpResponseTypeProperty()), (QStringList{QString(), QStringLiteral("blob")}));

  auto Http = Placed<THttpClientControl>(QStringLiteral("http1"));
  auto Timer = Placed<TTimerControl>(QStringLiteral("timer1"));
  auto Socket = Placed<TWebsocketControl>(QStringLiteral("websocket1"));
  // The inspector has its own order, unlike the property list above: Timeout goes behind
  // ResponseType, and UserName and Password move from behind Url to the end. The event properties
  // are not in this group.
  EXPECT_EQ(RuntimeGroup(*Http), Split("Name,Url,Cache,Method,ContentType,ResponseType,Timeout,UserName,Password"));
  EXPECT_EQ(RuntimeGroup(*Timer), Split("Name,Interval"));
  EXPECT_EQ(RuntimeGroup(*Socket), Split("Name,Url,Protocols"));
  TRecordingStyleInspectors Styles;
  Http->FillStyleInspectors(Styles);
  EXPECT_TRUE(Styles.Entries.isEmpty());
  EXPECT_EQ(Http->GetEditableProps(), QString());

  // The box: the role's icon and the name, which a rename carries along
  // while the box shows it.
  for (TNonVisualControl* Control : {static_cast<TNonVisualControl*>(Http.get()),
                                     static_cast<TNonVisualControl*>(Timer.get()),
                                     static_cast<TNonVisualControl*>(Socket.get())}) {
    EXPECT_EQ(Control->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Control->Role()));
    EXPECT_EQ(Control->Look().Caption, Control->Name());
    // For the first control http1 becomes http1x; the caption equalled the old name until here, so
    // it must follow the rename.
    Control->SetName(Control->Name() + QStringLiteral("x"));
    EXPECT_EQ(Control->Look().Caption, Control->Name());
  }
  TTimerControl Read(UnitViewRect);
  // Here the name arrives through loading and not through a SetName call in the test, and the
  // caption has to take it from there too.
  LoadText(Read, QStringLiteral("<Control Role=\"6002\"><Name>tick</Name></Control>"));
  EXPECT_EQ(Read.Look().Caption, QStringLiteral("tick"));
  EXPECT_EQ(Read.Role(), Role::Timer);
}

} // namespace OWN
} // namespace
