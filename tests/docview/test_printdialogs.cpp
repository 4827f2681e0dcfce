// The print dialog "Impression" and the export dialog "Exportation": which options the
// window printed from can give, the preselection, the hand-over of the chosen kind once the
// printer or the file is chosen, their keys, their look and the main window's print button.
#include "controls/tlmradio.h"
#include "controls/tlmsimplebutton.h"
#include "core/ui/frmmessage.h"
#include "docview/printdialogs.h"
#include "docview/printexport.h"
#include "host/form.h"
#include "host/resources.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "support/testing.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Selectors that have an option in the print dialog, in the order the dialog is expected to ask
// IsPrintable about them; 11 is not among them, so IsPrintable is never asked about it.
const QList<int> kPrintKinds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13};
// The export dialog's selectors form a subset of the print ones: 4, 5, 8, 9, 12 and 13 have no
// export option, which is why a media-only window gets no export preselection.
const QList<int> kExportKinds = {1, 2, 3, 6, 7, 10};

// The window printed from: answers IsPrintable from a set and records what it was asked.
class FakeTarget : public PrintExportTarget {
public:
    // The kinds IsPrintable answers true for; tests reassign it while a dialog is up to make the
    // shown content change under the dialog.
    QSet<int> printable;
    // Every IsPrintable call in order, repeats kept, so a test can prove each option was asked
    // exactly once by clearing it before an opening.
    QList<int> asked;
    // One entry per PrintExport call: the kind and the file name, which is empty when printing to
    // the printer.
    QList<std::pair<int, QString>> calls;
    // Returned for every part alike, so the export test can check how the dialog turns a title
    // into a file name.
    QString name;
    QString ProposedName(PrintPart) override { return name; }
    bool IsPrintable(PrintPart what) override {
        // Recorded before answering, so kinds refused still show up in asked.
        asked << int(what);
        return printable.contains(int(what));
    }
    void PrintExport(PrintPart what, const QString& fileName) override {
        calls.append({int(what), fileName});
    }
};

void flushDeletes() {
    // Widgets released with deleteLater are only destroyed once DeferredDelete events are
    // delivered, so tests call this before checking that a QPointer went null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The kinds whose option is selected.
template <size_t N> QList<int> selected(const std::array<tlmRadio*, N>& options) {
    QList<int> kinds;
    for (size_t i = 0; i < N; ++i)
        if (options[i] && options[i]->Value())
            kinds << int(i);
    return kinds;
}

// Same walk as selected, collecting the options that are enabled, so the result compares directly
// with a filtered kPrintKinds or kExportKinds.
template <size_t N> QList<int> enabled(const std::array<tlmRadio*, N>& options) {
    QList<int> kinds;
    for (size_t i = 0; i < N; ++i)
        if (options[i] && options[i]->Enabled())
            kinds << int(i);
    return kinds;
}

// Sends a single press or release straight to the widget, without the matching other half that
// QTest::keyClick would add; this lets tests build a lone release or a reordered Ctrl+W sequence.
void sendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent e(type, key, mods);
    QCoreApplication::sendEvent(w, &e);
}

// Each test gets its own FakeTarget, a PDF print setup and scripted file dialogs, installed as
// services for the fixture's lifetime.
class PrintDialogs : public ::testing::Test {
protected:
    // Dialogs left loaded by a test are unloaded here, so the kept export instance and its choice
    // do not carry into the next test.
    void TearDown() override {
        // Only print and export dialogs are unloaded; any other loaded form is left as it is.
        for (host::Form* f : host::loadedForms())
            if (qobject_cast<frmPrint*>(f) || qobject_cast<frmExport*>(f))
                f->unload();
        flushDeletes();
    }

    // Shows dialog modally as the program does (through the modal runner), with act using
    // it while it is up.
    template <class D> void runModal(D* dialog, const std::function<void(D*)>& act) {
        // The runner stands in for the modal loop: it shows the modal widget, makes it the active
        // window so key events reach it, runs act, and returns 0 as the modal result; widgets of
        // any other type get no act.
        host::ScriptedModalRunner runner([&](QWidget* w) {
            if (auto* d = qobject_cast<D*>(w)) {
                d->show();
                QApplication::setActiveWindow(d);
                act(d);
            }
            return 0;
        });
        // The override lasts only for this scope, so exactly this showModal goes through the
        // scripted runner.
        host::ServiceOverride<host::ModalRunner> use(runner);
        dialog->showModal();
        // Counts the widgets run modally during this opening, nested ones included.
        modalRuns += runner.count();
    }

