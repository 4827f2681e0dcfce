// The options dialog over the real main window: the article font it chooses reaches the
// window, and its volume slider finds the window's player.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "core/ui/frmoptions.h"
#include "host/error.h"
#include "host/services.h"
#include "listcontrols/tlmdynmenu.h"
#include "mainwindow/appmain.h"
#include "mainwindow/endedbysigterm.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/archivefolder.h"
#include "outside/media/audiodevices.h"
#include "outside/media/mediaplayer.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class OptionsOverMain : public mainwindow_test::WithMainWindow {
protected:
    // Opens the dialog as the program does (modally, over the main window) and lets act
    // use it while it is up. Messages shown meanwhile are kept in messages.
    void openOptions(const std::function<void(frmOptions*)>& act) {
        host::ScriptedModalRunner runner([&](QWidget* w) {
            if (auto* d = qobject_cast<frmOptions*>(w)) {
                d->show();
                QApplication::setActiveWindow(d);
                act(d);
                return 0;
            }
            if (auto* m = qobject_cast<frmMessage*>(w))
                messages << m->lbl->text();
            return 1;
        });
        host::ServiceOverride<host::ModalRunner> use(runner);
        frmOptions::instance()->showModal();
    }

    QString stored(const QString& name) const {
        return g_ContentBase->GetSetting(outside::kUserRoot, name);
    }

    outside::FixedAudioDevices devices{true};
    host::ServiceOverride<outside::AudioDevices> useDevices{devices};
    QStringList messages;
};

} // namespace

