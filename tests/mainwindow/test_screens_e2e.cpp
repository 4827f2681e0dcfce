// What a person sees at the end of each main road on the sample base, checked on the real
// windows: no control covers another unless the window design lays them over each other,
// every caption fits its control in the fonts in use, every text reads on its background,
// and the result list shows as many rows as its height holds.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/ui/frmoptions.h"
#include "host/colors.h"
#include "mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/media/flashplayer.h"
#include "outside/tlist/tlist.h"
#include "panels/frmbiblio.h"
#include "panels/frmonglet.h"
#include "panels/frmpanier.h"
#include "search/frmthesaurus.h"
#include "support/testing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using namespace mainwindow_test;

namespace {

// ---- what is on the screen ----------------------------------------------------------

using testing_support::contrastRatio;

// The colour of most pixels of the image (its background), and the colour, among those
// covering a few pixels at least, that stands out most from it (its text).
struct InkAndPaper {
    QColor paper, ink;
    int inkPixels = 0;
};
InkAndPaper inkAndPaper(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    InkAndPaper out;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            out.paper = QColor::fromRgb(it.key());
        }
    double best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = contrastRatio(QColor::fromRgb(it.key()), out.paper);
        if (it.value() >= 3 && c > best) {
            best = c;
            out.ink = QColor::fromRgb(it.key());
            out.inkPixels = it.value();
        }
    }
    return out;
}

// The part of w its window can show: its rectangle cut by each of its containers.
QRect shownRect(const QWidget* w) {
    const QWidget* top = w->window();
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r & top->rect();
}

bool isDecoration(const QWidget* w) {
    const QString kind = QString::fromLatin1(w->metaObject()->className());
    return kind.contains(QLatin1String("LineShape")) || kind == QLatin1String("tlmMaskPicture");
}

// A control of the window itself or of one of its frames, not a part of a composite control
// (a list's viewport, a panel's own buttons): each control is weighed whole.
bool insideFramesOnly(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const char* kind = p->metaObject()->className();
        if (qstrcmp(kind, "QFrame") != 0 && qstrcmp(kind, "QWidget") != 0)
            return false;
    }
    return true;
}

// The controls of a window that a person sees or reaches: the named ones, shown, with some
// area on screen, without the drawn lines and corners.
QList<QWidget*> shownControls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisible() ||
            isDecoration(w) || !insideFramesOnly(w, window))
            continue;
        if (shownRect(w).isEmpty())
            continue;
        out << w;
    }
    return out;
}

QString nameOf(const QWidget* w) {
    const QVariant index = w->property("Index");
    return w->objectName() + (index.isValid() && index.toInt() >= 0
                                  ? QStringLiteral("(%1)").arg(index.toInt())
                                  : QString());
}

// Pairs of controls that the window designs lay over one another on purpose: the search box
// in its indent, over the navigator's upper frame; the hit switch between its arrows; the
// dark hit frame reaching over the sound button; the map's zoom frame and the media loupe
// at the right edge; the chronology button at the end of the authors' row; the link
// assistant's tabs, whose slanted sides interlock; the library assistant's stacked corner
// pictures and its back button on the title picture; the options' volume knob on its track;
// the rubric's label on the navigator's upper frame.
const QSet<QString>& designedOverlaps() {
    static const QSet<QString> pairs = {
        QStringLiteral("frmSearchIndent/txtSearch"),
        QStringLiteral("frmNavig/frmSearchIndent"),
        QStringLiteral("frmNavig/txtSearch"),
        QStringLiteral("cmdSearch/frmNavig"),
        QStringLiteral("cmdHistReq/frmNavig"),
        QStringLiteral("cmdHilites/cmdHilitesMediaOF"),
        QStringLiteral("cmdHilites/cmdHilitesOF"),
        QStringLiteral("cmdPlaySon/frmCmdnHilites"),
        QStringLiteral("backCmdZoom/cmdMedZoom"),
        QStringLiteral("cmdAuthor/cmdChronologie"),
        QStringLiteral("cmdOnglet/cmdOnglet"),
        QStringLiteral("imgLeft/imgLeftAssistant"),
        QStringLiteral("cmdBackContent/imgTitreAssistant"),
        QStringLiteral("imgCursor/lnCursor"),
        QStringLiteral("frmNavig/lblRub"),
    };
    return pairs;
}

