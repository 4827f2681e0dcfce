#include "mainwindow/initiallayout.h"
#include "mainwindow/maincontrols.h"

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

InitialLayout::InitialLayout(const MainControls& controls, const FlashHookRecord& flashHook,
                             MainState& state, NavigatorPane& navigator, MediaArea& mediaArea)
    : c(controls), hookRecord(flashHook), st(state), nav(navigator), media(mediaArea) {}

InitialLayout::~InitialLayout() = default;

void InitialLayout::run() {
    // Designed at 15 twips a pixel; the window keeps the size the load handler gave it.
    ScaleFormForDpi(&c.form, false);
    placeRulesAndRows();
    buildChronoFilters();
    layOutNavigationColumn();
    for (tlmSimpleButton* b : {c.cmdFiltrer, c.cmdDocLinks[0], c.cmdDocLinks[1], c.cmdLegende,
                               c.cmdPanierAdd[0], c.cmdPanierAdd[1]})
        b->setEnabled(false);
    c.lblCopyright->setGeometry(10, 305, 200, 800);
    c.imgCourbeD->setPixmap(host::resBitmap(kRightCorner));
    // Folding a tree that was open lays the navigator out again (its FoldingChange).
    c.classif->move(1, 1);
    c.classif->setFolded(true);
    const int atlasLeft = c.classif->x() + c.classif->width() - 1;
    c.frmAtlas->setGeometry(atlasLeft, 0, kColumnWidth - atlasLeft, c.frmAtlas->height());
    const int listLeft = c.classif->x() + c.classif->width() + 1;
    c.tltList->move(listLeft, 1);
    c.plList->move(listLeft, 1);
    c.drgNavig[1]->move(kColumnRule, c.drgNavig[1]->y());
    placeMediaArea();
    hookFlashPlayer();
    c.frmCmdHilites->setEnabled(false);
    c.frmCmdnHilites->setEnabled(false);
}

void InitialLayout::placeRulesAndRows() {
    const int W = c.form.width();
    c.Lnform[0]->setLine(kColumnRule, kTitleRule, W, kTitleRule);
    c.Lnform[1]->setLine(kColumnRule, kToolRule, W, kToolRule);
    c.Lnform[2]->setLine(kColumnRule, 20, kColumnRule, kHeadRule);
    c.Lnform[3]->setLine(0, kHeadRule, kColumnWidth, kHeadRule);
    c.Lnform[4]->setLine(kColumnRule, kBandRule, W, kBandRule);
    c.Lnform[5]->setLine(0, kBandRule, kColumnWidth, kBandRule);
    c.Lnform[6]->setLine(kColumnRule, kHeadRule, W, kHeadRule);

    // Title row. The author label sizes itself to its caption; its button follows it.
    c.lblTitle->setGeometry(kColumnWidth, 23, c.lblTitle->width(), 30);
    c.lblAuthor->move(kColumnWidth + c.lblTitle->CaptionOffsetX(), 59);
    c.cmdAuthor->setGeometry(c.lblAuthor->x() + c.lblAuthor->width() + 1, c.lblAuthor->y(),
                             c.cmdAuthor->width(), c.lblAuthor->height());
    c.cmdMedias->setGeometry(kColumnRule, kToolRule, c.cmdMedias->width(),
                             kBandRule - kToolRule + 1);
    for (tlmSimpleButton* b : c.cmdDocLinks)
        setTopHeight(b, kTitleRule, 33);

    // Tool row: the buttons' left edges are chained from the right edge by the resize
    // handler; only their band is fixed here.
    for (tlmSimpleButton* b :
         {c.cmdSources, c.cmdSom, c.cmdChronologie, c.cmdMvZoom, c.cmdMedZoom, c.cmdLegende,
          c.cmdPlay, c.cmdStop, c.cmdInteractivite, c.cmdPlaySon, c.cmdAnalyse,
          c.cmdPlayCommentaire, c.cmdPlayLabo, c.backCmdZoom, c.cmdAtlasFrames[0],
          c.cmdAtlasFrames[1], c.cmdAtlasFrames[2], c.cmdFicheEconomie, c.cmdFichePays})
        setTopHeight(b, kToolRule, kBandBottom - kToolRule);
    for (QFrame* f : {c.frmCmdHilites, c.frmCmdnHilites})
        setTopHeight(f, 54, kBandBottom - 54 - 1);
    setTopHeight(c.frmBackCmdFrames, 54, kBandBottom - c.cmdAnalyse->y() - 2);
    for (tlmSimpleButton* b : c.cmdFrames)
        setTop(b, host::roundHalfEven((c.frmBackCmdFrames->height() - b->height()) / 2.0));
    setTopHeight(c.frmSearchYear, 54, kBandRule - 54);
    setTopHeight(c.frmSelectKeyword, c.frmSearchYear->y(), c.frmSearchYear->height());
    setTop(c.aclKeywords, c.frmSearchYear->y() + c.shapeTxtSearchYear->rect().top());
    c.swfTL->setGeometry(kColumnWidth, 55, 274, kBandBottom - 55 - 3);
    c.qzGraph->move(kColumnWidth, kHeadRule);
    c.qzChrono->move(0, kHeadRule + 1);
    c.qzChrono->lower();
    c.qzChrono->setOption13(1);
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
        const QFontMetrics metrics(c.form.font());
        const auto& marker = c.ppHist->CurrentIndexPicture();
        for (int i = 0; i < 6; ++i) {
            tlmSimpleButton* button = c.cmdChronoFilter[static_cast<size_t>(i)];
            tlmDynMenu* menu = c.ppChronoFilter[static_cast<size_t>(i)];
            step([&] { setTopHeight(button, kStripTop, c.qzChrono->y() - kStripTop); });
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
                    const tlmSimpleButton* before = c.cmdChronoFilter[static_cast<size_t>(i - 1)];
                    button->move(before->x() + before->width() - 1, button->y());
                }
            });
            step([&] { menu->move(button->x(), menu->y()); });
        }
        // The page buttons' frame ends where the first filter button begins.
        step([&] {
            QFrame* move = c.frmChronoMove;
            move->setGeometry(c.cmdChronoFilter[0]->x() - move->width(), kBandBottom, move->width(),
                              c.qzChrono->y() - kBandBottom - 1);
        });
    }
    c.cmdChronoStopFilter->setEnabled(false);
    c.cmdChronoNext->setEnabled(false);
    c.cmdChronoPrevious->setEnabled(false);
}

