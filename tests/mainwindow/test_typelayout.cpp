// The main window's layout per document type, on the real window: which controls each
// group of types shows and enables, when a layout is applied again, the light and dark
// schemes, the article viewer's colours, the dark hit frame's place, the media buttons'
// presets and the left corner picture. The layouts are applied directly; no document is
// shown except where the corner picture reads its type.
#include "controls/tlmbmparrow.h"
#include "controls/tlmmaskpicture.h"
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "host/error.h"
#include "host/lineshape.h"
#include "host/resources.h"
#include "host/services.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmpicture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/typelayout.h"
#include "outside/library/library.h"
#include "outside/library/types.h"
#include "outside/media/audiodevices.h"
#include "outside/media/flashplayer.h"
#include "outside/textengine/medview.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace doctype = domain::doctype;

namespace {

using mainwindow_test::ownVisible;
using B = tlmSimpleButton;

// The types of the visibility table, one or more of each group, in its column order.
const std::vector<qint32> kTypes = {0, 50, 1, 21, 17, 19, 53, 29, 3, 6, 8, 10, 12, 16, 33, 45};

// One row of the table: a letter per type of kTypes. V shown, H hidden (enabled state not
// looked at); E shown and enabled, D shown and disabled, h hidden and disabled.
struct Row {
    // Label printed in the failure trace, so a failing control can be traced back to its row.
    const char* what;
    // Every control listed here must match the same letter of states, column by column.
    std::vector<QWidget*> controls;
    // Holds one letter per column of kTypes, so it must be 16 letters long. Any letter other than
    // V, E or D counts as hidden.
    const char* states;
};

// For a tlmControl the result is its own Enabled property; for any other widget it is the absence
// of Qt::WA_ForceDisabled, which Qt sets only when setEnabled(false) is called on that widget, so
// a disabled parent does not make this false.
bool ownEnabled(const QWidget* w) {
    if (auto* c = qobject_cast<const tlmControl*>(w))
        return c->Enabled();
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// The window's own colours: background and accent.
host::ColorRef windowBack(const frmMain* m) {
    // Converted to a ColorRef so it can be compared directly with the hex constants of the schemes
    // below.
    return host::fromQColor(m->palette().color(QPalette::Window));
}
host::ColorRef windowAccent(const frmMain* m) {
    // The WindowText role is read as the accent; LightAndDarkSchemes also expects every Lnform
    // line to carry this same colour.
    return host::fromQColor(m->palette().color(QPalette::WindowText));
}

// Tests call main->parts().typeLayout directly and read state().m_LayoutType, which holds the type
// applied last; the sample base is reached through g_ContentBase.
class TypeLayoutOnSample : public mainwindow_test::WithSampleMainWindow {
protected:
    // Applies t even when it is the type applied last.
    void applyAnew(qint32 t) {
        // Resets the recorded type to -1, the value a fresh window starts with. Without this
        // reset, applying the current type again writes nothing, and 18 or 20 after 17 would keep
        // 17's layout.
        main->state().m_LayoutType = -1;
        main->parts().typeLayout.apply(t);
    }

    // Rebuilt on each call from the live pointers, so the rows always point at the controls of the
    // fixture's current window.
    std::vector<Row> table() {
        frmMain* m = main;
        // cf has six elements (indexes 0 to 5) and af has three (0 to 2); the table lists each one
        // so none escapes the check.
        const auto& cf = m->cmdChronoFilter;
        const auto& af = m->cmdAtlasFrames;
        return {
            // clang-format off
            {"menu row", {m->cmdNav, m->cmdHist, m->cmdFind, m->cmdTool, m->cmdPanier,
                          m->cmdNavHist[0], m->cmdNavHist[1]},         "VVVVVVVVVVVVVVVV"},
            {"lblTitle", {m->lblTitle},                                "HVVVVVVVVVVVVVVV"},
            {"cmdPanierAdd(0)", {m->cmdPanierAdd[0]},                  "HHHHEEEDHHHHHHHH"},
            {"cmdPanierAdd(1)", {m->cmdPanierAdd[1]},                  "DDEEHHHHEEEEEEEE"},
            {"cmdDocLinks(0)", {m->cmdDocLinks[0]},                    "HHHHVVVVHHHHHHHH"},
            {"cmdDocLinks(1)", {m->cmdDocLinks[1]},                    "HHHVHHHHVVVVVVVV"},
            {"authors", {m->lblAuthor, m->cmdAuthor},                  "HHHVVVHHHHHHHHHH"},
            {"cmdSources", {m->cmdSources},                            "HHHHVVHHHHHHHHHH"},
            {"cmdDefinir, cmdPrint", {m->cmdDefinir, m->cmdPrint},     "HHHHVVVHVVVVVVVV"},
            {"cmdLegende", {m->cmdLegende},                            "HHHHHHHHHVVVVVVV"},
            {"cmdMvZoom", {m->cmdMvZoom},                              "hhEEEEhHhhhEhEhh"},
            {"cmdMedZoom", {m->cmdMedZoom},                            "HHHHHHHHEEEhEhhE"},
            {"chronology", {m->cmdChronoStopFilter, cf[0], cf[1], cf[2], cf[3], cf[4], cf[5],
                            m->frmChronoMove, m->frmSearchYear, m->frmSelectKeyword,
                            m->aclKeywords},                           "HHHHHHHVHHHHHHHH"},
            {"country map", {m->cmdFichePays, m->cmdFicheEconomie, af[0], af[1], af[2],
                             m->backCmdZoom},                          "HHHHHHHHVHHHHHHH"},
            {"cmdPlay, cmdStop", {m->cmdPlay, m->cmdStop},             "HHHHHHHHHVVHHHHH"},
            {"cmdInteractivite", {m->cmdInteractivite},                "HHHHHHHHHVHHHHHH"},
            {"cmdPlaySon", {m->cmdPlaySon},                            "HHHHHHHHHHHVHHHH"},
            {"cmdAnalyse", {m->cmdAnalyse},                            "HHHHHHHHHHHHVHHH"},
            {"experiment", {m->cmdPlayCommentaire, m->cmdPlayLabo},    "HHHHHHHHHHHHHVHH"},
            {"frmCmdHilites", {m->frmCmdHilites},                      "HHHHHHHHHHHHHHHH"},
            {"frmCmdnHilites", {m->frmCmdnHilites},                    "HHHHHHHHHHHVHVHH"},
            {"shown elsewhere", {m->cmdSom, m->swfTL, m->frmBackCmdFrames,
                                 m->cmdChronologie},                   "HHHHHHHHHHHHHHHH"},
            // clang-format on
        };
    }

    // The lines Lnform(0) to (6), one letter each, per type of kTypes.
    const std::vector<const char*> lines = {
        "VVVVVVVVVVVVVVVV", "HVVVVVVVVVVVVVVV", "HVVVVVVHVVVVVVVV", "HVVVVVVVVVVVVVVV",
        "HVVVVVVVVVVVVVVV", "HHHHHHHVHHHHHHHH", "HHHHHHHVHHHHHHHH",
    };

    // Compares every control of every row with the letter at col, then each Lnform line with
    // lines[i][col]. Example: col 7 is type 29, where the chronology row reads V, so all eleven of
    // its controls must be shown, and Lnform(5) and (6) are shown only in that column.
    void checkColumn(size_t col) {
        const qint32 t = kTypes[col];
        // Names the type on every failure, since one column runs checks for dozens of controls.
        SCOPED_TRACE(::testing::Message() << "type " << t);
        for (const Row& r : table()) {
            const char want = r.states[col];
            for (QWidget* c : r.controls) {
                // The control index tells apart the members of a control array, such as
                // cmdPanierAdd(0) and (1), which share a name.
                SCOPED_TRACE(::testing::Message() << r.what << " " << c->objectName().toStdString()
                                                  << " " << host::controlIndex(c));
                // Both h and H expect a hidden control; only h also checks that it is disabled.
                const bool shown = want == 'V' || want == 'E' || want == 'D';
                EXPECT_EQ(ownVisible(c), shown);
                // V and H leave the enabled state unchecked, so a layout may set it either way.
                if (want == 'E') {
                    EXPECT_TRUE(ownEnabled(c));
                }
                if (want == 'D' || want == 'h') {
                    EXPECT_FALSE(ownEnabled(c));
                }
            }
        }
        // Only as many lines as there are strings in lines are checked, which is seven, so Lnform
        // must hold at least that many.
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(main->Lnform[i]->isOwnVisible(), lines[i][col] == 'V') << "Lnform " << i;
    }

    // The sample's first document of type t.
    std::shared_ptr<outside::Document> firstOfType(qint32 t) {
        // Uses EXPECT rather than ASSERT, so a missing type is reported with its number.
        // LeftCorner needs the sample to hold a document of each type it lists.
        const auto list = g_ContentBase->SortedList(outside::typeBit(t));
        EXPECT_GT(list->Count(), 0) << "no document of type " << t;
        return list->Item(0);
    }
};

// Forward and then backward, so that each layout is checked after neighbours on both
// sides: a control one layout forgets to hide shows up in the next column.
TEST_F(TypeLayoutOnSample, EveryGroupShowsAndEnablesItsControls) {
    // The ASSERT stops the test if apply did not record the type, since later columns would then
    // be checked against a stale layout.
    for (size_t col = 0; col < kTypes.size(); ++col) {
        main->parts().typeLayout.apply(kTypes[col]);
        ASSERT_EQ(main->state().m_LayoutType, kTypes[col]);
        checkColumn(col);
    }
    // Counts down from size-1 to 0 without wrapping the unsigned index. The first backward step
    // applies 45 again, which is already the recorded type, so column 15 is re-checked as it
    // stands.
    for (size_t col = kTypes.size(); col-- > 0;) {
        main->parts().typeLayout.apply(kTypes[col]);
        checkColumn(col);
    }
}

TEST_F(TypeLayoutOnSample, HomeBringsTheMovieToTheFrontAndLinkedTextsSendItBack) {
    // Qt keeps a raised widget at the end of its parent's children list, so a larger index means
    // the widget is stacked above.
    const auto zIndex = [&](const QWidget* w) {
        return main->children().indexOf(const_cast<QWidget*>(w));
    };
    // Each home type starts from 21's layout, where the movie lies under frmArticle. It must end
    // above both frmArticle and picAMP.
    for (qint32 t : {0, 50, 1}) {
        // Uses applyAnew so that 21's stacking is written even when 21 was the last type applied.
        applyAnew(21);
        ASSERT_LT(zIndex(main->swfAMP), zIndex(main->frmArticle));
        main->parts().typeLayout.apply(t);
        EXPECT_GT(zIndex(main->swfAMP), zIndex(main->frmArticle)) << "type " << t;
        EXPECT_GT(zIndex(main->swfAMP), zIndex(main->picAMP)) << "type " << t;
    }
    // The right corner always comes to the front.
    EXPECT_EQ(main->children().last(), main->imgCourbeD);
}

// Between 17, 18 and 20 the layout stays (the author button keeps its caption); 19 is
// no article type there and applies it again.
TEST_F(TypeLayoutOnSample, ArticleTypesKeepTheLayoutButNineteenAppliesItAgain) {
    // The recorded type is checked as 17 below, so 18 and 20 record nothing of their own and leave
    // 17 in place.
    main->parts().typeLayout.apply(doctype::kArticle);
    // Serves as a marker: a layout that is written again clears this caption, as the empty result
    // after 19 shows.
    main->cmdAuthor->setCaption(QStringLiteral("Jeanne Durand"));
    for (qint32 t : {18, 20, 17}) {
        main->parts().typeLayout.apply(t);
        EXPECT_EQ(main->cmdAuthor->Caption(), QStringLiteral("Jeanne Durand")) << "type " << t;
        EXPECT_EQ(main->state().m_LayoutType, 17) << "type " << t;
    }
    main->parts().typeLayout.apply(doctype::kArticlePage);
    EXPECT_EQ(main->state().m_LayoutType, 19);
    EXPECT_EQ(main->cmdAuthor->Caption(), QString());
}

// Each type is applied, then controls are changed by hand and spied on, and the same type is
// applied again. Zero propertyChanged signals and intact hand changes show the second call returns
// before writing anything.
TEST_F(TypeLayoutOnSample, TheSameTypeAgainWritesNothing) {
    for (qint32 t : {19, 3, 0}) {
        SCOPED_TRACE(::testing::Message() << "type " << t);
        main->parts().typeLayout.apply(t);
        main->cmdAuthor->setCaption(QStringLiteral("Jeanne Durand"));
        // cmdPlay is hidden in the layouts of 19, 3 and 0 according to the table, so a rewrite of
        // the layout would hide it again.
        main->cmdPlay->show();
        QSignalSpy sources(main->cmdSources, &tlmControl::propertyChanged);
        QSignalSpy zoom(main->cmdMvZoom, &tlmControl::propertyChanged);
        QSignalSpy author(main->cmdAuthor, &tlmControl::propertyChanged);
        main->parts().typeLayout.apply(t);
        EXPECT_EQ(sources.count(), 0);
        EXPECT_EQ(zoom.count(), 0);
        EXPECT_EQ(author.count(), 0);
        EXPECT_TRUE(ownVisible(main->cmdPlay));
        EXPECT_EQ(main->cmdAuthor->Caption(), QStringLiteral("Jeanne Durand"));
    }
}

TEST_F(TypeLayoutOnSample, LightAndDarkSchemes) {
    // rightCorner is a bitmap resource id, compared through resBitmap.
    struct Scheme {
        host::ColorRef back, titleBack, titleText, accent, text, textDisabled;
        int rightCorner;
    };
    // The light cases are types 17, 18, 19, 20, 29 and 53; the dark ones are 0, 21, 3, 1, 50 and
    // 45.
    const Scheme light{0xFFFFFF, 0xFFFFFF, 0x7D4123, 0xEFDED6, 0x949494, 0xBEBEBE, 201};
    const Scheme dark{0x2D1405, 0x2D1405, 0xB2742D, 0x7D4123, 0x949494, 0x7D4123, 202};
    // Read before any layout is applied. The four menu buttons must keep exactly this pressed
    // colour under both schemes.
    const host::ColorRef menuDown = main->cmdNav->BackColorDown();
    // Light and dark cases alternate, so each apply switches scheme and any value left over from
    // the previous scheme shows up.
    const std::vector<std::pair<qint32, const Scheme*>> cases = {
        {17, &light}, {0, &dark}, {18, &light}, {21, &dark}, {19, &light}, {3, &dark},
        {20, &light}, {1, &dark}, {29, &light}, {50, &dark}, {53, &light}, {45, &dark},
    };
    for (const auto& [t, s] : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << t);
        applyAnew(t);
        EXPECT_EQ(windowBack(main), s->back);
        EXPECT_EQ(windowAccent(main), s->accent);
        EXPECT_EQ(main->lblTitle->BackColor(), s->titleBack);
        EXPECT_EQ(main->lblTitle->ForeColor(), s->titleText);
        for (host::LineShape* l : main->Lnform)
            EXPECT_EQ(l->color(), s->accent);
        // QPixmap cacheKey values match only for copies that share data, so this check holds only
        // if resBitmap hands out shares of one pixmap per id.
        EXPECT_EQ(main->imgCourbeD->pixmap().cacheKey(),
                  host::resBitmap(s->rightCorner).cacheKey());
        EXPECT_EQ(main->swfTL->BackgroundColor(), s->back);
        for (B* b : {main->cmdSources, main->cmdSom}) {
            EXPECT_EQ(b->BackColor(), s->back);
            EXPECT_EQ(b->BorderColorDisabled(), s->accent);
            EXPECT_EQ(b->ShadowColorOver(), s->accent);
            EXPECT_EQ(b->ForeColor(), s->text);
            EXPECT_EQ(b->ForeColorDisabled(), s->textDisabled);
        }
        EXPECT_EQ(host::fromQColor(main->lblAuthor->palette().color(QPalette::Window)), s->back);
        EXPECT_EQ(host::fromQColor(main->lblAuthor->palette().color(QPalette::WindowText)),
                  s->text);
        EXPECT_EQ(main->cmdAuthor->BackColorToggleDown(), s->back);
        EXPECT_EQ(main->cmdAuthor->ForeColorDisabled(), s->textDisabled);
        for (B* b : {main->cmdNav, main->cmdHist, main->cmdFind, main->cmdTool}) {
            EXPECT_EQ(b->BackColorOver(), s->back);
            EXPECT_EQ(b->BackColorDown(), menuDown) << "the pressed back keeps its design";
        }
        EXPECT_EQ(main->cmdHist->ForeColorDisabled(), s->accent);
        EXPECT_EQ(main->cmdPanier->BackColorDown(), s->accent);
        for (tlmBmpArrow* a : main->cmdNavHist) {
            EXPECT_EQ(a->BackColorDown(), s->back);
            EXPECT_EQ(a->ShapeColorDisabled(), s->accent);
        }
        EXPECT_EQ(main->cmdDefinir->BackColor(), s->back);
        EXPECT_EQ(main->cmdPrint->BackColor(), s->back);
    }
}

// The text zoom wears the dark skin on the dark layouts that show it.
TEST_F(TypeLayoutOnSample, TextZoomSkin) {
    // Types 22 and 23 are not in kTypes; dark lists the six types expected to get the dark skin.
    for (qint32 t : {1, 17, 10, 53, 16, 0, 21, 3, 22, 29, 23, 45}) {
        SCOPED_TRACE(::testing::Message() << "type " << t);
        const bool dark = t == 1 || t == 10 || t == 16 || t == 21 || t == 22 || t == 23;
        // State 2 is set before each layout, which must bring it back to 0, as checked at the end.
        main->cmdMvZoom->setState(2);
        applyAnew(t);
        B* z = main->cmdMvZoom;
        EXPECT_EQ(z->BackColor(), dark ? 0x2D1405u : 0xFFFFFFu);
        // The hover background equals the normal one, so hovering the zoom changes no colour.
        EXPECT_EQ(z->BackColorOver(), z->BackColor());
        EXPECT_EQ(z->BackColorDown(), 0xBEA096u);
        EXPECT_EQ(z->BorderColorDown(), dark ? 0x7D4123u : 0xEFDED6u);
        EXPECT_EQ(z->ShadowColorDisabled(), dark ? 0x7D4123u : 0xEFDED6u);
        // The normal and hover pictures must both be the same bitmap.
        const qint64 pic = host::resBitmap(dark ? 3201 : 3200).cacheKey();
        EXPECT_EQ(z->picture(B::PicNormal)->cacheKey(), pic);
        EXPECT_EQ(z->picture(B::PicOver)->cacheKey(), pic);
        EXPECT_EQ(z->State(), 0);
    }
}

TEST_F(TypeLayoutOnSample, ViewerColoursPerGroupAndUntouchedElsewhere) {
    struct Colours {
        // link is read through TextColour41, hover through TextColour40, and hit through Colour44.
        host::ColorRef link, hover, hit;
    };
    const Colours texts{0x7D4123, 0x7D4123, 0xD5B6A8};
    const Colours dark{0xFFFFFF, 0xFFFFFF, 0xF0A2A2};
    const Colours articles{0xD5B6A8, 0xD5B6A8, 0x10212A};
    // Marker values: a type outside the three groups must leave them exactly as set.
    const Colours mine{0x010203, 0x040506, 0x070809};
    const std::vector<std::pair<qint32, Colours>> cases = {
        {1, texts},     {21, texts},    {22, texts},    {23, texts},    {10, dark},
        {16, dark},     {17, articles}, {18, articles}, {19, articles}, {20, articles},
        {29, articles}, {0, mine},      {50, mine},     {53, mine},     {3, mine},
        {12, mine},     {33, mine},     {45, mine},     {60, mine},
    };
    // Type 60 appears in no other list here; it is checked as one more type that leaves the viewer
    // untouched.
    for (const auto& [t, want] : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << t);
        // The marker is written again before every case, so an untouched type shows mine rather
        // than the previous case's colours.
        main->mvArticle->setTextColour41(mine.link);
        main->mvArticle->setTextColour40(mine.hover);
        main->mvArticle->setColour44(mine.hit);
        applyAnew(t);
        EXPECT_EQ(main->mvArticle->TextColour41(), want.link);
        EXPECT_EQ(main->mvArticle->TextColour40(), want.hover);
        EXPECT_EQ(main->mvArticle->Colour44(), want.hit);
    }
}

