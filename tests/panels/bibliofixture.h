/*
 * A gtest fixture that opens the real main window over a temporary base of ten works and makes
 * frmBiblio take its assistant from a RecordingAssistant. RecordingAssistant derives from
 * LibraryAssistant: it logs each call, keeps its own list of chosen criterion indices, and builds
 * result lists whose length comes from a replaceable count function. SetUp writes and opens the
 * base, shows the window and only then installs the assistant source; TearDown unloads any window
 * and clears the source before the main-window teardown. The helpers open the window, click
 * buttons under a manual clock, move to a page through cmdBackContent and cmdChoixAssist, and
 * report which buttons of a group are on or enabled.
 */
#pragma once
// The library assistant window over the real main window and a small base of ten works,
// driven by a recording assistant object whose answers each test sets.
#include "controls/tlmsimplebutton.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basedata.h"
#include "outside/library/basewriter.h"
#include "outside/library/documentlist.h"
#include "outside/library/errors.h"
#include "outside/library/libraryassistant.h"
#include "panels/frmbiblio.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

namespace biblio_test {

using ListPtr = std::shared_ptr<outside::DocumentList>;

// The ten works get ids 9001 to 9010.
inline constexpr qint32 kFirstWork = 9001;
inline constexpr int kWorks = 10;

// Every criterion the window names, then the univers of the tests.
inline QStringList criterionNames() {
    // The position in this list is the criterion index: 31 named criteria, then "Univers 1" to
    // "Univers 12" at indices 31 to 42.
    QStringList names = {"Autobiographie et essai",
                         "Poésie",
                         "Roman et récit",
                         "Théâtre",
                         "Destin",
                         "Érotisme",
                         "Errance",
                         "Mort",
                         "Rencontre",
                         "Séparation",
                         "Violence",
                         "Amour",
                         "Beauté",
                         "Bonheur",
                         "Désir",
                         "Étrangeté",
                         "Humour",
                         "Imagination",
                         "Mémoire",
                         "Ruse",
                         "Angoisse",
                         "Gaieté",
                         "Ironie",
                         "Nostalgie",
                         "Optimisme",
                         "Passion",
                         "Rêverie",
                         "Révolte",
                         "Scepticisme",
                         "Un classique",
                         "À découvrir"};
    for (int k = 1; k <= 12; ++k)
        names << QStringLiteral("Univers %1").arg(k);
    return names;
}

// Records what the window asks: "Restart(m)", "+name" (SetCriterion with True), "-name"
// (with False), "DrawUnivers(n)"; IsSelectable names apart. Results are lists of count()
// entries over the base's works (nullptr for a negative count).
class RecordingAssistant : public outside::LibraryAssistant {
public:
    // listOf builds its lists over the base given here, through m_base.
    explicit RecordingAssistant(outside::BasePtr base) : LibraryAssistant(std::move(base)) {}

    QStringList calls;
    QStringList asked; // IsSelectable
    QSet<QString> unselectable;
    // DrawUnivers takes names from this list, in this order.
    QStringList nextDraw;
    // How many works the selection gives (-1: no list); by default none while empty, else
    // kWorks less the criteria chosen.
    std::function<int(const QStringList& selection)> count = [](const QStringList& s) {
        // For example, three chosen criteria give a list of 7 entries.
        return s.isEmpty() ? -1 : kWorks - int(s.size());
    };
    ListPtr lastList;

    // The names of the chosen indices, in the order they were chosen.
    QStringList selection() const {
        QStringList out;
        for (qint16 i : m_selection)
            out << names.at(i);
        return out;
    }

    // The mode is stored and the selection emptied, so each restart begins with nothing chosen.
    void Restart(qint32 mode) override {
        calls << QStringLiteral("Restart(%1)").arg(mode);
        m_mode = mode;
        m_selection.clear();
    }
    qint16 CriterionIndex(const QString& name) override {
        // The name is trimmed, so blanks around it still match; an unknown name raises
        // UnknownCriterion.
        const qsizetype i = names.indexOf(name.trimmed());
        if (i < 0)
            outside::raise(outside::code::UnknownCriterion,
                           QStringLiteral("Critère inconnu : ") + name);
        return qint16(i);
    }
    ListPtr SetCriterion(qint16 index, bool flag) override {
        // The call is recorded before the selection changes.
        calls << (flag ? QStringLiteral("+") : QStringLiteral("-")) + names.at(index);
        // A chosen index is dropped whatever the flag; an unchosen one is added only when flag is
        // true, so "-" on an unchosen criterion changes nothing.
        if (m_selection.contains(index))
            m_selection.removeAll(index);
        else if (flag)
            m_selection << index;
        return Results();
    }
    ListPtr Results() const override {
        // Each call builds a new list from count() and stores it in lastList, which is why this
        // const method uses const_cast.
        const int n = count(selection());
        auto* self = const_cast<RecordingAssistant*>(this);
        self->lastList = n < 0 ? nullptr : listOf(n);
        return lastList;
    }
    bool IsSelectable(qint16 index) const override {
        // Every query is recorded; only names in unselectable are refused.
        const_cast<RecordingAssistant*>(this)->asked << names.at(index);
        return !unselectable.contains(names.at(index));
    }
    void DrawUnivers(qint32 n) override {
        calls << QStringLiteral("DrawUnivers(%1)").arg(n);
        // At most n names are taken from nextDraw, in order; a name missing from the list gets
        // index -1.
        m_drawn.clear();
        for (const QString& name : nextDraw)
            if (m_drawn.size() < n)
                m_drawn.append({qint16(names.indexOf(name)), name});
    }