// The navigator's column lies over the document area, in front of it whenever it is shown;
// the almanac panel and the header's buttons lie over the home movie.
const QSet<QString>& navigatorAndHomeOverlaps() {
    static const QSet<QString> pairs = [] {
        QSet<QString> out;
        const QStringList column = {"frmNavig",       "classif",           "tltList",
                                    "drgNavig",       "frmResCount",       "cmdFiltrer",
                                    "cmdNavig",       "lblResCount",       "frmAtlas",
                                    "cmdSearchAgain", "cmdSearchInternet", "cmdPlanisphere"};
        const QStringList area = {"frmArticle", "mvArticle",  "plMedia",  "picAMP",
                                  "frmWMP",     "wmpAMP",     "swfAMP",   "lblCopyright",
                                  "qzGraph",    "cmdDefinir", "cmdPrint", "classif"};
        for (const QString& a : column)
            for (const QString& b : area)
                out << (a < b ? a + '/' + b : b + '/' + a);
        for (const QString b :
             {"swfAMP", "frmSearchIndent", "txtSearch", "cmdSearch", "cmdHistReq"})
            out << (QStringLiteral("ephAccueil") < b ? QStringLiteral("ephAccueil/") + b
                                                     : b + QStringLiteral("/ephAccueil"));
        out << QStringLiteral("cmdSearch/swfAMP") << QStringLiteral("cmdRub/swfAMP");
        return out;
    }();
    return pairs;
}

bool designedOverlap(const QWidget* a, const QWidget* b) {
    const QString x = a->objectName(), y = b->objectName();
    const QString pair = x < y ? x + '/' + y : y + '/' + x;
    return designedOverlaps().contains(pair) || navigatorAndHomeOverlaps().contains(pair);
}

// Controls of one window whose shown areas overlap, neither inside the other.
QStringList overlaps(QWidget* window) {
    const QList<QWidget*> controls = shownControls(window);
    QStringList out;
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect both = shownRect(a) & shownRect(b);
            if (both.width() < 2 || both.height() < 2)
                continue;
            if (designedOverlap(a, b))
                continue;
            out << nameOf(a) + QStringLiteral(" / ") + nameOf(b);
        }
    return out;
}

// Captions drawn cut short or wider than their control.
QStringList clippedCaptions(QWidget* window) {
    QStringList out;
    for (QWidget* w : shownControls(window)) {
        if (auto* b = qobject_cast<tlmSimpleButton*>(w)) {
            const bool toggled = b->Toggle() && b->Value() && !b->CaptionToggle().isEmpty();
            const QString caption = toggled ? b->CaptionToggle() : b->Caption();
            if (caption.trimmed().isEmpty())
                continue;
            const QString drawn = toggled ? b->fittedCaptionToggle() : b->fittedCaption();
            const qreal width = QFontMetricsF(b->font(), b).horizontalAdvance(caption);
            const int room = b->width() - b->CaptionPaddingLeft() - b->CaptionPaddingRight();
            if (drawn != caption || width > room)
                out << QStringLiteral("%1 « %2 » %3/%4 px in %5")
                           .arg(nameOf(b), caption)
                           .arg(width, 0, 'f', 1)
                           .arg(room)
                           .arg(b->font().toString() + QStringLiteral(" / ") +
                                b->Font().toString());
        } else if (auto* r = qobject_cast<tlmRadio*>(w)) {
            if (r->Caption().trimmed().isEmpty())
                continue;
            const qreal width = QFontMetricsF(r->font(), r).horizontalAdvance(r->Caption());
            const int room = r->width() - r->BoxSize() - r->MarginH();
            if (width > room)
                out << QStringLiteral("%1 « %2 » %3/%4 px")
                           .arg(nameOf(r), r->Caption())
                           .arg(width, 0, 'f', 1)
                           .arg(room);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
                continue;
            const QFontMetricsF fm(l->font(), l);
            qreal width = 0;
            for (const QString& line : l->text().split(QLatin1Char('\n')))
                width = std::max(width, fm.horizontalAdvance(line.trimmed()));
            if (width > l->contentsRect().width() + 0.5)
                out << QStringLiteral("%1 « %2 » %3/%4 px")
                           .arg(nameOf(l), l->text())
                           .arg(width, 0, 'f', 1)
                           .arg(l->contentsRect().width());
        }
    }
    return out;
}