void InitialLayout::layOutNavigationColumn() {
    c.plMedia->setGeometry(c.plMedia->x(), c.frmNavig[1]->y(), kColumnWidth, c.plMedia->height());
    c.plMedia->hide();
    c.frmNavig[0]->setGeometry(0, c.frmNavig[0]->y(), kColumnWidth, 106);
    c.frmNavig[1]->setGeometry(0, c.frmNavig[0]->y() + c.frmNavig[0]->height(), kColumnWidth,
                               c.frmNavig[1]->height());

    // Each setting that changes the bar reports it, and the navigator's handler sizes the
    // list frame at once. The bar reports its own bound changes, but a move never and a
    // resize only once shown: those are reported here.
    tlmDragger* bar = c.drgNavig[0];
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
    set([this, bar] { bar->setminHeight(c.frmNavig[1]->y() + 160); });
    set([bar] { bar->move(bar->x(), bar->minHeight()); });

    nav.LayoutNavigator();
    c.Line1->setVisible(false);
    c.cmdNavig->setValue(true);
    emit c.cmdNavig->Click();
    c.cmdNavShow->setEnabled(false);
    nav.setNavigator(false);
}

void InitialLayout::placeMediaArea() {
    c.frmArticle->move(kColumnWidth, kBandBottom);
    c.picAMP->move(kMediaLeft, kMediaTop);
    c.picAMP->hide();
    c.swfAMP->move(kMediaLeft, kMediaTop);
    c.swfAMP->hide();
    c.swfAMP->lower();
    c.frmWMP->move(kMediaLeft, kMediaTop);
    c.frmWMP->hide();
    // The video player idles on this file, which the media code counts as an empty player.
    // A window loaded without a content base (only tests do) keeps "", empty as well.
    if (g_ContentBase)
        st.m_EmptyMediaFile = g_ContentBase->TemplateFolder() + QStringLiteral("black.avi");
    c.wmpAMP->setAutoStart(false);
    c.wmpAMP->setFileName(st.m_EmptyMediaFile);
    c.swdAMP->move(kMediaLeft, kMediaTop);
    c.swdAMP->hide();
}

// Our Flash player is a widget of its own, with no inner window to look for: the hook goes
// on the player itself.
void InitialLayout::hookFlashPlayer() {
    if (!m_flashHook)
        m_flashHook = std::make_unique<FlashHook>(media);
    hookRecord.window = c.swfAMP;
    windowhook::add(c.swfAMP, m_flashHook.get());
    hookRecord.hook = m_flashHook.get();
}
