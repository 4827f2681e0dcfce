// Link commands: the reader (items, cleaning, numbers), the dispatcher and the "cmd" head
// over a small base with the recording actions, and the actions on the real main window.
#include "controls/tlmsimplebutton.h"
#include "controls/tlmtitle.h"
#include "core/domain.h"
#include "core/globals.h"
#include "docview/linkcommands.h"
#include "docview/linkfake.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmautocomplist.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "mainwindow/mainlinkactions.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "panels/frmbiblio.h"
#include "search/pageparams.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

// Failures show the texts, not their bytes.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << QString(s).replace(QChar(u'\0'), QLatin1Char('~')).toStdString() << '"';
}
// Prints each string through the QString printer above, so a NUL shows as '~' inside its quotes;
// the items are separated by a space, with one after the last as well, and the list is wrapped in
// braces.
[[maybe_unused]] static void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) {
        PrintTo(s, os);
        *os << ' ';
    }
    *os << '}';
}

namespace {

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

using linkcmd::Clean;
using linkcmd::GetNextParam;

// ---- reading ----

TEST(LinkReaderTest, GetNextParamTakesTheFirstItem) {
    // One call of GetNextParam: the text given, the value returned, the name written back and the
    // text left once the first item is taken.
    struct Case {
        const char* text;
        const char* value;
        const char* name; // "<untouched>" when the name is left alone
        const char* rest;
    };
    // The item ends at the first "&" or, when there is none, at the first space. The name runs up
    // to the first "=" and the value after it. An item with no "=", or one whose "=" comes first,
    // is all name with an empty value. In "&x=1" the separator comes first, so the whole text is
    // the item: name "&x", value "1". An empty text leaves the name alone.
    const Case cases[] = {
        {"a=1 b=2&c=3", "1 b=2", "a", "c=3"}, // "&" wins over the blank
        {"nav=3 x=1", "3", "nav", "x=1"},     // no "&": the blank separates
        {"nav=3 x&y", "3 x", "nav", "y"},
        {"=help", "", "=help", ""}, // "=" first: a bare word
        {"help", "", "help", ""},
        {"", "", "<untouched>", ""},
        {"x&", "", "x", ""},
        {"&x=1", "1", "&x", ""},           // separator first: the whole text
        {"a=b=c&d", "b=c", "a", "d"},      // later "=" belong to the value
        {"a=1&   b=2  ", "1", "a", "b=2"}, // the rest is trimmed
        {"a=1 \t", "1", "a", "\t"},        // blanks are spaces only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromUtf8(c.text);
        // Primed with a marker so the empty-text case shows the name was never written.
        QString name = QStringLiteral("<untouched>");
        EXPECT_EQ(GetNextParam(text, &name), QString::fromUtf8(c.value));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(text, QString::fromUtf8(c.rest));
    }
    // Without a name pointer the item is still taken: "a=1&b" gives "1" and leaves "b".
    QString text = QStringLiteral("a=1&b");
    EXPECT_EQ(GetNextParam(text), QStringLiteral("1"));
    EXPECT_EQ(text, QStringLiteral("b"));
}

// Clean keeps only what comes before the first NUL, the way padding after the text is dropped. It
// then trims trailing spaces but keeps leading ones.
TEST(LinkReaderTest, CleanCutsAtTheFirstNulAndDropsTrailingBlanks) {
    const QString nul(QChar(u'\0'));
    // Worked cases: "a b  " plus two NULs becomes "a b". A NUL in first place gives an empty
    // string, and so does an empty input.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("url=a&t=b"), QStringLiteral("url=a&t=b")},
        {QStringLiteral("a=1") + nul + QStringLiteral("junk"), QStringLiteral("a=1")},
        {QStringLiteral("a b  ") + nul + nul, QStringLiteral("a b")},
        {QStringLiteral("  a"), QStringLiteral("  a")},
        {nul + QStringLiteral("a"), QString()},
        {QString(), QString()},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Clean(in), out) << in.toStdString();
}