// Labels whose grey caption on white the window design sets (the buttons' captions, too,
// keep the colours of their looks).
const QSet<QString>& designedGreys() {
    static const QSet<QString> names = {QStringLiteral("lblAuthor"),
                                        QStringLiteral("lblSearchYear"),
                                        QStringLiteral("lblSelectKeyword")};
    return names;
}

// Texts whose ink does not stand out from their paper by 4.5 to 1, as they are drawn.
QStringList faintTexts(QWidget* window) {
    const QImage shot = window->grab().toImage();
    QStringList out;
    const auto check = [&](const QWidget* w, const QString& what) {
        QRect r = shownRect(w);
        if (r.width() < 4 || r.height() < 4)
            return;
        const InkAndPaper ip = inkAndPaper(shot.copy(r));
        if (!ip.ink.isValid())
            return;
        const double ratio = contrastRatio(ip.ink, ip.paper);
        if (ratio < 4.5)
            out << QStringLiteral("%1: %2 on %3, %4")
                       .arg(what, ip.ink.name(), ip.paper.name())
                       .arg(ratio, 0, 'f', 2);
    };
    for (QWidget* w : shownControls(window)) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->text().trimmed().isEmpty() && !designedGreys().contains(nameOf(l)))
                check(l, nameOf(l));
        } else if (auto* t = qobject_cast<tlmTitle*>(w)) {
            if (!t->Caption().trimmed().isEmpty())
                check(t, nameOf(t));
        } else if (auto* v = qobject_cast<outside::Medview*>(w)) {
            for (outside::MvPane* pane : {v->NonScrollingPane(), v->ScrollingPane()})
                if (pane && pane->isVisible() && !pane->toPlainText().trimmed().isEmpty())
                    check(pane->viewport(), nameOf(v));
        }
    }
    return out;
}

// Search hits that do not stand out: a hit in view whose back is not 3 to 1 from the page
// around it, or whose letters do not read on that back by 4.5 to 1, as they are drawn.
QStringList faintHits(QWidget* window, int& checked) {
    QStringList out;
    checked = 0;
    for (auto* v : window->findChildren<outside::Medview*>()) {
        outside::MvPane* pane = v->ScrollingPane();
        if (!pane->isVisible() || pane->hits().isEmpty())
            continue;
        const QImage shot = pane->viewport()->grab().toImage();
        const QColor page = inkAndPaper(shot).paper;
        const auto [first, last] = pane->paintedHits(); // those the grab drew
        for (int i = first; i < last; ++i) {
            const QTextCursor found = pane->hitCursor(i);
            QTextCursor from(found), to(found);
            from.setPosition(found.selectionStart());
            to.setPosition(found.selectionEnd());
            const QRect a = pane->cursorRect(from), b = pane->cursorRect(to);
            if (a.top() != b.top()) // a hit cut by a line end: its first line only
                continue;
            const QRect hit(QPoint(a.center().x() + 2, a.top()),
                            QPoint(b.center().x() - 2, a.bottom()));
            if (hit.width() < 4 || !shot.rect().contains(hit))
                continue;
            const InkAndPaper ip = inkAndPaper(shot.copy(hit));
            ++checked;
            const double fromPage = contrastRatio(ip.paper, page);
            const double letters = ip.ink.isValid() ? contrastRatio(ip.ink, ip.paper) : 1.0;
            if (fromPage < 3.0 || letters < 4.5)
                out << QStringLiteral("%1 « %2 »: back %3 on page %4 (%5), letters %6 (%7)")
                           .arg(nameOf(v), found.selectedText(), ip.paper.name(), page.name())
                           .arg(fromPage, 0, 'f', 2)
                           .arg(ip.ink.name())
                           .arg(letters, 0, 'f', 2);
            break; // one hit in view tells for all
        }
    }
    return out;
}

