// The options dialog: its three stored choices, tool tips applied at once, and the volume
// slider over the main window's media player.
#include "contentfixture.h"
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "core/ui/frmoptions.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "outside/library/contentbase.h"
#include "outside/media/audiodevices.h"
#include "outside/media/mediaplayer.h"
#include "shownmessages.h"
#include "support/errorlog.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Track 2295 and knob 105 twips wide from 585: the knob travels s = 2190 twips.
constexpr int kTrackLeft = 585;
constexpr int kTravel = 2190;

// The main window as the dialog sees it: its role (the media player, the article font), and
// a control of its own whose tool tip follows the setting. The real main window lives above
// this library; its own test opens the dialog over it.
class FakeMain : public host::Form, public OptionsRole {
    Q_OBJECT
public:
    FakeMain() {
        setObjectName(QStringLiteral("frmMain"));
        player = new outside::MediaPlayer(this);
        button = new tlmSimpleButton(this);
        host::setTag(button, QStringLiteral("Chercher"));
        button->setShowTips(true);
    }
    bool FontLarge() const override { return fontLarge; }
    void setFontLarge(bool large) override { fontLarge = large; }
    void autoSaveTurnedOff() override { ++autoSaveOffs; }
    outside::MediaPlayer* mediaPlayer() const override {
        if (playerFails)
            throw host::Error(5, QStringLiteral("lecteur perdu"));
        return player;
    }

    QPointer<outside::MediaPlayer> player;
    bool playerFails = false;
    tlmSimpleButton* button;
    bool fontLarge = false;
    int autoSaveOffs = 0;
};

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void sendMouse(QWidget* w, QEvent::Type type, double x, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF local(x, 5);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Presses the knob at x pixels, moves the mouse to x + dx (pixels of the knob as it was
// pressed) with the button held, and releases.
void drag(QWidget* knob, double x, double dx) {
    sendMouse(knob, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    sendMouse(knob, QEvent::MouseMove, x + dx, Qt::NoButton, Qt::LeftButton);
    sendMouse(knob, QEvent::MouseButtonRelease, x + dx, Qt::LeftButton, Qt::NoButton);
}

class Options : public core_test::WithContentBase {
protected:
    void SetUp() override {
        WithContentBase::SetUp();
        main = new FakeMain;
        main->load();
        setMainWindow(main);
        // As the main window hands its role to the dialog it makes.
        host::SingleForm<frmOptions>::makeWith(
            [main = main] { return new frmOptions(nullptr, host::RoleRef<OptionsRole>(*main)); });
    }

    void TearDown() override {
        for (host::Form* f : host::loadedForms())
            if (qobject_cast<frmOptions*>(f))
                f->unload();
        flushDeletes();
        host::SingleForm<frmOptions>::makeWith({});
        setMainWindow(nullptr);
        delete main.data();
        flushDeletes();
        WithContentBase::TearDown();
    }

    frmOptions* open() {
        frmOptions* d = frmOptions::instance();
        d->load();
        d->show();
        return d;
    }

    QString stored(const QString& name) const {
        return g_ContentBase->GetSetting(outside::kUserRoot, name);
    }
    void store(const QString& name, const QString& value) {
        g_ContentBase->SaveSetting(outside::kUserRoot, name, value);
    }

    outside::FixedAudioDevices devices{true};
    host::ServiceOverride<outside::AudioDevices> useDevices{devices};
    core_test::ShownMessages messages;
    QPointer<FakeMain> main;
};

} // namespace

TEST_F(Options, SetUpShowsTheStoredChoicesAndWritesBackDefaults) {
    struct Case {
        const char* toolTips; // nullptr: absent
        const char* autoSave;
        bool fontLarge;
        int tipsChoice, saveChoice, fontChoice;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, 0, 0, 0},
        {"0", "0", true, 1, 1, 1},
        {"oui", "", false, 1, 0, 0}, // any other text than "1" is "non"; empty reads as absent
    };
    for (const Case& c : cases) {
        core_test::userSettings().clear();
        if (c.toolTips)
            store(QStringLiteral("ToolTips"), QString::fromLatin1(c.toolTips));
        if (c.autoSave)
            store(QStringLiteral("AutoSave"), QString::fromLatin1(c.autoSave));
        main->fontLarge = c.fontLarge;
        frmOptions* d = open();
        EXPECT_TRUE(d->optTooltip[c.tipsChoice]->Value()) << c.tipsChoice;
        EXPECT_FALSE(d->optTooltip[1 - c.tipsChoice]->Value());
        EXPECT_TRUE(d->optSave[c.saveChoice]->Value());
        EXPECT_FALSE(d->optSave[1 - c.saveChoice]->Value());
        EXPECT_TRUE(d->optFont[c.fontChoice]->Value());
        EXPECT_FALSE(d->optFont[1 - c.fontChoice]->Value());
        // Read with a default: written back when absent or empty.
        EXPECT_EQ(stored(QStringLiteral("ToolTips")),
                  c.toolTips ? QString::fromLatin1(c.toolTips) : QStringLiteral("1"));
        EXPECT_EQ(stored(QStringLiteral("AutoSave")), c.autoSave && *c.autoSave
                                                          ? QString::fromLatin1(c.autoSave)
                                                          : QStringLiteral("1"));
        d->unload();
        flushDeletes();
    }
}

TEST_F(Options, ValiderStoresTheChoicesAndAppliesToolTipsAtOnce) {
    store(QStringLiteral("File1"), QStringLiteral("/home/lecteur/dossier.qz"));
    ApplyToolTips(main, true);
    ASSERT_EQ(main->button->toolTip(), QStringLiteral("Chercher"));
    frmOptions* d = open();
    QPointer<frmOptions> alive(d);
    d->optTooltip[1]->setValue(true);
    d->optFont[1]->setValue(true);
    d->optSave[1]->setValue(true);
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);

    EXPECT_EQ(stored(QStringLiteral("ToolTips")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("LargeFonts")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("AutoSave")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("File1")), QString()); // the last archive is forgotten
    EXPECT_EQ(main->autoSaveOffs, 1);                      // and what kept it goes
    EXPECT_TRUE(main->fontLarge);
    EXPECT_EQ(main->button->toolTip(), QString()); // every loaded window, at once
    EXPECT_FALSE(alive && alive->isLoaded());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(Options, ValiderWithAutoSaveKeepsTheLastArchive) {
    store(QStringLiteral("File1"), QStringLiteral("/home/lecteur/dossier.qz"));
    store(QStringLiteral("ToolTips"), QStringLiteral("0"));
    ApplyToolTips(main, false);
    frmOptions* d = open();
    d->optTooltip[0]->setValue(true);
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("ToolTips")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("LargeFonts")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("AutoSave")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("File1")), QStringLiteral("/home/lecteur/dossier.qz"));
    EXPECT_EQ(main->autoSaveOffs, 0);
    EXPECT_EQ(main->button->toolTip(), QStringLiteral("Chercher"));
}

