// The video and audio players: their elements ("Sources" written for a new
// player, "Inline" for PlaysInline, the volume in the file's number form),
// reading back every property, what the audio player lacks, their
// translations, inspectors and boxes.
#include "controlunits.h"
#include "designtime/controls/mediacontrols.h"

#include <QLocale>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;
namespace Role = Vantaro::Shared::ControlRole;

TEST(MediaControls, ElementsAreWrittenOnlyWhenTheyDiffer)
{
  auto Video = Placed<TVideoPlayerControl>(QStringLiteral("video1"));
  // The CDATA block holds just "[]", the empty list of a new player: the first bracket after the
  // opening and the first one before "]]>" are content.
  EXPECT_EQ(OwnElements(*Video).toStdString(), "  <Sources>\n    <![CDATA[[]]]>\n  </Sources>\n");
  TVideoPlayerControl Copy(UnitViewRect);
  LoadBytes(Copy, SavedBytes(*Video));
  EXPECT_EQ(Snapshot(Copy), Snapshot(*Video));

  // Without "Sources" the list is empty, and stays unwritten.
  TAudioPlayerControl Audio(UnitViewRect);
  // Poster, Inline and ImageFit are elements that the audio player has no property for, and they
  // are passed over without spoiling the load. A volume that is not a number reads as 1.
  LoadText(Audio, QStringLiteral("<Control Role=\"2006\"><Name>audio1</Name><Poster>p.png</Poster>"
                                 "<Inline>1</Inline><ImageFit>fill</ImageFit><Volume>loud</Volume></Control>"));
  // An empty text and "[]" are different states: the new player above holds "[]" and writes it,
  // while this one holds nothing and writes nothing.
  EXPECT_EQ(Audio.Sources, QString());
  EXPECT_EQ(Audio.Volume, 1.0);
  EXPECT_EQ(OwnElements(Audio), QString()); // nor a poster, inline or fit it has not got
  // The audio player does not merely leave these properties unwritten, it does not have them at
  // all.
  EXPECT_FALSE(Audio.FindProperty(QStringLiteral("Poster")));
  EXPECT_FALSE(Audio.FindProperty(QStringLiteral("ImageFit")));

  Video->Poster = QStringLiteral("app/images/poster.jpg");
  Video->Title = QStringLiteral("Trailer");
  Video->PlaysInline = true;
  Video->Autoplay = true;
  Video->ImageFit().SetValue(QStringLiteral("contain"));
  // Controls are shown by default, so it is switching them off that gets written, as "Controls"
  // with the value 0.
  Video->ShowControls = false;
  Video->Loop = true;
  Video->Muted = true;
  // Zero is a real volume and differs from the default of 1, so it must be written; left out, it
  // would read back as full volume.
  Video->Volume = 0;
  Video->EventOnContextMenu = QStringLiteral("m();");
  Video->EventOnPlay = QStringLiteral("p();");
  Video->EventOnSeeked = QStringLiteral("s();");
  Video->EventOnCanPlay = QStringLiteral("c();");
  // The elements come out in the reverse of the order in which they were set above, the events
  // included. Sources, never touched here, still appears with its "[]".
  EXPECT_EQ(OwnElements(*Video).toStdString(),
            "  <Volume>0</Volume>\n  <Sources>\n    <![CDATA[[]]]>\n  </Sources>\n  <Muted>1</Muted>\n"
            "  <Loop>1</Loop>\n  <Controls>0</Controls>\n  <ImageFit>contain</ImageFit>\n  <Autoplay>1</Autoplay>\n"
            "  <Inline>1</Inline>\n  <Title>Trailer</Title>\n  <Poster>app/images/poster.jpg</Poster>\n"
            "  <CanPlayEvent>\n    <![CDATA[c();]]>\n  </CanPlayEvent>\n"
            "  <SeekedEvent>\n    <![CDATA[s();]]>\n  </SeekedEvent>\n"
            "  <PlayEvent>\n    <![CDATA[p();]]>\n  </PlayEvent>\n"
            "  <ContextMenuEvent>\n    <![CDATA[m();]]>\n  </ContextMenuEvent>\n");

  // "PlaysInline" is not the element's name.
  LoadText(Copy, QStringLiteral("<Control Role=\"2005\"><PlaysInline>1</PlaysInline></Control>"));
  EXPECT_FALSE(Copy.PlaysInline);

  auto AudioPlayer = Placed<TAudioPlayerControl>(QStringLiteral("audio1"));
  AudioPlayer->Autoplay = true;
  AudioPlayer->Title = QStringLiteral("Song");
  AudioPlayer->Volume = 0.25;
  // Unlike the player loaded from text earlier, this one was newly placed, so it has its "[]" and
  // writes it. The volume keeps both its decimals.
  EXPECT_EQ(OwnElements(*AudioPlayer).toStdString(), "  <Volume>0.25</Volume>\n  <Sources>\n    <![CDATA[[]]]>\n"
                                                     "  </Sources>\n  <Autoplay>1</Autoplay>\n  <Title>Song</Title>\n");
}