// Left of the text zoom, and left of the buttons beside it on a musical extract (+5) and
// an experiment (+5, three widths); one pixel over the zoom's left edge elsewhere.
TEST_F(TypeLayoutOnSample, DarkHitFramePlace) {
    // Worked: type 10 gives 701-88-78-87+5 = 453 and type 16 gives 701-88-112-127-87+5 = 292. The
    // others give 701-87+1 = 615. The top stays 501 and the size stays 87 by 24.
    const std::vector<std::pair<qint32, int>> cases = {
        {10, 701 - 88 - 78 - 87 + 5},
        {16, 701 - 88 - 112 - 127 - 87 + 5},
        {3, 701 - 87 + 1},
        {17, 701 - 87 + 1},
        {1, 701 - 87 + 1},
    };
    for (const auto& [t, left] : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << t);
        // The geometry is set again before every apply, since a layout may move these controls.
        // The starting left of 576 equals no expected value, so a frame left in place fails.
        main->cmdMvZoom->move(701, 92);
        main->cmdLegende->resize(88, 33);
        main->cmdPlaySon->resize(78, 25);
        main->cmdPlayCommentaire->resize(112, 25);
        main->cmdAnalyse->resize(127, 25);
        main->frmCmdnHilites->setGeometry(576, 501, 87, 24);
        applyAnew(t);
        EXPECT_EQ(main->frmCmdnHilites->geometry(), QRect(left, 501, 87, 24));
    }
}

