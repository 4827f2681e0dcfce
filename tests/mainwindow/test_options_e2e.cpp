// The options dialog over the real main window: the article font it chooses reaches the
// window, and its volume slider finds the window's player.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/ui/frmmessage.h"
#include "core/ui/frmoptions.h"
#include "host/services.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/media/audiodevices.h"
#include "outside/media/mediaplayer.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTest>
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
