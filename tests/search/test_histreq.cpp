// The recent requests: read at start-up from the settings "Recent 1".."Recent 20" into the
// menu ppHistReq, written back at shutdown.
#include "controls/tlmsimplebutton.h"
#include "core/settings.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/library.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr int kSlots = 20;

QString slotName(int n) {
    return QStringLiteral("Recent %1").arg(n);
}

using Row = std::pair<QString, qint32>;

std::vector<Row> menuRows(const tlmDynMenu& menu) {
    std::vector<Row> rows;
    for (int i = 0; i < menu.count(); ++i)
        rows.emplace_back(menu.Caption(i), menu.Value(i));
    return rows;
}

class HistReq : public mainwindow_test::WithMainWindow {
protected:
    void store(const QStringList& values) {
        for (int n = 1; n <= kSlots; ++n)
            g_ContentBase->SaveSetting(outside::kUserRoot, slotName(n),
                                       n <= values.size() ? values[n - 1] : QString());
    }
    QStringList stored() const {
        QStringList out;
        for (int n = 1; n <= kSlots; ++n)
            out << g_ContentBase->GetSetting(outside::kUserRoot, slotName(n));
        return out;
    }
};

} // namespace

TEST_F(HistReq, StoredValuesBecomeRowsOldestFirstAndBadOnesArePassedOver) {
    const QStringList values = {
        QStringLiteral("10 volcan"),
        QStringLiteral("10"),                       // no blank
        QStringLiteral(" 10 lave"),                 // leading blank
        QStringLiteral("dix texte"),                // not a number
        QStringLiteral("10   texte  "),             // the text alone
        QStringLiteral("32768 trop"),               // beyond 16 bits
        QStringLiteral("-32769 trop"),              // beyond 16 bits
        QStringLiteral("-32768 min"),               // the lowest mode
        QStringLiteral("2.5 demi"),                 // a fraction rounds half to even
        QStringLiteral("110.7 fraction"),           // and to the nearest
        QString(),                                  // a free slot
        QStringLiteral("nan rien"),                 // not a number either
        QStringLiteral("50 Mot clé : \"été\" | x"), // taken as it is
        QStringLiteral("120 "),                     // a request without text
        QStringLiteral("10 dernier"),
    };
    store(values);
    EXPECT_FALSE(main->cmdHistReq->Enabled());
    main->LoadHistReq();

    const std::vector<Row> expected = {
        {QStringLiteral("volcan"), 10},
        {QStringLiteral("texte"), 10},
        {QStringLiteral("min"), -32768},
        {QStringLiteral("demi"), 2},
        {QStringLiteral("fraction"), 111},
        {QStringLiteral("Mot clé : \"été\" | x"), 50},
        {QString(), 120},
        {QStringLiteral("dernier"), 10},
    };
    EXPECT_EQ(menuRows(*main->ppHistReq), expected);
    EXPECT_TRUE(main->cmdHistReq->Enabled());

    // Written back row by row into slots 1 on, the request without text as a free slot.
    g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("1"));
    main->SaveHistReq();
    QStringList written = {
        QStringLiteral("10 volcan"),
        QStringLiteral("10 texte"),
        QStringLiteral("-32768 min"),
        QStringLiteral("2 demi"),
        QStringLiteral("111 fraction"),
        QStringLiteral("50 Mot clé : \"été\" | x"),
        QString(),
        QStringLiteral("10 dernier"),
    };
    while (written.size() < kSlots)
        written << QString();
    EXPECT_EQ(stored(), written);
}

TEST_F(HistReq, AutoSaveDecidesWhetherTheRequestsAreWrittenBack) {
    const struct {
        QString autoSave;
        bool written;
        QString autoSaveAfter;
    } cases[] = {
        {QStringLiteral("1"), true, QStringLiteral("1")},
        {QString(), true, QStringLiteral("1")}, // empty counts as "1", and is written so
        {QStringLiteral("0"), false, QStringLiteral("0")},
        // Only "0" switches saving off.
        {QStringLiteral("2"), true, QStringLiteral("2")},
    };
    store({QStringLiteral("10 volcan"), QStringLiteral("110 lave")});
    main->LoadHistReq();
    ASSERT_EQ(main->ppHistReq->count(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoSave.toStdString());
        store({QStringLiteral("99 autre")});
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, c.autoSave);
        main->SaveHistReq();
        const QStringList values = stored();
        EXPECT_EQ(values[0], c.written ? QStringLiteral("10 volcan") : QString());
        EXPECT_EQ(values[1], c.written ? QStringLiteral("110 lave") : QString());
        for (int n = 3; n <= kSlots; ++n)
            EXPECT_EQ(values[n - 1], QString()) << n;
        EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, kSettingAutoSave), c.autoSaveAfter);
    }
}

TEST_F(HistReq, NothingStoredLeavesTheMenuEmptyAndItsButtonDisabled) {
    store({});
    main->LoadHistReq();
    EXPECT_EQ(main->ppHistReq->count(), 0);
    EXPECT_FALSE(main->cmdHistReq->Enabled());
}