// Nowhere to store, or a settings folder that takes no file: one message, the dialog stays
// open with the reader's choices, and nothing of them is stored nor applied.
TEST_F(Options, AStoringFailureIsShownAndTheDialogStays) {
    enum Way { NoBase, ReadOnlyFolder };
    for (Way way : {NoBase, ReadOnlyFolder}) {
        SCOPED_TRACE(way == NoBase ? "no base" : "read-only folder");
        messages.texts.clear();
        messages.titles.clear();
        ApplyToolTips(main, true);
        frmOptions* d = open();
        QPointer<frmOptions> alive(d);
        d->optTooltip[1]->setValue(true);
        d->optFont[1]->setValue(true);
        std::shared_ptr<outside::ContentBase> base = g_ContentBase;
        {
            std::optional<testing_support::UnwritableSettingsFolder> refusing;
            if (way == NoBase)
                g_ContentBase.reset();
            else
                refusing.emplace();
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        }
        g_ContentBase = base;
        ASSERT_EQ(messages.texts.size(), 1);
        if (way == ReadOnlyFolder) {
            EXPECT_TRUE(messages.texts[0].startsWith(
                QStringLiteral("(105) Réglage non enregistré : le fichier des réglages ne peut "
                               "pas être écrit : ")))
                << messages.texts[0].toStdString();
            EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur 0x80040069"));
        }
        ASSERT_TRUE(alive && alive->isLoaded());
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->optTooltip[1]->Value());
        EXPECT_TRUE(d->optFont[1]->Value());
        EXPECT_EQ(stored(QStringLiteral("ToolTips")), QStringLiteral("1"));
        EXPECT_EQ(stored(QStringLiteral("LargeFonts")), QString());
        EXPECT_EQ(main->button->toolTip(), QStringLiteral("Chercher"));
        EXPECT_FALSE(main->fontLarge);
        d->unload();
        flushDeletes();
    }
}

