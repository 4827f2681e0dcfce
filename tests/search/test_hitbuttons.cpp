// The hit buttons: the "Surbrillance" toggles, their frames and the four arrows follow the
// held hit set, its position and the reader's choice; the set's highlighting is written only
// when it changes, because each write repaints the viewer.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/typelayout.h"
#include "outside/library/library.h"
#include "search/hitswitches.h"

#include <QFrame>
#include <QTest>
#include <QWindow>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

namespace doctype = domain::doctype;

// A viewer pane showing one topic of the base; every repaint of hits is a write of the set's
// Visible (scrolling and position changes repaint too, but the cases below make none).
struct CountingPane : QObject, outside::HitPane {
    qint32 doc = 10;
    int kind = 0;
    int repaints = 0;
    QObject* hitPaneObject() override { return this; }
    bool hasTitle() const override { return true; }
    bool shownTopic(qint32& d, int& k) const override {
        d = doc;
        k = kind;
        return true;
    }
    void showHits(const QVector<outside::TextRange>&, int) override { ++repaints; }
    void scrollToHit(const outside::TextRange&) override {}
};

// The base's document 10 has "Entrée" five times in its summary (topic kind 1), none in its
// text (kind 0), and "Première" once in its notes (kind 2).
enum class Hits { None, Zero, One, Five };

struct Case {
    bool bOn;
    bool force;
    Hits hits;
    qint32 position; // set before, highlighting off
    bool visibleBefore;
    // expected
    bool value;
    bool enabled;       // both frames and both toggles
    const char* arrows; // cmdHilites(0..3), '1' enabled
    int visibleWrites;
    bool bOnOut;
};

std::string describe(const Case& c) {
    static const char* const names[] = {"no set", "0 hits", "1 hit", "5 hits"};
    return std::string("bOn=") + (c.bOn ? "1" : "0") + " force=" + (c.force ? "1" : "0") + " " +
           names[static_cast<int>(c.hits)] + " position=" + std::to_string(c.position) +
           " visible=" + (c.visibleBefore ? "1" : "0");
}

class HitButtons : public mainwindow_test::WithMainWindow {
protected:
    // A hit set over pane, its documents those containing word.
    std::shared_ptr<outside::HiliteSet> hitsOf(const QString& word) {
        const auto search = g_ContentBase->GetSearchObject(&pane);
        search->Search(word, QString());
        return search->Hilites();
    }
    std::shared_ptr<outside::HiliteSet> make(Hits h) {
        switch (h) {
        case Hits::None:
            return nullptr;
        case Hits::Zero:
            pane.kind = 0;
            return hitsOf(QStringLiteral("Entrée"));
        case Hits::One:
            pane.kind = 2;
            return hitsOf(QStringLiteral("Première"));
        case Hits::Five:
            pane.kind = 1;
            return hitsOf(QStringLiteral("Entrée"));
        }
        return nullptr;
    }
    std::string arrows() const {
        std::string s;
        for (const tlmSimpleButton* b : main->cmdHilites)
            s += b->Enabled() ? '1' : '0';
        return s;
    }
    // Every control the routine writes, set against what the case expects.
    void setAgainst(const Case& c) {
        for (tlmSimpleButton* b : {main->cmdHilitesOF, main->cmdHilitesMediaOF}) {
            b->setValue(!c.value);
            b->setEnabled(!c.enabled);
        }
        for (QFrame* f : {main->frmCmdHilites, main->frmCmdnHilites})
            f->setEnabled(!c.enabled);
        for (int i = 0; i < 4; ++i)
            main->cmdHilites[i]->setEnabled(c.arrows[i] != '1');
    }

    CountingPane pane;
};

} // namespace

