#include "mainwindow/initiallayout.h"

#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/dpiscale.h"
#include "core/globals.h"
#include "core/mainstate.h"
#include "core/windowhook.h"
#include "docview/mediaarea.h"
#include "host/error.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/units.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmpicture.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/navigator.h"
#include "outside/chrono/chronoview.h"
#include "outside/graph/graphview.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "panels/tlmatlas.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <functional>

// The window is laid out on a fixed pixel grid: the navigation column x 0 to 217, the top
// band y 0 to 77 (title row 21 to 53, tool row 53 to 77), the chronology strip y 76 to 96,
// the document area from (218, 77) and the media players from (35, 130). Qt places the
// children of frames in whole pixels too, so the frames' twips need no conversion here.

namespace {

constexpr int kColumnWidth = 218;
constexpr int kColumnRule = 217;
constexpr int kTitleRule = 21;
constexpr int kToolRule = 53;
constexpr int kBandRule = 76;
constexpr int kBandBottom = 77;
constexpr int kHeadRule = 95;
constexpr int kStripTop = 76;
constexpr int kMediaLeft = 35;
constexpr int kMediaTop = 130;

constexpr int kFilterLeft = 130;
constexpr int kFilterMargin = 20;
constexpr int kFilterMenuOffsetX = 15;
constexpr qint32 kFilterTree = 35;
constexpr int kRightCorner = 202;

void setTopHeight(QWidget* c, int top, int height) {
    c->setGeometry(c->x(), top, c->width(), height);
}

void setTop(QWidget* c, int top) {
    c->move(c->x(), top);
}

} // namespace

// The Flash player's events go to the media area's SWF_WindowProc before the player sees
// them.
class InitialLayout::FlashHook : public WindowHook {
public:
    explicit FlashHook(MediaArea& media) : m(media) {}
    ~FlashHook() override = default;

    Phase hookPhase(QWidget*, const QEvent*) const override { return Phase::Before; }
    bool hookEvent(QWidget*, QEvent* event) override { return m.SWF_WindowProc(event); }

private:
    MediaArea& m;
};

InitialLayout::InitialLayout(const Controls& controls, MainState& state, NavigatorPane& navigator,
                             MediaArea& mediaArea)
    : w(controls), st(state), nav(navigator), media(mediaArea) {}

InitialLayout::~InitialLayout() = default;

void InitialLayout::run() {
    // Designed at 15 twips a pixel; the window keeps the size the load handler gave it.
    ScaleFormForDpi(&w.window, false);
    placeRulesAndRows();
    buildChronoFilters();
    layOutNavigationColumn();
    for (tlmSimpleButton* b : {w.cmdFiltrer, w.cmdDocLinks[0], w.cmdDocLinks[1], w.cmdLegende,
                               w.cmdPanierAdd[0], w.cmdPanierAdd[1]})
        b->setEnabled(false);
    w.lblCopyright->setGeometry(10, 305, 200, 800);
    w.imgCourbeD->setPixmap(host::resBitmap(kRightCorner));
    // Folding a tree that was open lays the navigator out again (its FoldingChange).
    w.classif->move(1, 1);
    w.classif->setFolded(true);
    const int atlasLeft = w.classif->x() + w.classif->width() - 1;
    w.frmAtlas->setGeometry(atlasLeft, 0, kColumnWidth - atlasLeft, w.frmAtlas->height());
    const int listLeft = w.classif->x() + w.classif->width() + 1;
    w.tltList->move(listLeft, 1);
    w.plList->move(listLeft, 1);
    w.drgNavig[1]->move(kColumnRule, w.drgNavig[1]->y());
    placeMediaArea();
    hookFlashPlayer();
    w.frmCmdHilites->setEnabled(false);
    w.frmCmdnHilites->setEnabled(false);
}