    // A new print dialog over target, as the print button opens one.
    void openPrint(const std::function<void(frmPrint*)>& act) {
        // Each opening builds a new print dialog, whereas openExport reuses frmExport's single
        // instance.
        auto* d = new frmPrint;
        // The target must be set before showModal, since loading the dialog asks the target which
        // options apply.
        d->setTarget(&target);
        runModal<frmPrint>(d, act);
    }

    // The kept export dialog over target, as the tool menu opens it.
    void openExport(const std::function<void(frmExport*)>& act) {
        // Setting the target again on the kept instance is what makes it re-ask the target on each
        // opening.
        frmExport::instance()->setTarget(&target);
        runModal<frmExport>(frmExport::instance(), act);
    }

    FakeTarget target;
    // Counts print setups in count, and its answer decides whether a setup is confirmed.
    host::PdfPrintSetup setup;
    host::ServiceOverride<host::PrintSetup> useSetup{setup};
    // Scripted save dialog: saveAnswer is the path it returns (empty means no file chosen), and it
    // records what it was asked and with which filter, default suffix and proposed path.
    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles{files};
    // The number of modal runs across every opening in the test.
    int modalRuns = 0;
};

} // namespace

// The selection, else the whole text (else, for printing, the media); failing those, the
// first option that can be given, in the order the dialog shows them. The action button is
// usable exactly when an option is chosen.
TEST_F(PrintDialogs, LoadingEnablesWhatTheWindowCanGiveAndPreselects) {
    // One content state of the window, with the option each dialog should preselect; an empty
    // choice means nothing is selected and the action button is disabled.
    struct Case {
        QSet<int> printable;
        QList<int> printChoice, exportChoice;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{2, 3, 4}, {2}, {2}},
        {{3, 4}, {3}, {3}},
        {{4}, {4}, {}},     // media only: the export dialog has no media option
        {{1, 4}, {4}, {1}}, // a picture shown with its result list
        {{1, 6}, {1}, {1}},
        {{6, 10}, {10}, {10}}, // "sources" stands above the archives' "liste"
        {{11}, {}, {}},        // no dialog offers 11
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {2}, {2}},
    };
    // For each case, both dialogs are opened over the same printable set and are expected to
    // enable exactly the offered kinds that are printable.
    for (const Case& c : cases) {
        QStringList kinds;
        for (int k : c.printable)
            kinds << QString::number(k);
        // A label for failure output only; QSet has no defined order, so the kinds may be listed
        // in any order.
        const std::string what = kinds.join(QLatin1Char(' ')).toStdString();
        target.printable = c.printable;
        QList<int> printEnabled, exportEnabled;
        for (int k : kPrintKinds)
            if (c.printable.contains(k))
                printEnabled << k;
        for (int k : kExportKinds)
            if (c.printable.contains(k))
                exportEnabled << k;

        // Cleared so the check after the dialog covers only this opening's questions.
        target.asked.clear();
        openPrint([&](frmPrint* d) {
            EXPECT_EQ(enabled(d->optPrint), printEnabled) << what;
            EXPECT_EQ(selected(d->optPrint), c.printChoice) << what;
            EXPECT_EQ(d->cmdPrint->Enabled(), !c.printChoice.isEmpty()) << what;
            // Annuler closes the dialog without output; the check after the loop confirms that no
            // case printed or exported anything.
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(target.asked, kPrintKinds); // each option asked once, in array order

        target.asked.clear();
        openExport([&](frmExport* d) {
            EXPECT_EQ(enabled(d->optExport), exportEnabled) << what;
            EXPECT_EQ(selected(d->optExport), c.exportChoice) << what;
            EXPECT_EQ(d->cmdExport->Enabled(), !c.exportChoice.isEmpty()) << what;
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(target.asked, kExportKinds);
        // Deletes the cancelled print dialog before the next case opens a new one.
        flushDeletes();
    }
    EXPECT_TRUE(target.calls.isEmpty());
}

// No setTarget on the print dialog, so there is nothing to ask: every option stays disabled and
// nothing is selected.
TEST_F(PrintDialogs, WithoutAWindowToPrintFromEveryOptionIsDisabled) {
    auto* d = new frmPrint;
    runModal<frmPrint>(d, [](frmPrint* p) {
        EXPECT_TRUE(enabled(p->optPrint).isEmpty());
        EXPECT_TRUE(selected(p->optPrint).isEmpty());
        // The click goes to a disabled button, so the print setup must not open.
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
    });
    // The export instance is used without a target set in this test; its action button likewise
    // must not reach the save dialog.
    runModal<frmExport>(frmExport::instance(), [](frmExport* e) {
        EXPECT_TRUE(enabled(e->optExport).isEmpty());
        QTest::mouseClick(e->cmdExport, Qt::LeftButton);
    });
    EXPECT_EQ(setup.count, 0);
    EXPECT_TRUE(files.asked.isEmpty());
}

TEST_F(PrintDialogs, ImprimerHandsTheSelectedKindToThePrinterOnceTheSetupIsConfirmed) {
    // Every option can be given, so a click on any option is what decides the kind.
    target.printable = QSet<int>(kPrintKinds.begin(), kPrintKinds.end());
    for (int kind : kPrintKinds) {
        target.calls.clear();
        QPointer<frmPrint> dialog;
        bool goneBeforePrinting = false;
        openPrint([&](frmPrint* d) {
            dialog = d;
            // The option array is indexed by the selector, so optPrint[kind] is the option for
            // that kind.
            QTest::mouseClick(d->optPrint[size_t(kind)], Qt::LeftButton);
            ASSERT_EQ(selected(d->optPrint), QList<int>{kind});
            // With the setup confirmed, PrintExport is called once with the kind and an empty file
            // name, which means printing rather than a file.
            QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
            // Read right after the click returns: the dialog must be both unloaded and hidden by
            // then.
            goneBeforePrinting = !d->isLoaded() && !d->isVisible();
        });
        ASSERT_EQ(target.calls.size(), 1) << kind;
        EXPECT_EQ(target.calls[0], std::make_pair(kind, QString())) << kind;
        EXPECT_TRUE(goneBeforePrinting) << kind;
        flushDeletes();
        // After the deferred deletes the dialog object itself is gone, not just hidden.
        EXPECT_FALSE(dialog) << kind;
    }
    // The print setup is asked once per kind, so twelve times in all.
    EXPECT_EQ(setup.count, kPrintKinds.size());
}

// With nothing to give the action button says so: disabled, it takes neither a click nor
// Enter.
TEST_F(PrintDialogs, WithNothingToGiveTheActionButtonsAreDisabled) {
    // 11 has no option in either dialog, so nothing is enabled and no action can start.
    target.printable = {11};
    openPrint([&](frmPrint* d) {
        EXPECT_FALSE(d->cmdPrint->Enabled());
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        // Return would normally trigger the default action button; with that button disabled, the
        // dialog must stay loaded and shown.
        QTest::keyClick(d, Qt::Key_Return);
        EXPECT_TRUE(d->isLoaded() && d->isVisible());
    });
    openExport([&](frmExport* d) {
        EXPECT_FALSE(d->cmdExport->Enabled());
        QTest::mouseClick(d->cmdExport, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Return);
        EXPECT_TRUE(d->isLoaded() && d->isVisible());
    });
    EXPECT_EQ(setup.count, 0);
    EXPECT_TRUE(files.asked.isEmpty());
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(PrintDialogs, ACancelledSetupKeepsTheDialogAndItsChoice) {
    target.printable = {2, 3, 13};
    // The setup is refused, so the first click on Imprimer must end without printing.
    setup.answer = false;
    openPrint([&](frmPrint* d) {
        // Option 13 is chosen over the preselected 2, so the test can see that the choice survives
        // the refusal.
        QTest::mouseClick(d->optPrint[13], Qt::LeftButton);
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(setup.count, 1);
        EXPECT_TRUE(d->isLoaded() && d->isVisible());
        EXPECT_EQ(selected(d->optPrint), QList<int>{13});
        EXPECT_TRUE(target.calls.isEmpty());

        // The second click goes through the same dialog; the one call must carry 13, the choice
        // kept from before.
        setup.answer = true; // tried again, confirmed
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    });
    ASSERT_EQ(target.calls.size(), 1);
    EXPECT_EQ(target.calls[0].first, 13);
}

TEST_F(PrintDialogs, ExporterAsksForATextOrRtfFileAndLeavesTheChosenFileToTheExport) {
    QTemporaryDir dir;
    // Text kinds (1, 6) get this filter; the others, which carry formatting, get the RTF one.
    const QString txt = QStringLiteral("Fichiers Texte (*.txt);;Tous fichiers (*)");
    const QString rtf = QStringLiteral("Fichiers RTF (*.rtf);;Tous fichiers (*)");
    struct Case {
        int kind;
        QString filter, suffix;
    };
    const Case cases[] = {{1, txt, "txt"}, {2, rtf, "rtf"}, {3, rtf, "rtf"},
                          {6, txt, "txt"}, {7, rtf, "rtf"}, {10, rtf, "rtf"}};
    target.printable = QSet<int>(kExportKinds.begin(), kExportKinds.end());
    // Leading dots and a slash in the title must not reach the proposed file name:
    // "..Ténèbres/Lumière" is expected to come out as "Ténèbres Lumière" with the kind's suffix.
    target.name = QStringLiteral("..Ténèbres/Lumière");
    // The folder of the last print to a file or export.
    host::rememberOutputFolder(dir.filePath(QStringLiteral("avant.pdf")));
    for (const Case& c : cases) {
        // An earlier file of that name: the save dialog asked; it is the export's to replace.
        const QString path = dir.filePath(QStringLiteral("export%1.%2").arg(c.kind).arg(c.suffix));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("ancien contenu");
        old.close();
        // The save dialog answers with that existing file, as if the user accepted overwriting it.
        files.saveAnswer = path;
        target.calls.clear();
        openExport([&](frmExport* d) {
            QTest::mouseClick(d->optExport[size_t(c.kind)], Qt::LeftButton);
            QTest::mouseClick(d->cmdExport, Qt::LeftButton);
            // The export dialog unloads once the file is chosen, before the check after it.
            EXPECT_FALSE(d->isLoaded()) << c.kind;
        });
        EXPECT_EQ(files.saveFilter, c.filter) << c.kind;
        EXPECT_EQ(files.defaultSuffix, c.suffix) << c.kind;
        // What goes out is proposed under its title, made a file name, where the last went.
        EXPECT_EQ(files.proposedPath, dir.filePath(QStringLiteral("Ténèbres Lumière.") + c.suffix))
            << c.kind;
        ASSERT_EQ(target.calls.size(), 1) << c.kind;
        // The chosen path is passed through unchanged as PrintExport's file name.
        EXPECT_EQ(target.calls[0], std::make_pair(c.kind, path)) << c.kind;
        ASSERT_TRUE(old.open(QIODevice::ReadOnly)) << c.kind;
        // FakeTarget writes nothing, so unchanged old content shows that the dialog neither
        // removes nor empties the chosen file itself.
        EXPECT_EQ(old.readAll(), QByteArray("ancien contenu")) << c.kind;
        old.close();
        flushDeletes();
    }
}

TEST_F(PrintDialogs, NoFileChosenKeepsTheExportDialogOpen) {
    target.printable = {2, 3};
    // An empty answer stands for a save dialog that was cancelled.
    files.saveAnswer.clear();
    openExport([&](frmExport* d) {
        // Nothing is clicked first, so the preselected 2 (the selection) is the choice the save
        // dialog was opened for.
        QTest::mouseClick(d->cmdExport, Qt::LeftButton);
        EXPECT_EQ(files.asked.size(), 1);
        EXPECT_TRUE(d->isLoaded() && d->isVisible());
        // The choice is kept, so a second click on Exporter asks for a file again with the same
        // kind.
        EXPECT_EQ(selected(d->optExport), QList<int>{2});
    });
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(PrintDialogs, EscAndEnterActOnlyOnKeysPressedHere) {
    // With 2 and 3 offered, 2 is preselected; that is the kind Enter prints.
    target.printable = {2, 3};
    enum Way {
        EscClick,
        EscReleaseOnly,
        EnterOnOption,
        EnterOnAnnuler,
        EscAnnulerDisabled,
        EnterImprimerDisabled,
        CtrlShiftW,
        AltW,
        CtrlWCtrlLetGoFirst
    };
    struct Case {
        Way way;
        // Whether the dialog is unloaded right after the keys, checked while still inside the
        // modal run.
        bool unloaded;
        bool printed;
    };
    const Case cases[] = {
        {EscClick, true, false},
        {EscReleaseOnly, false, false},
        {EnterOnOption, true, true},
        {EnterOnAnnuler, true, false},
        {EscAnnulerDisabled, false, false},
        {EnterImprimerDisabled, false, false},
        {CtrlShiftW, false, false},
        {AltW, false, false},
        {CtrlWCtrlLetGoFirst, true, false},
    };
    for (const Case& c : cases) {
        target.calls.clear();
        // Reset per case so each case's setup count is checked alone.
        setup.count = 0;
        QPointer<frmPrint> dialog;
        openPrint([&](frmPrint* d) {
            dialog = d;
            switch (c.way) {
            case EscClick:
                QTest::keyClick(d, Qt::Key_Escape);
                break;
            // Only the release is sent; a dialog that acted on releases alone would close here.
            case EscReleaseOnly: // pressed in another window before the dialog opened
                sendKey(d, QEvent::KeyRelease, Qt::Key_Escape);
                break;
            case EnterOnOption:
                // Focus on an option, not a button, so Enter goes to the dialog's default action
                // and prints.
                d->optPrint[3]->setFocus();
                QTest::keyClick(d->optPrint[3], Qt::Key_Return);
                break;
            case EnterOnAnnuler: // the focused button takes Enter itself
                d->cmdCancel->setFocus();
                QTest::keyClick(d->cmdCancel, Qt::Key_Return);
                break;
            case EscAnnulerDisabled:
                // Disabling Annuler must also disable Esc, which would otherwise stand for it.
                d->cmdCancel->setEnabled(false);
                QTest::keyClick(d, Qt::Key_Escape);
                break;
            case EnterImprimerDisabled:
                d->cmdPrint->setEnabled(false);
                QTest::keyClick(d, Qt::Key_Return);
                break;
            case CtrlShiftW:
                // Only Ctrl+W without other modifiers closes; Ctrl+Shift+W and Alt+W leave the
                // dialog up.
                QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case AltW:
                QTest::keyClick(d, Qt::Key_W, Qt::AltModifier);
                break;
            case CtrlWCtrlLetGoFirst: // the W went down with Ctrl: Ctrl+W still
                // Ctrl down, W down with Ctrl, Ctrl up, then W up with no modifier: the shortcut
                // counts from the press, so the dialog still closes.
                sendKey(d, QEvent::KeyPress, Qt::Key_Control);
                sendKey(d, QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
                sendKey(d, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
                sendKey(d, QEvent::KeyRelease, Qt::Key_W);
                break;
            }
            EXPECT_EQ(!d->isLoaded(), c.unloaded) << c.way;
        });
        EXPECT_EQ(target.calls.size(), c.printed ? 1 : 0) << c.way;
        EXPECT_EQ(setup.count, c.printed ? 1 : 0) << c.way;
        // Cases that left the dialog loaded unload it here, so the next case opens a new one.
        if (dialog)
            dialog->unload();
        flushDeletes();
    }
}

TEST_F(PrintDialogs, EnterInTheExportDialogExportsTheChoice) {
    // Only 3 is offered, so it is preselected, and Enter alone goes through the save dialog to the
    // export.
    target.printable = {3};
    files.saveAnswer = QStringLiteral("/tmp/volcan.rtf");
    openExport([&](frmExport* d) { QTest::keyClick(d, Qt::Key_Return); });
    ASSERT_EQ(target.calls.size(), 1);
    EXPECT_EQ(target.calls[0], std::make_pair(3, files.saveAnswer));
}

TEST_F(PrintDialogs, CtrlWUnloadsImpressionButOnlyHidesExportation) {
    target.printable = {2, 3};
    QPointer<frmPrint> print;
    openPrint([&](frmPrint* d) {
        print = d;
        // Ctrl+W unloads the print dialog; after the deferred deletes it no longer exists.
        QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(d->isLoaded());
    });
    flushDeletes();
    EXPECT_FALSE(print);

    QPointer<frmExport> first;
    QPoint place;
    openExport([&](frmExport* d) {
        first = d;
        // A choice other than the preselected one, so the reopenings can show whether it is kept.
        QTest::mouseClick(d->optExport[3], Qt::LeftButton);
        // The position is taken before hiding, so the reopenings can be compared with it.
        place = d->pos();
        QTest::keyClick(d, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(d->isLoaded());
        // Ctrl+W on the export dialog only hides it; it stays loaded as the kept instance.
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(first);

    // The window's content changed meanwhile: the kept dialog comes back at its place with its
    // choice where that still applies, and offers what the window can give now.
    const struct {
        QSet<int> printable;
        QList<int> enabled, selected;
    } reopenings[] = {
        {{2, 3, 10}, {2, 3, 10}, {3}}, // the choice still applies: kept
        {{1}, {1}, {1}},               // it no longer does, nor 2 or 3: the one offered
        {{}, {}, {}},                  // nothing to give: nothing chosen
        {{1, 2}, {1, 2}, {2}},         // nothing chosen, a selection there: preselected
    };
    for (const auto& r : reopenings) {
        // The four expected enabled lists have different sizes (3, 1, 0, 2), so the size names the
        // case in failures.
        SCOPED_TRACE(r.enabled.size());
        target.printable = r.printable;
        frmExport* again = nullptr;
        // This runner only records which widget was run modally and returns at once; no act runs,
        // so the dialog is inspected afterwards.
        host::ScriptedModalRunner reopen([&](QWidget* w) {
            again = qobject_cast<frmExport*>(w);
            return 0;
        });
        {
            // The braces end the override right after Open, so later modal runs go back to the
            // fixture's runner.
            host::ServiceOverride<host::ModalRunner> use(reopen);
            frmExport::Open(&target);
        }
        // Open must reuse the instance hidden by Ctrl+W rather than build a new export dialog.
        EXPECT_EQ(again, first.data());
        EXPECT_EQ(enabled(first->optExport), r.enabled);
        // The steps build on each other: after the empty case nothing was chosen, so in the last
        // case the selection 2 is preselected rather than 1.
        EXPECT_EQ(selected(first->optExport), r.selected);
        EXPECT_EQ(first->cmdExport->Enabled(), !r.selected.isEmpty());
        EXPECT_EQ(first->pos(), place);
        EXPECT_TRUE(target.calls.isEmpty());
    }
}

// An option that stopped applying while the dialog was up says so, writes nothing and is
// offered no longer; the dialog stays for another choice.
TEST_F(PrintDialogs, AnOptionThatNoLongerAppliesIsSaidAndNothingGoesOut) {
    // The messages said while the dialog is up, answered with OK.
    QStringList said;
    // Stands in for the modal loop of message boxes only: it records each frmMessage's label text
    // and returns 1, as if OK were pressed.
    host::ScriptedModalRunner messages([&](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            said << m->lbl->text();
        return 1;
    });
    files.saveAnswer = QStringLiteral("/tmp/jamais.rtf");
    target.printable = {1, 3};
    openExport([&](frmExport* d) {
        // Option 3 is chosen while it still applies; the content then changes to make it
        // inapplicable before the click.
        QTest::mouseClick(d->optExport[3], Qt::LeftButton);
        target.printable = {1};
        // Installed inside the dialog's run, so only the message shown by the click goes to this
        // runner; leaving the scope puts the outer runner back.
        host::ServiceOverride<host::ModalRunner> use(messages);
        QTest::mouseClick(d->cmdExport, Qt::LeftButton);
        // The dialog stays shown after the message, offering what now applies: only 1, which is
        // then selected.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(enabled(d->optExport), QList<int>{1});
        EXPECT_EQ(selected(d->optExport), QList<int>{1});
    });
    // The message names the option by its caption, in guillemets, and ends with what was not done
    // (exported).
    EXPECT_EQ(said, QStringList{QStringLiteral(
                        "« totalité » ne s'applique plus à ce qui est affiché : rien n'a été "
                        "exporté.")});
    // The save dialog is never opened, because the check comes before asking for a file.
    EXPECT_TRUE(files.asked.isEmpty());
    EXPECT_TRUE(target.calls.isEmpty());

    said.clear();
    target.printable = {2, 3};
    openPrint([&](frmPrint* d) {
        // Selection 2 is preselected and stops applying; afterwards the dialog falls back to the
        // whole text, 3.
        target.printable = {3};
        host::ServiceOverride<host::ModalRunner> use(messages);
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(selected(d->optPrint), QList<int>{3});
    });
    EXPECT_EQ(said, QStringList{QStringLiteral("« Sélection seulement » ne s'applique plus à ce "
                                               "qui est affiché : rien n'a été imprimé.")});
    // For printing, the check comes before the setup, so the setup is never opened.
    EXPECT_EQ(setup.count, 0);
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(PrintDialogs, AnnulerAndTheCloseButtonUnload) {
    // Way 0 clicks Annuler; way 1 clicks the title bar's close button.
    for (int way = 0; way < 2; ++way) {
        QPointer<frmExport> dialog;
        openExport([&](frmExport* d) {
            dialog = d;
            if (way == 0) {
                QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
            } else {
                // The close button is the title bar's button 1; the click lands at its centre in
                // dialog coordinates.
                const QPoint close = d->titleBar.buttonRect(1).center();
                QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, close);
            }
            EXPECT_FALSE(d->isLoaded()) << way;
        });
        flushDeletes();
        // Both ways delete the dialog once deferred deletes run, not just hide it as Ctrl+W does.
        EXPECT_FALSE(dialog) << way;
        EXPECT_NE(frmExport::instance(), nullptr); // the next opening makes a new one
    }
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(PrintDialogs, PlacesFollowTheDesignInPixels) {
    openPrint([&](frmPrint* d) {
        // The frame and the buttons are placed relative to the dialog and offset by the client
        // area's corner, while the options are placed relative to their frame.
        const QPoint client = d->contentsRect().topLeft();
        EXPECT_EQ(d->contentsRect().size(), QSize(226, 319));
        EXPECT_EQ(d->fraOptions->geometry(), QRect(client + QPoint(14, 7), QSize(192, 280)));
        EXPECT_EQ(d->optPrint[1]->geometry(), QRect(12, 14, 97, 17));
        EXPECT_EQ(d->optPrint[13]->geometry(), QRect(12, 119, 178, 17));
        EXPECT_EQ(d->optPrint[9]->geometry(), QRect(12, 260, 139, 17));
        // The label stands one pixel left of the frame's edge.
        EXPECT_EQ(d->Lbl[1]->pos(), QPoint(-1, 41));
        EXPECT_EQ(d->Lbl[3]->pos(), QPoint(0, 198));
        // Only the position of this label is fixed; its size comes from its text.
        EXPECT_EQ(d->Lbl[3]->size(), d->Lbl[3]->sizeHint()); // sized to its text
        EXPECT_EQ(d->cmdPrint->geometry(), QRect(client + QPoint(44, 293), QSize(59, 17)));
        EXPECT_EQ(d->cmdCancel->geometry(), QRect(client + QPoint(113, 293), QSize(59, 17)));
    });
    openExport([&](frmExport* d) {
        const QPoint client = d->contentsRect().topLeft();
        EXPECT_EQ(d->contentsRect().size(), QSize(220, 201));
        EXPECT_EQ(d->fraOptions->geometry(), QRect(client + QPoint(15, 8), QSize(165, 156)));
        EXPECT_EQ(d->optExport[1]->geometry(), QRect(12, 15, 119, 17));
        EXPECT_EQ(d->optExport[7]->geometry(), QRect(13, 136, 97, 17));
        EXPECT_EQ(d->Lbl[2]->pos(), QPoint(0, 105));
        EXPECT_EQ(d->cmdExport->geometry(), QRect(client + QPoint(41, 174), QSize(59, 17)));
    });
}

TEST_F(PrintDialogs, TheirLook) {
    openPrint([&](frmPrint* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Impression"));
        // The icons are compared as images, each from its resource bitmap, with 2013 for printing
        // and 2008 for export.
        EXPECT_EQ(d->titleBar.ResIcon().toImage(), host::resBitmap(2013).toImage());
        const tlmRadio* r = d->optPrint[2];
        EXPECT_EQ(r->Caption(), QStringLiteral("Sélection seulement"));
        // Options carry a tag naming their group; the selection option is tagged as part of the
        // shown text and option 9 as part of the archives.
        EXPECT_EQ(host::tag(r), QStringLiteral("TEXTE AFFICHÉ"));
        EXPECT_EQ(host::tag(d->optPrint[9]), QStringLiteral("MES ARCHIVES"));
        EXPECT_EQ(r->Font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(r->Font().pointSizeF(), 9.0);
        EXPECT_EQ(r->ForeColor(), 0x7D4123u);
        EXPECT_EQ(r->HiliteColor(), 0x7D4123u);
        EXPECT_EQ(r->DisableColor(), 0xBEBEBEu);
        EXPECT_EQ(r->AlignV(), 2);
        EXPECT_EQ(d->Lbl[0]->text(), QStringLiteral("NAVIGATEUR EN COURS"));
        EXPECT_TRUE(d->Lbl[0]->font().bold());
        EXPECT_EQ(d->cmdPrint->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(d->cmdPrint->font().pointSizeF(), 8.25);
        EXPECT_EQ(d->cmdPrint->BackColorDisabled(), 0xBEBEBEu);
        EXPECT_EQ(d->cmdPrint->ForeColorDisabled(), 0xC29484u);
        // Only Annuler has a tooltip in the print dialog; Imprimer has an empty one.
        EXPECT_EQ(d->cmdPrint->toolTip(), QString());
        EXPECT_EQ(d->cmdCancel->toolTip(), QStringLiteral("Annuler et fermer la fenêtre"));
        // The outline along the client area's inner edge.
        const QRect c = d->contentsRect();
        EXPECT_EQ(testing_support::pixel(d, c.left(), c.top() + 50), QColor(0x84, 0x94, 0xC2));
        EXPECT_EQ(testing_support::pixel(d, c.right(), c.bottom() - 5), QColor(0x84, 0x94, 0xC2));
    });
    openExport([&](frmExport* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Exportation"));
        EXPECT_EQ(d->titleBar.ResIcon().toImage(), host::resBitmap(2008).toImage());
        EXPECT_EQ(d->optExport[1]->Caption(), QStringLiteral("liste de résultats"));
        EXPECT_EQ(host::tag(d->optExport[1]), QStringLiteral("NAVIGATEUR"));
        EXPECT_EQ(d->cmdExport->toolTip(), QStringLiteral("Exporter votre sélection"));
        EXPECT_EQ(d->cmdCancel->toolTip(), QStringLiteral("Annuler et fermer la fenêtre"));
    });
}

// ---- over the real main window ----

namespace {

// Gives the tests a real main window as main.
class PrintButton : public mainwindow_test::WithMainWindow {};

} // namespace

TEST_F(PrintButton, OpensANewImpressionModallyOverTheMainWindow) {
    QList<QPointer<frmPrint>> shown;
    host::ScriptedModalRunner runner([&](QWidget* w) {
        // Only print dialogs are checked and unloaded at once; any other modal widget returns 0
        // untouched.
        if (auto* d = qobject_cast<frmPrint*>(w)) {
            shown << d;
            EXPECT_TRUE(d->isLoaded());
            EXPECT_EQ(d->parentWidget(), main.data()); // owned by the main window
            d->unload();
        }
        return 0;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);
    // Each Click is emitted directly on the main window's print button, so no mouse event is
    // involved.
    for (int i = 0; i < 2; ++i)
        emit main->cmdPrint->Click();
    // Two clicks give two modal runs and two separate dialogs, so the print dialog is never
    // reused.
    EXPECT_EQ(runner.count(), 2);
    ASSERT_EQ(shown.size(), 2);
    flushDeletes();
    // The first dialog, unloaded in its run, is deleted after the deferred deletes.
    EXPECT_FALSE(shown[0]);
}