TEST(LinkReaderTest, NumbersReadDecimalUpToTheFirstNulWithHalvesToEven) {
    // Ten NULs stand for the padding that can follow a value.
    const QString nuls = QString(10, QChar(u'\0'));
    struct Case {
        QString text;
        qint32 expected;
    };
    // Spaces around the number, a sign and an exponent are accepted. Halves go to even: 2.5→2,
    // 3.5→4, -2.5→-2, .5→0. Anything after the first NUL is ignored, so "4" followed by NULs and
    // "x" gives 4. The last two rows are the 16-bit limits.
    const Case wholes[] = {
        {QStringLiteral("3"), 3},         {QStringLiteral("  -7 "), -7},
        {QStringLiteral("2.5"), 2},       {QStringLiteral("3.5"), 4},
        {QStringLiteral("-2.5"), -2},     {QStringLiteral("+12"), 12},
        {QStringLiteral("2") + nuls, 2},  {QStringLiteral("4") + nuls + QStringLiteral("x"), 4},
        {QStringLiteral("1e2"), 100},     {QStringLiteral(".5"), 0},
        {QStringLiteral("32767"), 32767}, {QStringLiteral("-32768"), -32768},
    };
    // Every value here fits 16 bits, so both readers must agree.
    for (const Case& c : wholes) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(linkcmd::toInt16(c.text), c.expected);
        EXPECT_EQ(linkcmd::toInt32(c.text), c.expected);
    }
    // The 32-bit limits are read without overflow.
    EXPECT_EQ(linkcmd::toInt32(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(linkcmd::toInt32(QStringLiteral("-2147483648")), qint32(-2147483647 - 1));
    EXPECT_DOUBLE_EQ(linkcmd::toDouble(QStringLiteral(" 1492.25") + nuls), 1492.25);
    EXPECT_DOUBLE_EQ(linkcmd::toDouble(QStringLiteral("-44")), -44.0);

    // Runs f and returns the number of the host::Error it throws, or 0 when nothing is thrown.
    const auto code = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const host::Error& e) {
            return e.number();
        }
        return 0;
    };
    struct Bad {
        QString text;
        qint32 code16;
        qint32 code32;
    };
    // 13 marks text that is not a number and 6 a value out of range, matching the two descriptions
    // checked below. "32768" and "-32769" fail only for 16 bits, so their 32-bit code is 0. A
    // leading NUL leaves nothing to read, which gives 13.
    const Bad bad[] = {
        {QString(), 13, 13},
        {QStringLiteral("   "), 13, 13},
        {QStringLiteral("abc"), 13, 13},
        {QStringLiteral("3 x"), 13, 13},
        {QStringLiteral("3,5"), 13, 13}, // the C locale: a comma is no decimal point
        {QStringLiteral("0x10"), 13, 13},
        {QStringLiteral("inf"), 13, 13},
        {QStringLiteral("nan"), 13, 13},
        {QStringLiteral("1e"), 13, 13},
        {nuls + QStringLiteral("3"), 13, 13},
        {QStringLiteral("32768"), 6, 0},
        {QStringLiteral("-32769"), 6, 0},
        {QStringLiteral("32767.5"), 6, 0}, // rounds to 32768
        {QStringLiteral("2147483648"), 6, 6},
        {QStringLiteral("1e999"), 6, 6},
    };
    // Each bad text goes through both widths, since the two codes can differ.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text.toStdString());
        EXPECT_EQ(code([&] { linkcmd::toInt16(b.text); }), b.code16);
        EXPECT_EQ(code([&] { linkcmd::toInt32(b.text); }), b.code32);
    }
    EXPECT_EQ(code([] { linkcmd::toDouble(QStringLiteral("1e999")); }), 6);
    EXPECT_EQ(code([] { linkcmd::toDouble(QStringLiteral("douze")); }), 13);
    // The type error carries the French description "Incompatibilité de type", and the overflow
    // below carries "Dépassement de capacité".
    try {
        linkcmd::toInt16(QStringLiteral("x"));
    } catch (const host::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Incompatibilité de type"));
    }
    try {
        linkcmd::toInt16(QStringLiteral("40000"));
    } catch (const host::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Dépassement de capacité"));
    }
}

// read accepts "qz:" or "qz." in any case, only at the very start. It cuts the text at the first
// NUL and lower-cases it. The working text is what follows the prefix, and it is split into head
// and params at the first "?".
TEST(LinkReaderTest, ReadCutsAtTheFirstNulLowerCasesAndSplitsAtTheFirstQuestionMark) {
    const QString nul(QChar(u'\0'));
    struct Case {
        QString text;
        bool isCommand;
        const char* head;
        const char* params;
        const char* working;
    };
    // Without a "?", or with nothing before it, head and params both stay empty while the working
    // text keeps the rest. A leading space, a leading NUL or any other prefix means the text is no
    // command, and every field stays empty.
    const Case cases[] = {
        {QStringLiteral("QZ.CMD?HELP"), true, "cmd", "help", "cmd?help"},
        {QStringLiteral("qz:a?b?c=D"), true, "a", "b?c=d", "a?b?c=d"},
        {QStringLiteral("qz:cmd"), true, "", "", "cmd"},
        {QStringLiteral("qz:?help"), true, "", "", "?help"},
        {QStringLiteral("qz:cmd?help") + nul + nul, true, "cmd", "help", "cmd?help"},
        {QStringLiteral("qz:cmd") + nul + QStringLiteral("?help"), true, "", "", "cmd"},
        {QStringLiteral("zz:cmd?help"), false, "", "", ""},
        {QStringLiteral(" qz:cmd?help"), false, "", "", ""},
        {QStringLiteral("qz"), false, "", "", ""},
        {nul + QStringLiteral("qz:cmd?help"), false, "", "", ""},
    };
    // All four fields are checked for each text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const linkcmd::Command r = linkcmd::read(c.text);
        EXPECT_EQ(r.isCommand, c.isCommand);
        EXPECT_EQ(r.head, QString::fromUtf8(c.head));
        EXPECT_EQ(r.params, QString::fromUtf8(c.params));
        EXPECT_EQ(r.working, QString::fromUtf8(c.working));
    }
}

// ---- the dispatcher and "cmd" over a small base ----