void InitialLayout::placeRulesAndRows() {
    const int W = w.window.width();
    w.Lnform[0]->setLine(kColumnRule, kTitleRule, W, kTitleRule);
    w.Lnform[1]->setLine(kColumnRule, kToolRule, W, kToolRule);
    w.Lnform[2]->setLine(kColumnRule, 20, kColumnRule, kHeadRule);
    w.Lnform[3]->setLine(0, kHeadRule, kColumnWidth, kHeadRule);
    w.Lnform[4]->setLine(kColumnRule, kBandRule, W, kBandRule);
    w.Lnform[5]->setLine(0, kBandRule, kColumnWidth, kBandRule);
    w.Lnform[6]->setLine(kColumnRule, kHeadRule, W, kHeadRule);

    // Title row. The author label sizes itself to its caption; its button follows it.
    w.lblTitle->setGeometry(kColumnWidth, 23, w.lblTitle->width(), 30);
    w.lblAuthor->move(kColumnWidth + w.lblTitle->CaptionOffsetX(), 59);
    w.cmdAuthor->setGeometry(w.lblAuthor->x() + w.lblAuthor->width() + 1, w.lblAuthor->y(),
                             w.cmdAuthor->width(), w.lblAuthor->height());
    w.cmdMedias->setGeometry(kColumnRule, kToolRule, w.cmdMedias->width(),
                             kBandRule - kToolRule + 1);
    for (tlmSimpleButton* b : w.cmdDocLinks)
        setTopHeight(b, kTitleRule, 33);

    // Tool row: the buttons' left edges are chained from the right edge by the resize
    // handler; only their band is fixed here.
    for (tlmSimpleButton* b :
         {w.cmdSources, w.cmdSom, w.cmdChronologie, w.cmdMvZoom, w.cmdMedZoom, w.cmdLegende,
          w.cmdPlay, w.cmdStop, w.cmdInteractivite, w.cmdPlaySon, w.cmdAnalyse,
          w.cmdPlayCommentaire, w.cmdPlayLabo, w.backCmdZoom, w.cmdAtlasFrames[0],
          w.cmdAtlasFrames[1], w.cmdAtlasFrames[2], w.cmdFicheEconomie, w.cmdFichePays})
        setTopHeight(b, kToolRule, kBandBottom - kToolRule);
    for (QFrame* f : {w.frmCmdHilites, w.frmCmdnHilites})
        setTopHeight(f, 54, kBandBottom - 54 - 1);
    setTopHeight(w.frmBackCmdFrames, 54, kBandBottom - w.cmdAnalyse->y() - 2);
    for (tlmSimpleButton* b : w.cmdFrames)
        setTop(b, host::roundHalfEven((w.frmBackCmdFrames->height() - b->height()) / 2.0));
    setTopHeight(w.frmSearchYear, 54, kBandRule - 54);
    setTopHeight(w.frmSelectKeyword, w.frmSearchYear->y(), w.frmSearchYear->height());
    setTop(w.aclKeywords, w.frmSearchYear->y() + w.shapeTxtSearchYear->rect().top());
    w.swfTL->setGeometry(kColumnWidth, 55, 274, kBandBottom - 55 - 3);
    w.qzGraph->move(kColumnWidth, kHeadRule);
    w.qzChrono->move(0, kHeadRule + 1);
    w.qzChrono->lower();
    w.qzChrono->setOption13(1);
}

// Every statement of the strip goes on after a failure of the one before: a category that
// cannot be read leaves its button or menu partly filled, and the strip is built all the
// same. Without the category tree the buttons keep their design captions and no menu.
void InitialLayout::buildChronoFilters() {
    auto step = [](const std::function<void()>& statement) { host::ignoringErrors(statement); };
    std::shared_ptr<outside::DocumentTree> tree;
    bool haveTree = false;
    step([&] {
        if (!g_ContentBase)
            outside::raise(outside::code::BaseUnusable,
                           QStringLiteral("La base documentaire n'est pas ouverte."));
        tree = g_ContentBase->GetKindTree(kFilterTree);
        haveTree = true;
    });
    if (haveTree) {
        qint32 n = 0;
        step([&] { tree->Count(n); });
        std::shared_ptr<outside::DocumentList> categories;
        step([&] {
            if (const auto root = tree->Root())
                categories = root->Children();
        });
        // The width is measured in the window's own font, as the window's device context
        // has it, and not in the font the button draws its caption with.
        const QFontMetrics metrics(w.window.font());
        const auto& marker = w.ppHist->CurrentIndexPicture();
        for (int i = 0; i < 6; ++i) {
            tlmSimpleButton* button = w.cmdChronoFilter[static_cast<size_t>(i)];
            tlmDynMenu* menu = w.ppChronoFilter[static_cast<size_t>(i)];
            step([&] { setTopHeight(button, kStripTop, w.qzChrono->y() - kStripTop); });
            step([&] { setTop(menu, button->y() + button->height() + 1); });
            step([&] { menu->setItemOffsetX(kFilterMenuOffsetX); });
            step([&] { menu->setCurrentIndexPicture(marker); });
            step([&] { menu->setRememberSelection(false); });
            step([&] { menu->setAutosize(true); });
            if (i >= n) {
                // No category: the button still takes its place and width in the chain.
                step([&] { button->setCaption(QStringLiteral("nofilter")); });
                step([&] { button->setEnabled(false); });
                step([&] { button->setPopupMenu(nullptr); });
            } else {
                std::shared_ptr<outside::Document> category;
                step([&] {
                    if (categories)
                        category = categories->Item(i);
                });
                step([&] {
                    if (category)
                        button->setCaption(category->Title());
                });
                std::shared_ptr<outside::DocumentList> entries;
                qint32 count = 0;
                step([&] {
                    if (category)
                        entries = category->Children();
                });
                step([&] {
                    if (entries)
                        count = entries->Count();
                });
                for (qint32 j = 0; j < count; ++j)
                    step([&] {
                        menu->AddItem(entries->ItemTitle(j), entries->ItemID(j), -1, true);
                    });
                step([&] {
                    // The last row filters on the whole category: its own document.
                    if (category && count >= 2)
                        menu->AddItem(QStringLiteral("Afficher tous les évènements"),
                                      category->ID(), -1, true);
                });
                step([&] { button->setPopupMenu(menu); });
            }
            step([&] {
                const int width = metrics.horizontalAdvance(button->Caption()) +
                                  button->CaptionPaddingLeft() + kFilterMargin;
                button->resize(width, button->height());
            });
            step([&] {
                if (i == 0) {
                    button->move(kFilterLeft, button->y());
                } else {
                    const tlmSimpleButton* before = w.cmdChronoFilter[static_cast<size_t>(i - 1)];
                    button->move(before->x() + before->width() - 1, button->y());
                }
            });
            step([&] { menu->move(button->x(), menu->y()); });
        }
        // The page buttons' frame ends where the first filter button begins.
        step([&] {
            QFrame* move = w.frmChronoMove;
            move->setGeometry(w.cmdChronoFilter[0]->x() - move->width(), kBandBottom, move->width(),
                              w.qzChrono->y() - kBandBottom - 1);
        });
    }
    w.cmdChronoStopFilter->setEnabled(false);
    w.cmdChronoNext->setEnabled(false);
    w.cmdChronoPrevious->setEnabled(false);
}

