// A document list printed to PDF: its title, one row text per line in list order, page
// numbers; an unopenable printer.
#include "../library/smallbase.h"
#include "printfixture.h"

#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"

#include "support/testing.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace outside;
using testing_support::pdfPageCount;
using testing_support::pdfText;

namespace {

class PrintListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString pdf() const { return out.file(); }

    QTemporaryDir dir; // the base
    print_test::PdfOutput out{QStringLiteral("liste.pdf")};
    // A reference into out, so it has to stay declared after out, because members are initialized
    // in declaration order.
    QPrinter& printer = out.printer;
};

} // namespace

TEST_F(PrintListTest, RowsFollowTheTitleInListOrder) {
    smallbase::build(dir.path());
    ContentBase base(dir.path());
    base.AuthorList()->PrintList(&printer, QStringLiteral("Auteurs"));
    EXPECT_EQ(pdfPageCount(pdf()), 1);
    const QString text = pdfText(pdf()).simplified();
    // Each row has to be found after the one before it. Starting at -1 lets the title match at
    // position 0, and a row that is not found (-1) fails the check.
    qsizetype at = -1;
    for (const char* row :
         {"Auteurs", "Éluard Paul", "Hugo Victor", "Œhlenschläger Adam", "Zola Émile", "Page 1"}) {
        const qsizetype next = text.indexOf(QString::fromUtf8(row));
        EXPECT_GT(next, at) << row << " in " << text.toStdString();
        at = next;
    }
}

TEST_F(PrintListTest, ALongListIsPaginatedEveryEntryOnce) {
    // Enough entries to fill more than two pages, as asserted after printing.
    constexpr int kEntries = 400;
    {
        BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
        w.addDocument(DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
        for (int i = 1; i <= kEntries; ++i) {
            w.addDocument(DocumentRecord::of(
                i, 17, QStringLiteral("Entrée %1 du sommaire").arg(i, 3, 10, QLatin1Char('0'))));
            // Document 0 links to every entry, and its Links() list is the one printed.
            w.addLink(0, i);
        }
        // The block destroys the writer, after finish, before ContentBase opens the same folder.
        w.finish();
    }
    ContentBase base(dir.path());
    const auto list = base.GetDocument(0)->Links();
    ASSERT_EQ(list->Count(), kEntries);
    list->PrintList(&printer, QStringLiteral("Liste des articles"));

    // Splits the text into pages at form feeds. Comparing the count with pdfPageCount checks that
    // the split matches the real pages.
    const QStringList pages = pdfText(pdf()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(pages.size(), 2);
    EXPECT_EQ(pdfPageCount(pdf()), pages.size());
    QVector<int> seen;
    const QRegularExpression entry(QStringLiteral("Entrée (\\d{3}) du sommaire"));
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Liste des articles"))) << p;
        for (auto it = entry.globalMatch(pages[p]); it.hasNext();)
            seen << it.next().captured(1).toInt();
    }
    // Entries gathered page by page must be exactly 1 to 400 in order, so a row repeated or
    // dropped at a page boundary fails.
    ASSERT_EQ(seen.size(), kEntries);
    for (int i = 0; i < kEntries; ++i)
        EXPECT_EQ(seen[i], i + 1);
}

TEST_F(PrintListTest, AnUnopenablePrinterRaises105) {
    smallbase::build(dir.path());
    ContentBase base(dir.path());
    // The subfolder "absent" is never created, so the printer cannot open this file.
    const QString nowhere = dir.filePath(QStringLiteral("absent/liste.pdf"));
    printer.setOutputFileName(nowhere);
    EXPECT_EQ(smallbase::descriptionOf(
                  [&] { base.AuthorList()->PrintList(&printer, QStringLiteral("Auteurs")); }),
              QStringLiteral("(105) Impossible d'écrire le fichier : ") + nowhere);
    // A failed print leaves no file behind.
    EXPECT_FALSE(QFile::exists(nowhere));
}