class LinkCommandsTest : public ::testing::Test {
protected:
    // Home and Histoire are both home pages. Sciences is the root of type 48, with Volcans and
    // Seismes as its children in that order. ChronoPage is the chronology's root, and the other
    // three are almanac entries.
    enum : qint32 {
        Home = 0,
        Histoire = 41,
        Sciences = 500,
        Volcans = 501,
        Seismes = 502,
        ChronoPage = 600,
        ChronoLater = 601,
        ChronoEarlier = 602,
        ChronoSeptember = 603
    };

    // The base is built once for the suite and shared through the static pointers.
    // TearDownTestSuite deletes the base before the directory that holds its file.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        outside::BaseWriter w(dir->filePath(QStringLiteral("talmora.db")));
        w.addDocument(outside::DocumentRecord::of(Home, doctype::kHome, QStringLiteral("Accueil")));
        w.addDocument(outside::DocumentRecord::of(Histoire, doctype::kHome,
                                                  QStringLiteral("Accueil Histoire")));
        w.addDocument(
            outside::DocumentRecord::of(Sciences, 48, QStringLiteral("Sciences en ligne")));
        w.addDocument(outside::DocumentRecord::of(Volcans, 48, QStringLiteral("Volcans actifs")));
        w.addDocument(outside::DocumentRecord::of(Seismes, 48, QStringLiteral("Séismes")));
        w.addDocument(outside::DocumentRecord::of(ChronoPage, doctype::kChronologyEntry,
                                                  QStringLiteral("Chronologie")));
        // The order in which the children are added gives the websci indexes: 0 is Volcans and 1
        // is Seismes.
        w.addChild(Sciences, Volcans);
        w.addChild(Sciences, Seismes);
        w.setRootDocument(48, Sciences);
        w.setRootDocument(doctype::kChronologyEntry, ChronoPage);
        // The almanac's days: 14 July in two years (the later one written first) and
        // 13 September.
        for (auto [id, year, month, day] :
             {std::tuple{ChronoLater, 1790, 7, 14}, std::tuple{ChronoEarlier, 1789, 7, 14},
              std::tuple{ChronoSeptember, 1515, 9, 13}}) {
            auto entry = outside::DocumentRecord::of(id, doctype::kChronologyEntry,
                                                     QStringLiteral("%1").arg(year));
            // value0 holds the year. The chronology test expects 1789 for 14 July, so the entry
            // written first is not the one opened.
            entry.value0 = year;
            w.addDocument(entry);
            w.addChronoEvent({.docId = id, .year = year, .month = month, .day = day});
        }
        w.finish();
        // Opened only after finish, on the folder the writer filled.
        base = new outside::ContentBase(dir->path());
    }
    static void TearDownTestSuite() {
        delete base;
        delete dir;
    }

    // Each call builds a new LinkCommands over rec. The result says whether the text was a
    // command, as the random test checks against read.
    bool run(const QString& command, const linkcmd::ListPtr& dl = nullptr) {
        return LinkCommands(rec).DoCommandHotspot(command, dl);
    }
    // Clears the recorded calls so only this command's calls are returned, and expects the text to
    // be taken as a command.
    QStringList runCalls(const QString& command) {
        rec.calls.clear();
        EXPECT_TRUE(run(command)) << command.toStdString();
        return rec.calls;
    }

    static QTemporaryDir* dir;
    static outside::ContentBase* base;
    // Every test gets a fresh recorder over the shared base.
    linktest::RecordingActions rec{*base};
};

QTemporaryDir* LinkCommandsTest::dir = nullptr;
outside::ContentBase* LinkCommandsTest::base = nullptr;

