// The looks of the main window's controls: colours, fonts, pictures, toggles and the
// settings of the menus and lists, as the window's design gives them. Code run later
// (the initial layout, the layout per document type, resizing) changes some of them.
//
// The buttons' looks are a few families applied by member, each with the odd colour a
// particular button differs in; the button pictures are numbered bitmaps drawn by
// resources/make_pictures.py (kButtonPictures below is the one list of their numbers).
#include "mainwindow/frmmain.h"

#include "controls/tlmbmparrow.h"
#include "controls/tlmdragger.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "controls/tlmzoom.h"
#include "core/ui/dialoglook.h"
#include "host/colors.h"
#include "host/designslot.h"
#include "host/form.h"
#include "host/gdi.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using host::ColorRef;
using B = tlmSimpleButton;

// ---- controls by member ----

// The controls a row of the tables below applies to, bound to the member that holds them as
// the design table's rows are: a misspelt name or an index past an array's end does not build,
// nor does a row naming a control of another kind than its table's. An array's row without an
// index applies to every control of the array.
template <class T> using Pick = QList<T*> (*)(const frmMain&);

template <class T, auto Member, int Index> QList<T*> pick(const frmMain& w, const char* name) {
    const auto& m = w.*Member;
    using M = std::remove_cvref_t<decltype(m)>;
    QList<T*> found;
    if constexpr (std::is_pointer_v<M>) {
        static_assert(Index < 0, "a single control's row gives no index");
        found << m;
    } else if constexpr (Index < 0) {
        for (T* c : m)
            found << c;
    } else {
        static_assert(Index < int(std::tuple_size_v<M>), "index past the array's end");
        found << m[Index];
    }
    // A control without its design row is never made: say which, in every build, rather than
    // paint through a null pointer.
    if (found.contains(nullptr))
        qFatal("frmMain: the control « %s » has looks but no design row", name);
    return found;
}

