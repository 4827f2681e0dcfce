#include "contentfixture.h"
#include "controls/tlmsimplebutton.h"
#include "core/dataerror.h"
#include "core/docaddress.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmdialog.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "host/services.h"
#include "outside/textengine/medview.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using host::Error;
using host::makeErrorNumber;

namespace {

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reader in front of the screen: notes every message; answers the disc dialog
// with `disc` (nothing set: the dialog is closed as it stands).
struct Screen {
    struct Shown {
        QString title, text;
    };
    QList<Shown> messages;
    int discRequests = 0;
    std::function<void(frmDialog*)> disc;
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            messages.append({m->windowTitle(), m->lbl->text()});
        } else if (auto* d = qobject_cast<frmDialog*>(w)) {
            ++discRequests;
            d->show();
            if (disc)
                disc(d);
            d->hide();
        }
        return 0;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

// A main window as the core sees it: only its navigation mode.
struct MainStandIn {
    explicit MainStandIn(int navMode) : mode(navMode) {
        setMainWindow(&w, [this] { return mode; });
    }
    ~MainStandIn() { setMainWindow(nullptr); }
    QWidget w;
    int mode;
};

const Error kTopicMissing(makeErrorNumber(2010),
                          QStringLiteral("(2010) Rubrique absente du titre : 0x0000C000"));

class CentralHandler : public core_test::WithContentBase {
protected:
    void SetUp() override {
        WithContentBase::SetUp();
        g_ContentBase->SetClock([this] { return now; });
        view.setTitlePath(base.path());
        ASSERT_FALSE(view.TitlePath().isEmpty());
    }
    void TearDown() override {
        if (frmDialog* d = frmDialog::existing())
            d->unload();
        flushDeletes();
        WithContentBase::TearDown();
    }
    // A routine's step that uses the viewer's data: shows document 10, counting its runs.
    std::function<void()> openArticle(int& runs) {
        return [this, &runs] {
            ++runs;
            CheckDataAvailable(&view);
            view.ShowContext(DocContextString(10, 0));
        };
    }
    qint64 now = 100000;
    outside::Medview view;
    Screen screen;
};

} // namespace

TEST(DataErrors, ViewerAndDataErrorNumbers) {
    const struct {
        qint32 number, code;
        bool viewer;
    } cases[] = {
        {makeErrorNumber(2000), 2000, true},
        {makeErrorNumber(2220), 2220, true},
        {makeErrorNumber(2221), 2221, false},
        {makeErrorNumber(1999), 1999, false},
        {2000, 0, false},
        {static_cast<qint32>(0x800707D0u), 2000, true}, // bits 31 and 18 set: counted too
        {static_cast<qint32>(0x800007D0u), 0, false},
        {29000, 0, true},
        {29027, 0, true},
        {29050, 0, true},
        {28999, 0, false},
        {29051, 0, false},
        {5, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HResultCode(c.number), c.code) << std::hex << c.number;
        EXPECT_EQ(IsViewerError(c.number), c.viewer) << std::hex << c.number;
    }
}

TEST(DataErrors, TheMessageIsTitledWithTheNumberOnlyWhenTheDescriptionBeginsWithAParenthesis) {
    const struct {
        qint32 number;
        const char* description;
        const char* title;
    } cases[] = {
        {makeErrorNumber(101), "(101) Document inconnu : 99", "Erreur 0x80040065"},
        {makeErrorNumber(603), "Aucun document ne contient : zzz", ""},
        {29027, "Les données ne sont pas disponibles", ""},
        {5, "(5) Appel de procédure incorrect", "Erreur 0x00000005"},
        {-1, "(x)", "Erreur 0xFFFFFFFF"},
        {makeErrorNumber(2010), " (2010) blanc devant", ""},
        {6, "", ""},
    };
    Screen screen;
    for (const auto& c : cases) {
        const QString description = QString::fromUtf8(c.description);
        EXPECT_EQ(ErrorMessageTitle(c.number, description), QLatin1String(c.title));
        ShowErrorMessage(c.number, description);
        ASSERT_FALSE(screen.messages.isEmpty());
        // An empty title keeps the window's own caption.
        EXPECT_EQ(screen.messages.last().title, QLatin1String(*c.title ? c.title : "CD-Talmora"));
        EXPECT_EQ(screen.messages.last().text, description);
    }
    flushDeletes();
}

TEST_F(CentralHandler, ErrorsCaughtAtAHandlerBoundaryReachTheCentralHandler) {
    InstallCentralErrorHandler();
    host::guarded(
        [] { throw Error(makeErrorNumber(101), QStringLiteral("(101) Document inconnu")); });
    host::setErrorSink(nullptr);
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_EQ(screen.messages[0].title, "Erreur 0x80040065");
}

TEST_F(CentralHandler, NoErrorMeansNothingToDo) {
    EXPECT_FALSE(HandleDataError(Error(), &view, 10));
    EXPECT_TRUE(screen.messages.isEmpty());
}