TEST_F(LinkCommandsTest, TheEdgeCasesOfTheCommandFormat) {
    const QString nuls(QChar(u'\0'));
    // Fills the text with NULs up to 64 characters, like a fixed-size buffer.
    const auto padded = [](QString s) {
        s.resize(64, QChar(u'\0'));
        return s;
    };
    // Read whole, whatever the length: a cut at 64 characters would leave the value
    // "000...0", section 0, another command than the one written.
    const auto sectionThree = [](int length) {
        // leftJustified pads with '0' to length−1 before the final "3". For 64, that is
        // "qz:cmd?nav=" (11 characters) plus 52 zeros plus "3", and the value still reads as 3.
        return QStringLiteral("qz:cmd?nav=").leftJustified(length - 1, '0') + QStringLiteral("3");
    };
    struct Case {
        QString command;
        bool result;
        QStringList calls;
    };
    // A section maps to its caption and ten times its number as the mode: nav=3 gives (3,Art,30).
    // 12 and −1 are out of range (326), 99999 overflows 16 bits (6), and 2.5 rounds to 2. In
    // "nav=3 x&y" the "&" wins, so the value "3 x" is no number (13). Only the first item is acted
    // on, names are matched in any case, and an unknown head gets a message holding its
    // lower-cased working text.
    const Case cases[] = {
        {QStringLiteral("QZ.CMD?HELP"), true, {QStringLiteral("showHelp()")}},
        {QStringLiteral("qz:cmd?help"), true, {QStringLiteral("showHelp()")}},
        {QStringLiteral("zz:cmd?help"), false, {}},
        {QStringLiteral("qz:cmd"), true, {}},
        {QStringLiteral("qz:?help"), true, {}},
        {QStringLiteral("qz:cmd?help&nav=3"), true, {QStringLiteral("showHelp()")}},
        {QStringLiteral("qz:cmd?nav=3&help"), true, {QStringLiteral("selectSection(3,Art,30)")}},
        {QStringLiteral("qz:cmd?nav=3 x=1"), true, {QStringLiteral("selectSection(3,Art,30)")}},
        {QStringLiteral("qz:cmd?nav=3 x&y"), true, {QStringLiteral("reportError(13)")}},
        {QStringLiteral("qz:cmd?nav=12"), true, {QStringLiteral("reportError(326)")}},
        {QStringLiteral("qz:cmd?nav=-1"), true, {QStringLiteral("reportError(326)")}},
        {QStringLiteral("qz:cmd?nav=99999"), true, {QStringLiteral("reportError(6)")}},
        {QStringLiteral("qz:cmd?nav=2.5"),
         true,
         {QStringLiteral("selectSection(2,Médiathèque,20)")}},
        {QStringLiteral("qz:cmd?=help"), true, {}},
        {QStringLiteral("qz:cmd?HeLp=1"), true, {QStringLiteral("showHelp()")}},
        {QStringLiteral("qz:cmd?inconnu"), true, {}},
        {QStringLiteral("qz:xyz?a=1"), true, {QStringLiteral("showMessage(xyz?a=1)")}},
        {QStringLiteral("qz.XYZ?A=<b>1</b>"),
         true,
         {QStringLiteral("showMessage(xyz?a=<b>1</b>)")}},
        {padded(QStringLiteral("qz:cmd?nav=2")),
         true,
         {QStringLiteral("selectSection(2,Médiathèque,20)")}},
        {padded(QStringLiteral("qz:cmd?help")), true, {QStringLiteral("showHelp()")}},
        {QStringLiteral("qz:cmd?help") + nuls + QStringLiteral("&nav=3"),
         true,
         {QStringLiteral("showHelp()")}},
        {sectionThree(64), true, {QStringLiteral("selectSection(3,Art,30)")}},
        {sectionThree(100), true, {QStringLiteral("selectSection(3,Art,30)")}},
        {sectionThree(1000), true, {QStringLiteral("selectSection(3,Art,30)")}},
        {QStringLiteral("qz:cmd?auteurs"),
         true,
         {QStringLiteral("setNavigator(1)"), QStringLiteral("updateResultCount()")}},
        {QStringLiteral("qz:cmd?options"), true, {QStringLiteral("showOptions()")}},
        {QStringLiteral("qz:cmd?web"),
         true,
         {QStringLiteral("openPage(%1serveur.htm)").arg(base->TemplateFolder())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.command).replace(QChar(u'\0'), QLatin1Char('~')).toStdString());
        rec.calls.clear();
        // The mode is preset to 10 so an error case can show it was not changed.
        rec.mode = 10;
        EXPECT_EQ(run(c.command), c.result);
        EXPECT_EQ(rec.calls, c.calls);
        if (c.calls.value(0).startsWith(QLatin1String("reportError"))) {
            EXPECT_EQ(rec.mode, 10); // a failed section change leaves the mode
        }
    }
}

// The heads of the documents, lists and pages are known heads: never the unknown head's box.
TEST_F(LinkCommandsTest, TheTargetHeadsAreKnown) {
    // Any item under these heads, even an unknown one, must not fall through to the unknown-head
    // message.
    for (const char* head : {"per", "chi", "lnk", "web", "atl", "chr", "mus", "nav", "me"}) {
        SCOPED_TRACE(head);
        rec.calls.clear();
        EXPECT_TRUE(run(QStringLiteral("qz:%1?zz=1").arg(QLatin1String(head))));
        for (const QString& call : rec.calls)
            EXPECT_FALSE(call.startsWith(QLatin1String("showMessage"))) << call.toStdString();
    }
}

// The out-of-range section and the bad number are both reported through reportError. Only the
// second gets the box that names the command.
TEST_F(LinkCommandsTest, AFailedSectionChangeShowsItsErrorInFrench) {
    run(QStringLiteral("qz:cmd?nav=12"));
    run(QStringLiteral("qz:cmd?nav=abc"));
    ASSERT_EQ(rec.errors.size(), 2);
    // Only checks that the first description contains "1620".
    EXPECT_TRUE(rec.errors[0].description().contains(QStringLiteral("1620")));
    EXPECT_EQ(rec.errors[1].description(),
              QStringLiteral("La commande « qz:cmd?nav=abc » de ce document ne peut pas être "
                             "suivie."));
}

