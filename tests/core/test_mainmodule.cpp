#include "core/globals.h"
#include "core/mainmodule.h"

#include "host/form.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

std::vector<AnchorEntry> table(std::initializer_list<qint32> addresses) {
    std::vector<AnchorEntry> t;
    int k = 0;
    for (qint32 a : addresses)
        t.push_back({k++, a, 0});
    return t;
}

} // namespace

TEST(FindAnchorIndex, TableOfCases) {
    const struct {
        std::vector<AnchorEntry> t;
        qint32 address;
        int expected;
    } cases[] = {
        {table({10, 20, 20, 30}), 5, 0}, // before every record: the first
        {table({10, 20, 20, 30}), 10, 0},
        {table({10, 20, 20, 30}), 20, 1}, // first of the equal run
        {table({10, 20, 20, 30}), 25, 1}, // last not above, moved back
        {table({10, 20, 20, 30}), 30, 3},
        {table({10, 20, 20, 30}), 99, 3}, // beyond the last: the last
        {table({}), 20, -1},              // no elements at all
        {table({7}), 3, 0},
        {table({7}), 9, 0},
        {table({5, 5, 5}), 9, 0}, // one run: back to its first
        {table({5, 5, 5}), 1, 0},
        {table({1, 2, 3, 4, 5, 6, 7}), 6, 5},
        {table({-8, 0, 0x100, 0x101}), 0x100, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAnchorIndex(c.t, c.address), c.expected) << "address " << c.address;
}

TEST(FindAnchorIndex, NoSixteenBitLimit) {
    std::vector<AnchorEntry> t;
    for (int i = 0; i < 70000; ++i)
        t.push_back({i, i * 2, 0});
    EXPECT_EQ(FindAnchorIndex(t, 2 * 65000 + 1), 65000);
    EXPECT_EQ(FindAnchorIndex(t, 1 << 30), 69999);
}

TEST(ReplaceControlChars, ControlCharactersBecomeBlanks) {
    EXPECT_EQ(ReplaceControlChars(QStringLiteral("a\tb\r\nc")), QStringLiteral("a b  c"));
    EXPECT_EQ(ReplaceControlChars(QString(QChar(0)) + QStringLiteral("é\x1f ")),
              QStringLiteral(" é  "));
    EXPECT_EQ(ReplaceControlChars(QString()), QString());
    const QString longText = QString(40000, QLatin1Char('\n'));
    EXPECT_EQ(ReplaceControlChars(longText), QString(40000, QLatin1Char(' ')));
}

// Global names, so that the class name is exactly what is written here.
class ATLPlayerHost : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class PlayerInnerATL : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

TEST(FindControlWindow, ClassPrefixAndExactSize) {
    QWidget parent;
    auto* control = new QWidget(&parent);
    control->resize(120, 80);
    auto* wrongSize = new ATLPlayerHost(&parent);
    wrongSize->resize(121, 80);
    auto* inside = new PlayerInnerATL(&parent); // prefix further in the name
    inside->resize(120, 80);
    auto* match = new ATLPlayerHost(&parent);
    match->resize(120, 80);
    EXPECT_EQ(FindControlWindow(control, QStringLiteral("atl")), match);
    EXPECT_EQ(FindControlWindow(control, QStringLiteral("nosuchclass")), nullptr);
    Q_UNUSED(wrongSize);
    Q_UNUSED(inside);
}

TEST(PlaceFormAtCursor, KeepsRightAndBottomInsideMainWindow) {
    QWidget main;
    main.setWindowFlags(Qt::FramelessWindowHint);
    main.setGeometry(100, 100, 400, 300);
    setMainWindow(&main);
    QWidget dlg;
    dlg.setWindowFlags(Qt::FramelessWindowHint);
    dlg.resize(100, 50);

    QCursor::setPos(480, 390); // near the main window's bottom-right corner
    int w = 0, h = 0;
    PlaceFormAtCursor(&dlg, w, h);
    EXPECT_EQ(w, 100 * 15); // the form's own size, written back in twips
    EXPECT_EQ(h, 50 * 15);
    EXPECT_EQ(dlg.pos(), QPoint(400, 350));

    QCursor::setPos(150, 120); // room enough: exactly at the cursor
    PlaceFormAtCursor(&dlg);
    EXPECT_EQ(dlg.pos(), QPoint(150, 120));

    // A main window partly off the screen to the left: the dialog stops at 0.
    main.setGeometry(-300, -200, 350, 260);
    QCursor::setPos(40, 50);
    w = 200 * 15;
    h = 0;
    PlaceFormAtCursor(&dlg, w, h);
    EXPECT_EQ(dlg.pos(), QPoint(0, 10));

    // A main window partly above the screen, whose bottom edge is nearer the screen's top
    // than the dialog is tall: the dialog's top stops at the screen's top, never above it.
    main.setGeometry(100, -250, 400, 300); // bottom edge at 50
    dlg.resize(100, 80);
    QCursor::setPos(150, 30);
    PlaceFormAtCursor(&dlg);
    EXPECT_EQ(dlg.pos(), QPoint(150, 0));
    setMainWindow(nullptr);
}

#include "test_mainmodule.moc"

TEST(GetDocDisplayTitle, TableOfCases) {
    const struct {
        int type;
        QString credit;
        QString expected;
    } cases[] = {
        {10, QStringLiteral("Extrait : Ouverture. Image: Orchestre à Lyon"),
         QStringLiteral("Orchestre à Lyon")},
        {10, QStringLiteral("Image: A. Image: B"), QStringLiteral("A. Image: B")}, // the first
        {10, QStringLiteral("Extrait sans illustration"),
         QStringLiteral("Extrait sans illustration")},
        {10, QStringLiteral("image: minuscule"), QStringLiteral("image: minuscule")},
        {10, QStringLiteral("Image: "), QString()},
        {10, QString(), QString()},
        {11, QStringLiteral("Photo. Image: Volcan"), QStringLiteral("Photo. Image: Volcan")},
        {17, QStringLiteral("Rédaction"), QStringLiteral("Rédaction")},
    };
    QTemporaryDir dir;
    {
        outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
        outside::DocumentRecord home;
        home.title = QStringLiteral("Accueil");
        w.addDocument(home);
        int id = 1;
        for (const auto& c : cases) {
            outside::DocumentRecord d;
            d.id = id++;
            d.type = c.type;
            d.title = QStringLiteral("Document %1").arg(d.id);
            d.credit = c.credit;
            w.addDocument(d);
        }
        w.finish();
    }
    outside::ContentBase base(dir.path());
    int id = 1;
    for (const auto& c : cases)
        EXPECT_EQ(GetDocDisplayTitle(base.GetDocument(id++)), c.expected) << c.credit.toStdString();
    EXPECT_EQ(GetDocDisplayTitle(nullptr), QString());
}

TEST(GetResPicture, CachedBlackTransparentAndMissingLeftEmpty) {
    const QPixmap first = GetResPicture(3);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(GetResPicture(3).cacheKey(), first.cacheKey()); // the same picture, shared
    EXPECT_FALSE(first.mask().isNull());                      // black cut out
    EXPECT_TRUE(GetResPicture(24).isNull());                  // no resource 124
    EXPECT_TRUE(GetResPicture(24).isNull());
    EXPECT_TRUE(GetResPicture(-1).isNull());
    EXPECT_TRUE(GetResPicture(std::numeric_limits<int>::max()).isNull());
    EXPECT_EQ(GetResPicture(3).cacheKey(), first.cacheKey());
}

TEST(IsFormLoaded, AskingNeverLoads) {
    auto* form = new host::Form;
    EXPECT_FALSE(IsFormLoaded(form));
    EXPECT_FALSE(form->isLoaded());
    form->load();
    EXPECT_TRUE(IsFormLoaded(form));
    form->unload();
    EXPECT_FALSE(IsFormLoaded(form));
    EXPECT_FALSE(IsFormLoaded(nullptr));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