void InitialLayout::layOutNavigationColumn() {
    w.plMedia->setGeometry(w.plMedia->x(), w.frmNavig[1]->y(), kColumnWidth, w.plMedia->height());
    w.plMedia->hide();
    w.frmNavig[0]->setGeometry(0, w.frmNavig[0]->y(), kColumnWidth, 106);
    w.frmNavig[1]->setGeometry(0, w.frmNavig[0]->y() + w.frmNavig[0]->height(), kColumnWidth,
                               w.frmNavig[1]->height());

    // Each setting that changes the bar reports it, and the navigator's handler sizes the
    // list frame at once. The bar reports its own bound changes, but a move never and a
    // resize only once shown: those are reported here.
    tlmDragger* bar = w.drgNavig[0];
    auto set = [bar](const std::function<void()>& setting) {
        int reports = 0;
        const QRect before = bar->geometry();
        const QMetaObject::Connection counter =
            QObject::connect(bar, &tlmDragger::ChangeSize, bar, [&reports] { ++reports; });
        setting();
        QObject::disconnect(counter);
        if (reports == 0 && bar->geometry() != before)
            bar->RaiseChangeSize();
    };
    set([bar] { bar->move(0, bar->y()); });
    set([bar] { bar->resize(kColumnWidth, bar->height()); });
    set([bar] { bar->setminWidth(kColumnWidth); });
    set([bar] { bar->setmaxWidth(kColumnWidth); });
    set([bar] { bar->setminHeight(0); });
    set([bar] { bar->setmaxHeight(3000); });
    // For this bar the height bounds bound its Top: the lists get at least 160 pixels.
    set([this, bar] { bar->setminHeight(w.frmNavig[1]->y() + 160); });
    set([bar] { bar->move(bar->x(), bar->minHeight()); });

    nav.LayoutNavigator();
    w.Line1->setVisible(false);
    w.cmdNavig->setValue(true);
    emit w.cmdNavig->Click();
    w.cmdNavShow->setEnabled(false);
    nav.setNavigator(false);
}

void InitialLayout::placeMediaArea() {
    w.frmArticle->move(kColumnWidth, kBandBottom);
    w.picAMP->move(kMediaLeft, kMediaTop);
    w.picAMP->hide();
    w.swfAMP->move(kMediaLeft, kMediaTop);
    w.swfAMP->hide();
    w.swfAMP->lower();
    w.frmWMP->move(kMediaLeft, kMediaTop);
    w.frmWMP->hide();
    // The video player idles on this file, which the media code counts as an empty player.
    // A window loaded without a content base (only tests do) keeps "", empty as well.
    if (g_ContentBase)
        st.m_EmptyMediaFile = g_ContentBase->TemplateFolder() + QStringLiteral("black.avi");
    w.wmpAMP->setAutoStart(false);
    w.wmpAMP->setFileName(st.m_EmptyMediaFile);
    w.swdAMP->move(kMediaLeft, kMediaTop);
    w.swdAMP->hide();
}

// Our Flash player is a widget of its own, with no inner window to look for: the hook goes
// on the player itself.
void InitialLayout::hookFlashPlayer() {
    if (!m_flashHook)
        m_flashHook = std::make_unique<FlashHook>(media);
    w.m_SWFhWnd = w.swfAMP;
    windowhook::add(w.swfAMP, m_flashHook.get());
    w.m_SWFHook = m_flashHook.get();
}
