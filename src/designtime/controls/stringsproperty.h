#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Vantaro::Designtime {

// A property that holds one text out of a list of offered texts. The list
// (the QStringList base: size(), at(), indexOf()) is what the inspector offers;
// Value is what the owner stores in its XML and CSS.
//
// Value is deliberately not tied to the items: any text, one that is not
// offered and the empty text included, is accepted and kept, because the
// project file and the style text may hold values of another version or typed
// by hand, and losing them on load would lose the author's work.
class TStringsProperty : public QStringList
{
public:
  using TNotifyEvent = std::function<void(TStringsProperty* Sender)>;

  TStringsProperty() = default;
  // Items in display order; the initial value is stored without an event.
  TStringsProperty(const QStringList& Items, const QString& InitialValue);
  virtual ~TStringsProperty() = default;
  // The owner binds OnSelectedChange to itself: a copy would carry a binding
  // to the wrong object, so value lists are not copied.
  TStringsProperty(const TStringsProperty&) = delete;
  TStringsProperty& operator=(const TStringsProperty&) = delete;

  const QString& Value() const { return FValue; }
  // Stores Text when it differs (exact, case-sensitive) from the current
  // value and then calls OnSelectedChange(this); the same text again does
  // nothing.
  void SetValue(const QString& Text);

  // Raised after Value changed; assigned by the owner.
  TNotifyEvent OnSelectedChange;

private:
  QString FValue;
};

// The value lists of the control style, the view designer and the app.
// Each fills its items in display order and sets its initial value.

class TResizeProperty : public TStringsProperty { public: TResizeProperty(); };
class TCursorProperty : public TStringsProperty { public: TCursorProperty(); };
class TOverflowProperty : public TStringsProperty { public: TOverflowProperty(); };
class TFontStyleProperty : public TStringsProperty { public: TFontStyleProperty(); };
class TFontWeightProperty : public TStringsProperty { public: TFontWeightProperty(); };
class TFontFamilyProperty : public TStringsProperty { public: TFontFamilyProperty(); };
class TTextAlignStyleProperty : public TStringsProperty { public: TTextAlignStyleProperty(); };
class TObjectFitStyleProperty : public TStringsProperty { public: TObjectFitStyleProperty(); };
// An empty first item, then the entrance animations.
class TInAnimationProperty : public TStringsProperty { public: TInAnimationProperty(); };
// An empty first item, then the exit animations.
class TOutAnimationProperty : public TStringsProperty { public: TOutAnimationProperty(); };
// Value "md".
class TBootstrapSizeProperty : public TStringsProperty { public: TBootstrapSizeProperty(); };
class TTransitionModeProperty : public TStringsProperty { public: TTransitionModeProperty(); };
class TDialogFullscreenProperty : public TStringsProperty { public: TDialogFullscreenProperty(); };
// Value "primary" (the first item is "none").
class TBootstrapKindProperty : public TStringsProperty { public: TBootstrapKindProperty(); };
// Value "ltr".
class TTextDirectionProperty : public TStringsProperty { public: TTextDirectionProperty(); };
// Value "light".
class TThemeColorProperty : public TStringsProperty { public: TThemeColorProperty(); };
// Value "left".
class THeaderAlignProperty : public TStringsProperty { public: THeaderAlignProperty(); };
// Value "left".
class TSidebarDirectionProperty : public TStringsProperty { public: TSidebarDirectionProperty(); };

// The app's theme: value "Default"; one item per file of the user themes
// folder (not recursive, in the listing's order), named by the file name
// without folder and last extension with its first letter in upper case;
// files whose path contains ".rtl.css" are skipped. Built once, when created.
class TThemeProperty : public TStringsProperty
{
public:
  TThemeProperty();
  // The same, from ThemesDir instead of the user themes folder.
  explicit TThemeProperty(const QString& ThemesDir);
};

} // namespace Vantaro::Designtime
