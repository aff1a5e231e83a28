// The function, language, resource and translation records and their XML form.
#include "designtime/project/appfunctiondefinition.h"
#include "designtime/project/applanguagedefinition.h"
#include "designtime/project/appresourcedefinition.h"
#include "designtime/project/appsidebarlanguages.h"
#include "designtime/project/apptranslations.h"
#include "designtime/project/xmlio.h"

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;

// Saves Doc in the file form and parses it again, as a save and a load do.
void ReloadInto(const pugi::xml_document& Doc, pugi::xml_document& Into)
{
  QString Error;
  // A failed assertion leaves only this helper. The calling test is marked as failed but goes on
  // with whatever Into holds then.
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Into, TXmlIO::SaveToBytes(Doc), &Error)) << Error.toStdString();
}

// Gives the element names in document order, with repeated names kept. Text and CDATA nodes are
// skipped, so the size of the result is the number of child elements.
QStringList ChildNames(const pugi::xml_node& Node)
{
  QStringList Names;
  for (pugi::xml_node Child : Node.children())
    if (Child.type() == pugi::node_element)
      Names << QString::fromUtf8(Child.name());
  return Names;
}

// Collects the direct children called Name in document order, in the form the list loaders take.
// The nodes are handles into their document, which must outlive the vector. A missing parent gives
// an empty vector, because pugixml lets a null node be iterated.
std::vector<pugi::xml_node> Children(const pugi::xml_node& Node, const char* Name)
{
  std::vector<pugi::xml_node> Result;
  for (pugi::xml_node Child : Node.children(Name))
    Result.push_back(Child);
  return Result;
}

TEST(RecordsTest, NewRecordsStartEmptyAndArgumentsAsString)
{
  const TAppFunctionDefinition Function;
  EXPECT_TRUE(Function.Name.isEmpty());
  EXPECT_TRUE(Function.Code.isEmpty());
  EXPECT_TRUE(Function.Description.isEmpty());
  EXPECT_EQ(Function.Arguments.Count(), 0);
  EXPECT_EQ(TAppFunctionArgument().AType, QStringLiteral("string"));
  EXPECT_EQ(TAppResourceDefinition().Languages.Count(), 0);
  EXPECT_EQ(TAppTranslations().Languages.Count(), 0);
  EXPECT_EQ(TAppSidebarLanguages().Languages.Count(), 0);

  TAppLanguageDefinition Language;
  Language.Resources.insert(QStringLiteral("Text"), QStringLiteral("'A'"));
  Language.Resources.insert(QStringLiteral("text"), QStringLiteral("'a'"));
  // The resource keys differ in case only and must stay two entries; a lookup that ignored case
  // would let the second insert replace the first.
  EXPECT_EQ(Language.Resources.size(), 2);
}