// The result list's rows a person sees against those its height holds.
std::optional<std::pair<int, int>> listRows(frmMain* main) {
    tlmVirtualList* list = main->tltList;
    if (!list->isVisible() || !main->DocList() || list->ListCount() == 0)
        return std::nullopt;
    outside::TList* grid = list->ListInt();
    QWidget* view = grid->viewport();
    const int h = grid->rowHeight();
    const int holds = std::max(0, (view->height() - grid->headerHeight()) / h);
    const int rows = std::min<int>(holds, list->ListCount() - std::max(0, list->topIndex()));
    int seen = 0;
    for (int r = 0; r < rows; ++r) {
        const QPoint at(view->width() / 2, grid->headerHeight() + r * h + h / 2);
        QWidget* top = view->window();
        QWidget* under = top->childAt(view->mapTo(top, at));
        if (under == view || view->isAncestorOf(under))
            ++seen;
    }
    return std::make_pair(seen, rows);
}

// ---- the roads ----------------------------------------------------------------------

class ScreenAudit;

// One road: a name for the report, and the steps a person takes.
struct Road {
    const char* name;
    std::function<void(ScreenAudit&, frmMain*)> walk;
};

class ScreenAudit : public WithSampleMainWindow, public ::testing::WithParamInterface<Road> {
public:
    frmMain* window() const { return main; }

    // Typed as a keyboard does, accented letters included; the keyword window that a
    // search may open is put away.
    void search(const QString& text) {
        searchFor(main, text);
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
    }

    // Every check on every window shown at the end of a road.
    void audit(const std::string& road) {
        QApplication::processEvents();
        QTest::qWait(20);
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows) {
            // Notices close themselves meanwhile; they are the message box's own.
            if (!w || !w->isVisible() || (w != main && w->parentWidget() != main) ||
                w->inherits("frmMessage"))
                continue;
            auditWindow(w, road + ", " + w->objectName().toStdString());
        }
        if (const auto rows = listRows(main)) {
            EXPECT_EQ(rows->first, rows->second) << road << ": rows of the result list in view";
        }
    }

    // The checks of one window.
    static void auditWindow(QWidget* w, const std::string& where) {
        const QStringList o = overlaps(w);
        EXPECT_TRUE(o.isEmpty()) << where << ": controls over one another:\n  "
                                 << o.join(QStringLiteral("\n  ")).toStdString();
        const QStringList c = clippedCaptions(w);
        EXPECT_TRUE(c.isEmpty()) << where << ": captions cut:\n  "
                                 << c.join(QStringLiteral("\n  ")).toStdString();
        const QStringList f = faintTexts(w);
        EXPECT_TRUE(f.isEmpty()) << where << ": texts hard to read:\n  "
                                 << f.join(QStringLiteral("\n  ")).toStdString();
    }

    static void hideOtherWindows(QWidget* main) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible())
                w->hide();
    }

protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        // As the start routine gives it to the main window.
        main->m_OngletWnd = new frmOnglet(main, *main);
    }
    void TearDown() override {
        hideOtherWindows(main);
        WithSampleMainWindow::TearDown();
    }
};