// The chronology's keyword list comes with its first layout and stays.
TEST_F(TypeLayoutOnSample, ChronologyKeywordsAreLoadedOnceAndKept) {
    // The holder is the root document of type 36; its child count is the length the keyword list
    // must reach.
    const auto holder = g_ContentBase->GetDocument(g_ContentBase->RootDocumentId(36));
    const qint32 keywords = holder->Children()->Count();
    ASSERT_GT(keywords, 0);
    // A null list before the first chronology layout shows that loading happens in the layout and
    // not when the window is built.
    ASSERT_EQ(main->aclKeywords->DocList(), nullptr);
    main->parts().typeLayout.apply(doctype::kChronologyEntry);
    const auto given = main->aclKeywords->DocList();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->Count(), keywords);
    main->parts().typeLayout.apply(doctype::kArticle);
    main->parts().typeLayout.apply(doctype::kChronologyEntry);
    // Pointer equality shows the second chronology layout keeps the same list instead of building
    // a new one.
    EXPECT_EQ(main->aclKeywords->DocList(), given);
}

// The chronology hides the text zoom without touching its enabled state.
TEST_F(TypeLayoutOnSample, ChronologyLeavesTheTextZoomEnabledStateAlone) {
    // Per the table, type 1 leaves cmdMvZoom enabled and type 0 leaves it disabled, so both
    // starting states are covered.
    for (qint32 before : {1, 0}) {
        applyAnew(before);
        const bool enabled = main->cmdMvZoom->Enabled();
        main->parts().typeLayout.apply(doctype::kChronologyEntry);
        EXPECT_FALSE(ownVisible(main->cmdMvZoom));
        EXPECT_EQ(main->cmdMvZoom->Enabled(), enabled) << "after type " << before;
    }
}