// A value that is no number, or one out of range, names the command that could not be
// followed, whatever head read it; the error keeps its number for the central handler.
TEST_F(LinkCommandsTest, ABadValueNamesTheCommandThatCouldNotBeFollowed) {
    // 211 characters long. The box shows its first 120 characters followed by an ellipsis.
    const QString longCommand = QStringLiteral("qz:nav?doc=") + QString(200, QLatin1Char('x'));
    const auto box = [](const QString& shown) {
        return QStringLiteral("La commande « %1 » de ce document ne peut pas être suivie.")
            .arg(shown);
    };
    struct Case {
        QString command;
        qint32 code;
        QString message;
    };
    // Every head reads its numbers the same way: "1789x", "0x10" and "12,5" are not numbers (13),
    // while 1e999, 99999999999 and 3000000000 overflow (6). The box repeats the command as
    // received, in its own case, but without the NULs and what follows them.
    const Case cases[] = {
        {QStringLiteral("qz:cmd?nav=abc"), 13, box(QStringLiteral("qz:cmd?nav=abc"))},
        {QStringLiteral("qz:cmd?nav=99999"), 6, box(QStringLiteral("qz:cmd?nav=99999"))},
        {QStringLiteral("qz:cmd?websci=un"), 13, box(QStringLiteral("qz:cmd?websci=un"))},
        {QStringLiteral("QZ:PER?an=1789x"), 13, box(QStringLiteral("QZ:PER?an=1789x"))},
        {QStringLiteral("qz:per?an=1e999"), 6, box(QStringLiteral("qz:per?an=1e999"))},
        {QStringLiteral("qz:chi?n=99999999999"), 6, box(QStringLiteral("qz:chi?n=99999999999"))},
        {QStringLiteral("qz:lnk?id=0x10"), 13, box(QStringLiteral("qz:lnk?id=0x10"))},
        {QStringLiteral("qz:atl?doc=12,5"), 13, box(QStringLiteral("qz:atl?doc=12,5"))},
        {QStringLiteral("qz:nav?chr=3000000000"), 6, box(QStringLiteral("qz:nav?chr=3000000000"))},
        // The viewers' padding is no part of the command shown.
        {QStringLiteral("qz:me?doc=?") + QString(4, QChar(u'\0')) + QStringLiteral("junk"), 13,
         box(QStringLiteral("qz:me?doc=?"))},
        {longCommand, 13, box(longCommand.left(120) + QChar(u'…'))},
    };
    // The text is still a command, so run returns true, and exactly one error is reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.command).replace(QChar(u'\0'), QLatin1Char('~')).toStdString());
        rec.errors.clear();
        EXPECT_TRUE(run(c.command));
        ASSERT_EQ(rec.errors.size(), 1);
        EXPECT_EQ(rec.errors[0].code(), c.code);
        EXPECT_EQ(rec.errors[0].description(), c.message);
    }
}

// From mode 30 the command switches to mode 50. In setSubList the last number follows rec.nav, 1
// when set. The button keeps the command exactly as received, capitals included.
TEST_F(LinkCommandsTest, AssistSwitchesToTheAssistantAndKeepsTheCommandAsReceived) {
    rec.mode = 30;
    rec.nav = true;
    EXPECT_EQ(runCalls(QStringLiteral("Qz:Cmd?Assist&Genre=Conte")),
              (QStringList{QStringLiteral("setNavMode(50)"), QStringLiteral("setSubList(null,1,1)"),
                           QStringLiteral("showLibraryAssistant()"),
                           QStringLiteral("showAssistantButton(Qz:Cmd?Assist&Genre=Conte)")}));
    // Already in mode 50 the mode is left alone; the box follows the navigator's state.
    rec.nav = false;
    // The mode is already 50, so there is no setNavMode call.
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?assist")),
              (QStringList{QStringLiteral("setSubList(null,1,0)"),
                           QStringLiteral("showLibraryAssistant()"),
                           QStringLiteral("showAssistantButton(qz:cmd?assist)")}));
}

// A recording fake whose library assistant is not there yet: the steps done stay done, the
// button is not set, the error goes to the central handler.
TEST_F(LinkCommandsTest, AFailingStepEndsTheCommandAndKeepsWhatWasDone) {
    // Records the call and then raises "not available", so the dispatcher's error path runs
    // partway through the command.
    struct NoAssistant : linktest::RecordingActions {
        using RecordingActions::RecordingActions;
        void showLibraryAssistant() override {
            calls << QStringLiteral("showLibraryAssistant()");
            outside::raiseNotAvailable(QStringLiteral("l'assistant de bibliothèque"));
        }
    } actions(*base);
    // The text is a command, so the result is still true. The error is reported as 109 after the
    // steps already taken.
    EXPECT_TRUE(LinkCommands(actions).DoCommandHotspot(QStringLiteral("qz:cmd?assist"), nullptr));
    EXPECT_EQ(actions.calls,
              (QStringList{QStringLiteral("setNavMode(50)"), QStringLiteral("setSubList(null,1,0)"),
                           QStringLiteral("showLibraryAssistant()"),
                           QStringLiteral("reportError(109)")}));
    // The mode change made before the failure stays in place.
    EXPECT_EQ(actions.mode, 50);
}

// The call a links page should produce: the qzlinks template from the template folder, filled into
// the page folder with the parameters qzlinksParams builds.
QString linksPageCall(const outside::ContentBase& b, const QString& title, qint32 id) {
    return QStringLiteral("fillTemplate(%1qzlinks.htp,%2qzlinks.htm,%3)")
        .arg(b.TemplateFolder(), b.PageFolder(), qzlinksParams(b.DataPath(), title, id));
}

