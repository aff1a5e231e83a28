/*
 * Checks how a plug-in description in XML becomes a TAppPlugin with its components, properties,
 * events and file lists. Short XML texts go through ReadComponent, which wraps one component in a
 * plug-in, or straight into ReadPlugin, which parses them and calls TAppPlugin::FromXml. The tests
 * then compare the fields of the result, null standing for a refused plug-in. They mostly pin the
 * difference between an absent element, an empty one and one that can't be read, along with the ID
 * recipe and the order of lists. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "shared/appplugins.h"
#include "support/testfiles.h"

#include <QCryptographicHash>
#include <pugixml.hpp>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using Vantaro::Tests::DigestPart;

// Reads a plugin.xml text held in the test; Language picks the descriptions.
std::unique_ptr<TAppPlugin> ReadPlugin(const char* Xml, const QString& Language = QStringLiteral("en-US"))
{
  // The parsed document is gone when this function returns, so the tests read the plug-in after
  // its XML nodes have been destroyed. It must hold its own copies of the texts.
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_string(Xml);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so don't
  // compile in a function that returns one. After a parse error the call below still runs.
  EXPECT_TRUE(parsed) << parsed.description();
  return TAppPlugin::FromXml(doc.document_element(), QStringLiteral("/p/vendor/"), QStringLiteral("/p/vendor/plugin/"),
                             Language);
}

// One component inside a minimal valid plug-in.
std::unique_ptr<TAppPlugin> ReadComponent(const std::string& ComponentXml)
{
  // The caller supplies the component's Name as well, since a component without one is dropped and
  // Components would be empty.
  const std::string xml = "<AppPlugin><Name>P</Name><Vendor>V</Vendor><Components><Component>" + ComponentXml +
                          "</Component></Components></AppPlugin>";
  return ReadPlugin(xml.c_str());
}

TEST(AppPluginIds, FollowTheDigestRecipe)
{
  // The published digest of "abc" is ba7816bf8f01cfea414140de...; Vendor "a"
  // plus Name "bc" hashes the same three bytes.
  auto plugin = OWN::ReadPlugin("<AppPlugin><Name>bc</Name><Vendor>a</Vendor>"
                     "<Components><Component><Name>abc</Name></Component></Components></AppPlugin>");
  ASSERT_TRUE(plugin);
  // The ID is 12 hex digits from inside the digest, not its start: skip the first 11 digits,
  // "ba7816bf8f0", and take "1cfea414140d".
  EXPECT_EQ(plugin->ID, QStringLiteral("1cfea414140d"));
  ASSERT_EQ(plugin->Components.size(), 1u);
  // A component's ID is the plug-in's ID followed by the same 12-digit cut from the digest of the
  // component's name alone. Both halves are equal here because both hash "abc"; the next test uses
  // different names and so also fixes their order.
  EXPECT_EQ(plugin->Components[0]->ID, QStringLiteral("1cfea414140d1cfea414140d"));
  EXPECT_EQ(plugin->Components[0]->PluginRef, plugin.get());
}

TEST(AppPluginIds, HashUtf8BytesOfTheTrimmedNamesNotTheFolders)
{
  // Non-ASCII names must give the same ID on every machine: UTF-8 bytes,
  // whatever the locale. The folders passed in play no part.
  auto plugin = OWN::ReadPlugin("<AppPlugin><Name> Jauge </Name><Vendor>\n B\xC3\xA9ta \t</Vendor>"
                     "<Components><Component><Name>\xC3\x89" "cran</Name></Component></Components></AppPlugin>");
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->Name, QStringLiteral("Jauge"));
  EXPECT_EQ(plugin->Vendor, QString::fromUtf8("B\xC3\xA9ta"));
  // Vendor comes first, then Name, with nothing between them, and both are trimmed before hashing.
  // The spaces, line break and tab around them in the XML must not reach the digest.
  EXPECT_EQ(plugin->ID, DigestPart("B\xC3\xA9taJauge"));
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the "c" of "cran" would become part of the \x89 escape.
  EXPECT_EQ(plugin->Components[0]->ID, DigestPart("B\xC3\xA9taJauge") + DigestPart("\xC3\x89" "cran"));

  // The constructor takes the vendor's folder, the plug-in's folder, Name and then Vendor, so the
  // names come in the opposite order to the one hashed. Swapping them would give a different ID.
  const TAppPlugin direct(QStringLiteral("/x/"), QStringLiteral("/x/y/"), QStringLiteral("Jauge"),
                          QString::fromUtf8("B\xC3\xA9ta"));
  EXPECT_EQ(direct.ID, plugin->ID);
  EXPECT_EQ(direct.DirPath, QStringLiteral("/x/y/"));
  EXPECT_EQ(direct.VendorDirPath, QStringLiteral("/x/"));
}

TEST(AppPluginXml, NameAndVendorAreRequired)
{
  struct Case
  {
    const char* xml;
    bool loads;
  };
  const Case cases[] = {
    {"<AppPlugin><Name>N</Name><Vendor>V</Vendor></AppPlugin>", true},
    // CDATA is not element text.
    {"<AppPlugin><Name><![CDATA[N]]></Name><Vendor>V</Vendor></AppPlugin>", false},
    {"<AppPlugin><Name>N</Name><Vendor>  </Vendor></AppPlugin>", false},
    {"<AppPlugin><Name>N</Name></AppPlugin>", false},
    {"<AppPlugin><Vendor>V</Vendor><Name/></AppPlugin>", false},
  };
  // A refused plug-in comes back as a null pointer. A Vendor of blanks counts as missing, just
  // like an absent or empty element.
  for (const Case& c : cases)
    EXPECT_EQ(OWN::ReadPlugin(c.xml) != nullptr, c.loads) << c.xml;
}

TEST(AppPluginXml, ComponentDefaultsApplyOnlyToAbsentElements)
{
  auto absent = OWN::ReadComponent("<Name>Widget</Name>");
  ASSERT_TRUE(absent);
  const TAppPluginComponent& a = *absent->Components.at(0);
  // InsertName and HtmlName have no fixed default: when absent they take the component's Name.
  EXPECT_EQ(a.InsertName, QStringLiteral("Widget"));
  EXPECT_EQ(a.HtmlName, QStringLiteral("Widget"));
  EXPECT_EQ(a.ModelProperty, QString());
  EXPECT_TRUE(a.IsVisual);
  EXPECT_TRUE(a.UseLargeImage);
  EXPECT_EQ(a.Width, 200);
  EXPECT_EQ(a.Height, 200);
  EXPECT_EQ(a.ImageIndex, -1);
  EXPECT_EQ(a.DegradeToColor, QStringLiteral("#ffffff"));
  EXPECT_EQ(a.DegradeFromColor, QStringLiteral("#cccccc"));
  EXPECT_EQ(a.BevelShadowColor, QStringLiteral("#eeeeee"));
  EXPECT_EQ(a.BevelHighlightColor, QStringLiteral("#dddddd"));
  EXPECT_TRUE(a.Properties.isEmpty());
  EXPECT_TRUE(a.Events.isEmpty());

  // Present but empty: the empty text, not the default.
  auto empty = OWN::ReadComponent("<Name>Widget</Name><InsertName/><HtmlName></HtmlName><IsVisual/>"
                             "<UseLargeImage> </UseLargeImage><Width/><Height>abc</Height><DegradeToColor/>");
  ASSERT_TRUE(empty);
  const TAppPluginComponent& e = *empty->Components.at(0);
  // Present but empty elements differ by type. Texts stay empty, booleans become false because
  // they don't say "true", and integers still get their default because there is no number to
  // read.
  EXPECT_EQ(e.InsertName, QString());
  EXPECT_EQ(e.HtmlName, QString());
  EXPECT_FALSE(e.IsVisual);
  EXPECT_FALSE(e.UseLargeImage);
  EXPECT_EQ(e.Width, 200);
  EXPECT_EQ(e.Height, 200);
  EXPECT_EQ(e.DegradeToColor, QString());
}

TEST(AppPluginXml, BooleansAndIntegers)
{
  struct Case
  {
    const char* isVisual;
    bool expected;
  };
  // After trimming and ignoring case, "true" is the one text here that gives true. IsVisual is
  // true when absent, so the false rows also prove that the element was read.
  const Case bools[] = {{"true", true},  {"TRUE", true}, {" True ", true},
                        {"1", false},    {"yes", false}, {"false", false}};
  for (const Case& c : bools) {
    auto plugin = OWN::ReadComponent(std::string("<Name>W</Name><IsVisual>") + c.isVisual + "</IsVisual>");
    EXPECT_EQ(plugin->Components.at(0)->IsVisual, c.expected) << c.isVisual;
  }

  struct IntCase
  {
    const char* width;
    int expected;
  };
  // The whole trimmed text must be a decimal integer, or the default of 200 applies. "12px" gives
  // 200 and not 12, and "-5" is kept as it is, with no lower limit.
  const IntCase ints[] = {{"320", 320}, {" 48 ", 48}, {"-5", -5}, {"12px", 200}, {"1.5", 200}, {"0x10", 200}};
  for (const IntCase& c : ints) {
    auto plugin = OWN::ReadComponent(std::string("<Name>W</Name><Width>") + c.width + "</Width>");
    EXPECT_EQ(plugin->Components.at(0)->Width, c.expected) << c.width;
  }
}

TEST(AppPluginXml, DescriptionsFollowTheLanguageThenEnUs)
{
  const char* xml = "<AppPlugin><Name>N</Name><Vendor>V</Vendor><Description>"
                    "<en-US><![CDATA[ English ]]></en-US>"
                    "<es-ES><![CDATA[Espa\xC3\xB1ol]]></es-ES>"
                    "<de-DE><![CDATA[   ]]></de-DE>"
                    "<fr-FR>plain text is not read</fr-FR>"
                    "</Description></AppPlugin>";
  EXPECT_EQ(OWN::ReadPlugin(xml, QStringLiteral("es-ES"))->Description, QString::fromUtf8("Espa\xC3\xB1ol"));
  EXPECT_EQ(OWN::ReadPlugin(xml, QStringLiteral("en-US"))->Description, QStringLiteral("English"));
  // A description that is blank after trimming counts as missing, so de-DE falls back to en-US. So
  // do fr-FR, whose text is not CDATA, and it-IT, which has no element.
  EXPECT_EQ(OWN::ReadPlugin(xml, QStringLiteral("de-DE"))->Description, QStringLiteral("English"));
  EXPECT_EQ(OWN::ReadPlugin(xml, QStringLiteral("fr-FR"))->Description, QStringLiteral("English"));
  EXPECT_EQ(OWN::ReadPlugin(xml, QStringLiteral("it-IT"))->Description, QStringLiteral("English"));

  // Without CDATA even the en-US text reads as empty.
  EXPECT_EQ(OWN::ReadPlugin("<AppPlugin><Name>N</Name><Vendor>V</Vendor><Description><en-US>text</en-US></Description>"
                 "</AppPlugin>")
              ->Description,
            QString());
}

TEST(AppPluginXml, FileListsKeepOrderAndSkipBlankPaths)
{
  auto plugin = OWN::ReadPlugin("<AppPlugin><Name>N</Name><Vendor>V</Vendor><Files>"
                     "<Styles><File Path=' a.css ' Query=' v=1 '/><File Path='  '/><File Path='b.css'/></Styles>"
                     "<Scripts><File Path='a.js' Type=' module ' Query='x'/><File/><File Path='b.js'/></Scripts>"
                     "<Images><File Path='i1.png'/><File Path=''/><File Path='i2.png'/></Images>"
                     "<Others><File Path='data.json'/></Others>"
                     "<Folders><File Path='fonts/'/><File Path=' '/></Folders>"
                     "</Files></AppPlugin>");
  ASSERT_TRUE(plugin);
  // The entry with the blank Path is dropped whole, so b.css, third in the XML, ends up at index
  // 1. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(plugin->StyleFiles.size(), 2);
  EXPECT_EQ(plugin->StyleFiles[0].Path, QStringLiteral("a.css"));
  EXPECT_EQ(plugin->StyleFiles[0].Query, QStringLiteral("v=1"));
  EXPECT_EQ(plugin->StyleFiles[1].Path, QStringLiteral("b.css"));
  EXPECT_EQ(plugin->StyleFiles[1].Query, QString());
  ASSERT_EQ(plugin->ScriptFiles.size(), 2);
  EXPECT_EQ(plugin->ScriptFiles[0].Path, QStringLiteral("a.js"));
  EXPECT_EQ(plugin->ScriptFiles[0].TypeAttr, QStringLiteral("module"));
  EXPECT_EQ(plugin->ScriptFiles[0].Query, QStringLiteral("x"));
  EXPECT_EQ(plugin->ScriptFiles[1].Path, QStringLiteral("b.js"));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. The one-item lists below need none.
  EXPECT_EQ(plugin->ImagesFiles, (QStringList{QStringLiteral("i1.png"), QStringLiteral("i2.png")}));
  EXPECT_EQ(plugin->OthersFiles, QStringList{QStringLiteral("data.json")});
  EXPECT_EQ(plugin->FoldersPaths, QStringList{QStringLiteral("fonts/")});
}

TEST(AppPluginXml, PropertiesAndEvents)
{
  auto plugin = OWN::ReadComponent("<Name>W</Name><Properties>"
                              "<Property><Name>Title</Name><Value><![CDATA[ Hello ]]></Value>"
                              "<Translatable>true</Translatable></Property>"
                              "<Property><Name>Kind</Name><Type>list</Type><ListValue><![CDATA[a\nb\nc]]></ListValue>"
                              "<InsertName>kind</InsertName><RuntimeOnly>TRUE</RuntimeOnly></Property>"
                              "<Property><Name/><Type>string</Type></Property>"
                              "<Property><Name>Plain</Name><Type/><Value>not cdata</Value><InsertName/></Property>"
                              "</Properties><Events>"
                              "<Event><Name>OnClick</Name></Event><Event><Name> </Name></Event><Event/>"
                              "<Event><Name>OnChange</Name></Event></Events>");
  const TAppPluginComponent& comp = *plugin->Components.at(0);
  // Four properties are written, but the one with the empty Name is dropped although it has a
  // Type, so "Plain" is at index 2.
  ASSERT_EQ(comp.Properties.size(), 3);

  const TPluginCompProp& title = comp.Properties[0];
  EXPECT_EQ(title.Name, QStringLiteral("Title"));
  // Type is absent here and reads as "string", while the empty Type of "Plain" below stays empty.
  // InsertName works alike: absent it takes Name, empty it stays empty.
  EXPECT_EQ(title.AType, QStringLiteral("string"));
  EXPECT_EQ(title.DefaultValue, QStringLiteral("Hello"));
  EXPECT_EQ(title.InsertName, QStringLiteral("Title"));
  EXPECT_TRUE(title.Translatable);
  EXPECT_FALSE(title.RuntimeOnly);

  const TPluginCompProp& kind = comp.Properties[1];
  EXPECT_EQ(kind.AType, QStringLiteral("list"));
  // The values of a list stay one text, with their line breaks kept between them.
  EXPECT_EQ(kind.ListValue, QStringLiteral("a\nb\nc"));
  EXPECT_EQ(kind.InsertName, QStringLiteral("kind"));
  EXPECT_TRUE(kind.RuntimeOnly);

  const TPluginCompProp& plain = comp.Properties[2];
  EXPECT_EQ(plain.AType, QString());
  EXPECT_EQ(plain.DefaultValue, QString());
  EXPECT_EQ(plain.InsertName, QString());

  ASSERT_EQ(comp.Events.size(), 2);
  EXPECT_EQ(comp.Events[0].Name, QStringLiteral("OnClick"));
  EXPECT_EQ(comp.Events[1].Name, QStringLiteral("OnChange"));
}

TEST(AppPluginXml, NamelessComponentsAreSkippedInOrder)
{
  auto plugin = OWN::ReadPlugin("<AppPlugin><Name>N</Name><Vendor>V</Vendor><Components>"
                     "<Component><Name>B</Name></Component>"
                     "<Component><Name><![CDATA[Hidden]]></Name></Component>"
                     "<Component/>"
                     "<Component><Name>A</Name></Component>"
                     "<Component><Name>B</Name></Component>"
                     "</Components></AppPlugin>");
  // Components keep the order of the XML and are not sorted. A name in CDATA counts as no name, so
  // that component is dropped like the empty one.
  ASSERT_EQ(plugin->Components.size(), 3u);
  EXPECT_EQ(plugin->Components[0]->Name, QStringLiteral("B"));
  EXPECT_EQ(plugin->Components[1]->Name, QStringLiteral("A"));
  // Duplicates are kept, with the same ID.
  EXPECT_EQ(plugin->Components[2]->ID, plugin->Components[0]->ID);
}

TEST(AppPluginComponent, PropertyLookUps)
{
  auto plugin = OWN::ReadComponent("<Name>W</Name><Properties>"
                              "<Property><Name>Title</Name><InsertName>title</InsertName>"
                              "<Value><![CDATA[first]]></Value></Property>"
                              "<Property><Name>Caption</Name><InsertName>title</InsertName>"
                              "<Value><![CDATA[second]]></Value></Property>"
                              "<Property><Name>Title</Name><Value><![CDATA[duplicate]]></Value></Property>"
                              "</Properties>");
  const TAppPluginComponent& comp = *plugin->Components.at(0);

  // The first property with a matching Name wins, so "duplicate" is not returned. Names are
  // compared with case, which is why "title" finds nothing and gives an empty text, as an unknown
  // name does.
  EXPECT_EQ(comp.GetPropDefaultValue(QStringLiteral("Title")), QStringLiteral("first"));
  EXPECT_EQ(comp.GetPropDefaultValue(QStringLiteral("Caption")), QStringLiteral("second"));
  EXPECT_EQ(comp.GetPropDefaultValue(QStringLiteral("title")), QString());
  EXPECT_EQ(comp.GetPropDefaultValue(QStringLiteral("Missing")), QString());

  // Title and Caption share the insert name "title", and the first in the list wins.
  EXPECT_EQ(comp.GetPropNameFromPropInsertName(QStringLiteral("title")), QStringLiteral("Title"));
  EXPECT_EQ(comp.GetPropNameFromPropInsertName(QStringLiteral("Title")), QStringLiteral("Title"));
  // When no insert name matches, the text asked for comes back unchanged. The comparison heeds
  // case: otherwise "TITLE" would have given "Title".
  EXPECT_EQ(comp.GetPropNameFromPropInsertName(QStringLiteral("TITLE")), QStringLiteral("TITLE"));
  EXPECT_EQ(comp.GetPropNameFromPropInsertName(QStringLiteral("unknown")), QStringLiteral("unknown"));
}

TEST(AppPluginRecords, StartEmpty)
{
  const TAppStylesheetDefinition style;
  EXPECT_TRUE(style.Path.isEmpty() && style.Query.isEmpty());
  const TAppJavaScriptDefinition script;
  EXPECT_TRUE(script.Path.isEmpty() && script.Query.isEmpty() && script.TypeAttr.isEmpty());
  const TPluginCompProp prop;
  // AType doesn't start empty but as "string", the same value a property without a Type element
  // reads as.
  EXPECT_EQ(prop.AType, QStringLiteral("string"));
  EXPECT_FALSE(prop.Translatable);
  EXPECT_FALSE(prop.RuntimeOnly);
}

} // namespace OWN
} // namespace
