// The image, the figure and the carousel: their elements, reading back every
// property, the preview picture (found beside the project or among the
// app's images, the default picture for anything that cannot be shown,
// never an error), their translations, inspectors and boxes.
#include "controlunits.h"
#include "designtime/controls/imagecontrols.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/programpaths.h"
#include "support/temphome.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

// Each row of the table holds a trace label, a factory and the exact text expected for the
// control's own elements. An empty text means that the control, as built, writes none of them,
// which pins its defaults.
TEST(ImageControls, ElementsAreWrittenOnlyWhenTheyDiffer)
{
  ExpectOwnElements({
    {"new image", [] { return Placed<TImageControl>(QStringLiteral("image1")); }, ""},
    {"new figure with its caption", [] {
       auto C = Placed<TFigureControl>(QStringLiteral("figure1"));
       // The caption has to be set by hand here: it then differs from the default and is the one
       // element written, while the url, title and description stay out.
       C->Caption = C->Name();
       return C;
     },
     "  <Caption>figure1</Caption>\n"},
    {"new carousel: no sources", [] { return Placed<TCarouselControl>(QStringLiteral("carousel1")); }, ""},
    {"image: every element in its order", [] {
       // The values are assigned in exactly the reverse of the expected element order, so the
       // order in the saved text has to come from the writer and not from the order of assignment.
       auto C = Placed<TImageControl>(QStringLiteral("image1"));
       C->ImageFit().SetValue(QStringLiteral("contain"));
       C->Title = QStringLiteral("Logo");
       C->SetUrl(QStringLiteral("app/images/logo.png"));
       C->Description = QStringLiteral("Our logo");
       C->EventOnClick = QStringLiteral("c();");
       C->EventOnError = QStringLiteral("e();");
       return C;
     },
     "  <Description>Our logo</Description>\n  <Url>app/images/logo.png</Url>\n  <Title>Logo</Title>\n"
     "  <ImageFit>contain</ImageFit>\n  <ErrorEvent>\n    <![CDATA[e();]]>\n  </ErrorEvent>\n"
     "  <ClickEvent>\n    <![CDATA[c();]]>\n  </ClickEvent>\n"},
    {"carousel: every element in its order", [] {
       // The properties are again set in the reverse of their written order. The events follow an
       // order of their own: SlidEvent, ClickEvent, then SlideClickEvent.
       auto C = Placed<TCarouselControl>(QStringLiteral("carousel1"));
       C->Title = QStringLiteral("Slides");
       // A new carousel writes nothing, yet false is written here as 0, so these switches are on
       // by default. Fade works the other way round: it is off by default and written as 1.
       C->Indicators = false;
       C->Captions = false;
       // The member is called ShowControls, but its element and its published property are both
       // called Controls.
       C->ShowControls = false;
       C->Interval = 3000;
       C->Autoplay = false;
       C->Fade = true;
       C->ImageFit().SetValue(QStringLiteral("fill"));
       // The value itself ends in a square bracket, which is why the expected text shows three
       // brackets before the closing angle bracket: one from the value and two from the end of the
       // CDATA section.
       C->Sources = QStringLiteral("[{\"url\": \"a.png\", \"caption\": \"A\"}]");
       C->EventOnClick = QStringLiteral("c();");
       C->EventOnSlideClick = QStringLiteral("s();");
       C->EventOnSlid = QStringLiteral("d();");
       return C;
     },
     "  <Sources>\n    <![CDATA[[{\"url\": \"a.png\", \"caption\": \"A\"}]]]>\n  </Sources>\n"
     "  <ImageFit>fill</ImageFit>\n  <Fade>1</Fade>\n  <Autoplay>0</Autoplay>\n  <Interval>3000</Interval>\n"
     "  <Controls>0</Controls>\n  <Captions>0</Captions>\n  <Indicators>0</Indicators>\n  <Title>Slides</Title>\n"
     "  <SlidEvent>\n    <![CDATA[d();]]>\n  </SlidEvent>\n  <ClickEvent>\n    <![CDATA[c();]]>\n  </ClickEvent>\n"
     "  <SlideClickEvent>\n    <![CDATA[s();]]>\n  </SlideClickEvent>\n"},
  });

  // Texts that do not parse give the defaults; an unknown fit is kept.
  TCarouselControl Carousel(UnitViewRect);
  // "soon" is no number, so the interval stays at 5000. "True" does not count as a set switch,
  // whose written form is 1, so Fade stays off. The fit loses the blanks around it.
  LoadText(Carousel, QStringLiteral("<Control Role=\"1009\"><Interval>soon</Interval><Fade>True</Fade>"
                                    "<ImageFit> stretch </ImageFit></Control>"));
  EXPECT_EQ(Carousel.Interval, 5000);
  EXPECT_FALSE(Carousel.Fade);
  EXPECT_EQ(Carousel.ImageFit().Value(), QStringLiteral("stretch"));
  // The unknown fit has to be written out again as well, otherwise loading and saving a project
  // would silently drop it.
  EXPECT_TRUE(OwnElements(Carousel).contains(QStringLiteral("<ImageFit>stretch</ImageFit>")));
}

