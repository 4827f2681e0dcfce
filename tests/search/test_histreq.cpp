// The recent requests: the menu ppHistReq (what a search adds, what the settings
// "Recent 1".."Recent 20" give back and take at shutdown, what choosing a row replays) and
// the chronology's year box.
#include "controls/tlmsimplebutton.h"
#include "core/domain.h"
#include "core/settings.h"
#include "core/shownmessages.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "support/testing.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace navmode = domain::navmode;

// Twenty settings slots, "Recent 1" to "Recent 20"; store and stored always walk all of them, so
// every case sees the whole stored history.
constexpr int kSlots = 20;
// These are the exact texts the window shows: the caption prefix of the result list, and the
// message and title for a year it cannot read.
const QString kListTitle = QStringLiteral("Liste des résultats correspondant à la requête : ");
const QString kYearMessage = QStringLiteral("L'année saisie est invalide.");
const QString kYearTitle = QStringLiteral("Saisie de l'année incorrecte");

// Slots are numbered from 1, so slotName(1) gives "Recent 1" and slotName(20) gives "Recent 20".
QString slotName(int n) {
    return QStringLiteral("Recent %1").arg(n);
}

using Row = std::pair<QString, qint32>;

// Reads the menu in index order, where row 0 is the oldest, as caption and value pairs. A whole
// menu can then be checked in one EXPECT_EQ.
std::vector<Row> menuRows(const tlmDynMenu& menu) {
    std::vector<Row> rows;
    for (int i = 0; i < menu.count(); ++i)
        rows.emplace_back(menu.Caption(i), menu.Value(i));
    return rows;
}

// Writes every slot and blanks those past the end of values, so nothing from an earlier case is
// left behind. store({}) empties all twenty slots.
void store(const QStringList& values) {
    for (int n = 1; n <= kSlots; ++n)
        g_ContentBase->SaveSetting(outside::kUserRoot, slotName(n),
                                   n <= values.size() ? values[n - 1] : QString());
}

// Returns all twenty slots in slot order, empty ones included, so its size is always kSlots.
QStringList stored() {
    QStringList out;
    for (int n = 1; n <= kSlots; ++n)
        out << g_ContentBase->GetSetting(outside::kUserRoot, slotName(n));
    return out;
}

// Appends empty strings up to twenty so a short list can be compared with stored(); three values
// become those three followed by seventeen empty strings.
QStringList padded(QStringList values) {
    while (values.size() < kSlots)
        values << QString();
    return values;
}

// add always uses value 10. shown collects the texts and titles of the messages raised during a
// test.
class HistReq : public mainwindow_test::WithMainWindow {
protected:
    void add(const QString& text) { main->AddHistReq(text, 10); }
    core_test::ShownMessages shown;
};

} // namespace

// Each case puts one value in "Recent 1" and blanks the rest. The value is read as a number, a
// blank, then text with its trailing blanks dropped. Fractions round half to even, so 10.5 gives
// 10, 9.5 gives 10 and 109.6 gives 110. Among the numbers tried, only 0, 10, 30 and 110 are kept:
// 3.5 rounds to 4 and 2.5 to 2, and both rows are dropped.
TEST_F(HistReq, EachStoredValueIsReadOrPassedOver) {
    const struct {
        const char* value;
        std::optional<Row> row;
    } cases[] = {
        {"10 text", Row{QStringLiteral("text"), 10}},
        {"10   text  ", Row{QStringLiteral("text"), 10}},
        {"110 Mot clé : \"été\" | x", Row{QStringLiteral("Mot clé : \"été\" | x"), 110}},
        {"0 accueil", Row{QStringLiteral("accueil"), 0}},
        {"10 ", Row{QString(), 10}}, // a request without text is still a row
        {"abc", std::nullopt},       // no blank
        {" x", std::nullopt},        // the blank first
        {"a b", std::nullopt},       // not a number
        {"nan b", std::nullopt},
        {"99999 t", std::nullopt}, // beyond 16 bits
        // Fractions round half to even; only a mode the window has is kept.
        {"10.5 t", Row{QStringLiteral("t"), 10}},
        {"9.5 t", Row{QStringLiteral("t"), 10}},
        {"109.6 t", Row{QStringLiteral("t"), 110}},
        {"3.5 t", std::nullopt}, // 4
        {"2.5 t", std::nullopt}, // 2
        {"55 t", std::nullopt},
        {"-10 t", std::nullopt},
        {"120 t", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The menu must be cleared first, because LoadHistReq appends to whatever rows are already
        // there.
        main->ppHistReq->Clear();
        store({QString::fromUtf8(c.value)});
        main->LoadHistReq();
        std::vector<Row> expected;
        if (c.row)
            expected.push_back(*c.row);
        EXPECT_EQ(menuRows(*main->ppHistReq), expected);
    }
}

// The slot holding 55 is refused and the empty slot is skipped, so the three rows that are kept
// close up with no gap.
TEST_F(HistReq, StoredRequestsComeBackInSlotOrderAndAreWrittenBackThere) {
    store({QStringLiteral("10 volcan"), QStringLiteral("55 refusé"), QString(),
           QStringLiteral("110 lave"), QStringLiteral("30 éruption")});
    // The button is disabled while the menu is empty and becomes enabled once a load adds rows.
    EXPECT_FALSE(main->cmdHistReq->Enabled());
    main->LoadHistReq();
    const std::vector<Row> rows = {{QStringLiteral("volcan"), 10},
                                   {QStringLiteral("lave"), 110},
                                   {QStringLiteral("éruption"), 30}};
    EXPECT_EQ(menuRows(*main->ppHistReq), rows);
    // Row 0, the oldest, is drawn at the bottom: the newest request is on top.
    EXPECT_TRUE(main->ppHistReq->ReverseOrder());
    EXPECT_TRUE(main->cmdHistReq->Enabled());

    // Saving writes each row back as "value caption" into slots 1 to 3, blanks slots 4 to 20, and
    // sets the AutoSave setting to "1".
    main->SaveHistReq();
    EXPECT_EQ(stored(), padded({QStringLiteral("10 volcan"), QStringLiteral("110 lave"),
                                QStringLiteral("30 éruption")}));
    EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, kSettingAutoSave), QStringLiteral("1"));

    // Read again on top of what is there: nothing is cleared and nothing merged.
    main->LoadHistReq();
    // The three rows already in the menu plus the three read again make 6.
    EXPECT_EQ(main->ppHistReq->count(), 6);
}