TEST(RecordsTest, FunctionsWriteInOrderAndReadBackEqual)
{
  TAppFunctions Functions;
  // The list owns the record and Add hands out a pointer to it. Sum stays usable after the later
  // Add and serves as the expected value once the document has been read back.
  TAppFunctionDefinition* Sum = Functions.Add();
  Sum->Name = QStringLiteral("sum");
  Sum->Description = QStringLiteral("  Adds\r\nnumbers  ");
  // "]]>" would end a CDATA section, so the writer has to break it up for the code to come back
  // whole. The CR LF at the end checks that line ends survive as well, since an XML parser may
  // turn them into a single LF.
  Sum->Code = QStringLiteral("return a + b; // ]]> is fine\r\n");
  for (const char* Name : {"a", "b"}) {
    TAppFunctionArgument* Argument = Sum->Arguments.Add();
    Argument->Name = QString::fromLatin1(Name);
    // The type is deliberately not the default "string", so a type lost on the way would show up
    // when the arguments are compared.
    Argument->AType = QStringLiteral("number");
    Argument->Description = QStringLiteral("an operand");
  }
  Functions.Add(); // everything empty

  pugi::xml_document Doc;
  pugi::xml_node FunctionsElement = TXmlIO::AddElement(TXmlIO::NewDocument(Doc, "App"), "Functions");
  SaveFunctionsToXML(Functions, FunctionsElement);
  const pugi::xml_node First = FunctionsElement.child("Function");
  EXPECT_EQ(ChildNames(First),
            QStringList({QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Arguments"),
                         QStringLiteral("Code")}));
  EXPECT_EQ(ChildNames(First.child("Arguments").child("Argument")),
            QStringList({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Description")}));
  // The empty function still writes every element (they are always written).
  EXPECT_EQ(ChildNames(First.next_sibling("Function")).size(), 4);

  pugi::xml_document Loaded;
  ReloadInto(Doc, Loaded);
  TAppFunctions Read;
  Read.Add()->Name = QStringLiteral("stale"); // loading replaces the list
  // Reading goes through a second document parsed from the saved bytes, so the comparison covers
  // the file form and not just the nodes in memory.
  LoadFunctionsFromXML(Read, Children(Loaded.child("App").child("Functions"), "Function"));
  // Two records remain: the stale one is gone and the empty function is kept, as a record without
  // content is still a record.
  ASSERT_EQ(Read.Count(), 2);
  EXPECT_EQ(Read[0]->Name, QStringLiteral("sum"));
  EXPECT_EQ(Read[0]->Description, Sum->Description); // CDATA: untrimmed
  EXPECT_EQ(Read[0]->Code, Sum->Code);
  ASSERT_EQ(Read[0]->Arguments.Count(), 2);
  EXPECT_EQ(Read[0]->Arguments[1]->Name, QStringLiteral("b"));
  EXPECT_EQ(Read[0]->Arguments[1]->AType, QStringLiteral("number"));
  EXPECT_EQ(Read[0]->Arguments[1]->Description, QStringLiteral("an operand"));
  EXPECT_TRUE(Read[1]->Name.isEmpty()); // present but empty stays empty
}

// An absent Name element and an empty one are different cases. The absent one gets a default made
// from the record's position, counted from 1, while the empty one is taken as an empty name.
TEST(RecordsTest, AbsentNamesGetNumberedDefaults)
{
  pugi::xml_document Doc;
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Doc, QByteArray("<App>"
                                                    "<Functions><Function/><Function><Name/></Function>"
                                                    "<Function><Arguments><Argument/><Argument><Type/></Argument>"
                                                    "</Arguments></Function></Functions>"
                                                    "<Resources><Resource/><Resource><Name>r</Name></Resource>"
                                                    "<Resource/></Resources></App>")));
  const pugi::xml_node App = Doc.child("App");
  TAppFunctions Functions;
  LoadFunctionsFromXML(Functions, Children(App.child("Functions"), "Function"));
  ASSERT_EQ(Functions.Count(), 3);
  EXPECT_EQ(Functions[0]->Name, QStringLiteral("function1"));
  EXPECT_EQ(Functions[1]->Name, QString());
  // The number is the position in the list, not a count of nameless records: this is only the
  // second function without a Name element, yet it becomes "function3" because it stands third.
  EXPECT_EQ(Functions[2]->Name, QStringLiteral("function3"));
  ASSERT_EQ(Functions[2]->Arguments.Count(), 2);
  EXPECT_EQ(Functions[2]->Arguments[0]->Name, QStringLiteral("argument1"));
  // Type follows the same rule as the name: the argument without the element gets "string", and
  // the one with an empty Type element keeps an empty type.
  EXPECT_EQ(Functions[2]->Arguments[0]->AType, QStringLiteral("string"));
  EXPECT_EQ(Functions[2]->Arguments[1]->Name, QStringLiteral("argument2"));
  EXPECT_EQ(Functions[2]->Arguments[1]->AType, QString());

  TAppResources Resources;
  LoadResourcesFromXML(Resources, Children(App.child("Resources"), "Resource"), TAppTranslations());
  ASSERT_EQ(Resources.Count(), 3);
  EXPECT_EQ(Resources[0]->Name, QStringLiteral("resource1"));
  EXPECT_EQ(Resources[1]->Name, QStringLiteral("r"));
  // The named resource in the middle uses up a position too, so the third one is "resource3" and
  // not "resource2".
  EXPECT_EQ(Resources[2]->Name, QStringLiteral("resource3"));
}

TEST(RecordsTest, TranslationsKeepOnlyLanguagesWithCodeAndName)
{
  TAppTranslations Translations;
  Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
  Translations.AddLanguage(QStringLiteral("de"), QStringLiteral("German"));
  pugi::xml_document Doc;
  pugi::xml_node Element = TXmlIO::AddElement(TXmlIO::NewDocument(Doc, "App"), "Translations");
  Translations.SaveToXML(Element);
  // Languages an older file may hold without a code or name.
  pugi::xml_node NoName = TXmlIO::AddElement(Element, "Language");
  // The two extra entries cover one half of the rule each: this one has a code but a name of
  // blanks only, and the next has a name but no code. Both must be dropped on loading.
  TXmlIO::WriteText(NoName, "Code", QStringLiteral("fr"));
  TXmlIO::WriteText(NoName, "Name", QStringLiteral("   "));
  TXmlIO::WriteText(TXmlIO::AddElement(Element, "Language"), "Name", QStringLiteral("Nameless"));

  pugi::xml_document Loaded;
  ReloadInto(Doc, Loaded);
  TAppTranslations Read;
  Read.LoadFromXML(Loaded.child("App").child("Translations"));
  // The codes come back in file order, "es" before "de", and are not sorted.
  EXPECT_EQ(Read.Codes(), QStringList({QStringLiteral("es"), QStringLiteral("de")}));
  EXPECT_EQ(Read.FindLanguage(QStringLiteral("de"))->Name, QStringLiteral("German"));
  EXPECT_EQ(Read.FindLanguage(QStringLiteral("DE")), nullptr); // exact
  EXPECT_FALSE(Read.LanguageExists(QString()));
  // Positions count from 0 here, unlike the numbers in default names: "es" is at 0 and "de" at 1.
  EXPECT_EQ(Read.IndexOfLanguage(QStringLiteral("de")), 1);
}

TEST(RecordsTest, SidebarLanguagesWriteRulesAndLanguageFilter)
{
  TAppTranslations Translations;
  Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));
  Translations.AddLanguage(QStringLiteral("de"), QStringLiteral("German"));

  TAppSidebarLanguages Sidebar;
  struct TCase { const char* Code; QString Header; QString Image; QString Items; };
  // Each row stands for one outcome: "es" is complete, "de" is known but has a blank header and no
  // items, "fr" has content but is not in Translations, and the last row has no code. Only the
  // first two may survive loading.
  for (const TCase& Case : {TCase{"es", QStringLiteral(" Menú "), QStringLiteral("es.png"), QStringLiteral("[{\"text\":\"Uno\"}]")},
                            TCase{"de", QStringLiteral("  "), QString(), QString()},    // empty Items: empty section
                            TCase{"fr", QStringLiteral("Menu"), QString(), QStringLiteral(" [] ")}, // not a translation
                            TCase{"", QStringLiteral("x"), QString(), QStringLiteral("[]")}}) {
    TAppSidebarLanguage* Language = Sidebar.Languages.Add();
    Language->Code = QString::fromLatin1(Case.Code);
    Language->Header = Case.Header;
    Language->ImageUrl = Case.Image;
    Language->Items = Case.Items;
  }
  pugi::xml_document Doc;
  pugi::xml_node Element = TXmlIO::AddElement(TXmlIO::NewDocument(Doc, "Sidebar"), "Languages");
  Sidebar.SaveToXML(Element);

  const std::vector<pugi::xml_node> Written = Children(Element, "Language");
  ASSERT_EQ(Written.size(), 4u); // the writer filters nothing
  EXPECT_EQ(ChildNames(Written[0]), QStringList({QStringLiteral("Header"), QStringLiteral("Image"), QStringLiteral("Items")}));
  // A header of blanks counts as empty and gets no element, and neither does the empty image.
  // Items is different: when empty it is still written, as a CDATA section without content.
  EXPECT_EQ(ChildNames(Written[1]), QStringList({QStringLiteral("Items")}));
  EXPECT_TRUE(Written[1].child("Items").first_child().type() == pugi::node_cdata);
  // Items holding just an empty array, here with blanks around it, is left out altogether, whereas
  // the empty string of "de" above produces an element.
  EXPECT_EQ(ChildNames(Written[2]), QStringList({QStringLiteral("Header")}));
  // The code is an attribute here, not a child element as in the translations. pugixml also gives
  // "" as the value of an attribute that is absent.
  EXPECT_STREQ(Written[3].attribute("Code").value(), "");

  pugi::xml_document Loaded;
  ReloadInto(Doc, Loaded);
  TAppSidebarLanguages Read;
  Read.LoadFromXML(Loaded.child("Sidebar").child("Languages"), Translations);
  // The language filter belongs to the reader: four entries were written, and "fr" and the one
  // without a code are dropped against Translations.
  ASSERT_EQ(Read.Languages.Count(), 2);
  const TAppSidebarLanguage* Es = Read.FindLanguage(QStringLiteral("es"));
  ASSERT_NE(Es, nullptr);
  // The header was set as " Menú " and comes back without the blanks around it, unlike the
  // resource values in the next test, which keep theirs.
  EXPECT_EQ(Es->Header, QStringLiteral("Menú"));
  EXPECT_EQ(Es->ImageUrl, QStringLiteral("es.png"));
  EXPECT_EQ(Es->Items, QStringLiteral("[{\"text\":\"Uno\"}]"));
  const TAppSidebarLanguage* De = Read.FindLanguage(QStringLiteral("de"));
  ASSERT_NE(De, nullptr);
  EXPECT_TRUE(De->Header.isEmpty());
  EXPECT_TRUE(De->Items.isEmpty());
  EXPECT_EQ(Read.FindLanguage(QStringLiteral("fr")), nullptr);
}