TEST(ImageControls, EveryPropertyChangedReadsBackEqual)
{
  {
    // The comparisons run inside a shared helper, so the trace is what tells which of the three
    // controls failed.
    SCOPED_TRACE("image");
    ExpectEveryPropertyReadsBack(*Placed<TImageControl>(QStringLiteral("image1")));
  }
  {
    SCOPED_TRACE("figure");
    ExpectEveryPropertyReadsBack(*Placed<TFigureControl>(QStringLiteral("figure1")));
  }
  {
    SCOPED_TRACE("carousel");
    ExpectEveryPropertyReadsBack(*Placed<TCarouselControl>(QStringLiteral("carousel1")));
  }
}

TEST(ImageControls, InterfaceInspectorsAndTranslations)
{
  // The image and the figure share this tail of events. The lists are compared in order, so moving
  // a published event in either class breaks the match.
  const QStringList Events = Split(
    "EventOnLoad:TEventCode,EventOnError:TEventCode,EventOnClick:TEventCode,EventOnDblClick:TEventCode,"
    "EventOnMouseUp:TEventCode,EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,"
    "EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode");
  EXPECT_EQ(OwnProperties(TImageControl::StaticClassInfo()),
            Split("Url:TImageProperty,Title:TStringProperty,Description:TStringProperty,ImageFit:TStringsProperty") +
              Events);
  // The figure differs from the image by its Caption, which stands between Title and Description.
  EXPECT_EQ(OwnProperties(TFigureControl::StaticClassInfo()),
            Split("Url:TImageProperty,Title:TStringProperty,Caption:TStringProperty,Description:TStringProperty,"
                  "ImageFit:TStringsProperty") +
              Events);
  // The carousel has its list written out in full: it has no load and error events, and its slide
  // events come before the mouse events.
  EXPECT_EQ(OwnProperties(TCarouselControl::StaticClassInfo()),
            Split("Sources:TCarouselSourcesProperty,ImageFit:TStringsProperty,Fade:Boolean,Autoplay:Boolean,"
                  "Interval:Integer,Controls:Boolean,Captions:Boolean,Indicators:Boolean,Title:TStringProperty,"
                  "EventOnSlid:TEventCode,EventOnSlide:TEventCode,EventOnSlideClick:TEventCode,"
                  "EventOnClick:TEventCode,EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,"
                  "EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,EventOnMouseEnter:TEventCode,"
                  "EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode"));

  TImageControl Image(UnitViewRect);
  TFigureControl Figure(UnitViewRect);
  TCarouselControl Carousel(UnitViewRect);
  // The cast reads the property as the list of values it offers. The chosen value is a separate
  // thing, read through Value(), and as the carousel above shows, it need not be in the list.
  EXPECT_EQ(static_cast<const QStringList&>(Image.ImageFit()), Split("cover,contain,fill,none,scale"));
  // The inspector order is not the published order: Name, which belongs to the root class, stands
  // in the middle here, and ImageFit comes after Classes in the image but before it in the figure.
  EXPECT_EQ(RuntimeGroup(Image), Split("Url,Title,Description,Name,Classes,ImageFit,Hidden"));
  EXPECT_EQ(RuntimeGroup(Figure), Split("Url,Title,Caption,Description,Name,ImageFit,Classes,Hidden"));
  EXPECT_EQ(RuntimeGroup(Carousel), Split("Interval,Fade,Autoplay,Captions,ImageFit,Controls,Indicators,Sources,Title,"
                                          "Name,Classes,Hidden"));
  const auto ImageGroups = StyleGroups(Image);
  EXPECT_EQ(GroupNames(ImageGroups), Split("Animation,Color,Interface,Background,Border,Box,Layout"));
  // ObjectPosition closes the image's Layout group, and the figure must not offer it at all,
  // although both have the same groups in the same order.
  EXPECT_EQ(GroupMembers(ImageGroups, QStringLiteral("Layout")).last(), QStringLiteral("ObjectPosition"));
  EXPECT_EQ(GroupMembers(ImageGroups, QStringLiteral("Box")).first(), QStringLiteral("Padding"));
  // The container's Border order: "Border" after BorderWidth.
  const QStringList Border = GroupMembers(ImageGroups, QStringLiteral("Border"));
  EXPECT_EQ(Border.indexOf(QStringLiteral("Border")), Border.indexOf(QStringLiteral("BorderWidth")) + 1);
  const auto FigureGroups = StyleGroups(Figure);
  EXPECT_EQ(GroupNames(FigureGroups), GroupNames(ImageGroups));
  EXPECT_FALSE(GroupMembers(FigureGroups, QStringLiteral("Layout")).contains(QStringLiteral("ObjectPosition")));
  const auto CarouselGroups = StyleGroups(Carousel);
  // Unlike the image, the carousel has a Font group, placed between Interface and Background, and
  // its Box group starts with Overflow instead of Padding.
  EXPECT_EQ(GroupNames(CarouselGroups), Split("Animation,Color,Interface,Font,Background,Border,Box,Layout"));
  EXPECT_EQ(GroupMembers(CarouselGroups, QStringLiteral("Box")).first(), QStringLiteral("Overflow"));
  EXPECT_EQ(Image.GetEditableProps(), QString());
  EXPECT_EQ(Carousel.GetEditableProps(), QString());

  // Both kinds of quotes are tried, since a translatable value comes back as a quoted text in
  // which each of them is replaced by a hexadecimal escape.
  Figure.Caption = QStringLiteral("A \"b\"");
  Figure.Description = QStringLiteral("it's");
  EXPECT_EQ(Figure.TranslatableProps(), Split("url,title,caption,description"));
  // The caption A "b" gains outer quotes, and its inner ones become \x22. The backslashes are
  // doubled in the literal so that the compiler does not read the escape itself.
  EXPECT_EQ(Figure.GetTranslatablePropValue(QStringLiteral("caption")).toStdString(), "\"A \\x22b\\x22\"");
  EXPECT_EQ(Figure.GetTranslatablePropValue(QStringLiteral("description")).toStdString(), "\"it\\x27s\"");
  EXPECT_EQ(Image.TranslatableProps(), Split("url,title,description"));
  // The image has no caption, and asking for a key outside its list gives an empty string, not a
  // pair of quotes.
  EXPECT_EQ(Image.GetTranslatablePropValue(QStringLiteral("caption")), QString());
  EXPECT_EQ(Carousel.TranslatableProps(), Split("title,sources"));
  // Empty sources also give an empty string.
  EXPECT_EQ(Carousel.GetTranslatablePropValue(QStringLiteral("sources")), QString());
  Carousel.Sources = QStringLiteral("[\r\n  {\"url\": \"a.png\", \"caption\": \"it's\"}\r\n]");
  // The sources come back exactly as they were set, with their line breaks, double quotes and
  // apostrophe: no outer quotes are added and nothing is escaped. The title below still goes
  // through the quoting.
  EXPECT_EQ(Carousel.GetTranslatablePropValue(QStringLiteral("sources")), Carousel.Sources);
  Carousel.Title = QStringLiteral("\"x\"");
  EXPECT_EQ(Carousel.GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"\\x22x\\x22\"");
}