// The three rows are added once. Each case then refills all twenty slots with "10 ancien" and sets
// AutoSave before saving. Every case ends with the old values gone. The rows are written only when
// AutoSave is "1" or empty. " 1", with its leading blank, does not count as "1". An empty AutoSave
// is written back as "1"; any other value is left as it was.
TEST_F(HistReq, OnlyAutoSaveOneWritesTheRequests) {
    const struct {
        QString autoSave;
        bool written;
        QString autoSaveAfter;
    } cases[] = {
        {QStringLiteral("1"), true, QStringLiteral("1")},
        {QString(), true, QStringLiteral("1")}, // empty counts as "1", and is written so
        {QStringLiteral("0"), false, QStringLiteral("0")},
        {QStringLiteral("2"), false, QStringLiteral("2")},
        {QStringLiteral(" 1"), false, QStringLiteral(" 1")},
    };
    add(QStringLiteral("volcan"));
    // The row with no text goes out as an empty slot 2, between the two rows that have text.
    add(QString()); // a row without text goes out as a free slot
    add(QStringLiteral("lave"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoSave.toStdString());
        store(QStringList(kSlots, QStringLiteral("10 ancien")));
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, c.autoSave);
        main->SaveHistReq();
        EXPECT_EQ(stored(), c.written ? padded({QStringLiteral("10 volcan"), QString(),
                                                QStringLiteral("10 lave")})
                                      : padded({}));
        EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, kSettingAutoSave), c.autoSaveAfter);
    }
}

// With every slot blank, no row is made, so the button stays disabled.
TEST_F(HistReq, NothingStoredLeavesTheMenuEmptyAndItsButtonDisabled) {
    store({});
    main->LoadHistReq();
    EXPECT_EQ(main->ppHistReq->count(), 0);
    EXPECT_FALSE(main->cmdHistReq->Enabled());
}

// After twenty-one adds the menu still holds twenty rows. The first request has been dropped, so
// row 0 is "requête 2" and the newest request sits at index 19.
TEST_F(HistReq, TheTwentyFirstRequestPushesTheOldestOut) {
    EXPECT_FALSE(main->cmdHistReq->Enabled());
    for (int i = 1; i <= 21; ++i)
        add(QStringLiteral("requête %1").arg(i));
    ASSERT_EQ(main->ppHistReq->count(), 20);
    EXPECT_EQ(main->ppHistReq->Caption(0), QStringLiteral("requête 2"));
    EXPECT_EQ(main->ppHistReq->Caption(19), QStringLiteral("requête 21"));
    EXPECT_TRUE(main->cmdHistReq->Enabled());

    // A repeat in a full menu takes its own place: the oldest stays.
    add(QStringLiteral("REQUÊTE 7"));
    ASSERT_EQ(main->ppHistReq->count(), 20);
    EXPECT_EQ(main->ppHistReq->Caption(0), QStringLiteral("requête 2"));
    EXPECT_EQ(main->ppHistReq->Caption(19), QStringLiteral("REQUÊTE 7"));
}

