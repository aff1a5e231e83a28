#pragma once

#include "shared/graphicutils.h"

#include <QImage>
#include <QList>
#include <QString>

namespace Vantaro::Designtime {

// One bevel line of the designer box.
struct TControlBevel
{
  int Width = 1;
  bool Left = true;
  bool Top = true;
  bool Right = true;
  bool Bottom = true;
  Shared::TColor ShadowColor = Shared::clNone;
  Shared::TColor HighlightColor = Shared::clNone;

  bool operator==(const TControlBevel&) const = default;
};

enum class TLookVertical { Top, Center, Bottom };
enum class TLookHorizontal { Left, Center, Right };
enum class TLookOrientation { Horizontal, Vertical };

// What the design surface paints for one control: the caption, the face (a
// gradient from FaceFromColor to FaceToColor), the font, the icon of the
// tools image list, the bevels and an optional preview picture. The controls
// compute it (RenderHtml and the constructors); the surface only paints it,
// and tests read it without any window.
struct TControlLook
{
  QString Caption;
  Shared::TColor FontColor = 0x1F1F1F;
  int FontSize = 10;
  bool FontBold = false;
  Shared::TColor FaceFromColor = 0xF8F8F8;
  Shared::TColor FaceToColor = 0xF8F8F8;
  // Where the face's colours run from FaceFromColor to FaceToColor:
  // Vertical from the top edge to the bottom one, Horizontal from the left
  // edge to the right one.
  TLookOrientation FaceOrientation = TLookOrientation::Vertical;
  // Vertical: the caption is written upwards, turned a quarter to the left;
  // its layout and alignment then hold in the turned frame.
  TLookOrientation CaptionOrientation = TLookOrientation::Horizontal;
  bool Transparent = false;
  int Margin = 4;
  int Spacing = 4;
  bool WordWrap = true;
  bool EndEllipsis = true;           // the caption ends in "..." when it does not fit
  TLookVertical CaptionLayout = TLookVertical::Top;
  TLookHorizontal CaptionAlignment = TLookHorizontal::Left;
  bool GlyphCentered = false;        // the icon stands in the middle of the box
  int ImageIndex = -1;               // icon in the tools image list; -1 none
  QList<TControlBevel> Bevels;
  // The preview picture (image controls, image buttons), painted stretched
  // over the face; null for none. Set through SetPreviewPicture.
  QImage Picture;
  QString PicturePath; // the file the picture was asked for (even when it failed)
  bool PictureIsDefault = false;     // the file could not be loaded: the default picture stands in

  // The designer-box colours of new built-in controls: font #F8F8F8 on a
  // #1F1F1F face with the dark window style (GUI.DarkTheme), #1F1F1F on
  // #F8F8F8 otherwise; light when there are no settings.
  void SetThemeColors();
  static bool DarkTheme();

  // Loads FilePath as the preview picture. A path that is empty clears the
  // picture. A file that is missing, unreadable or not a picture never
  // fails: the default picture of image previews stands in
  // (TProgramPaths::GetImageControlDefaultImgPath), and when that cannot be
  // loaded either the box shows no picture, only its face and caption.
  // Returns true when FilePath itself was loaded.
  bool SetPreviewPicture(const QString& FilePath);
  void ClearPreviewPicture();
  // The preview of the picture file Path (see TControlBase::AppPicturePath):
  // SetPreviewPicture when Path is an absolute path of an existing file with
  // one of the picture extensions, else the default picture, without asking
  // the decoder about a file it is not meant to read (nothing, a folder, a
  // file of another kind); PicturePath keeps Path.
  void ShowPictureFile(const QString& Path);
};

} // namespace Vantaro::Designtime