TEST(MediaControls, TheVolumeIsWrittenInTheFilesFormWhateverTheLocale)
{
  // A default-constructed QLocale is a copy of the current default, which makes it the value to
  // put back afterwards.
  const QLocale Previous;
  // French writes a half as "0,5". Any conversion that followed the default locale would put a
  // comma into the file, or fail to read the point.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  auto Video = Placed<TVideoPlayerControl>(QStringLiteral("video1"));
  Video->Volume = 0.5;
  const QByteArray Bytes = SavedBytes(*Video);
  TVideoPlayerControl Copy(UnitViewRect);
  LoadBytes(Copy, Bytes);
  // The default locale belongs to the whole process, so it is restored before the checks. Saving
  // and loading must both happen above this line, or they would not be tried under the French
  // locale.
  QLocale::setDefault(Previous);
  EXPECT_TRUE(Bytes.contains("<Volume>0.5</Volume>"));
  EXPECT_EQ(Copy.Volume, 0.5);
}

TEST(MediaControls, EveryPropertyChangedReadsBackEqual)
{
  {
    SCOPED_TRACE("video");
    ExpectEveryPropertyReadsBack(*Placed<TVideoPlayerControl>(QStringLiteral("video1")));
  }
  {
    SCOPED_TRACE("audio");
    ExpectEveryPropertyReadsBack(*Placed<TAudioPlayerControl>(QStringLiteral("audio1")));
  }
}