// web1 titles the page "Actualités en ligne du parcours …" with id 200000 + 41 = 200041, and web2
// uses "Liens Internet du parcours …" with 300041. Every leading "Accueil " is removed, so
// "Accueil Accueil Histoire" becomes "Histoire". Without a shown document, web1 reports 91 and
// fills nothing.
TEST_F(LinkCommandsTest, CourseLinksPagesDropEveryAccueilAndNumberTheirPage) {
    struct Case {
        QString title;
        const char* command;
        QString pageTitle;
        qint32 id;
    };
    const Case cases[] = {
        {QStringLiteral("Accueil Histoire"), "qz:cmd?web1",
         QStringLiteral("Actualités en ligne du parcours Histoire"), 200041},
        {QStringLiteral("Accueil Histoire"), "qz:cmd?web2&",
         QStringLiteral("Liens Internet du parcours Histoire"), 300041},
        {QStringLiteral("Accueil Accueil Histoire"), "qz:cmd?web1",
         QStringLiteral("Actualités en ligne du parcours Histoire"), 200041},
        // Case-sensitive, and only with its blank.
        {QStringLiteral("accueil Histoire"), "qz:cmd?web1",
         QStringLiteral("Actualités en ligne du parcours accueil Histoire"), 200041},
        {QStringLiteral("Histoire Accueil"), "qz:cmd?web1",
         QStringLiteral("Actualités en ligne du parcours Histoire Accueil"), 200041},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Each case writes its own one-document base so the home page's title can vary. The
        // writer's block ends before the base is opened on the same file.
        outside::DocumentRecord r = outside::DocumentRecord::of(Histoire, doctype::kHome, c.title);
        QTemporaryDir d;
        {
            outside::BaseWriter w(d.filePath(QStringLiteral("talmora.db")));
            w.addDocument(r);
            w.finish();
        }
        outside::ContentBase own(d.path());
        linktest::RecordingActions actions(own);
        actions.doc = own.GetDocument(Histoire);
        EXPECT_TRUE(LinkCommands(actions).DoCommandHotspot(QString::fromUtf8(c.command), nullptr));
        EXPECT_EQ(actions.calls, QStringList{linksPageCall(own, c.pageTitle, c.id)});
    }
    // Without a shown document: the error box, nothing filled.
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?web1")),
              QStringList{QStringLiteral("reportError(91)")});
}

// The parameters take the form |dataPath=…|docTitle=…|docID=….
TEST_F(LinkCommandsTest, Web1OnTheHistoryHomePageFillsTheLinksPage) {
    rec.doc = base->GetDocument(Histoire);
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?web1")),
              QStringList{QStringLiteral("fillTemplate(%1qzlinks.htp,%2qzlinks.htm,|dataPath=%3|"
                                         "docTitle=Actualités en ligne du parcours Histoire|"
                                         "docID=200041)")
                              .arg(base->TemplateFolder(), base->PageFolder(), base->DataPath())});
}

// The index picks a child of the Sciences links page. Beyond either end it reports 102, and a
// non-number reports 13.
TEST_F(LinkCommandsTest, WebsciTakesTheSciencesLinksPagesChildByItsIndex) {
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?websci=0")),
              QStringList{linksPageCall(*base, QStringLiteral("Volcans actifs"), Volcans)});
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?websci=1")),
              QStringList{linksPageCall(*base, QStringLiteral("Séismes"), Seismes)});
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?websci=2")),
              QStringList{QStringLiteral("reportError(102)")});
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?websci=-1")),
              QStringList{QStringLiteral("reportError(102)")});
    EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?websci=x")),
              QStringList{QStringLiteral("reportError(13)")});
}

// The chronology opens at the year of the almanac's first entry of the default day: today
// when it has entries, else the next day that has some.
TEST_F(LinkCommandsTest, ChronoOpensTheChronologyAtTheDefaultDaysFirstYear) {
    // The clock override lasts for this scope, so "today" is the date set on each pass.
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    // 14 July has entries and opens at 1789, the earlier of its two years. 1 August has none, so
    // the next day that has some, 13 September, gives 1515.
    for (auto [month, day, year] : {std::tuple{7, 14, 1789}, std::tuple{8, 1, 1515}}) {
        clock.setNow(QDateTime(QDate(2003, month, day), QTime(8, 0)));
        EXPECT_EQ(runCalls(QStringLiteral("qz:cmd?chrono&")),
                  (QStringList{QStringLiteral("setNavMode(110)"),
                               QStringLiteral("setChronoDate(%1)").arg(year),
                               QStringLiteral("showDocument(600@-1)")}));
    }
}