TEST_F(Options, EscAnnulerAndCloseStoreNothingButTheVolumeStays) {
    for (int way = 0; way < 3; ++way) {
        main->player->setVolume(-2000);
        frmOptions* d = open();
        QPointer<frmOptions> alive(d);
        d->optTooltip[1]->setValue(true);
        QTest::mouseClick(d->Image3, Qt::LeftButton);
        if (way == 0)
            QTest::keyClick(d, Qt::Key_Escape);
        else if (way == 1)
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        else
            d->close(); // the caption's close button
        EXPECT_FALSE(alive && alive->isLoaded()) << way;
        EXPECT_EQ(stored(QStringLiteral("ToolTips")), QStringLiteral("1")) << way;
        EXPECT_EQ(main->player->Volume(), -1800) << way;
        flushDeletes();
    }
}

TEST_F(Options, EnterValidatesUnlessAButtonHasTheFocus) {
    frmOptions* d = open();
    d->optFont[1]->setValue(true);
    d->cmdCancel->setFocus();
    // On a button Enter is the button's own: here Annuler.
    QTest::keyClick(d->cmdCancel, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("LargeFonts")), QString());
    flushDeletes();

    d = open();
    QPointer<frmOptions> alive(d);
    d->optFont[1]->setValue(true);
    QTest::keyClick(d->optFont[1], Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("LargeFonts")), QStringLiteral("1"));
    EXPECT_FALSE(alive && alive->isLoaded());
}

