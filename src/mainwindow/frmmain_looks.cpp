// The looks of the main window's controls: colours, fonts, pictures, toggles and the
// settings of the menus and lists, as the window's design gives them. Code run later
// (the initial layout, the layout per document type, resizing) changes some of them.
//
// The buttons' looks are a few families applied by name, each with the odd colour a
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
#include <vector>

namespace {

using host::ColorRef;
using B = tlmSimpleButton;

// ---- numbers of the pictures ----

// A button's pictures: bitmap base + slot in tlmSimpleButton's picture order (normal,
// over, pressed, disabled; 4..7 the on position of a toggle).
struct ButtonPictures {
    const char* name;
    int index; // -1: every member of the array, or a control outside one
    int base;
    bool toggled; // has the four pictures of the on position
};

constexpr ButtonPictures kButtonPictures[] = {
    {"cmdFrames", 0, 4000, false},
    {"cmdFrames", 1, 4010, false},
    {"cmdPlayLabo", -1, 4020, false},
    {"cmdFicheEconomie", -1, 4030, false},
    {"cmdFichePays", -1, 4040, false},
    {"cmdRub", -1, 4050, false},
    {"cmdHistReq", -1, 4060, false},
    {"cmdNavShow", -1, 4070, true},
    {"cmdNavList", 0, 4080, false},
    {"cmdNavList", 1, 4090, false},
    {"cmdNavig", -1, 4100, true},
    {"cmdFiltrer", -1, 4110, false},
    {"cmdDocLinks", 0, 4120, false},
    {"cmdDocLinks", 1, 4130, false},
    {"cmdMvZoom", -1, 4140, false},
    {"cmdMedZoom", -1, 4150, true},
    {"cmdLegende", -1, 4160, false},
    {"cmdStop", -1, 4170, false},
    {"cmdPlay", -1, 4180, true},
    {"cmdInteractivite", -1, 4190, true},
    {"cmdPlaySon", -1, 4200, true},
    {"cmdAnalyse", -1, 4210, true},
    {"cmdPlayCommentaire", -1, 4220, true},
    {"cmdPanierAdd", -1, 4230, false},
    {"cmdAtlasFrames", 0, 4250, true},
    {"cmdAtlasFrames", 1, 4260, true},
    {"cmdAtlasFrames", 2, 4270, true},
    {"cmdMedias", -1, 4280, false},
    {"cmdHilites", 0, 4290, false},
    {"cmdHilites", 1, 4300, false},
    {"cmdHilites", 2, 4290, false},
    {"cmdHilites", 3, 4300, false},
    {"cmdChronoFilter", 0, 4310, false},
    {"cmdChronoFilter", 1, 4310, false},
    {"cmdChronoFilter", 2, 4310, false},
    {"cmdChronoFilter", 3, 4310, false},
    {"cmdChronoPrevious", -1, 4290, false},
    {"cmdChronoNext", -1, 4300, false},
    {"cmdChronologie", -1, 4330, false},
    {"cmdSciencesInternet", -1, 4340, false},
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

// ---- controls by name ----

template <class T> QList<T*> named(const frmMain& w, const char* name, int index) {
    QList<T*> found;
    const QList<T*> all = w.findChildren<T*>(QLatin1String(name));
    for (T* c : all)
        if (index < 0 || host::controlIndex(c) == index)
            found << c;
    Q_ASSERT(!found.isEmpty());
    return found;
}

template <class T, class F> void forNamed(const frmMain& w, const char* name, int index, F f) {
    for (T* c : named<T>(w, name, index))
        f(c);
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
    const char* name;
    int index;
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
        {"cmdPlayLabo", -1, &kDarkTool},
        {"cmdDocLinks", 1, &kDarkTool},
        {"cmdMedZoom", -1, &kDarkTool},
        {"cmdLegende", -1, &kDarkTool},
        {"cmdStop", -1, &kDarkTool},
        {"cmdPlay", -1, &kDarkTool},
        {"cmdInteractivite", -1, &kDarkTool},
        {"cmdPlaySon", -1, &kDarkTool},
        {"cmdAnalyse", -1, &kDarkTool},
        {"cmdPlayCommentaire", -1, &kDarkTool},
        {"cmdMedias", -1, &kDarkTool},
        {"cmdSciencesInternet", -1, &kDarkTool},
        {"cmdFicheEconomie", -1, &kDarkTool, atlasOn},
        {"cmdFichePays", -1, &kDarkTool, atlasOn},
        {"cmdAtlasFrames", -1, &kDarkTool, atlasOn},
        {"backCmdZoom", -1, &kDarkTool, toggleCaption(0x000000)},
        {"cmdFrames", -1, &kDarkToolBare},
        // dark menu
        {"cmdNav", -1, &kDarkMenu},
        {"cmdFind", -1, &kDarkMenu},
        {"cmdTool", -1, &kDarkMenu},
        {"cmdHist",
         -1,
         &kDarkMenu,
         {{B::ForeDisabled, 0x7D4123}, {B::ForeToggleDisabled, 0x7D4123}}},
        // archives
        {"cmdPanier", -1, &kArchives},
        {"cmdPanierAdd", 1, &kArchives},
        {"cmdPanierAdd", 0, &kArchives, allStates(B::BackNormal, 0xEFDED6) + toggleBack(0xEFDED6)},
        // white framed
        {"cmdDocLinks", 0, &kWhiteFramed},
        {"cmdChronologie", -1, &kWhiteFramed},
        {"cmdMvZoom", -1, &kWhiteFramed, whiteFramedOdd},
        {"cmdChronoFilter", -1, &kWhiteFramed, whiteFramedOdd},
        // white text
        {"cmdSom",
         -1,
         &kWhiteTextFramed,
         {{B::ForeDisabled, 0x7D4123}, {B::ForeToggleDisabled, 0x7D4123}}},
        {"cmdSources",
         -1,
         &kWhiteTextFramed,
         {{B::ForeDisabled, 0xBEBEBE}, {B::ForeToggleDisabled, 0xBEBEBE}}},
        {"cmdPrint", -1, &kWhiteText},
        {"cmdDefinir", -1, &kWhiteText},
        {"cmdChronoStopFilter",
         -1,
         &kWhiteText,
         {{B::ForeDisabled, 0xEFDED6}, {B::ForeToggleDisabled, 0xEFDED6}}},
        // navigator
        {"cmdSearchAgain", -1, &kNavigator},
        {"cmdSearchInternet", -1, &kNavigator},
        {"cmdPlanisphere", -1, &kNavigator},
        {"cmdFiltrer", -1, &kNavigator},
        // column head
        {"cmdRub", -1, &kColumnHead},
        {"cmdSection",
         -1,
         &kColumnHead,
         {{B::ForeDown, 0x00EAFF}, {B::ForeToggleDown, 0x00EAFF}},
         ButtonFont::ArialLarge},
        {"cmdHistReq",
         -1,
         &kColumnHead,
         {{B::ForeNormal, 0x7D4123},
          {B::ForeToggleNormal, 0x7D4123},
          {B::ForeDisabled, 0xC29484},
          {B::ForeToggleDisabled, 0xC29484}}},
        {"cmdNavShow", -1, &kColumnHead, {}, ButtonFont::SansSerif},
        {"cmdNavList", -1, &kColumnHead, allStates(B::BackNormal, 0xDECAC0) + toggleBack(0xDECAC0)},
        // search
        {"cmdSearch", -1, &kSearch},
        // hit switches
        {"cmdHilitesOF", -1, &kHitSwitch, toggleBack(0xEFDED6)},
        {"cmdHilitesMediaOF", -1, &kHitSwitch,
         allStates(B::BackNormal, 0x2D1405) + toggleBack(0xBEA096) + toggleCaption(0x0F5D5D) +
             std::vector<SlotColor>{{B::ForeDisabled, 0x7D4123},
                                    {B::ForeToggleDisabled, 0x7D4123}}},
        {"cmdHilites", -1, &kHitSwitch, {}, ButtonFont::SansSerif},
        // others
        {"cmdSearchYear", -1, &kOwn, allStates(B::BackNormal, 0xFFF5F0) + toggleBack(0xFFF5F0),
         ButtonFont::SansSerif},
        {"cmdAuthor", -1, &kOwnBorderless,
         allStates(B::BackNormal, 0xFFFFFF) + toggleBack(0xFFFFFF) +
             std::vector<SlotColor>{{B::BackDown, 0xBEA096},
                                    {B::BackToggleDown, 0xBEA096},
                                    {B::ForeDown, 0xFFFFFF},
                                    {B::ForeToggleDown, 0xFFFFFF},
                                    {B::ForeDisabled, 0xEFDED6},
                                    {B::ForeToggleDisabled, 0xEFDED6}}},
        {"cmdNavig", -1, &kOwnBorderless},
        {"cmdChronoPrevious", -1, &kOwnBorderless},
        {"cmdChronoNext", -1, &kOwnBorderless},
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
    const char* name;
    int index;
    int pictureAlign; // 0 left, 1 right, 2 centre; -1 no picture
    int pictureInset; // from the side the picture is aligned to
    int captionAlign;
    int captionInsetLeft;
    int captionInsetRight;
};

constexpr Placement kPlacements[] = {
    {"cmdPlayLabo", -1, 0, 13, 1, 0, 13},
    {"cmdFicheEconomie", -1, 0, 13, 1, 0, 13},
    {"cmdMvZoom", -1, 0, 13, 1, 0, 13},
    {"cmdMedZoom", -1, 0, 13, 1, 0, 13},
    {"cmdLegende", -1, 0, 13, 1, 0, 13},
    {"cmdAtlasFrames", 0, 0, 13, 1, 0, 13},
    {"cmdAtlasFrames", 2, 0, 13, 1, 0, 13},
    {"cmdStop", -1, 0, 11, 1, 0, 13},
    {"cmdPlay", -1, 0, 11, 0, 31, 0},
    {"cmdInteractivite", -1, 0, 11, 0, 45, 0},
    {"cmdPlaySon", -1, 0, 11, 0, 35, 0},
    {"cmdAnalyse", -1, 0, 11, 0, 35, 0},
    {"cmdPlayCommentaire", -1, 0, 11, 0, 35, 0},
    {"cmdFichePays", -1, 0, 20, 1, 0, 14},
    {"cmdAtlasFrames", 1, 0, 6, 0, 22, 0},
    {"cmdDocLinks", -1, 0, 10, 1, 0, 10},
    {"cmdSciencesInternet", -1, 0, 8, 1, 0, 13},
    {"cmdChronologie", -1, 0, 5, 1, 0, 10},
    {"cmdChronoFilter", 0, 0, 6, 2, 12, 0},
    {"cmdChronoFilter", 1, 0, 6, 2, 12, 0},
    {"cmdChronoFilter", 2, 0, 6, 2, 12, 0},
    {"cmdChronoFilter", 3, 0, 6, 2, 12, 0},
    {"cmdChronoFilter", 4, -1, 0, 2, 0, 0},
    {"cmdChronoFilter", 5, -1, 0, 2, 0, 0},
    {"cmdRub", -1, 0, 4, 0, 23, 0},
    {"cmdSection", -1, -1, 0, 0, 23, 0},
    // Buttons with a caption only that do not centre it.
    {"cmdAuthor", -1, -1, 0, 0, 4, 0},
    {"cmdHilitesOF", -1, -1, 0, 2, 1, 0},
    {"cmdSearchAgain", -1, -1, 0, 1, 0, 0},
    {"cmdSearchInternet", -1, -1, 0, 1, 0, 0},
    {"cmdPlanisphere", -1, -1, 0, 1, 0, 0},
    {"cmdPrint", -1, -1, 0, 1, 0, 0},
    {"cmdDefinir", -1, -1, 0, 1, 0, 0},
    {"cmdChronoStopFilter", -1, -1, 0, 1, 0, 0},
    // Pictures only, at one side.
    {"cmdFrames", 0, 1, 0, 2, 0, 0},
    {"cmdFrames", 1, 0, 0, 2, 0, 0},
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

const char* const kToggles[] = {
    "cmdNavShow",       "cmdNavig",     "cmdMedZoom",        "cmdPlay",
    "cmdInteractivite", "cmdPlaySon",   "cmdAnalyse",        "cmdPlayCommentaire",
    "cmdAtlasFrames",   "cmdHilitesOF", "cmdHilitesMediaOF",
};

struct WindowId {
    const char* name;
    int index;
    int id;
};

constexpr WindowId kWindowIds[] = {
    {"cmdMvZoom", -1, 101},        {"cmdMedZoom", -1, 102},
    {"cmdPlay", -1, 103},          {"cmdStop", -1, 104},
    {"cmdInteractivite", -1, 105}, {"cmdPlaySon", -1, 106},
    {"cmdAnalyse", -1, 107},       {"cmdFrames", 0, 108},
    {"cmdFrames", 1, 109},         {"cmdPlayCommentaire", -1, 110},
    {"cmdChronoFilter", -1, 101},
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
    const char* name;
    unsigned flags;
};

constexpr MenuLook kMenus[] = {
    {"ppNav", KeepSelection | LightShadow},
    {"ppMvZoom", KeepSelection | DarkShadow},
    {"ppRub", KeepSelection | DarkShadow},
    {"ppChronoFilter", KeepSelection | DarkShadow},
    {"ppFind", 0},
    {"ppTool", 0},
    {"ppAuthor", SortedRows | OwnBorder},
    {"ppHistReq", RowZeroAtBottom | WidthFollowsRows},
    {"ppHist", RowZeroAtBottom | WidthFollowsRows | RowIcons},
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
    const char* name;
    double points;
    ColorRef text;
    std::optional<ColorRef> back; // none: transparent
    bool fitsText;
};

constexpr LabelLook kLabels[] = {
    {"lblSearchYear", 8.25, 0x9E9E9E, std::nullopt, false},
    {"lblSelectKeyword", 8.25, 0x9E9E9E, std::nullopt, false},
    {"lblBackCmdFrames", 8.25, 0x949494, std::nullopt, true},
    {"lblResCount", 8.25, 0x7D4123, std::nullopt, true},
    {"lblAuthor", 8.25, 0x949494, 0xFFFFFF, true},
    {"lblCopyright", 6.75, 0xD5B6A8, std::nullopt, false},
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
    const char* name;
    int index;
    ColorRef back;
};

constexpr FrameLook kFrames[] = {
    {"frmSearchYear", -1, 0xFFFFFF},
    {"frmSelectKeyword", -1, 0xFFFFFF},
    {"frmChronoMove", -1, 0xFFFFFF},
    {"frmCmdHilites", -1, 0xFFFFFF},
    {"frmArticle", -1, 0xFFFFFF},
    {"frmCmdnHilites", -1, 0x2D1405},
    {"frmBackCmdFrames", -1, 0x2D1405},
    {"frmNavig", 0, 0xEFDED6},
    {"frmResCount", -1, 0xEFDED6},
    {"frmNavig", 1, 0xC29484},
    {"frmWMP", -1, 0x000000},
    {"frmSearchIndent", -1, 0x80000005}, // the system's window colour
};

} // namespace

void frmMain::applyDesign() {
    // Buttons: look family, pictures, placement, toggles, window ids.
    for (const ButtonLook& look : buttonLooks())
        forNamed<B>(*this, look.name, look.index, [&](B* b) { applyLook(b, look); });
    for (const ButtonPictures& pics : kButtonPictures)
        forNamed<B>(*this, pics.name, pics.index, [&](B* b) {
            const int count = pics.toggled ? B::PictureSlotCount : B::PicToggleNormal;
            for (int s = 0; s < count; ++s)
                b->setPicture(static_cast<B::PictureSlot>(s), cutOut(pics.base + s));
        });
    for (const Placement& p : kPlacements)
        forNamed<B>(*this, p.name, p.index, [&](B* b) { applyPlacement(b, p); });
    for (const char* name : kToggles)
        forNamed<B>(*this, name, -1, [](B* b) { b->setToggle(true); });
    for (const WindowId& w : kWindowIds)
        forNamed<B>(*this, w.name, w.index, [&](B* b) { b->setId(w.id); });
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
        forNamed<tlmDynMenu>(*this, m.name, -1,
                             [&](tlmDynMenu* menu) { applyMenuLook(menu, m.flags); });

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
        forNamed<QFrame>(*this, f.name, f.index, [&](QFrame* fr) {
            fr->setFrameShape(QFrame::NoFrame);
            dialoglook::fillBackground(fr, host::toQColor(f.back));
        });
    for (const LabelLook& l : kLabels)
        forNamed<QLabel>(*this, l.name, -1, [&](QLabel* lbl) { applyLabelLook(lbl, l); });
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