TEST_F(HitButtons, StateFollowsTheSetItsPositionAndTheReadersChoice) {
    const Case cases[] = {
        // bOn, force, hits, position, visible → value, enabled, arrows, writes, bOn out
        {true, false, Hits::None, -1, false, false, false, "0000", 0, false},
        {false, false, Hits::None, -1, false, false, false, "0000", 0, false},
        {true, false, Hits::Zero, -1, false, false, false, "0000", 0, false},
        {true, false, Hits::Zero, -1, true, false, false, "0000", 1, false},
        {false, true, Hits::Zero, -1, false, false, false, "0000", 0, false},
        // No current hit yet: at the first, not at the last.
        {true, false, Hits::Five, -1, false, true, true, "0101", 1, true},
        {true, false, Hits::Five, 0, true, true, true, "0101", 0, true},
        {true, false, Hits::Five, 2, true, true, true, "1111", 0, true},
        {true, false, Hits::Five, 4, true, true, true, "1010", 0, true},
        {true, false, Hits::One, 0, false, true, true, "0000", 1, true},
        // The reader switched highlighting off: toggles stay usable, arrows do not.
        {true, true, Hits::Five, 2, true, false, true, "0000", 1, false},
        {true, true, Hits::Five, 2, false, false, true, "0000", 0, false},
        {false, false, Hits::Five, 2, true, false, true, "0000", 1, false},
        {false, false, Hits::Five, 2, false, false, true, "0000", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c));
        const std::shared_ptr<outside::HiliteSet> hil = make(c.hits);
        if (hil) {
            hil->SetPosition(c.position);
            hil->SetVisible(c.visibleBefore);
        }
        // Held directly: the property's setter runs the routine itself.
        main->state().m_Hilites = hil;
        main->bUserForceNoHilite = c.force;
        setAgainst(c);
        pane.repaints = 0;

        bool bOn = c.bOn;
        main->SetHilitesButtonState(bOn);

        EXPECT_EQ(bOn, c.bOnOut);
        EXPECT_EQ(main->cmdHilitesOF->Value(), c.value);
        EXPECT_EQ(main->cmdHilitesMediaOF->Value(), c.value);
        EXPECT_EQ(main->frmCmdHilites->isEnabled(), c.enabled);
        EXPECT_EQ(main->frmCmdnHilites->isEnabled(), c.enabled);
        EXPECT_EQ(main->cmdHilitesOF->Enabled(), c.enabled);
        EXPECT_EQ(main->cmdHilitesMediaOF->Enabled(), c.enabled);
        EXPECT_EQ(arrows(), c.arrows);
        EXPECT_EQ(pane.repaints, c.visibleWrites);
        if (hil) {
            EXPECT_EQ(hil->Visible(), c.bOnOut);
            EXPECT_EQ(hil->Position(), c.position) << "the routine moves no hit";
        }
        main->state().m_Hilites = nullptr;
    }
}

// The reader clicks "Surbrillance" with five hits shown: off keeps the choice and
// hides the highlighting, on brings both back; the arrows follow.
TEST_F(HitButtons, ClickingTheToggleSwitchesHighlightingAndRecordsTheChoice) {
    // The layout of a sound document shows the second frame.
    main->parts().typeLayout.apply(doctype::kMusicalExtract);
    tlmSimpleButton* toggle = main->cmdHilitesMediaOF;
    ASSERT_TRUE(toggle->isVisible());
    const std::shared_ptr<outside::HiliteSet> hil = make(Hits::Five);
    hil->SetPosition(2);
    main->setHilites(hil);
    ASSERT_TRUE(hil->Visible());
    ASSERT_TRUE(toggle->Value());
    ASSERT_EQ(arrows(), "1111");

    QWindow* win = main->windowHandle();
    const QPoint at = toggle->mapTo(main, toggle->rect().center());
    const auto click = [&] {
        QTest::mouseMove(win, at);
        QTest::mousePress(win, Qt::LeftButton, {}, at);
        QTest::mouseRelease(win, Qt::LeftButton, {}, at);
    };

    pane.repaints = 0;
    click();
    EXPECT_TRUE(main->bUserForceNoHilite);
    EXPECT_FALSE(hil->Visible());
    EXPECT_EQ(pane.repaints, 1);
    EXPECT_FALSE(main->cmdHilitesOF->Value());
    EXPECT_FALSE(main->cmdHilitesMediaOF->Value());
    EXPECT_TRUE(toggle->Enabled());
    EXPECT_EQ(arrows(), "0000");

    click();
    EXPECT_FALSE(main->bUserForceNoHilite);
    EXPECT_TRUE(hil->Visible());
    EXPECT_EQ(pane.repaints, 2);
    EXPECT_TRUE(main->cmdHilitesOF->Value());
    EXPECT_TRUE(main->cmdHilitesMediaOF->Value());
    EXPECT_EQ(arrows(), "1111");
}

// Both toggles are connected, and without a hit set a click changes nothing but the toggle.
TEST_F(HitButtons, ToggleClickWithoutASetLeavesTheChoiceAlone) {
    for (tlmSimpleButton* toggle : {main->cmdHilitesOF, main->cmdHilitesMediaOF}) {
        SCOPED_TRACE(toggle->objectName().toStdString());
        main->setHilites(make(Hits::Five));
        main->bUserForceNoHilite = false;
        toggle->setValue(false);
        emit toggle->Click();
        EXPECT_TRUE(main->bUserForceNoHilite);
        EXPECT_FALSE(main->Hilites()->Visible());

        main->setHilites(nullptr);
        toggle->setValue(true);
        emit toggle->Click();
        EXPECT_TRUE(main->bUserForceNoHilite) << "no set: the choice is kept";
        EXPECT_TRUE(toggle->Value()) << "no set: the toggle is not written back";
    }
}