#define TALMORA_PICK_(T, member, ...)                                                              \
    (+[](const frmMain& w) {                                                                       \
        return pick<T, &frmMain::member, host::design::indexOr(__VA_ARGS__)>(w, #member);          \
    })
#define Btn(member, ...) TALMORA_PICK_(B, member, __VA_ARGS__)
#define Mnu(member, ...) TALMORA_PICK_(tlmDynMenu, member, __VA_ARGS__)
#define Lbl(member, ...) TALMORA_PICK_(QLabel, member, __VA_ARGS__)
#define Frm(member, ...) TALMORA_PICK_(QFrame, member, __VA_ARGS__)

// ---- numbers of the pictures ----

// A button's pictures: bitmap base + slot in tlmSimpleButton's picture order (normal,
// over, pressed, disabled; 4..7 the on position of a toggle).
struct ButtonPictures {
    Pick<B> controls;
    int base;
    bool toggled; // has the four pictures of the on position
};

constexpr ButtonPictures kButtonPictures[] = {
    {Btn(cmdFrames, 0), 4000, false},
    {Btn(cmdFrames, 1), 4010, false},
    {Btn(cmdPlayLabo), 4020, false},
    {Btn(cmdFicheEconomie), 4030, false},
    {Btn(cmdFichePays), 4040, false},
    {Btn(cmdRub), 4050, false},
    {Btn(cmdHistReq), 4060, false},
    {Btn(cmdNavShow), 4070, true},
    {Btn(cmdNavList, 0), 4080, false},
    {Btn(cmdNavList, 1), 4090, false},
    {Btn(cmdNavig), 4100, true},
    {Btn(cmdFiltrer), 4110, false},
    {Btn(cmdDocLinks, 0), 4120, false},
    {Btn(cmdDocLinks, 1), 4130, false},
    {Btn(cmdMvZoom), 4140, false},
    {Btn(cmdMedZoom), 4150, true},
    {Btn(cmdLegende), 4160, false},
    {Btn(cmdStop), 4170, false},
    {Btn(cmdPlay), 4180, true},
    {Btn(cmdInteractivite), 4190, true},
    {Btn(cmdPlaySon), 4200, true},
    {Btn(cmdAnalyse), 4210, true},
    {Btn(cmdPlayCommentaire), 4220, true},
    {Btn(cmdPanierAdd), 4230, false},
    {Btn(cmdAtlasFrames, 0), 4250, true},
    {Btn(cmdAtlasFrames, 1), 4260, true},
    {Btn(cmdAtlasFrames, 2), 4270, true},
    {Btn(cmdMedias), 4280, false},
    {Btn(cmdHilites, 0), 4290, false},
    {Btn(cmdHilites, 1), 4300, false},
    {Btn(cmdHilites, 2), 4290, false},
    {Btn(cmdHilites, 3), 4300, false},
    {Btn(cmdChronoFilter, 0), 4310, false},
    {Btn(cmdChronoFilter, 1), 4310, false},
    {Btn(cmdChronoFilter, 2), 4310, false},
    {Btn(cmdChronoFilter, 3), 4310, false},
    {Btn(cmdChronoPrevious), 4290, false},
    {Btn(cmdChronoNext), 4300, false},
    {Btn(cmdChronologie), 4330, false},
    {Btn(cmdSciencesInternet), 4340, false},
};

constexpr int kLeftCornerDesign = 204; // the dark left corner, no navigator
constexpr int kLeftCornerMask = 4900;
constexpr int kRightCornerDesign = 202; // the dark right corner
constexpr int kNavShowDisabled = 4901;
constexpr int kZoomBack = 4902; // normal, over (4903), pressed (4904)
constexpr int kHistoryArrow = 4905;
constexpr int kCurrentRowMarker = 4906;

// A picture drawn on black, black cut out.
QPixmap cutOut(int id) {
    return host::blackTransparent(host::resBitmap(id));
}

// ---- button looks ----

constexpr ColorRef kKeep = 0xFFFFFFFFu; // the control keeps its own colour there

// One family of the buttons' looks: caption and back colours of the states normal,
// over, pressed, disabled (the on position of a toggle repeats them); the border and
// shadow colour, or no border at all; a back that lets the container show through.
struct LookFamily {
    std::array<ColorRef, 4> fore;
    std::array<ColorRef, 4> back;
    std::optional<ColorRef> frame;
    bool transparent = false;
};

constexpr LookFamily kDarkTool{
    {0x949494, 0x00A0FF, 0x00EAFF, 0x7D4123}, {0x2D1405, 0x2D1405, 0x2D1405, 0x2D1405}, 0x7D4123};
constexpr LookFamily kDarkToolBare{kDarkTool.fore, kDarkTool.back, std::nullopt};
constexpr LookFamily kDarkMenu{{0x949494, 0x00A0FF, 0xFFFFFF, 0xEFDED6},
                               {0x2D1405, 0x2D1405, 0xBEA096, 0x2D1405},
                               std::nullopt};
constexpr LookFamily kArchives{{0x949494, 0x00A0FF, 0x00EAFF, 0xEFDED6},
                               {0x7D4123, 0x7D4123, 0x7D4123, 0x7D4123},
                               std::nullopt};
constexpr LookFamily kWhiteFramed{
    {0x949494, 0x00A0FF, 0x00EAFF, 0xEFDED6}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 0xEFDED6};
constexpr LookFamily kWhiteText{
    {0x949494, 0x00A0FF, 0x00EAFF, kKeep}, {kKeep, kKeep, kKeep, kKeep}, std::nullopt, true};
constexpr LookFamily kWhiteTextFramed{kWhiteText.fore, kWhiteText.back, 0x7D4123, true};
constexpr LookFamily kNavigator{{0x7D4123, 0x00A0FF, 0x00EAFF, 0xD5B6A8},
                                {0xEFDED6, 0xEFDED6, 0xEFDED6, 0xEFDED6},
                                std::nullopt};
constexpr LookFamily kColumnHead{{0xD1A982, 0x00A0FF, 0xFFFFFF, 0xD1A982},
                                 {0xB2742D, 0xB2742D, 0xB2742D, 0xB2742D},
                                 std::nullopt};
constexpr LookFamily kSearch{{0x7D4123, 0x7D4123, 0x7D4123, 0xC29484},
                             {0xEFDED6, 0x00A0FF, 0x00EAFF, 0xBEBEBE},
                             std::nullopt};
constexpr LookFamily kHitSwitch{{0x949494, 0x00A0FF, 0x00EAFF, 0xBEBEBE},
                                {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
                                std::nullopt};
// Buttons the design gives only a colour or two: the control's own colours elsewhere.
constexpr LookFamily kOwn{{kKeep, kKeep, kKeep, kKeep}, {kKeep, kKeep, kKeep, kKeep}, kKeep};
constexpr LookFamily kOwnBorderless{
    {kKeep, kKeep, kKeep, kKeep}, {kKeep, kKeep, kKeep, kKeep}, std::nullopt};

struct SlotColor {
    B::ColorSlot slot;
    ColorRef color;
};

// The four states of a row of slots (normal, over, pressed, disabled) in one colour.
std::vector<SlotColor> allStates(B::ColorSlot first, ColorRef c) {
    std::vector<SlotColor> v;
    for (int i = 0; i < 4; ++i)
        v.push_back({static_cast<B::ColorSlot>(first + i), c});
    return v;
}

std::vector<SlotColor> operator+(std::vector<SlotColor> a, const std::vector<SlotColor>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

enum class ButtonFont { Arial, ArialLarge, SansSerif };

struct ButtonLook {
    Pick<B> controls;
    const LookFamily* family;
    std::vector<SlotColor> tweaks = {};
    ButtonFont font = ButtonFont::Arial;
};

std::vector<ButtonLook> buttonLooks() {
    const auto toggleCaption = [](ColorRef c) { return allStates(B::ForeToggleNormal, c); };
    const auto toggleBack = [](ColorRef c) { return allStates(B::BackToggleNormal, c); };
    const std::vector<SlotColor> whiteFramedOdd =
        std::vector<SlotColor>{
            {B::BackDown, 0xBEA696}, {B::BackToggleDown, 0xBEA696}, {B::ForeDisabled, 0x949494}} +
        toggleCaption(0x949494);
    const std::vector<SlotColor> atlasOn = toggleCaption(0x00A0FF);
    std::vector<ButtonLook> looks = {
        // dark tool
        {Btn(cmdPlayLabo), &kDarkTool},
        {Btn(cmdDocLinks, 1), &kDarkTool},
        {Btn(cmdMedZoom), &kDarkTool},
        {Btn(cmdLegende), &kDarkTool},
        {Btn(cmdStop), &kDarkTool},
        {Btn(cmdPlay), &kDarkTool},
        {Btn(cmdInteractivite), &kDarkTool},
        {Btn(cmdPlaySon), &kDarkTool},
        {Btn(cmdAnalyse), &kDarkTool},
        {Btn(cmdPlayCommentaire), &kDarkTool},
        {Btn(cmdMedias), &kDarkTool},
        {Btn(cmdSciencesInternet), &kDarkTool},
        {Btn(cmdFicheEconomie), &kDarkTool, atlasOn},
        {Btn(cmdFichePays), &kDarkTool, atlasOn},
        {Btn(cmdAtlasFrames), &kDarkTool, atlasOn},
        {Btn(backCmdZoom), &kDarkTool, toggleCaption(0x000000)},
        {Btn(cmdFrames), &kDarkToolBare},
        // dark menu
        {Btn(cmdNav), &kDarkMenu},
        {Btn(cmdFind), &kDarkMenu},
        {Btn(cmdTool), &kDarkMenu},
        {Btn(cmdHist),
         &kDarkMenu,
         {{B::ForeDisabled, 0x7D4123}, {B::ForeToggleDisabled, 0x7D4123}}},
        // archives
        {Btn(cmdPanier), &kArchives},
        {Btn(cmdPanierAdd, 1), &kArchives},
        {Btn(cmdPanierAdd, 0), &kArchives,
         allStates(B::BackNormal, 0xEFDED6) + toggleBack(0xEFDED6)},
        // white framed
        {Btn(cmdDocLinks, 0), &kWhiteFramed},
        {Btn(cmdChronologie), &kWhiteFramed},
        {Btn(cmdMvZoom), &kWhiteFramed, whiteFramedOdd},
        {Btn(cmdChronoFilter), &kWhiteFramed, whiteFramedOdd},
        // white text
        {Btn(cmdSom),
         &kWhiteTextFramed,
         {{B::ForeDisabled, 0x7D4123}, {B::ForeToggleDisabled, 0x7D4123}}},
        {Btn(cmdSources),
         &kWhiteTextFramed,
         {{B::ForeDisabled, 0xBEBEBE}, {B::ForeToggleDisabled, 0xBEBEBE}}},
        {Btn(cmdPrint), &kWhiteText},
        {Btn(cmdDefinir), &kWhiteText},
        {Btn(cmdChronoStopFilter),
         &kWhiteText,
         {{B::ForeDisabled, 0xEFDED6}, {B::ForeToggleDisabled, 0xEFDED6}}},
        // navigator
        {Btn(cmdSearchAgain), &kNavigator},
        {Btn(cmdSearchInternet), &kNavigator},
        {Btn(cmdPlanisphere), &kNavigator},
        {Btn(cmdFiltrer), &kNavigator},
        // column head
        {Btn(cmdRub), &kColumnHead},
        {Btn(cmdSection),
         &kColumnHead,
         {{B::ForeDown, 0x00EAFF}, {B::ForeToggleDown, 0x00EAFF}},
         ButtonFont::ArialLarge},
        {Btn(cmdHistReq),
         &kColumnHead,
         {{B::ForeNormal, 0x7D4123},
          {B::ForeToggleNormal, 0x7D4123},
          {B::ForeDisabled, 0xC29484},
          {B::ForeToggleDisabled, 0xC29484}}},
        {Btn(cmdNavShow), &kColumnHead, {}, ButtonFont::SansSerif},
        {Btn(cmdNavList), &kColumnHead, allStates(B::BackNormal, 0xDECAC0) + toggleBack(0xDECAC0)},
        // search
        {Btn(cmdSearch), &kSearch},
        // hit switches
        {Btn(cmdHilitesOF), &kHitSwitch, toggleBack(0xEFDED6)},
        {Btn(cmdHilitesMediaOF), &kHitSwitch,
         allStates(B::BackNormal, 0x2D1405) + toggleBack(0xBEA096) + toggleCaption(0x0F5D5D) +
             std::vector<SlotColor>{{B::ForeDisabled, 0x7D4123},
                                    {B::ForeToggleDisabled, 0x7D4123}}},
        {Btn(cmdHilites), &kHitSwitch, {}, ButtonFont::SansSerif},
        // others
        {Btn(cmdSearchYear), &kOwn, allStates(B::BackNormal, 0xFFF5F0) + toggleBack(0xFFF5F0),
         ButtonFont::SansSerif},
        {Btn(cmdAuthor), &kOwnBorderless,
         allStates(B::BackNormal, 0xFFFFFF) + toggleBack(0xFFFFFF) +
             std::vector<SlotColor>{{B::BackDown, 0xBEA096},
                                    {B::BackToggleDown, 0xBEA096},
                                    {B::ForeDown, 0xFFFFFF},
                                    {B::ForeToggleDown, 0xFFFFFF},
                                    {B::ForeDisabled, 0xEFDED6},
                                    {B::ForeToggleDisabled, 0xEFDED6}}},
        {Btn(cmdNavig), &kOwnBorderless},
        {Btn(cmdChronoPrevious), &kOwnBorderless},
        {Btn(cmdChronoNext), &kOwnBorderless},
    };
    return looks;
}

QFont buttonFont(ButtonFont f) {
    switch (f) {
    case ButtonFont::ArialLarge:
        return dialoglook::font("Arial", 11.25);
    case ButtonFont::SansSerif:
        return dialoglook::font("MS Sans Serif", 8.25);
    case ButtonFont::Arial:
        break;
    }
    return dialoglook::font("Arial", 8.25);
}

void applyLook(B* b, const ButtonLook& look) {
    const LookFamily& fam = *look.family;
    const auto set = [b](int slot, ColorRef c) {
        if (c != kKeep)
            b->setColor(static_cast<B::ColorSlot>(slot), c);
    };
    for (int i = 0; i < 4; ++i) {
        set(B::ForeNormal + i, fam.fore[i]);
        set(B::ForeToggleNormal + i, fam.fore[i]);
        set(B::BackNormal + i, fam.back[i]);
        set(B::BackToggleNormal + i, fam.back[i]);
    }
    if (fam.frame) {
        for (int i = 0; i < 4; ++i) {
            set(B::BorderNormal + i, *fam.frame);
            set(B::ShadowNormal + i, *fam.frame);
        }
    } else {
        b->setBorderSize(0);
    }
    b->setTransparent(fam.transparent);
    for (const SlotColor& t : look.tweaks)
        set(t.slot, t.color);
    b->setFont(buttonFont(look.font));
}

// A button that also shows a picture: where the picture and the caption stand.
struct Placement {
    Pick<B> controls;
    int pictureAlign; // 0 left, 1 right, 2 centre; -1 no picture
    int pictureInset; // from the side the picture is aligned to
    int captionAlign;
    int captionInsetLeft;
    int captionInsetRight;
};

constexpr Placement kPlacements[] = {
    {Btn(cmdPlayLabo), 0, 13, 1, 0, 13},
    {Btn(cmdFicheEconomie), 0, 13, 1, 0, 13},
    {Btn(cmdMvZoom), 0, 13, 1, 0, 13},
    {Btn(cmdMedZoom), 0, 13, 1, 0, 13},
    {Btn(cmdLegende), 0, 13, 1, 0, 13},
    {Btn(cmdAtlasFrames, 0), 0, 13, 1, 0, 13},
    {Btn(cmdAtlasFrames, 2), 0, 13, 1, 0, 13},
    {Btn(cmdStop), 0, 11, 1, 0, 13},
    {Btn(cmdPlay), 0, 11, 0, 31, 0},
    {Btn(cmdInteractivite), 0, 11, 0, 45, 0},
    {Btn(cmdPlaySon), 0, 11, 0, 35, 0},
    {Btn(cmdAnalyse), 0, 11, 0, 35, 0},
    {Btn(cmdPlayCommentaire), 0, 11, 0, 35, 0},
    {Btn(cmdFichePays), 0, 20, 1, 0, 14},
    {Btn(cmdAtlasFrames, 1), 0, 6, 0, 22, 0},
    {Btn(cmdDocLinks), 0, 10, 1, 0, 10},
    {Btn(cmdSciencesInternet), 0, 8, 1, 0, 13},
    {Btn(cmdChronologie), 0, 5, 1, 0, 10},
    {Btn(cmdChronoFilter, 0), 0, 6, 2, 12, 0},
    {Btn(cmdChronoFilter, 1), 0, 6, 2, 12, 0},
    {Btn(cmdChronoFilter, 2), 0, 6, 2, 12, 0},
    {Btn(cmdChronoFilter, 3), 0, 6, 2, 12, 0},
    {Btn(cmdChronoFilter, 4), -1, 0, 2, 0, 0},
    {Btn(cmdChronoFilter, 5), -1, 0, 2, 0, 0},
    {Btn(cmdRub), 0, 4, 0, 23, 0},
    {Btn(cmdSection), -1, 0, 0, 23, 0},
    // Buttons with a caption only that do not centre it.
    {Btn(cmdAuthor), -1, 0, 0, 4, 0},
    {Btn(cmdHilitesOF), -1, 0, 2, 1, 0},
    {Btn(cmdSearchAgain), -1, 0, 1, 0, 0},
    {Btn(cmdSearchInternet), -1, 0, 1, 0, 0},
    {Btn(cmdPlanisphere), -1, 0, 1, 0, 0},
    {Btn(cmdPrint), -1, 0, 1, 0, 0},
    {Btn(cmdDefinir), -1, 0, 1, 0, 0},
    {Btn(cmdChronoStopFilter), -1, 0, 1, 0, 0},
    // Pictures only, at one side.
    {Btn(cmdFrames, 0), 1, 0, 2, 0, 0},
    {Btn(cmdFrames, 1), 0, 0, 2, 0, 0},
};

void applyPlacement(B* b, const Placement& p) {
    if (p.pictureAlign >= 0) {
        b->setPictureAlignH(p.pictureAlign);
        if (p.pictureAlign == 1)
            b->setPicturePaddingRight(p.pictureInset);
        else
            b->setPicturePaddingLeft(p.pictureInset);
    }
    b->setCaptionAlignH(p.captionAlign);
    b->setCaptionPaddingLeft(p.captionInsetLeft);
    b->setCaptionPaddingRight(p.captionInsetRight);
}

constexpr Pick<B> kToggles[] = {
    Btn(cmdNavShow),       Btn(cmdNavig),     Btn(cmdMedZoom),        Btn(cmdPlay),
    Btn(cmdInteractivite), Btn(cmdPlaySon),   Btn(cmdAnalyse),        Btn(cmdPlayCommentaire),
    Btn(cmdAtlasFrames),   Btn(cmdHilitesOF), Btn(cmdHilitesMediaOF),
};

struct WindowId {
    Pick<B> controls;
    int id;
};

constexpr WindowId kWindowIds[] = {
    {Btn(cmdMvZoom), 101},        {Btn(cmdMedZoom), 102},
    {Btn(cmdPlay), 103},          {Btn(cmdStop), 104},
    {Btn(cmdInteractivite), 105}, {Btn(cmdPlaySon), 106},
    {Btn(cmdAnalyse), 107},       {Btn(cmdFrames, 0), 108},
    {Btn(cmdFrames, 1), 109},     {Btn(cmdPlayCommentaire), 110},
    {Btn(cmdChronoFilter), 101},
};

// ---- popup menus ----

enum MenuFlag : unsigned {
    KeepSelection = 1,
    RowZeroAtBottom = 2,
    WidthFollowsRows = 4,
    SortedRows = 8,
    RowIcons = 16,
    DarkShadow = 32,  // shadow &H461400
    LightShadow = 64, // shadow &HBEA096
    OwnBorder = 128,  // keeps the menu's own border colour
};

struct MenuLook {
    Pick<tlmDynMenu> controls;
    unsigned flags;
};

constexpr MenuLook kMenus[] = {
    {Mnu(ppNav), KeepSelection | LightShadow},
    {Mnu(ppMvZoom), KeepSelection | DarkShadow},
    {Mnu(ppRub), KeepSelection | DarkShadow},
    {Mnu(ppChronoFilter), KeepSelection | DarkShadow},
    {Mnu(ppFind), 0},
    {Mnu(ppTool), 0},
    {Mnu(ppAuthor), SortedRows | OwnBorder},
    {Mnu(ppHistReq), RowZeroAtBottom | WidthFollowsRows},
    {Mnu(ppHist), RowZeroAtBottom | WidthFollowsRows | RowIcons},
};

void applyMenuLook(tlmDynMenu* m, unsigned flags) {
    m->setFont(dialoglook::font("Arial", 8.25));
    m->setBackColor(0xBEA096);
    m->setBorderColor((flags & OwnBorder) ? 0x7D4123 : 0x461400);
    m->setItemBackColor(0xEFDED6);
    m->setItemBorderColor(0xFFF5F0);
    m->setItemBorderColorDown(0xFFF5F0);
    m->setItemShadowColor(0xFFF5F0);
    m->setForeColorDown(0xFFF5F0);
    m->setItemHeight(19);
    m->setReservedHeight(8);
    m->setItemOffsetX(7);
    if (flags & DarkShadow)
        m->setShadowColor(0x461400);
    if (flags & LightShadow)
        m->setShadowColor(0xBEA096);
    m->setRememberSelection(flags & KeepSelection);
    m->setReverseOrder(flags & RowZeroAtBottom);
    m->setAutosize(flags & WidthFollowsRows);
    m->setSorted(flags & SortedRows);
    if (flags & RowIcons) {
        m->setHasIcon(true);
        m->setIconOffsetX(10);
        m->setItemOffsetX(37);
        m->setCurrentIndexPicture(cutOut(kCurrentRowMarker));
    }
}

// ---- plain widgets ----

struct LabelLook {
    Pick<QLabel> controls;
    double points;
    ColorRef text;
    std::optional<ColorRef> back; // none: transparent
    bool fitsText;
};

constexpr LabelLook kLabels[] = {
    {Lbl(lblSearchYear), 8.25, 0x9E9E9E, std::nullopt, false},
    {Lbl(lblSelectKeyword), 8.25, 0x9E9E9E, std::nullopt, false},
    {Lbl(lblBackCmdFrames), 8.25, 0x949494, std::nullopt, true},
    {Lbl(lblResCount), 8.25, 0x7D4123, std::nullopt, true},
    {Lbl(lblAuthor), 8.25, 0x949494, 0xFFFFFF, true},
    {Lbl(lblCopyright), 6.75, 0xD5B6A8, std::nullopt, false},
};

void applyLabelLook(QLabel* l, const LabelLook& look) {
    // Titles, credit lines and counts come from the content: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(dialoglook::font("Arial", look.points));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, host::toQColor(look.text));
    l->setPalette(pal);
    if (look.back)
        dialoglook::fillBackground(l, host::toQColor(*look.back));
    else
        l->setAutoFillBackground(false);
    // The designs' labels start their text at their top-left corner and wrap it at their
    // width: a credit line in a tall box stays at the place the layout gives it.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(!look.fitsText);
    if (look.fitsText)
        l->adjustSize();
}

struct FrameLook {
    Pick<QFrame> controls;
    ColorRef back;
};

constexpr FrameLook kFrames[] = {
    {Frm(frmSearchYear), 0xFFFFFF},
    {Frm(frmSelectKeyword), 0xFFFFFF},
    {Frm(frmChronoMove), 0xFFFFFF},
    {Frm(frmCmdHilites), 0xFFFFFF},
    {Frm(frmArticle), 0xFFFFFF},
    {Frm(frmCmdnHilites), 0x2D1405},
    {Frm(frmBackCmdFrames), 0x2D1405},
    {Frm(frmNavig, 0), 0xEFDED6},
    {Frm(frmResCount), 0xEFDED6},
    {Frm(frmNavig, 1), 0xC29484},
    {Frm(frmWMP), 0x000000},
    {Frm(frmSearchIndent), 0x80000005}, // the system's window colour
};

} // namespace

void frmMain::applyDesign() {
    // Buttons: look family, pictures, placement, toggles, window ids.
    for (const ButtonLook& look : buttonLooks())
        for (B* b : look.controls(*this))
            applyLook(b, look);
    for (const ButtonPictures& pics : kButtonPictures)
        for (B* b : pics.controls(*this)) {
            const int count = pics.toggled ? B::PictureSlotCount : B::PicToggleNormal;
            for (int s = 0; s < count; ++s)
                b->setPicture(static_cast<B::PictureSlot>(s), cutOut(pics.base + s));
        }
    for (const Placement& p : kPlacements)
        for (B* b : p.controls(*this))
            applyPlacement(b, p);
    for (Pick<B> toggles : kToggles)
        for (B* b : toggles(*this))
            b->setToggle(true);
    for (const WindowId& w : kWindowIds)
        for (B* b : w.controls(*this))
            b->setId(w.id);
    // The frame colours show from the next state change: show them now.
    for (B* b : findChildren<B*>())
        b->ApplyState(b->State());

    // Titles.
    lblTitle->setFont(dialoglook::font("Arial", 12, true));
    lblTitle->setForeColor(0x7D4123);
    lblTitle->setBackColor(0x2D1405);
    lblTitle->setBorderColor(0xD7F3FE);
    lblTitle->setShadowColor(0xD7F3FE);
    lblTitle->setBorderSize(1);
    lblTitle->setCaptionOffsetX(22);
    lblRub->setFont(dialoglook::font("Arial", 8.25));
    lblRub->setForeColor(0xFFFFFF); // reads on its blue back
    lblRub->setBackColor(0xB2742D);
    lblRub->setBorderColor(0x222222);
    lblRub->setShadowColor(0x222222);
    lblRub->setBorderSize(1);
    lblRub->setCaptionOffsetX(5);

    // Menus.
    for (const MenuLook& m : kMenus)
        for (tlmDynMenu* menu : m.controls(*this))
            applyMenuLook(menu, m.flags);

    // Lists.
    tltList->setFont(dialoglook::font("Arial", 8.25));
    tltList->setForeColor(0x7D4123);
    tltList->setBackColor(0xFFF5F0);
    tltList->setSelForeColor(0x461400);
    tltList->setSelBackColor(0xFFFFFF);
    tltList->setGridColor(0xC29484);
    tltList->setRowHeight(390);
    tltList->setAutoSelect(false);
    tltList->setId(301);
    aclList->setId(400);
    aclKeywords->setMinSize(18);
    for (tlmPicList* pl : {plList, plMedia})
        pl->setMaxPicLoaded(50);
    plList->setCadreColorSelected(0xC29484);
    plMedia->setCadreColorSelected(0xB2742D);
    plMedia->setPicMaxWidth(170);
    plMedia->setPicMaxHeight(180);
    plMedia->setMarginTop(21);
    plMedia->setMarginLeft(20);
    plMedia->setMarginRight(28);
    plMedia->setTextHeight(25);
    plMedia->setIconHeight(15);

    // The picture viewer.
    picAMP->setFontProperty(dialoglook::font("Arial", 8.25));
    picAMP->setForeColor(0xFFF5F0);
    picAMP->setAlignH(2);
    picAMP->setAlignV(2);
    // A picture larger than the media area shows whole: cut, its caption would be lost.
    picAMP->setShrinkToFit(true);

    // The history arrows: one arrow face, the forward one mirrored.
    for (tlmBmpArrow* a : cmdNavHist) {
        a->setPicture(host::resBitmap(kHistoryArrow));
        a->setShapeColor(0xD5B6A8);
        a->setShapeColorOver(0x00A0FF);
        a->setShapeColorDown(0x00EAFF);
        a->setShapeColorDisabled(0x7D4123);
        a->setBackColor(0x2D1405);
        a->setBackColorOver(0x2D1405);
        a->setBackColorDown(0x2D1405);
        a->setBackColorDisabled(0x2D1405);
    }
    cmdNavHist[1]->setFlipHorizontal(true);

    // Drag bars.
    drgNavig[0]->setBorderStyle(1);
    drgNavig[0]->setminWidth(218);
    drgNavig[0]->setTextColorOver(0x00A0FF);
    drgNavig[0]->setTextColorDown(0x00EAFF);
    drgNavig[1]->setBorderStyle(1);
    drgNavig[1]->setCaption(QString());
    drgNavig[1]->setdraggable(false);
    drgNavig[1]->setCornerStyle(1);
    drgNavig[1]->setCornerPosition(1);

    // The text-zoom bar.
    cmdZoom->setBackColor(0x2D1405);
    cmdZoom->setMaxValue(3);
    cmdZoom->setBackPicture(host::resBitmap(kZoomBack));
    cmdZoom->setBackPictureOver(host::resBitmap(kZoomBack + 1));
    cmdZoom->setBackPictureDown(host::resBitmap(kZoomBack + 2));

    // Corner pictures.
    imgCourbeG->setPicture(host::resBitmap(kLeftCornerDesign));
    imgCourbeG->setMaskPicture(host::resBitmap(kLeftCornerMask));
    imgCourbeD->setPixmap(host::resBitmap(kRightCornerDesign));
    imgNavShowDis->setPixmap(cutOut(kNavShowDisabled));

    // Frames, labels, text boxes.
    for (const FrameLook& f : kFrames)
        for (QFrame* fr : f.controls(*this)) {
            fr->setFrameShape(QFrame::NoFrame);
            dialoglook::fillBackground(fr, host::toQColor(f.back));
        }
    for (const LabelLook& l : kLabels)
        for (QLabel* lbl : l.controls(*this))
            applyLabelLook(lbl, l);
    for (QLineEdit* t : {txtSearch, txtSearchYear}) {
        t->setFont(dialoglook::font("Arial", 8.25));
        t->setFrame(false);
        dialoglook::fillBackground(t, Qt::white);
    }

    // Lines and shapes.
    shapeTxtSearchYear->setColor(0x9E9E9E);
    for (int i = 0; i < 3; ++i)
        Ln[i]->setColor(0xC29484);
    for (int i = 3; i < 8; ++i)
        Ln[i]->setColor(0xD5B6A8);
    Line1->setColor(0xC29484);
    for (host::LineShape* l : Lnform)
        l->setColor(0x7D4123);
}