TEST(MediaControls, InterfaceInspectorsTranslationsAndBox)
{
  const QStringList Events = Split(
    "EventOnCanPlay:TEventCode,EventOnCanPlayThrough:TEventCode,EventOnPlay:TEventCode,EventOnPause:TEventCode,"
    "EventOnDurationChange:TEventCode,EventOnTimeUpdate:TEventCode,EventOnEnded:TEventCode,EventOnSeeking:TEventCode,"
    "EventOnSeeked:TEventCode,EventOnVolumeChange:TEventCode,EventOnError:TEventCode,EventOnClick:TEventCode,"
    "EventOnDblClick:TEventCode,EventOnMouseUp:TEventCode,EventOnMouseMove:TEventCode,EventOnMouseDown:TEventCode,"
    "EventOnMouseEnter:TEventCode,EventOnMouseLeave:TEventCode,EventOnContextMenu:TEventCode");
  // Here the properties come before the events, the other way round from the select controls. The
  // comparison is sensitive to that order.
  EXPECT_EQ(OwnProperties(TVideoPlayerControl::StaticClassInfo()),
            Split("Sources:TMediaSourcesProperty,Poster:TImageProperty,Volume:Double,Muted:Boolean,Loop:Boolean,"
                  "Controls:Boolean,Autoplay:Boolean,PlaysInline:Boolean,ImageFit:TStringsProperty,"
                  "Title:TStringProperty") +
              Events);
  // The audio list is the video list without Poster, PlaysInline and ImageFit; the events are the
  // same nineteen.
  EXPECT_EQ(OwnProperties(TAudioPlayerControl::StaticClassInfo()),
            Split("Sources:TMediaSourcesProperty,Volume:Double,Muted:Boolean,Loop:Boolean,Controls:Boolean,"
                  "Autoplay:Boolean,Title:TStringProperty") +
              Events);

  auto Video = Placed<TVideoPlayerControl>(QStringLiteral("video1"));
  auto Audio = Placed<TAudioPlayerControl>(QStringLiteral("audio1"));
  EXPECT_EQ(RuntimeGroup(*Video), Split("Sources,Autoplay,Muted,Volume,PlaysInline,Loop,ImageFit,Controls,Title,Poster,"
                                        "Name,Classes,Hidden"));
  EXPECT_EQ(RuntimeGroup(*Audio), Split("Sources,Autoplay,Muted,Volume,Loop,Controls,Title,Name,Classes,Hidden"));
  const auto Groups = StyleGroups(*Audio);
  EXPECT_EQ(GroupNames(Groups), Split("Animation,Interface,Border,Layout"));
  // The absence is checked by name because the group names alone would not show a member too many.
  EXPECT_FALSE(GroupMembers(Groups, QStringLiteral("Layout")).contains(QStringLiteral("ObjectPosition")));
  EXPECT_EQ(Video->GetEditableProps(), QString());

  Video->Sources = QStringLiteral("[{\"url\": \"it's.mp4\", \"type\": \"video/mp4\"}]");
  Video->Poster = QStringLiteral("\"p\".png");
  Video->Title = QStringLiteral("T");
  EXPECT_EQ(Video->TranslatableProps(), Split("title,poster,sources"));
  // The sources are already a JSON text and are passed on as they stand, with the apostrophe in
  // "it's.mp4" not escaped. Poster and title are plain texts, so they are quoted: "p".png becomes
  // "\x22p\x22.png".
  EXPECT_EQ(Video->GetTranslatablePropValue(QStringLiteral("sources")), Video->Sources);
  EXPECT_EQ(Video->GetTranslatablePropValue(QStringLiteral("poster")).toStdString(), "\"\\x22p\\x22.png\"");
  EXPECT_EQ(Video->GetTranslatablePropValue(QStringLiteral("title")).toStdString(), "\"T\"");
  EXPECT_EQ(Audio->TranslatableProps(), Split("title,sources"));
  EXPECT_EQ(Audio->GetTranslatablePropValue(QStringLiteral("poster")), QString());
  // Cleared sources translate to an empty string, not to "[]".
  Audio->Sources.clear();
  EXPECT_EQ(Audio->GetTranslatablePropValue(QStringLiteral("sources")), QString());

  // The casts give both pointers the common base type that the braced list needs. The smart
  // pointers keep ownership; the loop only borrows.
  for (TMediaPlayerControl* Control : {static_cast<TMediaPlayerControl*>(Video.get()),
                                       static_cast<TMediaPlayerControl*>(Audio.get())}) {
    // The title is set to a text different from the name, so a caption taken from the wrong
    // property would be noticed.
    Control->Title = QStringLiteral("Not shown");
    Control->RenderHtml();
    EXPECT_EQ(Control->Look().Caption, Control->Name());
    EXPECT_EQ(Control->Look().ImageIndex, TControlBase::ImageIndexByControlRole(Control->Role()));
    // A failure here leaves the whole test, so the remaining player and the two role checks below
    // would not run.
    ASSERT_EQ(Control->Look().Bevels.size(), 1);
  }
  EXPECT_EQ(Video->Role(), Role::VideoPlayer);
  EXPECT_EQ(Audio->Role(), Role::AudioPlayer);
}

} // namespace OWN
} // namespace
