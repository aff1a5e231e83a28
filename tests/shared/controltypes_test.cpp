/*
 * Pins down the role table of TControlTypes and its static helpers by comparing their results with
 * literal values held in each test. The first four tests call the static functions directly and
 * need no set-up. The last one reads the category captions twice, first in English and then
 * through a translation module that it builds as a local and publishes through the globals
 * ProgramConfig and I18nModule. Colours are compared as TColor numbers, which the Html helper
 * makes from the "#rrggbb" texts in the tables.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "support/programfolder.h"

namespace {
namespace OWN {

using namespace Vantaro::Shared;

// "#rrggbb" as a TColor (red in the lowest byte), written out here rather
// than borrowed from the colour utilities under test elsewhere.
TColor Html(const char* Text)
{
  // The first character is skipped unread, so Text needs at least the '#'. Digits that are not
  // hexadecimal give 0, which is black, because toUInt returns 0 when it fails.
  const uint Value = QString::fromLatin1(Text + 1).toUInt(nullptr, 16);
  // For "#007bff" Value is 0x007bff: red 0x00 moves down to the lowest byte, green 0x7b00 stays in
  // the middle and blue 0xff moves up, which gives 0xff7b00.
  return ((Value >> 16) & 0xff) | (Value & 0xff00) | ((Value & 0xff) << 16);
}

// The rows are a file-format contract (roles in view files, picture indexes
// of the palette) and their order is what the palette shows.
TEST(ControlTypes, RoleTableRowsInStoredOrder)
{
  struct Row
  {
    int role;
    const char* name;
    int imageIndex;
    int category;
  };
  // The order is not by number: 4004 stands after 4009, and 5008 between 5004 and 5005. Sorting
  // the table by role would therefore fail this test.
  const Row expected[] = {
      {3001, "Push", 2, 1},        {3002, "Dropdown", 27, 1},    {3003, "ImagePush", 35, 1},
      {4001, "Text", 4, 2},        {4002, "Number", 5, 2},       {4003, "Password", 6, 2},
      {4005, "Email", 8, 2},       {4006, "Color", 9, 2},        {4007, "Phone", 10, 2},
      {4008, "Date", 11, 2},       {4009, "Time", 36, 2},        {4004, "Search", 7, 2},
      {5001, "File", 12, 2},       {5002, "Select", 13, 2},      {5003, "MultiSelect", 14, 2},
      {5004, "Textarea", 15, 2},   {5008, "Radio", 28, 2},       {5005, "Checkbox", 16, 2},
      {5006, "Switch", 17, 2},     {5007, "Range", 18, 2},       {2005, "VideoPlayer", 23, 6},
      {2006, "AudioPlayer", 24, 6}, {1010, "Label", 33, 3},      {1007, "Image", 29, 3},
      {1008, "Figure", 30, 3},     {1009, "Carousel", 31, 3},    {1004, "Progress", 21, 3},
      {1003, "Html", 20, 3},       {1006, "Table", 26, 3},       {1001, "Container", 0, 3},
      {1011, "Navbar", 34, 3},     {1002, "Frame", 1, 3},        {1005, "IFrame", 25, 3},
      {6001, "Http", 3, 4},        {6002, "Timer", 19, 4},       {6003, "Websocket", 22, 4},
      {7001, "Comment", 32, 5},
  };
  const auto& defs = TControlTypes::AppControlDefs();
  // Must stop the test on a mismatch, since the loop uses one index for both tables and a longer
  // program table would read past the end of expected.
  ASSERT_EQ(defs.size(), std::size(expected));
  QSet<int> images;
  QList<int> categoryOrder;
  for (size_t i = 0; i < defs.size(); ++i) {
    EXPECT_EQ(defs[i].Role, expected[i].role) << "row " << i + 1;
    EXPECT_EQ(defs[i].Name, QString::fromLatin1(expected[i].name)) << "row " << i + 1;
    EXPECT_EQ(defs[i].ImageIndex, expected[i].imageIndex) << "row " << i + 1;
    EXPECT_EQ(defs[i].Category, expected[i].category) << "row " << i + 1;
    images.insert(defs[i].ImageIndex);
    // A category is noted at its first row only, so the list ends up as the order in which the
    // groups first appear.
    if (!categoryOrder.contains(defs[i].Category))
      categoryOrder << defs[i].Category;
  }
  // Every picture 0..36 once; palette groups Buttons, Inputs, Multimedia,
  // Additional, Non visuals, Design.
  EXPECT_EQ(images.size(), 37);
  // A set drops duplicates, so 37 entries with the lowest at 0 and the highest at 36 leave no room
  // for a gap or a picture used twice.
  EXPECT_EQ(*std::min_element(images.begin(), images.end()), 0);
  EXPECT_EQ(*std::max_element(images.begin(), images.end()), 36);
  EXPECT_EQ(categoryOrder, QList<int>({1, 2, 6, 3, 4, 5}));
}

TEST(ControlTypes, RoleToControlNameAndInputType)
{
  struct Case
  {
    int role;
    const char* name;
    const char* inputType;
  };
  // Phone is the row where name and input type differ by more than letter case. 4000 and 4010 lie
  // just outside the text inputs 4001 to 4009 and must not be taken for one of them.
  const Case cases[] = {
      {4001, "Text", "text"},     {4002, "Number", "number"}, {4003, "Password", "password"},
      {4004, "Search", "search"}, {4005, "Email", "email"},   {4006, "Color", "color"},
      {4007, "Phone", "tel"},     {4008, "Date", "date"},     {4009, "Time", "time"},
      {5008, "Radio", ""},        {5004, "Textarea", ""},     {7001, "Comment", ""},
      {1001, "Container", ""},    {4010, "", ""},             {4000, "", ""},
      {20000, "", ""},            {20001, "", ""},            {0, "", ""},
      {-3001, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TControlTypes::RoleToControlName(c.role), QString::fromLatin1(c.name)) << c.role;
    EXPECT_EQ(TControlTypes::RoleToInputType(c.role), QString::fromLatin1(c.inputType)) << c.role;
  }
}

TEST(ControlTypes, RolePredicates)
{
  struct Case
  {
    int role;
    bool nonVisual, nonInsideFrame, textInput, readOnly, container, withoutStyle;
  };
  // The unnamed roles probe the edges of the ranges: 4000 and 4010 around the text inputs, 6004
  // after the last non-visual role, and 20000 against 20001, where the answer changes. Color
  // (4006) is the text input here that takes no read-only state.
  const Case cases[] = {
      // role   nonVis nonFrm text   ro     cont   noStyle
      {1001, false, false, false, false, true, false},
      {1002, false, true, false, false, false, false},
      {1011, false, false, false, false, false, true},
      {3001, false, false, false, false, false, false},
      {4000, false, false, false, false, false, false},
      {4001, false, false, true, true, false, false},
      {4004, false, false, true, true, false, false},
      {4006, false, false, true, false, false, false},
      {4009, false, false, true, true, false, false},
      {4010, false, false, false, false, false, false},
      {5004, false, false, false, false, false, false},
      {6001, true, true, false, false, false, false},
      {6002, true, true, false, false, false, false},
      {6003, true, true, false, false, false, false},
      {6004, false, false, false, false, false, false},
      {7001, true, true, false, false, false, false},
      {20000, false, false, false, false, false, false},
      {20001, true, true, false, false, false, false},
      {0, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TControlTypes::IsNonVisualControl(c.role), c.nonVisual) << c.role;
    EXPECT_EQ(TControlTypes::IsNonInsideFrameControl(c.role), c.nonInsideFrame) << c.role;
    EXPECT_EQ(TControlTypes::IsTextInputControl(c.role), c.textInput) << c.role;
    EXPECT_EQ(TControlTypes::TextInputAcceptReadOnly(c.role), c.readOnly) << c.role;
    EXPECT_EQ(TControlTypes::IsContainerControl(c.role), c.container) << c.role;
    EXPECT_EQ(TControlTypes::IsVisualControlWithoutStyle(c.role), c.withoutStyle) << c.role;
    EXPECT_FALSE(TControlTypes::IsDesignControl(c.role)) << c.role;
  }
}

TEST(ControlTypes, KindColours)
{
  struct Case
  {
    const char* kind;
    const char* background;
    const char* text;
  };
  // Kinds are matched exactly, with letter case and spaces counting: "Primary" and " primary" both
  // get the fallback of #e6e6e6 with white text. "light" shares that background but has black
  // text, so only the text colour tells it from an unknown kind.
  const Case cases[] = {
      {"secondary", "#9a9a9a", "#ffffff"}, {"primary", "#007bff", "#ffffff"}, {"success", "#28a745", "#ffffff"},
      {"info", "#17a2b8", "#ffffff"},      {"warning", "#ffc107", "#000000"}, {"danger", "#dc3545", "#ffffff"},
      {"link", "#ffffff", "#000000"},      {"dark", "#000000", "#ffffff"},    {"light", "#e6e6e6", "#000000"},
      {"", "#e6e6e6", "#ffffff"},          {"none", "#e6e6e6", "#ffffff"},    {"Primary", "#e6e6e6", "#ffffff"},
      {"Warning", "#e6e6e6", "#ffffff"},   {" primary", "#e6e6e6", "#ffffff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TControlTypes::KindToBgColor(QString::fromLatin1(c.kind)), OWN::Html(c.background)) << '"' << c.kind << '"';
    EXPECT_EQ(TControlTypes::KindToFgColor(QString::fromLatin1(c.kind)), OWN::Html(c.text)) << '"' << c.kind << '"';
  }
  // Red sits in the lowest byte.
  EXPECT_EQ(TControlTypes::KindToBgColor(QStringLiteral("primary")), 0xff7b00u);
}

TEST(ControlTypes, CategoryCaptionsAreTranslated)
{
  // The index is the category number. 0 and 7 lie just outside the six real categories, 1 to 6.
  const char* english[] = {"", "Buttons", "Inputs", "Additional", "Non visuals", "Design", "Multimedia", ""};
  for (int category = 0; category <= 7; ++category)
    EXPECT_EQ(TControlTypes::CategoryCaption(category), QString::fromLatin1(english[category])) << category;

  // Declared before the module, so it is destroyed after it. The Spanish captions below depend on
  // the language set here, not on the "C" given to the module.
  TProgramConfig config;
  config.GUI.Language = QStringLiteral("es-ES");
  config.Behaviour.ExecCount = 1;
  ProgramConfig = &config;
  TI18nModule module(Vantaro::Tests::StagedProgramDir() + QStringLiteral("I18n/Vantaro.i18n"), QStringLiteral("C"));
  I18nModule = &module;
  EXPECT_EQ(TControlTypes::CategoryCaption(1), QStringLiteral("Botones"));
  EXPECT_EQ(TControlTypes::CategoryCaption(5), QString::fromUtf8("Diseño"));
  EXPECT_EQ(TControlTypes::CategoryCaption(9), QString());
  // Both globals point at locals of this test. Left set, they would dangle for whatever runs next
  // in the same process.
  I18nModule = nullptr;
  ProgramConfig = nullptr;
}

} // namespace OWN
} // namespace