TEST_F(CentralHandler, AnyOtherErrorIsReportedOnceAndTheCallerGivesUp) {
    EXPECT_FALSE(HandleDataError(Error(5, QStringLiteral("Appel incorrect")), &view, 10));
    // A viewer error without a viewer cannot be relocated.
    EXPECT_FALSE(HandleDataError(kTopicMissing, nullptr, 10));
    ASSERT_EQ(screen.messages.size(), 2);
    EXPECT_EQ(screen.messages[0].title, "CD-Talmora");
    EXPECT_EQ(screen.messages[0].text, "Appel incorrect");
    EXPECT_EQ(screen.messages[1].title, "Erreur 0x800407DA");
    EXPECT_EQ(view.TitlePath(), base.path());
}

TEST_F(CentralHandler, AViewerErrorIsRelocatedThenReportedWhenAskedAgainAtOnce) {
    EXPECT_TRUE(HandleDataError(kTopicMissing, &view, 12));
    EXPECT_TRUE(screen.messages.isEmpty());
    EXPECT_EQ(QFileInfo(view.TitlePath()), QFileInfo(base.path()));
    // The same data asked for again straight away: the content base gives up.
    now += 500;
    EXPECT_FALSE(HandleDataError(kTopicMissing, &view, 12));
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_EQ(screen.messages[0].title, "Erreur 0x800407DA");
    EXPECT_EQ(screen.messages[0].text, kTopicMissing.description());
    // Later, the next use starts the cycle again.
    now += 5000;
    EXPECT_TRUE(HandleDataError(kTopicMissing, &view, 12));
}

TEST_F(CentralHandler, WithoutADocumentTheTitleIsLocatedForTheNavigationMode) {
    // Modes 10 and 50 ask for the same title, the other modes for the other one: asked
    // again at once, the same title is given up, another one is not.
    MainStandIn main(50);
    EXPECT_TRUE(HandleDataError(kTopicMissing, &view, 0));
    main.mode = 20;
    EXPECT_TRUE(HandleDataError(kTopicMissing, &view, 0));
    main.mode = 10;
    EXPECT_TRUE(HandleDataError(kTopicMissing, &view, 0));
    EXPECT_FALSE(HandleDataError(kTopicMissing, &view, 0));
    EXPECT_EQ(screen.messages.size(), 1);
}

TEST_F(CentralHandler, AStepIsRetriedOnceTheDataIsFoundAgain) {
    view.setTitlePath(QString()); // the viewer lost its data
    int runs = 0;
    EXPECT_TRUE(RunDataStep(&view, 10, openArticle(runs)));
    EXPECT_EQ(runs, 2);
    EXPECT_GT(view.Topic(), 0);
    EXPECT_TRUE(screen.messages.isEmpty());
}