// The previews, in an app saved in a temporary folder.
class ImagePreview : public ::testing::Test
{
protected:
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Dir;
  TAppModule App;
  // Declared after App because it keeps a pointer to it. Members are destroyed in reverse order,
  // so the holder and its controls go before the app they refer to.
  TViewControls Holder;
  // Plain pointers to controls handed over to Holder, so the fixture must not delete them.
  TImageControl* Image = nullptr;
  TFigureControl* Figure = nullptr;
  // The picture expected whenever a control falls back. The tests compare sizes with it.
  QImage Default;

  void SetUp() override
  {
    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // was not created.
    ASSERT_TRUE(Dir.isValid());
    // The pics folder lies inside the project folder and shared lies next to that folder, which
    // gives the tests one picture inside the project and one outside.
    QDir().mkpath(Dir.filePath(QStringLiteral("MyApp/pics")));
    QDir().mkpath(Dir.filePath(QStringLiteral("shared")));
    // Relative picture addresses are resolved against the folder of this path, so pics/a.png means
    // MyApp/pics/a.png in the temporary folder.
    App.SetFilePath(Dir.filePath(QStringLiteral("MyApp/MyApp.kov")));
    Holder.AppModuleRef = &App;
    // The control is built first and its ownership passed on. AddControl returns a pointer to a
    // base class, hence the cast back to the type just created.
    Image = static_cast<TImageControl*>(Holder.AddControl(std::make_unique<TImageControl>(UnitViewRect)));
    Figure = static_cast<TFigureControl*>(Holder.AddControl(std::make_unique<TFigureControl>(UnitViewRect)));
    Default = QImage(Shared::TProgramPaths::GetImageControlDefaultImgPath());
    // A null image has the size 0 x 0. Without this check a missing default picture would equal an
    // equally empty preview, and the size comparisons would prove nothing.
    ASSERT_FALSE(Default.isNull());
  }