    // n entries over the works, round and round.
    ListPtr listOf(int n) const {
        // Entries go round the works: with n = 12, k = 10 and 11 give 9001 and 9002 again.
        auto data = std::make_shared<outside::ListData>();
        for (int k = 0; k < n; ++k)
            data->entries.append({kFirstWork + k % kWorks, -1});
        return std::make_shared<outside::DocumentList>(m_base, data);
    }

    const QStringList names = criterionNames();
};

class BiblioWindow : public mainwindow_test::InitialisedMainWindow {
protected:
    void SetUp() override {
        {
            // The writer sits in its own scope, so it is gone before open reads the file.
            outside::BaseWriter w(root.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            for (int k = 0; k < kWorks; ++k) {
                const qint32 id = kFirstWork + k;
                // Each work is a type-18 document with a text topic and one media record.
                w.addDocument(
                    outside::DocumentRecord::of(id, 18, QStringLiteral("Œuvre %1").arg(k)));
                w.addTopic(id, outside::TopicKind::Text, QString(),
                           QStringLiteral("<p>Œuvre %1</p>").arg(k));
                w.addMedia({id, 1, 1, 0, {}, {}, {}});
            }
            w.finish();
        }
        open(root.path());
        // A fatal failure in open stops the setup before the window is shown.
        if (HasFatalFailure())
            return;
        showWindow();
        // The assistant reads the same file through its own BaseData.
        auto data = std::make_shared<outside::BaseData>();
        data->open(root.filePath(QStringLiteral("talmora.db")));
        fake = std::make_shared<RecordingAssistant>(data);
        // Each window built from now on gets this recording assistant.
        frmBiblio::setAssistantSource([this] { return fake; });
    }
    void TearDown() override {
        // Any window still open is unloaded before its assistant source is cleared.
        if (frmBiblio* w = frmBiblio::existing())
            w->unload();
        frmBiblio::setAssistantSource({});
        // Pending deleteLater calls run here, before the main window is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InitialisedMainWindow::TearDown();
    }

    frmBiblio* window() {
        frmBiblio::showAssistant();
        return frmBiblio::existing();
    }
    // A click as CallClick gives it (a toggle flips first), without its pause.
    static void click(tlmSimpleButton* b) {
        // The manual clock stays in place until the function returns, so the click runs under it.
        host::ManualClock clock;
        host::ServiceOverride<host::Clock> use(clock);
        ASSERT_TRUE(b->CallClick()) << b->objectName().toStdString();
    }
    // The window at page 0 with its calls so far forgotten.
    frmBiblio* classics() {
        frmBiblio* w = window();
        // cmdBackContent, then choice 0, reaches the page; both calls and asked are cleared, so
        // only what the test does is left.
        click(w->cmdBackContent);
        click(w->cmdChoixAssist[0]);
        fake->calls.clear();
        fake->asked.clear();
        return w;
    }
    frmBiblio* paths(const QStringList& drawn) {
        // nextDraw is set before the window opens, so the DrawUnivers triggered by choice 1 draws
        // from it; only calls is cleared here, asked is kept.
        fake->nextDraw = drawn;
        frmBiblio* w = window();
        click(w->cmdBackContent);
        click(w->cmdChoixAssist[1]);
        fake->calls.clear();
        return w;
    }
    static QList<int> onButtons(const QVector<tlmSimpleButton*>& group) {
        // The indices of the buttons whose Value() is true.
        QList<int> on;
        for (int k = 0; k < group.size(); ++k)
            if (group[k]->Value())
                on << k;
        return on;
    }
    static QList<int> enabledButtons(const QVector<tlmSimpleButton*>& group) {
        // The indices of the buttons whose Enabled() is true.
        QList<int> out;
        for (int k = 0; k < group.size(); ++k)
            if (group[k]->Enabled())
                out << k;
        return out;
    }

    // Holds the written base; it is removed together with the fixture.
    QTemporaryDir root;
    std::shared_ptr<RecordingAssistant> fake;
};

} // namespace biblio_test