// The case-blind match ignores the stored value too: "110 PARIS" is removed even though its value
// differs from 10. The new row keeps the capitals it was added with.
TEST_F(HistReq, ARepeatWithOtherCapitalsReplacesEveryEqualRow) {
    // The settings may hold repeats; all of them go.
    store({QStringLiteral("10 paris"), QStringLiteral("10 lyon"), QStringLiteral("110 PARIS")});
    main->LoadHistReq();
    main->AddHistReq(QStringLiteral("Paris"), 10);
    EXPECT_EQ(menuRows(*main->ppHistReq),
              (std::vector<Row>{{QStringLiteral("lyon"), 10}, {QStringLiteral("Paris"), 10}}));
}

// Captions are compared untrimmed, so "x " is a second row, and adding it raises no message.
TEST_F(HistReq, ATrailingBlankMakesAnotherRequest) {
    add(QStringLiteral("x"));
    add(QStringLiteral("x "));
    EXPECT_EQ(menuRows(*main->ppHistReq),
              (std::vector<Row>{{QStringLiteral("x"), 10}, {QStringLiteral("x "), 10}}));
    EXPECT_TRUE(shown.texts.isEmpty());
}

// 40000 is outside the 16-bit range the stored values are limited to. A message is shown, and the
// existing "volcan" row is neither replaced nor moved.
TEST_F(HistReq, AFailureIsReportedAndAddsNothing) {
    add(QStringLiteral("volcan"));
    main->AddHistReq(QStringLiteral("volcan"), 40000);
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Dépassement de capacité")});
    EXPECT_EQ(menuRows(*main->ppHistReq), (std::vector<Row>{{QStringLiteral("volcan"), 10}}));
}

// The menu's left edge is one pixel left of the search box, and its top is the bottom of the
// button. Its width is the button's width plus the box's width plus 2. A short caption keeps that
// width; a long one makes the menu wider.
TEST_F(HistReq, TheMenuOpensUnderTheSearchBoxAndItsButtonAndWidensForLongerRequests) {
    EXPECT_EQ(main->cmdHistReq->PopupMenu(), main->ppHistReq);
    // One pixel wider than the box and its button on each side.
    EXPECT_EQ(main->ppHistReq->pos(),
              QPoint(main->txtSearch->x() - 1, main->cmdHistReq->y() + main->cmdHistReq->height()));
    const int span = main->cmdHistReq->width() + main->txtSearch->width() + 2;
    EXPECT_EQ(main->ppHistReq->width(), span);
    add(QStringLiteral("a"));
    EXPECT_EQ(main->ppHistReq->width(), span);
    add(QStringLiteral("une requête bien plus longue que la boîte de recherche ne le montre"));
    EXPECT_GT(main->ppHistReq->width(), span);
}

// Years from -32768 to 32767 are accepted, and blanks around the number are ignored. Empty text,
// letters, an inner blank or an out-of-range number leave the chronology where it was, clear the
// box and show one message with its title. Each case is tried with all four ways of submitting.
TEST_F(HistReq, TheYearBoxMovesTheChronologyOrSaysTheYearIsInvalid) {
    const struct {
        const char* text;
        std::optional<double> year;
    } cases[] = {
        {"1789", 1789},           {"-500", -500},          {" 1492 ", 1492},
        {"32767", 32767},         {"-32768", -32768},      {"", std::nullopt},
        {"abc", std::nullopt},    {"17 89", std::nullopt}, {"40000", std::nullopt},
        {"-32769", std::nullopt},
    };
    enum class How { Enter, ShiftEnter, KeypadEnter, ButtonClicked };
    for (How how : {How::Enter, How::ShiftEnter, How::KeypadEnter, How::ButtonClicked}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(static_cast<int>(how)));
            // Resetting the chronology to 1000 for every case lets a rejected entry be seen as
            // "did not move".
            main->qzChrono->setCurrentDate(1000);
            shown.texts.clear();
            shown.titles.clear();
            const QString text = QString::fromUtf8(c.text);
            main->txtSearchYear->setText(text);
            switch (how) {
            case How::Enter:
                QTest::keyClick(main->txtSearchYear, Qt::Key_Return);
                break;
            case How::ShiftEnter:
                QTest::keyClick(main->txtSearchYear, Qt::Key_Return, Qt::ShiftModifier);
                break;
            case How::KeypadEnter:
                QTest::keyClick(main->txtSearchYear, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case How::ButtonClicked:
                emit main->cmdSearchYear->Click();
                break;
            }
            if (c.year) {
                EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), *c.year);
                EXPECT_EQ(main->txtSearchYear->text(), text);
                EXPECT_TRUE(shown.texts.isEmpty());
            } else {
                EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), 1000);
                EXPECT_EQ(main->txtSearchYear->text(), QString());
                EXPECT_EQ(shown.texts, QStringList{kYearMessage});
                EXPECT_EQ(shown.titles, QStringList{kYearTitle});
            }
        }
    }
}