// Calls ResetMediaButtons directly, without applying a layout.
TEST_F(TypeLayoutOnSample, ResetMediaButtons) {
    frmMain* m = main;
    const std::vector<B*> media = {m->cmdMedZoom,        m->cmdPlay,    m->cmdStop,
                                   m->cmdInteractivite,  m->cmdPlaySon, m->cmdAnalyse,
                                   m->cmdPlayCommentaire};
    // The opposite of every preset: pressed toggles, disabled buttons, plain play button.
    const auto scramble = [&] {
        for (B* b : media) {
            b->setToggle(true);
            b->setValue(true);
            b->setEnabled(false);
        }
        m->cmdInteractivite->setValue(false);
        m->cmdAnalyse->setValue(false);
        m->cmdPlay->setValue(false);
        m->cmdPlay->setToggle(false);
    };
    // The spies are attached before f runs and indexed like media, so each count belongs to the
    // right button.
    const auto writes = [&](const std::function<void()>& f) {
        std::map<B*, int> counts;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (B* b : media)
            spies.push_back(std::make_unique<QSignalSpy>(b, &tlmControl::propertyChanged));
        f();
        for (size_t i = 0; i < media.size(); ++i)
            counts[media[i]] = static_cast<int>(spies[i]->count());
        return counts;
    };

    // These types must not write any media button at all, even when every button is in its
    // scrambled state.
    for (qint32 t : {0, 17, 18, 20, 53}) {
        scramble();
        const auto counts = writes([&] { m->parts().typeLayout.ResetMediaButtons(t); });
        for (B* b : media)
            EXPECT_EQ(counts.at(b), 0) << "type " << t << " " << b->objectName().toStdString();
    }

    // Only the media zoom: released, and a toggle button.
    scramble();
    // Type 19 may write only the media zoom; every other button must stay silent.
    const auto counts = writes([&] { m->parts().typeLayout.ResetMediaButtons(19); });
    EXPECT_FALSE(m->cmdMedZoom->Value());
    EXPECT_TRUE(m->cmdMedZoom->Toggle());
    for (B* b : media) {
        if (b != m->cmdMedZoom) {
            EXPECT_EQ(counts.at(b), 0) << b->objectName().toStdString();
        }
    }

    // The text layouts make it a plain button, released before.
    for (qint32 t : {1, 10, 16, 21, 22, 23}) {
        scramble();
        m->parts().typeLayout.ResetMediaButtons(t);
        EXPECT_FALSE(m->cmdMedZoom->Value()) << "type " << t;
        EXPECT_FALSE(m->cmdMedZoom->Toggle()) << "type " << t;
    }

    // cmdInteractivite starts released after scramble, so it may be pressed only for type 7.
    for (qint32 t : {4, 5, 6, 7, 13}) {
        SCOPED_TRACE(::testing::Message() << "type " << t);
        scramble();
        m->parts().typeLayout.ResetMediaButtons(t);
        EXPECT_TRUE(m->cmdMedZoom->Toggle());
        EXPECT_FALSE(m->cmdMedZoom->Value());
        EXPECT_TRUE(m->cmdPlay->Toggle());
        EXPECT_TRUE(m->cmdPlay->Enabled());
        EXPECT_TRUE(m->cmdPlay->Value());
        EXPECT_TRUE(m->cmdStop->Enabled());
        EXPECT_EQ(m->cmdInteractivite->Value(), t == 7);
    }

    scramble();
    // scramble leaves cmdPlay plain and disabled, which would already match type 8's preset;
    // making it a toggle and enabled shows that 8 really writes both.
    m->cmdPlay->setToggle(true);
    m->cmdPlay->setEnabled(true);
    m->parts().typeLayout.ResetMediaButtons(8);
    EXPECT_FALSE(m->cmdPlay->Toggle());
    EXPECT_FALSE(m->cmdPlay->Enabled());
    EXPECT_TRUE(m->cmdStop->Enabled());

    scramble();
    // scramble leaves cmdAnalyse released, so a pressed result shows type 12 presses it.
    m->parts().typeLayout.ResetMediaButtons(12);
    EXPECT_TRUE(m->cmdAnalyse->Value());

    for (bool sound : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "sound output " << sound);
        // The override installs the fixed devices only for this iteration's scope.
        outside::FixedAudioDevices devices(sound);
        host::ServiceOverride<outside::AudioDevices> useDevices(devices);
        scramble();
        // The button starts opposite to the expected result, so the check shows it follows the
        // sound output rather than its earlier value.
        m->cmdPlaySon->setValue(!sound);
        m->cmdPlaySon->setEnabled(!sound);
        m->parts().typeLayout.ResetMediaButtons(10);
        EXPECT_EQ(m->cmdPlaySon->Value(), sound);
        EXPECT_EQ(m->cmdPlaySon->Enabled(), sound);
        m->cmdPlayCommentaire->setValue(!sound);
        m->cmdPlayCommentaire->setEnabled(!sound);
        m->parts().typeLayout.ResetMediaButtons(16);
        EXPECT_EQ(m->cmdPlayCommentaire->Value(), sound);
        EXPECT_EQ(m->cmdPlayCommentaire->Enabled(), sound);
    }
}