TEST_F(Options, CtrlWHidesAndTheNextOpeningShowsTheSameChoices) {
    frmOptions* d = open();
    d->optSave[1]->setValue(true);
    QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(d->isLoaded());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored(QStringLiteral("AutoSave")), QStringLiteral("1")); // nothing stored
    store(QStringLiteral("AutoSave"), QStringLiteral("1"));

    // Opened again without a new set-up: the choice made before stays.
    host::ScriptedModalRunner reopen([](QWidget* w) {
        w->show();
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> use(reopen);
    EXPECT_EQ(frmOptions::instance(), d);
    d->showModal();
    EXPECT_TRUE(d->optSave[1]->Value());
}

TEST_F(Options, KnobPlaceFollowsThePlayersVolume) {
    const std::pair<qint32, int> cases[] = {
        {-2000, kTrackLeft},
        {0, kTrackLeft + kTravel},
        {-1000, kTrackLeft + kTravel / 2},
        {-5000, kTrackLeft}, // below the program's range: the left end
    };
    for (const auto& [volume, left] : cases) {
        main->player->setVolume(volume);
        frmOptions* d = open();
        EXPECT_EQ(d->knobLeft(), left) << volume;
        EXPECT_EQ(d->imgCursor->x(), d->contentsRect().left() + qRound(left / 15.0)) << volume;
        EXPECT_EQ(d->imgCursor->toolTip(), QStringLiteral("Modifier le niveau sonore"));
        d->unload();
        flushDeletes();
    }
}

TEST_F(Options, StepArrowsMoveTheKnobATenthAndSetTheVolume) {
    main->player->setVolume(-2000);
    frmOptions* d = open();
    QTest::mouseClick(d->Image3, Qt::LeftButton);
    EXPECT_EQ(d->knobLeft(), kTrackLeft + 219);
    EXPECT_EQ(d->levelOfKnob(), 200);
    EXPECT_EQ(main->player->Volume(), -1800);
    for (int i = 0; i < 12; ++i) // ten reach the end; more do nothing
        QTest::mouseClick(d->Image3, Qt::LeftButton);
    EXPECT_EQ(d->knobLeft(), kTrackLeft + kTravel);
    EXPECT_EQ(main->player->Volume(), 0);

    // A double click steps twice (its click, then the double click).
    main->player->setVolume(-2000);
    d->unload();
    flushDeletes();
    d = open();
    // As the window system delivers it: press, release, double click, release.
    sendMouse(d->Image3, QEvent::MouseButtonPress, 3, Qt::LeftButton, Qt::LeftButton);
    sendMouse(d->Image3, QEvent::MouseButtonRelease, 3, Qt::LeftButton, Qt::NoButton);
    sendMouse(d->Image3, QEvent::MouseButtonDblClick, 3, Qt::LeftButton, Qt::LeftButton);
    sendMouse(d->Image3, QEvent::MouseButtonRelease, 3, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(d->levelOfKnob(), 400);
    EXPECT_EQ(main->player->Volume(), -1600);
}

// A step that fails is logged under the gesture that made it: the click, then the double
// click the window system adds to it.
TEST_F(Options, AFailingVolumeStepIsLoggedUnderTheClickOrTheDoubleClick) {
    main->player->setVolume(-2000);
    frmOptions* d = open();
    main->playerFails = true;
    testing_support::ErrorLog log;
    sendMouse(d->Image3, QEvent::MouseButtonPress, 3, Qt::LeftButton, Qt::LeftButton);
    sendMouse(d->Image3, QEvent::MouseButtonRelease, 3, Qt::LeftButton, Qt::NoButton);
    sendMouse(d->Image3, QEvent::MouseButtonDblClick, 3, Qt::LeftButton, Qt::LeftButton);
    sendMouse(d->Image3, QEvent::MouseButtonRelease, 3, Qt::LeftButton, Qt::NoButton);
    QStringList sources;
    for (const host::Error& e : log.errors)
        sources << e.source();
    EXPECT_EQ(sources, (QStringList{QStringLiteral("frmOptions.Image3.Click"),
                                    QStringLiteral("frmOptions.Image3.DblClick")}));
}

TEST_F(Options, StepDownNearTheLeftEndStopsThere) {
    main->player->setVolume(91 - 2000); // the knob 100 twips from the left end
    frmOptions* d = open();
    ASSERT_EQ(d->knobLeft(), kTrackLeft + 100);
    QTest::mouseClick(d->Image2, Qt::LeftButton);
    EXPECT_EQ(d->knobLeft(), kTrackLeft);
    EXPECT_EQ(main->player->Volume(), -2000);
    QTest::mouseClick(d->Image2, Qt::LeftButton); // at the end: nothing
    EXPECT_EQ(d->knobLeft(), kTrackLeft);
}

TEST_F(Options, DraggingTheKnobSetsTheVolumeAndStopsAtTheEnds) {
    main->player->setVolume(-1000);
    frmOptions* d = open();
    const int start = d->knobLeft();
    drag(d->imgCursor, 2, 10); // 150 twips to the right
    EXPECT_EQ(d->knobLeft(), start + 150);
    EXPECT_EQ(d->levelOfKnob(), qRound((start + 150 - kTrackLeft) * 2000.0 / kTravel));
    EXPECT_EQ(main->player->Volume(), d->levelOfKnob() - 2000);

    drag(d->imgCursor, 2, 200); // far beyond the right end: stays where it last fitted
    EXPECT_EQ(d->knobLeft(), start + 150);
    drag(d->imgCursor, 2, -200);
    EXPECT_EQ(d->knobLeft(), start + 150);
    drag(d->imgCursor, 2, -(start + 150 - kTrackLeft) / 15.0); // exactly to the left end
    EXPECT_EQ(d->knobLeft(), kTrackLeft);
    EXPECT_EQ(main->player->Volume(), -2000);
}

TEST_F(Options, WithoutASoundDeviceTheKnobRestsAndSaysSo) {
    devices.setPresent(false);
    store(QStringLiteral("ToolTips"), QStringLiteral("0")); // the knob's tip stays all the same
    main->player->setVolume(-1000);
    frmOptions* d = open();
    EXPECT_EQ(d->GetVolumeLevel(), frmOptions::kNoSound);
    EXPECT_EQ(d->knobLeft(), kTrackLeft);
    EXPECT_EQ(d->imgCursor->toolTip(), QStringLiteral("Aucun gestionnaire audio installé."));
    EXPECT_EQ(d->cmdSave->toolTip(), QString()); // a control of ours follows the setting

    drag(d->imgCursor, 2, 10);
    EXPECT_EQ(d->knobLeft(), kTrackLeft);
    EXPECT_EQ(main->player->Volume(), -1000);

    // The arrows still move the knob and give the player its volume.
    QTest::mouseClick(d->Image3, Qt::LeftButton);
    EXPECT_EQ(main->player->Volume(), -1800);
}

TEST_F(Options, WithoutAPlayerNothingFails) {
    delete main->player;
    frmOptions* d = open();
    EXPECT_EQ(d->GetVolumeLevel(), frmOptions::kNoSound);
    qint16 level = 2500;
    d->SetVolumeLevel(level);
    EXPECT_EQ(level, 2000);
    level = -3;
    d->SetVolumeLevel(level);
    EXPECT_EQ(level, 0);
    QTest::mouseClick(d->Image3, Qt::LeftButton);
    drag(d->imgCursor, 2, 10);
    EXPECT_EQ(d->knobLeft(), kTrackLeft + 219);
}

#include "test_options.moc"