  // The width serves as the mark of a picture: each test file gets a different one, so the width
  // of the preview tells which file was loaded.
  QString WritePicture(const QString& RelativePath, int Width)
  {
    QImage Picture(Width, 3, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    const QString Path = Dir.filePath(RelativePath);
    // The format is given explicitly, so the content is PNG even when the name ends in .txt. The
    // check is not a fatal one because those cannot be used in a function that returns a value.
    EXPECT_TRUE(Picture.save(Path, "PNG"));
    return Path;
  }
};

TEST_F(ImagePreview, PicturesAreFoundBesideTheProjectOrAmongTheAppImages)
{
  // A new image shows the default picture and a blank caption.
  TImageControl Fresh(UnitViewRect);
  // This control belongs to no holder and thus to no app, and still has to show the default
  // picture.
  EXPECT_TRUE(Fresh.Look().PictureIsDefault);
  EXPECT_EQ(Fresh.Look().Picture.size(), Default.size());
  EXPECT_EQ(Fresh.Look().Caption, QStringLiteral(" "));

  WritePicture(QStringLiteral("MyApp/pics/a.png"), 5);
  const QString Elsewhere = WritePicture(QStringLiteral("shared/b.png"), 7);
  // The list holds the full path of the file. The app serves it as app/images/ plus the file name,
  // here app/images/b.png.
  App.ImagesFiles = {Elsewhere};

  Image->SetUrl(QStringLiteral("pics/a.png"));
  EXPECT_FALSE(Image->Look().PictureIsDefault);
  EXPECT_EQ(Image->Look().Picture.width(), 5);
  EXPECT_EQ(Image->Look().Caption, QStringLiteral(" "));

  // The address under which the app serves an added image maps back to its
  // file wherever it lies; the comparison counts letter case.
  Figure->SetUrl(QStringLiteral("app/images/b.png"));
  // No folder app/images exists on disk here, so the path can only come from the list of images.
  // The width of 7 then confirms that this very file was read.
  EXPECT_EQ(Figure->PicturePath(), Elsewhere);
  EXPECT_EQ(Figure->Look().Picture.width(), 7);
  // B.png differs from the listed b.png only in case, which is enough to find nothing and fall
  // back.
  Figure->SetUrl(QStringLiteral("app/images/B.png"));
  EXPECT_TRUE(Figure->Look().PictureIsDefault);

  // The figure's caption reaches the box at the next redraw.
  Figure->Caption = QStringLiteral("A caption");
  // Setting the address redraws the box at once, but assigning the caption does not, so the box
  // still has the empty caption of the last redraw.
  EXPECT_EQ(Figure->Look().Caption, QString());
  Figure->RenderHtml();
  EXPECT_EQ(Figure->Look().Caption, QStringLiteral("A caption"));
  EXPECT_EQ(Figure->Look().CaptionAlignment, TLookHorizontal::Center);
  EXPECT_EQ(Figure->Look().CaptionLayout, TLookVertical::Bottom);
}

TEST_F(ImagePreview, WhatCannotBeShownGivesTheDefaultPictureAndNeverFails)
{
  // The first file has a picture's name but no picture in it, the second has neither, and the
  // third is a real PNG under a text name.
  WriteBytes(Dir.filePath(QStringLiteral("MyApp/pics/broken.png")), "not a picture at all");
  WriteBytes(Dir.filePath(QStringLiteral("MyApp/pics/notes.txt")), "text");
  WritePicture(QStringLiteral("MyApp/pics/renamed.txt"), 4);
  // In order: no address, a missing file, a folder, unreadable content, a text file, a picture
  // whose extension rules it out, and a path that climbs out of the project.
  for (const char* Url : {"", "pics/missing.png", "pics", "pics/broken.png", "pics/notes.txt", "pics/renamed.txt",
                          "../../../../../../nowhere.jpg"}) {
    SCOPED_TRACE(Url);
    // The casts give the braced list a single element type, so that the image and the figure run
    // through the same checks by way of their common base.
    for (TPictureControl* Control : {static_cast<TPictureControl*>(Image), static_cast<TPictureControl*>(Figure)}) {
      Control->SetUrl(QStringLiteral("x")); // a change, so the next value redraws
      EXPECT_NO_THROW(Control->SetUrl(QLatin1String(Url)));
      EXPECT_TRUE(Control->Look().PictureIsDefault);
      EXPECT_EQ(Control->Look().Picture.size(), Default.size());
      EXPECT_EQ(Control->Url(), QLatin1String(Url)); // kept as given
    }
  }

  // An app without a project folder does not look in the working folder.
  App.SetFilePath(QString());
  WritePicture(QStringLiteral("shared/c.png"), 6);
  const QString Previous = QDir::currentPath();
  // From here shared/c.png does exist relative to the working folder, so a lookup that fell back
  // to it would find the picture of width 6.
  QDir::setCurrent(Dir.path());
  Image->SetUrl(QStringLiteral("shared/c.png"));
  // The working folder belongs to the whole process, so it is put back before anything is checked.
  QDir::setCurrent(Previous);
  EXPECT_TRUE(Image->Look().PictureIsDefault);
}

TEST(ImageControls, TheCarouselShowsItsName)
{
  auto Carousel = Placed<TCarouselControl>(QStringLiteral("carousel1"));
  Carousel->RenderHtml();
  EXPECT_EQ(Carousel->Look().Caption, QStringLiteral("carousel1"));
  Carousel->Title = QStringLiteral("Slides");
  // Neither a title nor a source with a picture may change the box: after the redraw it still
  // shows the name and has no picture, only the centred icon of its role.
  Carousel->Sources = QStringLiteral("[{\"url\": \"a.png\"}]");
  Carousel->RenderHtml();
  EXPECT_EQ(Carousel->Look().Caption, QStringLiteral("carousel1"));
  EXPECT_TRUE(Carousel->Look().Picture.isNull());
  EXPECT_TRUE(Carousel->Look().GlyphCentered);
  EXPECT_EQ(Carousel->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Role::Carousel));
  // The fatal check protects the index below, which would read past the end of an empty list.
  ASSERT_EQ(Carousel->Look().Bevels.size(), 1);
  EXPECT_EQ(Carousel->Look().Bevels[0].ShadowColor, 0x999999);
}

} // namespace OWN
} // namespace