TEST(RecordsTest, ResourcesKeepNonBlankTranslationsOfKnownLanguagesUntrimmed)
{
  TAppTranslations Translations;
  Translations.AddLanguage(QStringLiteral("es"), QStringLiteral("Spanish"));

  TAppResourceDefinition Resource;
  Resource.Name = QStringLiteral("greeting");
  Resource.Value = QStringLiteral("  Hello\r\n");
  struct TCase { const char* Code; QString Value; };
  // The rows are filtered at different stages. "it" holds only white space and is dropped on
  // saving; "de" is written but dropped on loading because Translations lists only "es". That
  // gives three, then two, then one.
  for (const TCase& Case : {TCase{"es", QStringLiteral(" Hola ")}, TCase{"de", QStringLiteral("Hallo")},
                            TCase{"it", QStringLiteral(" \r\n ")}}) {
    TAppResourceLanguage* Language = Resource.Languages.Add();
    Language->Code = QString::fromLatin1(Case.Code);
    Language->Value = Case.Value;
  }
  pugi::xml_document Doc;
  pugi::xml_node Element = TXmlIO::AddElement(TXmlIO::NewDocument(Doc, "Resources"), "Resource");
  Resource.SaveToXML(Element);
  EXPECT_EQ(ChildNames(Element),
            QStringList({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Languages")}));
  EXPECT_EQ(Children(Element.child("Languages"), "Language").size(), 2u); // the blank one is not written

  pugi::xml_document Loaded;
  ReloadInto(Doc, Loaded);
  TAppResourceDefinition Read;
  Read.LoadFromXML(Loaded.child("Resources").child("Resource"), 1, Translations);
  EXPECT_EQ(Read.Name, QStringLiteral("greeting"));
  // The leading blanks and the closing CR LF of the value must come back unchanged, as they are
  // part of the text and not formatting.
  EXPECT_EQ(Read.Value, Resource.Value);
  ASSERT_EQ(Read.Languages.Count(), 1); // "de" is no translation language
  EXPECT_EQ(Read.Languages[0]->Code, QStringLiteral("es"));
  EXPECT_EQ(Read.Languages[0]->Value, QStringLiteral(" Hola "));
}

TEST(RecordsTest, ControlLanguageEntryWritesEveryPairAndReadsTheGivenKeys)
{
  TAppLanguageDefinition Language;
  Language.Code = QStringLiteral("es");
  Language.Resources.insert(QStringLiteral("text"), QStringLiteral("'Hola ]]> mundo'"));
  // An empty value is still written: the names checked below include "title", so the writer does
  // not skip empty pairs.
  Language.Resources.insert(QStringLiteral("title"), QString());
  pugi::xml_document Doc;
  pugi::xml_node Languages = TXmlIO::NewDocument(Doc, "Languages");
  Language.SaveToXML(Languages);
  // An entry without a code is written like the others, giving two elements. It is the reader that
  // refuses it, returning no object.
  TAppLanguageDefinition Nameless;
  Nameless.Resources.insert(QStringLiteral("text"), QStringLiteral("'x'"));
  Nameless.SaveToXML(Languages);

  pugi::xml_document Loaded;
  ReloadInto(Doc, Loaded);
  const std::vector<pugi::xml_node> Elements = Children(Loaded.child("Languages"), "Language");
  ASSERT_EQ(Elements.size(), 2u);
  EXPECT_EQ(ChildNames(Elements[0]), QStringList({QStringLiteral("text"), QStringLiteral("title")}));

  // The caller decides which keys are read. "text" is in the element, "placeholder" is not, and
  // "title" is in the element but missing from this list, so each way of mismatching is covered.
  const QStringList Keys = {QStringLiteral("text"), QStringLiteral("placeholder")};
  const std::unique_ptr<TAppLanguageDefinition> Read = TAppLanguageDefinition::LoadFromXML(Elements[0], Keys);
  ASSERT_TRUE(Read);
  EXPECT_EQ(Read->Code, QStringLiteral("es"));
  EXPECT_EQ(Read->Resources.value(QStringLiteral("text")), QStringLiteral("'Hola ]]> mundo'"));
  EXPECT_TRUE(Read->Resources.contains(QStringLiteral("placeholder"))); // absent key: empty entry
  EXPECT_FALSE(Read->Resources.contains(QStringLiteral("title")));      // not a key of the class
  EXPECT_FALSE(TAppLanguageDefinition::LoadFromXML(Elements[1], Keys)); // no code
}

TEST(RecordsTest, OwningListFreesAndMovesRecords)
{
  TObjectList<TAppFunctionDefinition> List;
  TAppFunctionDefinition* A = List.Add();
  A->Name = QStringLiteral("a");
  List.Add()->Name = QStringLiteral("b");
  List.Add()->Name = QStringLiteral("c");
  // Move takes the record out and puts it back at the target index, so a, b, c becomes b, c, a.
  List.Move(0, 2);
  EXPECT_EQ(List[2], A); // pointers survive moves
  EXPECT_EQ(List.IndexOf(A), 2);
  // Remove destroys the record, so A must not be dereferenced from here on. The second call only
  // looks for the pointer, does not find it and returns false.
  EXPECT_TRUE(List.Remove(A));
  EXPECT_FALSE(List.Remove(A));
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.First()->Name, QStringLiteral("b"));
  // Extract passes ownership to the caller instead of freeing the record, so its name can still be
  // read after it has left the list. Of b and c, only c stays behind.
  std::unique_ptr<TAppFunctionDefinition> Taken = List.Extract(0);
  EXPECT_EQ(Taken->Name, QStringLiteral("b"));
  EXPECT_EQ(List.Count(), 1);
}

} // namespace OWN
} // namespace