// With the navigator on, the picture is 205 whatever the type. Otherwise it is 203 for 17, 19, 29
// and 53, and 204 for 0, 1, 3, 21 and when no document is shown.
TEST_F(TypeLayoutOnSample, LeftCorner) {
    struct Case {
        bool navigator;
        qint32 type; // -1: no document shown
        int picture;
    };
    const std::vector<Case> cases = {
        {true, -1, 205},  {true, 17, 205},  {true, 3, 205},   {false, -1, 204},
        {false, 17, 203}, {false, 19, 203}, {false, 29, 203}, {false, 53, 203},
        {false, 0, 204},  {false, 1, 204},  {false, 3, 204},  {false, 21, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "navigator " << c.navigator << ", type " << c.type);
        main->state().m_Document = c.type < 0 ? nullptr : firstOfType(c.type);
        main->setNavigator(c.navigator);
        // The picture is cleared first, so has_value proves UpdateLeftCorner set it.
        main->imgCourbeG->setPicture(std::nullopt);
        main->parts().typeLayout.UpdateLeftCorner();
        ASSERT_TRUE(main->imgCourbeG->picture().has_value());
        EXPECT_EQ(main->imgCourbeG->picture()->cacheKey(), host::resBitmap(c.picture).cacheKey());
    }
    // The layout ends with it too.
    main->setNavigator(false);
    // The corner depends on the shown document, so the document is set before the layout is
    // applied.
    main->state().m_Document = firstOfType(17);
    applyAnew(17);
    EXPECT_EQ(main->imgCourbeG->picture()->cacheKey(), host::resBitmap(203).cacheKey());
}