// « Reddition de La Rochelle » clicked in the list of "an": a chronology entry reached from a
// search, the list open beside it.
void chronologyEntryFromASearch(ScreenAudit& a, frmMain* m) {
    a.search(QStringLiteral("an"));
    // A chronology entry's row reads the event's line.
    const std::shared_ptr<outside::DocumentList> dl = m->DocList();
    ASSERT_TRUE(dl);
    qint32 row = -1;
    for (qint32 i = 0; i < dl->Count() && row < 0; ++i)
        if (dl->ItemTextPart(i, 0) == QStringLiteral("Reddition de La Rochelle"))
            row = i;
    ASSERT_GE(row, 0);
    m->tltList->setListIndex(row); // scrolled into view, as the reader's wheel would
    outside::TList* grid = m->tltList->ListInt();
    clickShown(grid->viewport(), rowCentre(grid, row - std::max(0, m->tltList->topIndex())));
    ASSERT_EQ(m->DocumentType(), doctype::kChronologyEntry);
    ASSERT_TRUE(m->Navigator());
    // The chosen event shows on the timeline, beside the list.
    outside::ChronoView* timeline = m->qzChrono;
    ASSERT_TRUE(timeline->isVisible());
    const QRect chosen = timeline->eventRect(dl->ItemID(row));
    ASSERT_FALSE(chosen.isEmpty());
    const QPoint at(chosen.center().x(), 40); // its date and mark
    EXPECT_EQ(reachedBy(timeline, at), timeline) << at.x() << "," << at.y();
}

