// The search bar and the hit toggles built from their own controls over bare widgets, the
// main window replaced by a recording port: what reaches the window from a click or a key.
#include "controls/tlmsimplebutton.h"
#include "listcontrols/tlmclassif.h"
#include "listcontrols/tlmvirtuallist.h"
#include "outside/library/search.h"
#include "outside/textengine/medview.h"
#include "search/frmthesaurus.h"
#include "search/hitswitches.h"
#include "search/searchbar.h"
#include "support/fakeport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

using porttest::FakePort;

std::shared_ptr<outside::HiliteSet> someHits() {
    return std::make_shared<outside::HiliteSet>(
        nullptr, outside::SearchQuery::parse(QStringLiteral("volcan")), QVector<qint32>{}, nullptr);
}

// ---- the hit toggles ----

struct HitToggleCase {
    const char* name;
    bool hitsHeld;
    bool media; // the media pane's toggle, not the article's
    // The value the toggle holds when Click fires; for the article toggle it decides the argument
    // of the recorded call and whether bUserForceNoHilite is set.
    bool valueAfterClick;
    // The exact calls the port must record, in order; an empty list means the click must not reach
    // the window.
    QStringList calls;
    bool forceNoHilite;
};

TEST(HitSwitchesOverPort, AClickReachesTheWindowOnlyWhileHitsAreHeld) {
    const HitToggleCase cases[] = {
        {"no hits: the click is the window's no business", false, false, false, {}, false},
        {"article toggle turned off", true, false, false, {"SetHilitesButtonState(0)"}, true},
        {"media toggle turned on", true, true, true, {"SetHilitesButtonState(1)"}, false},
    };
    for (const HitToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh port and fresh buttons for each case, so no call or flag carries over from one
        // case to the next.
        FakePort port;
        if (c.hitsHeld)
            port.hits = someHits();
        tlmSimpleButton article;
        tlmSimpleButton media;
        article.setToggle(true);
        media.setToggle(true);
        // Bound by reference into the switches; read after the click to see whether the handler
        // set it.
        bool forceNoHilite = false;
        connectHitSwitches({.cmdHilitesOF = article,
                            .cmdHilitesMediaOF = media,
                            .bUserForceNoHilite = forceNoHilite},
                           port);

        tlmSimpleButton& toggle = c.media ? media : article;
        // setValue stands in for the click's effect on the toggle, and Click is emitted afterwards
        // so the handler sees the new value.
        toggle.setValue(c.valueAfterClick);
        emit toggle.Click();

        EXPECT_EQ(port.calls, c.calls);
        EXPECT_EQ(forceNoHilite, c.forceNoHilite);
    }
}

// ---- the search bar ----

class SearchBarOverPort : public ::testing::Test {
protected:
    SearchBarOverPort() {
        for (QWidget* child : std::initializer_list<QWidget*>{
                 &box, &cmdSearch, &cmdSearchAgain, &cmdSearchInternet, &classif, &list, &viewer})
            child->setParent(&window);
        window.show();
        // Starting unfolded lets a test see whether a search began, since a search folds the
        // panel.
        classif.setFolded(false);
        // Mode 0 is the home mode; tests expect it unchanged when no search starts.
        port.mode = 0;
    }

    void pressAndReleaseEnter() {
        // A press followed by its release, as one whole keystroke reaches the box.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(&box, &e);
        }
    }

    FakePort port;
    QWidget window;
    QLineEdit box;
    tlmSimpleButton cmdSearch;
    tlmSimpleButton cmdSearchAgain;
    tlmSimpleButton cmdSearchInternet;
    tlmClassif classif;
    tlmVirtualList list;
    outside::Medview viewer;
    // Declared after every widget it refers to, because members are initialised in declaration
    // order; the designated fields bind the bar to these widgets and to the port.
    SearchBar bar{{.txtSearch = box,
                   .cmdSearch = cmdSearch,
                   .cmdSearchAgain = cmdSearchAgain,
                   .cmdSearchInternet = cmdSearchInternet,
                   .classif = classif,
                   .tltList = list,
                   .mvArticle = viewer},
                  port};
};

// A search that cannot start leaves the window as it was: no mode change, the panel open.
TEST_F(SearchBarOverPort, ASearchThatCannotStartAsksNothingOfTheWindow) {
    struct Case {
        const char* name;
        QString text;
        bool searchRunning;
        bool byEnter;
    };
    const Case cases[] = {
        {"empty box, chercher clicked", QString(), false, false},
        {"blank box, chercher clicked", QStringLiteral("   "), false, false},
        {"another search running, chercher clicked", QStringLiteral("volcan"), true, false},
        {"another search running, Enter in the box", QStringLiteral("volcan"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.calls.clear();
        box.setText(c.text);
        // A RunningSearch marks a search as running for as long as it lives, which here is until
        // the end of the iteration.
        std::optional<frmThesaurus::RunningSearch> running;
        if (c.searchRunning)
            running.emplace();
        if (c.byEnter)
            pressAndReleaseEnter();
        else
            emit cmdSearch.Click();

        EXPECT_EQ(port.calls, QStringList());
        EXPECT_EQ(port.mode, 0);
        EXPECT_FALSE(classif.Folded());
        // The text stays untrimmed because no search ran to trim it.
        EXPECT_EQ(box.text(), c.text);
    }
}

// The box's changes are the bar's own: the Internet button follows the text, the window
// hears nothing.
TEST_F(SearchBarOverPort, TypingEnablesTheInternetButtonWithoutTheWindow) {
    box.setText(QStringLiteral("volcan"));
    EXPECT_TRUE(cmdSearchInternet.Enabled());
    // Two blanks count as no text, so the button turns off again.
    box.setText(QStringLiteral("  "));
    EXPECT_FALSE(cmdSearchInternet.Enabled());
    EXPECT_EQ(port.calls, QStringList());
}

} // namespace