// Needs no window: it only checks that each resource id used above loads at its size.
TEST(TypeLayoutPictures, EveryCornerAndZoomPictureExistsAtItsSize) {
    const std::vector<std::pair<int, QSize>> pictures = {
        {201, {134, 22}},  {202, {134, 22}}, {203, {218, 102}}, {204, {218, 102}},
        {205, {218, 102}}, {3200, {16, 20}}, {3201, {16, 20}},
    };
    for (const auto& [id, size] : pictures)
        EXPECT_EQ(host::resBitmap(id).size(), size) << "bitmap " << id;
}

// A base without the chronology's keyword holder: the layout fails part-way, the type
// counts as applied all the same and is not applied again.
class TypeLayoutOnSmallBase : public mainwindow_test::WithMainWindow {};

// The fixture's base has no chronology keyword holder, which makes the chronology layout throw.
TEST_F(TypeLayoutOnSmallBase, AFailurePartWayLeavesTheTypeApplied) {
    ASSERT_EQ(main->state().m_LayoutType, -1);
    EXPECT_THROW(main->parts().typeLayout.apply(doctype::kChronologyEntry), host::Error);
    // The type is recorded before the failure, so it counts as applied.
    EXPECT_EQ(main->state().m_LayoutType, 29);
    // Stopped before the chronology's frames and the menu row.
    EXPECT_TRUE(ownVisible(main->cmdChronoStopFilter));
    EXPECT_FALSE(ownVisible(main->frmSearchYear));
    EXPECT_FALSE(ownVisible(main->cmdNav));
    // Does not throw because the same type is already recorded and the layout returns early;
    // cmdNav therefore stays hidden.
    EXPECT_NO_THROW(main->parts().typeLayout.apply(doctype::kChronologyEntry));
    EXPECT_FALSE(ownVisible(main->cmdNav));
    // A different type writes its whole layout, showing the window still works after the failure.
    main->parts().typeLayout.apply(doctype::kArticle);
    EXPECT_TRUE(ownVisible(main->cmdNav));
    EXPECT_TRUE(ownVisible(main->cmdSources));
}

} // namespace