const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"home", [](ScreenAudit&, frmMain* m) { ASSERT_EQ(m->DocumentID(), 0); }},
        {"an article with media",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("volcan"));
             ASSERT_EQ(m->DocumentID(), 2001);
         }},
        {"a picture",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("lave"));
             ASSERT_EQ(m->DocumentType(), doctype::kPhoto);
         }},
        {"a video",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("vidéo"));
             ASSERT_EQ(m->DocumentType(), doctype::kVideo);
         }},
        {"a sound",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("violon"));
             clickResultRow(m, QStringLiteral("Air de violon"));
             ASSERT_EQ(m->DocumentType(), doctype::kMusicalExtract);
         }},
        {"a text page",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("voyage"));
             ASSERT_EQ(m->DocumentType(), doctype::kTextPage);
         }},
        {"the atlas",
         [](ScreenAudit&, frmMain* m) {
             chooseSection(m, 6);
             ASSERT_EQ(m->NavMode(), navmode::kCountries);
         }},
        {"a country",
         [](ScreenAudit&, frmMain* m) {
             chooseSection(m, 6);
             clickMovieZone(m->swfAMP, QStringLiteral("qz:atl?doc=400"));
             ASSERT_EQ(m->DocumentType(), doctype::kCountryMap);
         }},
        {"the chronology with a filter",
         [](ScreenAudit&, frmMain* m) {
             chooseSection(m, 2);
             ASSERT_EQ(m->DocumentType(), doctype::kChronologyEntry);
             chooseMenuRow(m, m->cmdChronoFilter[0], m->ppChronoFilter[0], 0);
             ASSERT_TRUE(m->cmdChronoStopFilter->isEnabled());
         }},
        {"the classification tree",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("volcan"));
             QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_F11);
             ASSERT_TRUE(m->Navigator());
         }},
        {"the archives",
         [](ScreenAudit&, frmMain* m) {
             clickShown(m->cmdPanier);
             ASSERT_TRUE(frmPanier::instance()->isVisible());
         }},
        {"the link assistant",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("volcan"));
             clickShown(m->cmdDocLinks[0]);
             ASSERT_TRUE(m->m_OngletWnd->isVisible());
         }},
        {"an article in the large font",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("volcan"));
             ASSERT_EQ(m->DocumentID(), 2001);
             // The options, shown as the program shows them: « grande » chosen, the dialog
             // checked as it stands, then validated.
             bool shown = false;
             host::ScriptedModalRunner runner([&](QWidget* w) {
                 auto* d = qobject_cast<frmOptions*>(w);
                 if (!d)
                     return 1;
                 shown = true;
                 d->show();
                 QApplication::setActiveWindow(d);
                 clickShown(d->optFont[1]);
                 EXPECT_TRUE(d->optFont[1]->Value());
                 QApplication::processEvents();
                 ScreenAudit::auditWindow(d, "the options, « grande » chosen");
                 clickShown(d->cmdSave);
                 return 0;
             });
             host::ServiceOverride<host::ModalRunner> use(runner);
             chooseMenuRow(m, m->cmdTool, m->ppTool, 3); // « Options »
             ASSERT_TRUE(shown);
             ASSERT_TRUE(m->FontLarge());
         }},
        {"the smallest window",
         [](ScreenAudit&, frmMain* m) {
             m->resize(100, 100); // as small as a person can drag it
             QCoreApplication::processEvents();
             ASSERT_EQ(m->size(), m->minimumSize());
             // The whole menu row is in reach, "Outils" and "Mes archives" at its end.
             for (tlmSimpleButton* b :
                  {m->cmdNav, m->cmdHist, m->cmdFind, m->cmdTool, m->cmdPanier}) {
                 SCOPED_TRACE(b->Caption().toStdString());
                 EXPECT_TRUE(b->isVisible());
                 EXPECT_TRUE(m->rect().contains(b->geometry().adjusted(0, 1, 0, 0)))
                     << b->x() << " + " << b->width() << " in " << m->width();
                 QWidget* under = reachedBy(b, b->rect().center());
                 EXPECT_TRUE(under == b || b->isAncestorOf(under));
             }
         }},
        {"the library assistant",
         [](ScreenAudit&, frmMain* m) {
             chooseSection(m, 7);
             clickMovieZone(m->swfAMP, QStringLiteral("qz:cmd?assist"));
             ASSERT_TRUE(frmBiblio::existing() && frmBiblio::existing()->isVisible());
         }},
        {"a chronology entry from a search", chronologyEntryFromASearch},
        {"a chronology entry from a search with the list closed",
         [](ScreenAudit& a, frmMain* m) {
             chronologyEntryFromASearch(a, m);
             if (::testing::Test::HasFatalFailure())
                 return;
             QTest::keyClick(m, Qt::Key_F9);
             ASSERT_FALSE(m->Navigator());
             // The page whole again: its filters and page arrows where a click reaches them.
             for (QWidget* w : {static_cast<QWidget*>(m->cmdChronoFilter[0]),
                                static_cast<QWidget*>(m->cmdChronoStopFilter),
                                static_cast<QWidget*>(m->cmdChronoPrevious)}) {
                 ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
                 QWidget* under = reachedBy(w, w->rect().center());
                 EXPECT_TRUE(under == w || w->isAncestorOf(under)) << w->objectName().toStdString();
             }
             EXPECT_EQ(m->qzChrono->x(), 0);
         }},
        {"an author page with a hit",
         [](ScreenAudit& a, frmMain* m) {
             a.search(QStringLiteral("volcan"));
             a.search(QStringLiteral("\"coulées de lave\""));
             if (m->DocumentType() != doctype::kAuthor)
                 clickResultRow(m, QStringLiteral("Claire Dumontel"));
             ASSERT_EQ(m->DocumentType(), doctype::kAuthor);
             // Widened by a drag of its edge: the tool row is laid out again.
             m->resize(m->width() + 40, m->height());
             QCoreApplication::processEvents();
             // The legend and the hit switch, each where a click reaches it.
             for (QWidget* w :
                  {static_cast<QWidget*>(m->cmdLegende), static_cast<QWidget*>(m->cmdHilitesOF)}) {
                 ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
                 QWidget* under = reachedBy(w, w->rect().center());
                 EXPECT_TRUE(under == w || w->isAncestorOf(under)) << w->objectName().toStdString();
             }
         }},
        {"a rubric of the encyclopedia",
         [](ScreenAudit&, frmMain* m) {
             chooseSection(m, 1); // « Encyclopédie »
             ASSERT_EQ(m->NavMode(), navmode::kEncyclopedia);
             clickMovieZone(m->swfAMP, QStringLiteral("qz:nav?x=1")); // « Sciences de la Terre »
             ASSERT_TRUE(m->lblRub->isVisible());
             // The search box and « chercher » still answer a click.
             for (QWidget* w :
                  {static_cast<QWidget*>(m->txtSearch), static_cast<QWidget*>(m->cmdSearch)}) {
                 ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
                 QWidget* under = reachedBy(w, w->rect().center());
                 EXPECT_TRUE(under == w || w->isAncestorOf(under)) << w->objectName().toStdString();
             }
         }},
    };
    return all;
}