// QLocale::setDefault applies to the whole process, so the current default is kept here and
// restored after the click. Under the French locale "1789,5" reads as 1789.5, but only when the
// key is released. "1789.5" is then rejected with the invalid-year message, and the date stays at
// 1789.5.
TEST_F(HistReq, TheYearIsReadInTheReadersNumberFormatAndOnlyOnRelease) {
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    main->txtSearchYear->setText(QStringLiteral("1789,5"));
    QTest::keyPress(main->txtSearchYear, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), 0);
    QTest::keyRelease(main->txtSearchYear, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), 1789.5);
    main->txtSearchYear->setText(QStringLiteral("1789.5"));
    emit main->cmdSearchYear->Click();
    QLocale::setDefault(kept);
    EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), 1789.5);
    EXPECT_EQ(shown.texts, QStringList{kYearMessage});
    // Other keys released in the box are the box's.
    main->txtSearchYear->setText(QStringLiteral("1515"));
    // Releasing Space in the box submits nothing, so the date stays at 1789.5.
    QTest::keyRelease(main->txtSearchYear, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), 1789.5);
}

// Enter in the year box goes to the year typed at its release, however long it is held, and
// only when the box saw its press: a key held on from a message that closed on its press
// goes nowhere.
TEST_F(HistReq, EnterGoesToTheYearOnceAndOnlyWhenTheBoxSawItsPress) {
    // The year goes up by one for each key road, so the expected year always differs from the date
    // before that road. pressedHere tells whether the box received the key press.
    int year = 1500;
    for (const auto& road : testing_support::kKeyRoads) {
        SCOPED_TRACE(road.name);
        const double before = main->qzChrono->CurrentDate();
        main->txtSearchYear->setText(QString::number(++year));
        main->txtSearchYear->setFocus();
        testing_support::sendKeyAlong(main->txtSearchYear, Qt::Key_Return, road);
        EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), road.pressedHere ? year : before);
    }
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join('|').toStdString();
}

namespace {

// The search box of the real window over the sample base.
class HistReqSearch : public mainwindow_test::WithSampleMainWindow {
protected:
    // Focus the search box, type the text, then press Return, the same way a reader submits a
    // search.
    void search(const QString& typed) {
        main->txtSearch->setFocus();
        main->txtSearch->setText(typed);
        QTest::keyClick(main->txtSearch, Qt::Key_Return);
    }
};

} // namespace

// Over the sample base "  volcan  " finds documents, and it is added with its blanks kept and
// value 10, at the index the menu count had before. "zqxwkj" adds no row.
TEST_F(HistReqSearch, ASuccessfulSearchAddsTheTextAsTypedAndAFailedOneNothing) {
    const int before = main->ppHistReq->count();
    search(QStringLiteral("  volcan  "));
    ASSERT_TRUE(main->DocList());
    ASSERT_EQ(main->ppHistReq->count(), before + 1);
    EXPECT_EQ(main->ppHistReq->Caption(before), QStringLiteral("  volcan  "));
    EXPECT_EQ(main->ppHistReq->Value(before), 10);

    search(QStringLiteral("zqxwkj"));
    EXPECT_EQ(main->ppHistReq->count(), before + 1);
}

// Row 0 is "  volcan  ". Choosing it switches from the chronology to the encyclopedia, puts the
// trimmed text in the box and searches for it. That search appends "volcan" as a new row, and the
// untrimmed row stays because its blanks make it a different request.
TEST_F(HistReqSearch, ChoosingARowSetsItsModeAndSearchesItsTrimmedText) {
    main->AddHistReq(QStringLiteral("  volcan  "), 10);
    main->AddHistReq(QStringLiteral("lave"), 10);
    main->setNavMode(navmode::kChronology);
    const int row = 0;
    emit main->ppHistReq->ItemSelect(row, main->ppHistReq->Caption(row),
                                     main->ppHistReq->Value(row));
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->txtSearch->text(), QStringLiteral("volcan"));
    ASSERT_TRUE(main->DocList());
    EXPECT_EQ(main->DocList()->Caption(), kListTitle + QStringLiteral("volcan"));
    // The replay was a search like another: its text, trimmed, is now the newest.
    EXPECT_EQ(menuRows(*main->ppHistReq), (std::vector<Row>{{QStringLiteral("  volcan  "), 10},
                                                            {QStringLiteral("lave"), 10},
                                                            {QStringLiteral("volcan"), 10}}));
}