TEST_F(CentralHandler, AStepThatKeepsFailingIsReportedOnceNeverLooping) {
    int runs = 0;
    EXPECT_FALSE(RunDataStep(&view, 12, [&] {
        ++runs;
        view.ShowContext(DocContextString(12, 0)); // a document without text: 2010
    }));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_TRUE(screen.messages[0].text.startsWith("(2010)"));

    // Even a content base that never gives up cannot keep the step going.
    runs = 0;
    screen.messages.clear();
    g_ContentBase->SetClock([this] { return now += 10000; });
    EXPECT_FALSE(RunDataStep(&view, 12, [&] {
        ++runs;
        view.ShowContext(DocContextString(12, 0));
    }));
    EXPECT_EQ(runs, kDataStepRounds);
    EXPECT_EQ(screen.messages.size(), 1);

    // Any other error: one run, one message.
    runs = 0;
    screen.messages.clear();
    EXPECT_FALSE(RunDataStep(&view, 12, [&] {
        ++runs;
        throw Error(makeErrorNumber(101), QStringLiteral("(101) Document inconnu : 12"));
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screen.messages.size(), 1);
}

namespace {

// A content base in a folder the test can move, as a disc that leaves the drive. It
// becomes the program's content base, shown by the viewer, and answers disc requests
// with `onRequest`.
struct MovableBase {
    MovableBase(const QString& source, outside::Medview& view,
                std::function<void(qint16, QString&, bool&)> onRequest) {
        QDir(root.path()).mkpath(QStringLiteral("tlm"));
        QFile::copy(source, folder() + QStringLiteral("/talmora.db"));
        g_ContentBase = std::make_shared<outside::ContentBase>(folder());
        QObject::connect(g_ContentBase.get(), &outside::ContentBase::AskForCD, onRequest);
        view.setTitlePath(g_ContentBase->TitlePath());
    }
    QString folder() const { return root.filePath(QStringLiteral("tlm")); }
    QString moved() const { return root.filePath(QStringLiteral("tlm-déplacé")); }
    bool move(const QString& from, const QString& to) { return QDir(root.path()).rename(from, to); }
    bool move() { return move(QStringLiteral("tlm"), QStringLiteral("tlm-déplacé")); }
    QTemporaryDir root;
};

} // namespace

TEST_F(CentralHandler, AMissingTitleAsksForTheDiscAndGoesOnWithTheFolderChosen) {
    MovableBase disc(base.path(), view, AskForDisk);
    g_ContentBase->SetClock([this] { return now; });
    ASSERT_TRUE(disc.move());

    QString proposed;
    screen.disc = [&](frmDialog* d) {
        proposed = d->Path->text();
        d->Advanced->setChecked(true);
        d->Path->setText(disc.moved());
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    };
    int runs = 0;
    EXPECT_TRUE(RunDataStep(&view, 10, openArticle(runs)));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(screen.discRequests, 1);
    EXPECT_EQ(QDir::cleanPath(proposed), QDir::cleanPath(disc.folder()));
    EXPECT_EQ(QFileInfo(view.TitlePath()).absolutePath(), QDir(disc.moved()).absolutePath());
    EXPECT_TRUE(screen.messages.isEmpty());

    // The disc leaves again and the reader cancels: one message, the caller gives up.
    ASSERT_TRUE(disc.move(QStringLiteral("tlm-déplacé"), QStringLiteral("x")));
    screen.disc = [](frmDialog* d) { QTest::keyClick(d, Qt::Key_Escape); };
    runs = 0;
    EXPECT_FALSE(RunDataStep(&view, 10, [&] {
        ++runs;
        CheckDataAvailable(&view);
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screen.discRequests, 2);
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_EQ(screen.messages[0].text, "Les données ne sont pas disponibles");
    EXPECT_EQ(screen.messages[0].title, "CD-Talmora");
}

TEST_F(CentralHandler, AnErrorOfTheContentBaseWhileLocatingIsTheOneReported) {
    // The library itself failing while it looks for the data.
    MovableBase disc(base.path(), view, [](qint16, QString&, bool&) {
        throw Error(makeErrorNumber(104), QStringLiteral("(104) Base illisible"));
    });
    ASSERT_TRUE(disc.move());
    EXPECT_FALSE(HandleDataError(Error(29027, "Les données ne sont pas disponibles"), &view, 10));
    ASSERT_EQ(screen.messages.size(), 1);
    EXPECT_EQ(screen.messages[0].text, "(104) Base illisible");
    EXPECT_EQ(screen.messages[0].title, "Erreur 0x80040068");
}

// A caller's own rules over the common one: which failures it takes, which end without a
// word, and whether it is still there after a relocation.
TEST_F(CentralHandler, ACallersRulesDecideHowItsStepEnds) {
    // A content base that never gives up: only the rules and the bound end the rounds.
    g_ContentBase->SetClock([this] { return now += 10000; });
    const auto always = [](const Error&) { return true; };
    struct Case {
        const char* name;
        DataStepRules rules;
        bool lostData; // the viewer starts without its data
        std::function<void(int& runs)> step;
        bool ok;
        int runs;
        QStringList messages;
    };
    const auto missingText = [this](int& runs) {
        ++runs;
        view.ShowContext(DocContextString(12, 0)); // a document without text: 2010
    };
    int runsSoFar = 0;
    const Case cases[] = {
        {"the first run succeeds",
         {},
         false,
         [this](int& runs) { openArticle(runs)(); },
         true,
         1,
         {}},
        {"a failure that is no numbered error, taken",
         {.anyFailure = true},
         false,
         [](int& runs) {
             ++runs;
             throw std::runtime_error("panne");
         },
         false,
         1,
         {"panne"}},
        {"a failure that stops without a word",
         {.stopsSilently = always},
         false,
         missingText,
         false,
         1,
         {}},
        {"the last failure stops without a word",
         {.stopsSilently = [&](const Error&) { return runsSoFar == kDataStepRounds; }},
         false,
         [&](int& runs) {
             runsSoFar = runs + 1;
             missingText(runs);
         },
         false,
         kDataStepRounds,
         {}},
        {"the caller went during the relocation",
         {.stillThere = [] { return false; }},
         true,
         [this](int& runs) { openArticle(runs)(); },
         false,
         1,
         {}},
        {"the caller still there after the relocation",
         {.stillThere = [] { return true; }},
         true,
         [this](int& runs) { openArticle(runs)(); },
         true,
         2,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.messages.clear();
        view.setTitlePath(c.lostData ? QString() : base.path());
        int runs = 0;
        runsSoFar = 0;
        EXPECT_EQ(RunDataStep(
                      &view, 10, [&] { c.step(runs); }, c.rules),
                  c.ok);
        EXPECT_EQ(runs, c.runs);
        QStringList texts;
        for (const auto& m : screen.messages)
            texts << m.text;
        EXPECT_EQ(texts, c.messages);
    }

    // By default a failure that is no numbered error passes through to the caller.
    int runs = 0;
    EXPECT_THROW(RunDataStep(&view, 10,
                             [&] {
                                 ++runs;
                                 throw std::runtime_error("panne");
                             }),
                 std::runtime_error);
    EXPECT_EQ(runs, 1);
}