// Random texts through the whole dispatcher under the sanitizers: it never crashes, a text
// that is no command does nothing, and "cmd" and unknown heads only reach their tables.
TEST_F(LinkCommandsTest, RandomTextsReachOnlyTheTables) {
    // The pieces include lone surrogate halves, a NUL, an accented letter and the separators, so
    // random joins hit the reader's edge cases.
    const QStringList pieces = {
        QStringLiteral("qz:"),    QStringLiteral("qz."),      QStringLiteral("QZ:"),
        QStringLiteral("cmd"),    QStringLiteral("?"),        QStringLiteral("&"),
        QStringLiteral("="),      QStringLiteral(" "),        QStringLiteral("nav"),
        QStringLiteral("help"),   QStringLiteral("web1"),     QStringLiteral("websci"),
        QStringLiteral("assist"), QStringLiteral("auteurs"),  QStringLiteral("3"),
        QStringLiteral("-"),      QStringLiteral("."),        QStringLiteral("e9"),
        QStringLiteral("xyz"),    QStringLiteral("Accueil "), QString(QChar(u'\0')),
        QString(QChar(0xD800)),   QString(QChar(0xDC00)),     QStringLiteral("é"),
    };
    // The only action names "cmd" may call, whatever items it is given.
    const QStringList cmdActions = {
        QStringLiteral("setNavigator"),        QStringLiteral("updateResultCount"),
        QStringLiteral("selectSection"),       QStringLiteral("showHelp"),
        QStringLiteral("showOptions"),         QStringLiteral("setNavMode"),
        QStringLiteral("setSubList"),          QStringLiteral("showLibraryAssistant"),
        QStringLiteral("showAssistantButton"), QStringLiteral("openPage"),
        QStringLiteral("fillTemplate"),        QStringLiteral("setChronoDate"),
        QStringLiteral("showDocument"),        QStringLiteral("reportError"),
    };
    const QStringList targetHeads =
        QStringLiteral("per chi lnk web atl chr mus nav me").split(u' ');
    // A fixed seed makes every run draw the same texts.
    QRandomGenerator rng(24);
    rec.doc = base->GetDocument(Histoire);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The last ten rounds use 10000 pieces, to test long texts.
        const int n = round < 2990 ? rng.bounded(1, 20) : 10000;
        for (int i = 0; i < n; ++i)
            text += pieces[rng.bounded(qsizetype(pieces.size()))];
        // Even rounds start with "qz:cmd?" so half the texts reach the "cmd" table.
        if (round % 2 == 0)
            text.prepend(QStringLiteral("qz:cmd?"));
        rec.calls.clear();
        const linkcmd::Command c = linkcmd::read(text);
        const bool result = run(text);
        // The result is exactly read's isCommand.
        EXPECT_EQ(result, c.isCommand);
        // A text that is not a command, or that has no head, must record nothing.
        if (!c.isCommand || c.head.isEmpty()) {
            EXPECT_TRUE(rec.calls.isEmpty());
        } else if (c.head == QLatin1String("cmd")) {
            for (const QString& call : rec.calls)
                EXPECT_TRUE(cmdActions.contains(call.section(QLatin1Char('('), 0, 0)))
                    << call.toStdString();
        } else if (!targetHeads.contains(c.head)) {
            // An unknown head yields a single message with the working text.
            EXPECT_EQ(rec.calls, QStringList{QStringLiteral("showMessage(%1)").arg(c.working)});
        }
        // Every list of items ends: each item taken shortens the rest.
        QString rest = c.params;
        // Each GetNextParam call must shorten the rest, or this loop would never end.
        while (!rest.isEmpty()) {
            const qsizetype before = rest.size();
            QString name;
            GetNextParam(rest, &name);
            ASSERT_LT(rest.size(), before);
        }
    }
    // A long text with thousands of separators is read within itself.
    const QString huge = QStringLiteral("qz:cmd?") + QStringLiteral("&=").repeated(50000);
    // After the prefix come 100000 characters of "&=" pairs.
    rec.calls.clear();
    EXPECT_TRUE(run(huge));
    EXPECT_TRUE(rec.calls.isEmpty()); // the first item "" matches nothing
}

// ---- the actions on the real main window ----

class MainLinkActionsTest : public mainwindow_test::WithSampleMainWindow {
protected:
    // The actions as the main window makes them, on its own controls.
    MainLinkActions actionsOf(frmMain& m) {
        // Built from the window, its navigator and menus parts, and the window itself as the third
        // argument, the way the main window makes its own.
        return MainLinkActions(m, {.navigator = m.parts().navigator, .menus = m.parts().menus}, m);
    }
};

// The label and the button take turns: showing the label hides the button and disables it.
TEST_F(MainLinkActionsTest, TheRubricAreaShowsALabelOrTheAssistantButton) {
    MainLinkActions actions = actionsOf(*main);
    actions.showRubricLabel(QStringLiteral("Les volcans"));
    EXPECT_TRUE(mainwindow_test::ownVisible(main->lblRub));
    EXPECT_EQ(main->lblRub->Caption(), QStringLiteral("Les volcans"));
    EXPECT_FALSE(mainwindow_test::ownVisible(main->cmdRub));
    EXPECT_FALSE(main->cmdRub->isEnabled());

    // The button keeps the command in its tag for a later click and has no popup menu.
    actions.showAssistantButton(QStringLiteral("Qz:Cmd?Assist"));
    EXPECT_TRUE(mainwindow_test::ownVisible(main->cmdRub));
    EXPECT_TRUE(main->cmdRub->isEnabled());
    EXPECT_EQ(main->cmdRub->Caption(), QStringLiteral("Assistant"));
    EXPECT_EQ(host::tag(main->cmdRub), QStringLiteral("Qz:Cmd?Assist"));
    EXPECT_EQ(main->cmdRub->PopupMenu(), nullptr);
}