TEST_P(ScreenAudit, TheRoadEndsOnAScreenAPersonCanReadAndReach) {
    GetParam().walk(*this, main);
    if (HasFatalFailure())
        return;
    audit(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(MainRoads, ScreenAudit, ::testing::ValuesIn(roads()),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

// The result count and the filter button at the foot of the navigator's header, after a
// rubric of the encyclopedia that lists its own links (it has no theme list to offer), for
// that rubric's list and for a search after it: each is what a click at its place reaches,
// and no control lies over the strip.
class CountStrip : public WithSampleMainWindow {};

TEST_F(CountStrip, ARubricWithoutThemesLeavesTheCountAndTheFilterInSight) {
    chooseSection(main, 1); // « Encyclopédie »
    ASSERT_EQ(main->NavMode(), navmode::kEncyclopedia);
    clickMovieZone(main->swfAMP, QStringLiteral("qz:nav?x=1")); // « Sciences de la Terre »
    const auto expectStripInSight = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        ASSERT_TRUE(main->Navigator());
        for (QWidget* w :
             {static_cast<QWidget*>(main->lblResCount), static_cast<QWidget*>(main->cmdFiltrer)}) {
            ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
            QWidget* under = reachedBy(w, w->rect().center());
            EXPECT_TRUE(under == w || w->isAncestorOf(under))
                << w->objectName().toStdString() << " is under "
                << (under ? under->objectName().toStdString() : "a window");
        }
        const QStringList strip = {"frmResCount", "lblResCount", "cmdFiltrer", "cmdNavig"};
        for (const QString& pair : overlaps(main))
            for (const QString& part : pair.split(QStringLiteral(" / ")))
                EXPECT_FALSE(strip.contains(part)) << pair.toStdString();
    };
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->lblResCount->text(), QStringLiteral("1/7 résultats"));
    expectStripInSight("the rubric's list");

    searchFor(main, QStringLiteral("volcan"));
    if (frmThesaurus* t = frmThesaurus::existing())
        t->hide();
    ASSERT_EQ(main->DocumentID(), 2001);
    expectStripInSight("a search after it");
}

} // namespace

namespace {

// Search hits stand out on every kind of page a search leads to, whatever page came before:
// their back from the page, their letters from their back, as drawn.
class HitsOnEveryPage : public WithSampleMainWindow {
protected:
    void search(const QString& text) {
        searchFor(main, text);
        if (frmThesaurus* t = frmThesaurus::existing())
            t->hide();
    }
    void TearDown() override {
        ScreenAudit::hideOtherWindows(main);
        WithSampleMainWindow::TearDown();
    }
};

TEST_F(HitsOnEveryPage, HitsStandOutFromThePageAndTheirLettersReadOnThem) {
    const struct {
        const char* page;
        QString before, search, row;
        qint32 type;
    } pages[] = {
        {"an article", QString(), QStringLiteral("volcan"), QString(), doctype::kArticle},
        {"a text page", QString(), QStringLiteral("\"maître du volcan\""),
         QStringLiteral("Les volcans dans les légendes"), doctype::kTextPage},
        // After an article, whose layout sets the hit colour of the light pages.
        {"an author page", QStringLiteral("volcan"), QStringLiteral("\"coulées de lave\""),
         QStringLiteral("Claire Dumontel"), doctype::kAuthor},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        if (!p.before.isEmpty())
            search(p.before);
        search(p.search);
        if (!p.row.isEmpty() && main->DocumentType() != p.type)
            clickResultRow(main, p.row);
        ASSERT_EQ(main->DocumentType(), p.type);
        ASSERT_FALSE(main->mvArticle->ScrollingPane()->hits().isEmpty());
        QApplication::processEvents();
        int checked = 0;
        const QStringList faint = faintHits(main, checked);
        EXPECT_GT(checked, 0) << "no hit in view";
        EXPECT_TRUE(faint.isEmpty()) << faint.join(QStringLiteral("\n  ")).toStdString();
    }
}

} // namespace
