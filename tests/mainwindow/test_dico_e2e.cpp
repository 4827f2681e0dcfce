// The dictionary as a reader reaches it, on the real main window over the sample base and
// its dictionary: a word of the article selected, the Define command, the window read
// while it is on screen, then closed with Esc.
#include "controls/tlmsimplebutton.h"
#include "mainfixture.h"
#include "outside/textengine/medview.h"
#include "search/frmdico.h"

#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace mainwindow_test;

namespace {

// Each case a new run for the dictionary: its lexicon opened afresh.
class DefineByHand : public WithSampleVolcanArticle {
protected:
    void SetUp() override {
        frmDico::ForgetLexicon();
        WithSampleVolcanArticle::SetUp();
    }
    void TearDown() override {
        WithSampleVolcanArticle::TearDown();
        frmDico::ForgetLexicon();
    }
};

TEST_F(DefineByHand, TheDefineCommandShowsTheHeadwordOfASelectedForm) {
    selectInViewer(main->mvArticle, QStringLiteral("volcans"));
    QString caption, word, definition;
    bool visible = false;
    host::ScriptedModalRunner hand([&](QWidget* w) {
        auto* d = qobject_cast<frmDico*>(w);
        if (!d)
            return 1; // a message, answered OK (the count below then fails)
        d->show();
        visible = d->isVisible();
        caption = d->windowTitle();
        word = d->txtMot->text();
        definition = d->txtDef->toPlainText();
        QTest::keyClick(d->txtMot, Qt::Key_Escape);
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useHand(hand);
    // "Dictionnaire" shares its place with the navigator's header: closed, it shows.
    if (main->frmNavig[0]->isVisible())
        QTest::keyClick(main, Qt::Key_F9);
    mainwindow_test::clickShown(main->cmdDefinir);

    ASSERT_EQ(hand.count(), 1) << "the dictionary was not shown (or a message was)";
    EXPECT_TRUE(visible);
    EXPECT_EQ(caption, QStringLiteral("Dictionnaire"));
    EXPECT_EQ(word, QStringLiteral("volcans"));
    EXPECT_TRUE(definition.startsWith(QStringLiteral("volcan"))) << definition.toStdString();
    EXPECT_TRUE(definition.contains(QStringLiteral("Relief né de la sortie du magma")))
        << definition.toStdString();
    EXPECT_FALSE(definition.contains(QChar(0)));
    ASSERT_TRUE(frmDico::existing());
    EXPECT_FALSE(frmDico::existing()->isVisible());
    EXPECT_GE(frmDico::LexiconHandle(), 1);
}

// The guillemets of the unknown word's answer stay with it at the window's width: a long word
// pushed « alone to the end of the line above.
TEST_F(DefineByHand, AnUnknownWordKeepsEachGuillemetWithItOnItsLine) {
    QStringList lines;
    QString raw;
    host::ScriptedModalRunner hand([&](QWidget* w) {
        auto* d = qobject_cast<frmDico*>(w);
        if (!d)
            return 1;
        d->show();
        QTest::keyClicks(d->txtMot, QString(24, QLatin1Char('m')));
        QTest::keyClick(d->txtMot, Qt::Key_Return);
        raw = d->txtDef->document()->toRawText();
        for (QTextBlock b = d->txtDef->document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* l = b.layout();
            for (int i = 0; l && i < l->lineCount(); ++i)
                lines << b.text().mid(l->lineAt(i).textStart(), l->lineAt(i).textLength());
        }
        QTest::keyClick(d->txtMot, Qt::Key_Escape);
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> useHand(hand);
    if (main->frmNavig[0]->isVisible())
        QTest::keyClick(main, Qt::Key_F9);
    mainwindow_test::clickShown(main->cmdDefinir);

    ASSERT_EQ(hand.count(), 1) << "the dictionary was not shown (or a message was)";
    const QString word(24, QLatin1Char('m'));
    EXPECT_TRUE(raw.startsWith(QStringLiteral("Aucune définition pour «\u00A0") + word +
                               QStringLiteral("\u00A0»")))
        << raw.toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.trimmed().endsWith(QStringLiteral("«"))) << line.toStdString();
        EXPECT_FALSE(line.trimmed().startsWith(QStringLiteral("»"))) << line.toStdString();
    }
}

} // namespace
