#pragma once
// The main window's layout and colour scheme per document type: which controls a type
// shows, the light or dark skin, the article viewer's link and hit colours, the media
// buttons and the corner pictures.
//
// The window's own colours are its palette: the background is the Window role (the
// document display and the transparent buttons read it there) and the accent, the
// window's ForeColor, is the WindowText role (the colour the controls take as their
// container's text colour).
//
// No error is trapped here: a control or the library that fails part-way leaves the
// layout as far as it went, and the type counts as applied (the display reports it).
#include "docview/typelooks.h"

#include <QtGlobal>
#include <array>

struct MainControls;
class MainWindowPort;
class NavigatorPane;
class tlmSimpleButton;
struct MainState;

class TypeLayout : public TypeLooks {
public:
    TypeLayout(const MainControls& controls, MainState& state, MainWindowPort& window);
    ~TypeLayout();

    // The navigator, which calls this layout too, is made after it: given before any
    // document type is applied.
    void attach(NavigatorPane& navigator);

    // Applies the layout of document type t (the DocumentType write). Nothing happens for
    // the type applied last, nor between the article types 17, 18 and 20.
    void apply(qint32 t) override;
    // Presets the media buttons for a document of type t.
    void ResetMediaButtons(qint32 t) override;
    // The left corner picture: the navigator shown, no document, or the scheme of the
    // shown document's type.
    void UpdateLeftCorner();

    // The two schemes, &HBBGGRR.
    static constexpr quint32 kLightBack = 0xFFFFFF;
    static constexpr quint32 kLightAccent = 0xEFDED6;
    static constexpr quint32 kDarkBack = 0x2D1405;
    static constexpr quint32 kDarkAccent = 0x7D4123;
    // Types that wear the light scheme: articles, chronology entries and the graph page.
    static bool isLightType(qint32 t);

private:
    void SkinZoomButton(qint32 t);
    void placeDarkHitFrame(qint32 t);
    void placeLightHitFrame();
    void firstPass(qint32 t);
    void secondPass(qint32 t);
    void giveChronologyKeywords();
    void presetSoundButton(tlmSimpleButton* b);

    const MainControls& c;
    MainState& st;
    MainWindowPort& win;
    NavigatorPane* nav = nullptr;
};