TEST_F(OptionsOverMain, GrandeChosenAndValidatedReachesTheMainWindowAndTheSetting) {
    enum Validate { ByClick, ByEnter };
    for (Validate way : {ByClick, ByEnter}) {
        main->setFontLarge(false);
        QPointer<frmOptions> dialog;
        openOptions([&](frmOptions* d) {
            dialog = d;
            EXPECT_TRUE(d->optFont[0]->Value()); // the window's present font
            mainwindow_test::clickShown(d->optFont[1]);
            ASSERT_TRUE(d->optFont[1]->Value());
            if (way == ByClick)
                mainwindow_test::clickShown(d->cmdSave);
            else
                QTest::keyClick(d->optFont[1], Qt::Key_Return);
        });
        EXPECT_TRUE(main->FontLarge()) << way;
        EXPECT_EQ(stored(QStringLiteral("LargeFonts")), QStringLiteral("1")) << way;
        EXPECT_FALSE(dialog && dialog->isLoaded()) << way;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The next opening shows the large font chosen.
        openOptions([](frmOptions* d) {
            EXPECT_TRUE(d->optFont[1]->Value());
            mainwindow_test::clickShown(d->cmdCancel);
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OptionsOverMain, TheSoundRowFollowsTheMainWindowsPlayer) {
    const struct {
        bool device;
        const char* knobTip;
    } cases[] = {{true, "Modifier le niveau sonore"},
                 {false, "Aucun gestionnaire audio installé."}};
    for (const auto& c : cases) {
        devices.setPresent(c.device);
        main->wmpAMP->setVolume(-2000);
        openOptions([&](frmOptions* d) {
            EXPECT_EQ(d->imgCursor->toolTip().toStdString(), c.knobTip) << c.device;
            mainwindow_test::clickShown(d->Image3); // one step up: level 200
            mainwindow_test::clickShown(d->cmdCancel);
        });
        // The volume acts at once on the window's own player, device or not.
        EXPECT_EQ(main->wmpAMP->Volume(), -1800) << c.device;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The article font chosen in an earlier run: the reader starts with it, and the options
// show it.
TEST(OptionsAcrossRuns, TheReaderStartsWithTheArticleFontLastChosen) {
    const struct {
        const char* stored; // nullptr: never chosen
        bool large;
    } runs[] = {{nullptr, false}, {"0", false}, {"1", true}};
    QList<int> zooms;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.stored ? r.stored : "none");
        mainwindow_test::SampleReader reader;
        if (r.stored) {
            QSettings user = core_test::userSettings();
            user.setValue(QStringLiteral("LargeFonts"), QString::fromLatin1(r.stored));
            user.sync();
        }
        ASSERT_EQ(Main(), StartResult::Running);
        QPointer<frmMain> main = frmMain::instance();
        ASSERT_NE(main, nullptr);
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

        // F4: the options, « grande » or « petite » as the window reads.
        std::optional<bool> grande;
        QStringList others;
        host::ScriptedModalRunner runner([&](QWidget* w) {
            if (auto* d = qobject_cast<frmOptions*>(w)) {
                d->show();
                QApplication::setActiveWindow(d);
                grande = d->optFont[1]->Value();
                EXPECT_NE(d->optFont[0]->Value(), *grande);
                mainwindow_test::clickShown(d->cmdCancel);
            } else {
                others << w->objectName();
            }
            return 0;
        });
        host::ServiceOverride<host::ModalRunner> use(runner);
        QTest::keyClick(main->focusWidget() ? main->focusWidget() : main.data(), Qt::Key_F4);
        ASSERT_TRUE(grande.has_value());
        EXPECT_EQ(*grande, r.large);

        // "volcan", Enter: the article in that font.
        mainwindow_test::searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
        EXPECT_EQ(main->FontLarge(), r.large);
        zooms << main->mvArticle->Zoom();
        EXPECT_TRUE(others.isEmpty()) << others.join('|').toStdString();
        EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('|').toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible())
                w->hide();
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(zooms.size(), 3);
    EXPECT_EQ(zooms[1], zooms[0]);
    EXPECT_GT(zooms[2], zooms[0]);
}

namespace {

// The reader started as a person starts it, its window shown and active.
QPointer<frmMain> startReader() {
    if (Main() != StartResult::Running)
        return nullptr;
    QPointer<frmMain> main = frmMain::instance();
    if (main) {
        QApplication::setActiveWindow(main);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    return main;
}

// F4 where the keyboard is; act plays the options dialog the key opens. Messages shown
// meanwhile are added to messages.
void pressF4(frmMain* main, const std::function<void(frmOptions*)>& act, QStringList& messages) {
    int dialogs = 0;
    host::ScriptedModalRunner runner([&](QWidget* w) {
        if (auto* d = qobject_cast<frmOptions*>(w)) {
            ++dialogs;
            d->show();
            QApplication::setActiveWindow(d);
            act(d);
        } else if (auto* m = qobject_cast<frmMessage*>(w)) {
            messages << m->windowTitle() + QStringLiteral(" | ") + m->lbl->text();
        } else {
            messages << w->objectName();
        }
        return 1;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : main, Qt::Key_F4);
    EXPECT_EQ(dialogs, 1);
}

// The reader closed as a person closes it.
void closeReader(QPointer<frmMain>& main) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            w->hide();
    if (main)
        main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList archiveRows(const frmPanier* p) {
    QStringList out;
    for (int r = 0; r < p->tlist->listCount(); ++r)
        out << p->tlist->itemText(r).trimmed();
    return out;
}

// « Mes archives » opened by its button and saved to file by Ctrl+S in its list.
void saveArchivesByCtrlS(frmMain* main, const QString& file) {
    mainwindow_test::clickShown(main->cmdPanier);
    frmPanier* panier = frmPanier::instance();
    ASSERT_TRUE(panier->isVisible());
    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles(files);
    files.saveAnswer = file;
    QApplication::setActiveWindow(panier);
    panier->tlist->setFocus();
    QTest::keyClick(panier->tlist, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(file));
}

} // namespace

// F4, « non » for the tool tips and « grande », Valider; « volcan » searched, filed in « Mes
// archives » and saved to a file: then the reader is ended as a session's end ends it, by
// SIGTERM, without its close. The next start finds the choices, the request and the archive.
TEST(OptionsAcrossRuns, WhatTheReaderChoseOutlivesAnEndBySigterm) {
    mainwindow_test::SampleReader reader;
    const QString file = mainwindow_test::folderOfBothRuns() + QStringLiteral("/volcans.qz");
    bool inChild = false;
    ASSERT_NO_FATAL_FAILURE(mainwindow_test::runFirstPartInAChildEndedBySigterm(&inChild));
    if (inChild) {
        QPointer<frmMain> main = startReader();
        ASSERT_TRUE(main);
        QStringList messages;
        pressF4(
            main,
            [](frmOptions* d) {
                mainwindow_test::clickShown(d->optTooltip[1]);
                mainwindow_test::clickShown(d->optFont[1]);
                mainwindow_test::clickShown(d->cmdSave);
            },
            messages);
        mainwindow_test::searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
        mainwindow_test::clickShown(main->cmdPanierAdd[0]);
        ASSERT_NO_FATAL_FAILURE(saveArchivesByCtrlS(main, file));
        ASSERT_EQ(archiveRows(frmPanier::instance()), QStringList{QStringLiteral("Volcan")});
        ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        mainwindow_test::readyToBeEnded();
        return;
    }

    QPointer<frmMain> main = startReader();
    ASSERT_TRUE(main);
    QStringList messages;
    pressF4(
        main,
        [](frmOptions* d) {
            EXPECT_TRUE(d->optTooltip[1]->Value()); // « non »
            EXPECT_TRUE(d->optFont[1]->Value());    // « grande »
            EXPECT_TRUE(d->optSave[0]->Value());
            mainwindow_test::clickShown(d->cmdCancel);
        },
        messages);
    EXPECT_TRUE(main->FontLarge());
    EXPECT_EQ(main->cmdPanier->toolTip(), QString());
    ASSERT_EQ(main->ppHistReq->count(), 1);
    EXPECT_EQ(main->ppHistReq->Caption(0), QStringLiteral("volcan"));
    frmPanier* panier = frmPanier::instance();
    EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("volcans"));
    EXPECT_EQ(archiveRows(panier), QStringList{QStringLiteral("Volcan")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('|').toStdString();
    closeReader(main);
}

namespace {

// How a run that gathered documents in « Mes archives » is ended from outside.
struct EndFromOutside {
    const char* name;
    int signal;
    bool autoSave;
    // The archive was saved to a file before the last document was filed.
    bool savedFirst;
    // The signal waits for the reader's pending write of the archive (an end without warning
    // comes after it, or the change is lost whatever the reader does).
    bool afterTheWrite;
    // Typed over the title of the saved archive once the last document is filed (none: null).
    const char* typedTitle = nullptr;
};

class ArchiveAcrossRuns : public ::testing::TestWithParam<EndFromOutside> {};

} // namespace

// « volcan » filed, then « Océan », in an archive saved to a file first or never saved; the
// reader is then ended from outside, without its close. With « AutoSave » the next start
// finds both documents: in the file, or in the archive that had no file, still unsaved
// (its quit question still asked); without it, nothing was written that the reader did not
// ask for.
TEST_P(ArchiveAcrossRuns, WhatWasFiledOutlivesAnEndFromOutside) {
    const EndFromOutside& c = GetParam();
    mainwindow_test::SampleReader reader;
    const QString file = mainwindow_test::folderOfBothRuns() + QStringLiteral("/volcans.qz");
    bool inChild = false;
    ASSERT_NO_FATAL_FAILURE(mainwindow_test::runFirstPartInAChildEndedBy(&inChild, c.signal));
    const QStringList both{QStringLiteral("Volcan"), QString::fromUtf8("Océan")};
    if (inChild) {
        QPointer<frmMain> main = startReader();
        ASSERT_TRUE(main);
        if (!c.autoSave)
            g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("0"));
        mainwindow_test::searchFor(main, QStringLiteral("volcan"));
        ASSERT_EQ(main->DocumentID(), 2001);
        mainwindow_test::clickShown(main->cmdPanierAdd[0]);
        if (c.savedFirst) {
            ASSERT_NO_FATAL_FAILURE(saveArchivesByCtrlS(main, file));
            frmPanier::instance()->hide();
            QApplication::setActiveWindow(main);
        }
        mainwindow_test::searchFor(main, QString::fromUtf8("océan"));
        ASSERT_EQ(main->DocumentID(), 2002);
        mainwindow_test::clickShown(main->cmdPanierAdd[0]);
        ASSERT_EQ(archiveRows(frmPanier::instance()), both);
        if (c.typedTitle) {
            frmPanier* panier = frmPanier::instance();
            mainwindow_test::clickShown(main->cmdPanier);
            QApplication::setActiveWindow(panier);
            // Clicked, its text selected whole: what is typed replaces it.
            QTest::mouseClick(panier->txtTitle, Qt::LeftButton);
            QTest::keyClick(panier->txtTitle, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(panier->txtTitle, QString::fromUtf8(c.typedTitle));
            ASSERT_EQ(panier->txtTitle->text(), QString::fromUtf8(c.typedTitle));
        }
        EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('|').toStdString();
        // An end without warning comes after the reader's own write, or the change is lost
        // whatever the reader does: the write comes by itself, with no close.
        if (c.afterTheWrite) {
            const QString written = c.savedFirst ? file : frmPanier::workingCopyPath();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return mainwindow_test::archiveTitlesIn(written) == both; }, 60000));
        }
        if (c.afterTheWrite && c.typedTitle) {
            const auto copyTitle = [] {
                QString title;
                host::ignoringErrors([&] {
                    title =
                        g_ContentBase->NewArchiveFolder()->OpenCopy(frmPanier::workingCopyPath());
                });
                return title;
            };
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return copyTitle() == QString::fromUtf8(c.typedTitle); }, 60000));
        }
        mainwindow_test::readyToBeEnded();
        return;
    }

    QPointer<frmMain> main = startReader();
    ASSERT_TRUE(main);
    frmPanier* panier = frmPanier::instance();
    QStringList asked;
    host::ScriptedModalRunner person([&](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            asked << m->lbl->text();
            m->show();
            if (tlmSimpleButton* no = mainwindow_test::shownButton(m, QStringLiteral("Non")))
                mainwindow_test::clickShown(no);
        }
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> usePerson(person);
    if (!c.autoSave) {
        // Saved when asked, then left alone.
        EXPECT_EQ(mainwindow_test::archiveTitlesIn(file), QStringList{QStringLiteral("Volcan")});
        EXPECT_EQ(archiveRows(panier), QStringList());
        EXPECT_FALSE(QFileInfo::exists(frmPanier::workingCopyPath()));
    } else if (c.typedTitle) {
        // The title typed, still to be saved under a file of its own; the file has the
        // documents under its own title.
        EXPECT_EQ(panier->txtTitle->text(), QString::fromUtf8(c.typedTitle));
        EXPECT_EQ(archiveRows(panier), both);
        EXPECT_EQ(panier->Folder()->FileName(), file);
        EXPECT_EQ(panier->Folder()->Title(), QStringLiteral("volcans"));
        EXPECT_EQ(mainwindow_test::archiveTitlesIn(file), both);
    } else if (c.savedFirst) {
        EXPECT_EQ(panier->txtTitle->text(), QStringLiteral("volcans"));
        EXPECT_EQ(archiveRows(panier), both);
        EXPECT_FALSE(panier->Folder()->Modified());
        EXPECT_EQ(mainwindow_test::archiveTitlesIn(file), both);
    } else {
        EXPECT_EQ(panier->txtTitle->text(), frmPanier::kUntitled);
        EXPECT_EQ(archiveRows(panier), both);
        EXPECT_TRUE(panier->Folder()->Modified());
        EXPECT_EQ(panier->Folder()->FileName(), QString());
    }
    EXPECT_TRUE(reader.messages.isEmpty()) << reader.messages.join('|').toStdString();
    closeReader(main);
    EXPECT_FALSE(main);
    // The archive still without a file, or under a title of its own, asks before the reader
    // ends; « Non » forgets it, and the archive's file is the one the next start opens.
    const QString asksFor =
        c.typedTitle ? QString::fromUtf8(c.typedTitle) : QStringLiteral("Dossier Sans Titre");
    const QStringList question{
        QStringLiteral("Voulez-vous enregistrer le dossier « %1 » de Mes archives avant de "
                       "quitter ?")
            .arg(asksFor)};
    EXPECT_EQ(asked, c.autoSave && (!c.savedFirst || c.typedTitle) ? question : QStringList());
    EXPECT_FALSE(QFileInfo::exists(frmPanier::workingCopyPath()));
    if (c.typedTitle) {
        EXPECT_EQ(g_ContentBase->GetSetting(outside::kUserRoot, frmPanier::kSettingFile1), file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ArchiveAcrossRuns,
    ::testing::Values(
        EndFromOutside{"SavedThenChangedThenSigterm", SIGTERM, true, true, false},
        EndFromOutside{"SavedThenChangedThenSigkill", SIGKILL, true, true, true},
        EndFromOutside{"NeverSavedThenSighup", SIGHUP, true, false, false},
        EndFromOutside{"NeverSavedThenSigkill", SIGKILL, true, false, true},
        EndFromOutside{"AutoSaveOffThenSigterm", SIGTERM, false, true, false},
        EndFromOutside{"SavedThenRetitledThenSigterm", SIGTERM, true, true, false, "Mes laves"},
        EndFromOutside{"SavedThenRetitledThenSigkill", SIGKILL, true, true, true, "Mes laves"}),
    [](const ::testing::TestParamInfo<EndFromOutside>& info) { return info.param.name; });

// A settings folder that takes no file (read-only): Valider says that the choice was not
// stored, and the dialog stays open with it; nothing changes in the reader.
TEST(OptionsAcrossRuns, AChoiceTheSettingsFolderRefusesIsSaidAndTheDialogStays) {
    mainwindow_test::SampleReader reader;
    QPointer<frmMain> main = startReader();
    ASSERT_TRUE(main);
    ASSERT_EQ(main->cmdPanier->toolTip(), QStringLiteral("Déplier le dossier personnel"));
    QStringList messages;
    {
        testing_support::UnwritableSettingsFolder readOnly;
        pressF4(
            main,
            [&](frmOptions* d) {
                mainwindow_test::clickShown(d->optTooltip[1]);
                mainwindow_test::clickShown(d->optFont[1]);
                mainwindow_test::clickShown(d->cmdSave);
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(messages[0].startsWith(QStringLiteral(
                    "Erreur 0x80040069 | (105) Réglage non enregistré : le fichier des "
                    "réglages ne peut pas être écrit : ")))
                    << messages[0].toStdString();
                // Still open, with the reader's choices.
                EXPECT_TRUE(d->isVisible());
                EXPECT_TRUE(d->optTooltip[1]->Value());
                EXPECT_TRUE(d->optFont[1]->Value());
                mainwindow_test::clickShown(d->cmdCancel);
            },
            messages);
    }
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(main->FontLarge());
    EXPECT_EQ(main->cmdPanier->toolTip(), QStringLiteral("Déplier le dossier personnel"));
    EXPECT_EQ(ReadSetting(outside::kUserRoot, kSettingToolTips), QStringLiteral("1"));
    closeReader(main);
}