TEST_F(MainLinkActionsTest, TheRubricMenuListsTheSiblingsWithTheRowMarked) {
    MainLinkActions actions = actionsOf(*main);
    const auto siblings = g_ContentBase->AuthorList();
    // At least two authors are needed so that row 1 exists to be marked.
    ASSERT_GE(siblings->Count(), 2);
    actions.showRubricMenu(siblings, 1, QStringLiteral("Rubrique"));
    EXPECT_EQ(main->ppRub->count(), siblings->Count());
    EXPECT_EQ(main->ppRub->SelectedIndex(), 1);
    EXPECT_EQ(main->cmdRub->PopupMenu(), main->ppRub);
    EXPECT_EQ(main->cmdRub->Caption(), QStringLiteral("Rubrique"));
    EXPECT_TRUE(mainwindow_test::ownVisible(main->cmdRub));
    EXPECT_FALSE(mainwindow_test::ownVisible(main->lblRub));
}

// Clicking runs the command stored in the button's tag, taking the window from kArt to the library
// mode.
TEST_F(MainLinkActionsTest, TheAssistantButtonRunsItsCommandAgainWhenClicked) {
    MainLinkActions actions = actionsOf(*main);
    main->setNavMode(navmode::kArt);
    actions.showAssistantButton(QStringLiteral("Qz:Cmd?Assist"));
    messages.clear();
    // Messages are cleared just before the click, so any box must come from it.
    QTest::mouseClick(main->cmdRub, Qt::LeftButton);
    EXPECT_EQ(main->NavMode(), navmode::kLibrary);
    // The theme box belongs to the navigator pane and is emptied.
    EXPECT_EQ(host::tag(main->aclList), QStringLiteral("1"));
    EXPECT_EQ(main->aclList->DocList(), nullptr);
    // The library assistant comes up, with no error box.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_NE(frmBiblio::existing(), nullptr);
    EXPECT_TRUE(frmBiblio::existing()->isVisible());
}

// Goes through the main window's own dispatcher. The markup is shown as plain text.
TEST_F(MainLinkActionsTest, AnUnknownHeadShowsItsTextInAPlainMessage) {
    messages.clear();
    EXPECT_TRUE(main->DoCommandHotspot(QStringLiteral("qz:xyz?a=<b>1</b>"), nullptr));
    EXPECT_EQ(messages, QStringList{QStringLiteral("xyz?a=<b>1</b>")});
}

// The timeline moves to the first event of the year asked or later and reads back the year
// in view; an index is clamped to the events and starts the view.
TEST_F(MainLinkActionsTest, TheChronologyKeepsItsDateWithinTheYearsItCanShow) {
    // The timeline needs its base before Count can be read.
    MainLinkActions actions = actionsOf(*main);
    main->qzChrono->setContentBase(g_ContentBase);
    ASSERT_GT(main->qzChrono->Count(), 7);
    // 1492.5 moves the view to the first event at or after it. The year read back matches the
    // first visible event's value 0.
    actions.setChronoDate(1492.5);
    const double inView = main->qzChrono->CurrentDate();
    EXPECT_GE(inView, 1493);
    EXPECT_EQ(g_ContentBase->GetDocument(main->qzChrono->visibleEvents().value(0))->Value(0),
              inView);
    const qint32 first = main->qzChrono->FirstVisible();
    // Dates outside the 16-bit range throw 103 and leave both the date and the first visible event
    // as they were.
    for (double bad : {32768.0, -32769.0}) {
        try {
            actions.setChronoDate(bad);
            ADD_FAILURE() << bad;
        } catch (const host::Error& e) {
            EXPECT_EQ(e.code(), 103);
        }
    }
    EXPECT_DOUBLE_EQ(main->qzChrono->CurrentDate(), inView);
    EXPECT_EQ(main->qzChrono->FirstVisible(), first);
    // The index is clamped: 1000000 goes to the last event and −3 to 0.
    actions.chronoGoToIndex(7);
    EXPECT_EQ(main->qzChrono->GoToIndex(), 7);
    actions.chronoGoToIndex(1000000);
    EXPECT_EQ(main->qzChrono->GoToIndex(), main->qzChrono->Count() - 1);
    actions.chronoGoToIndex(-3);
    EXPECT_EQ(main->qzChrono->GoToIndex(), 0);
}

// nav=3 goes through the main window: mode kArt, which is 30, the caption "Art" and document 3
// shown.
TEST_F(MainLinkActionsTest, SectionsAndTheNavigatorGoThroughTheMainWindow) {
    MainLinkActions actions = actionsOf(*main);
    EXPECT_TRUE(main->DoCommandHotspot(QStringLiteral("qz:cmd?nav=3"), nullptr));
    EXPECT_EQ(main->NavMode(), navmode::kArt);
    EXPECT_EQ(actions.NavMode(), 30);
    EXPECT_EQ(actions.sectionCaption(), QStringLiteral("Art"));
    EXPECT_EQ(main->DocumentID(), 3);
    EXPECT_EQ(actions.Document(), main->Document());
}

} // namespace
