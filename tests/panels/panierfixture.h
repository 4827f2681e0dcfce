#pragma once
// The archives window over the small content base of the fixture: the check that its tree
// shows the archive row for row, scripted answers to its messages, and a loaded archive with
// folders, a nested folder, contexts and a duplicate.
#include "core/contentfixture.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "host/services.h"
#include "outside/library/archivefolder.h"
#include "outside/library/document.h"
#include "outside/library/library.h"
#include "outside/tlist/tlist.h"
#include "panels/frmpanier.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>

namespace panels_test {

using outside::ArchiveFolder;

inline constexpr qint32 Volcano = 10, Other = 11, Photo = 12, Trap = 13;

inline std::shared_ptr<outside::Document> doc(qint32 id) {
    return g_ContentBase->GetDocument(id);
}

// The archive as rows: "level F<type> <name>" for a folder, "level D<id>" for a document.
inline void modelRows(const ArchiveFolder& f, int level, QStringList& out) {
    for (qint32 i = 0; i < f.FolderCount(); ++i) {
        const auto sub = f.Folder(i);
        out << QStringLiteral("%1 F%2 %3").arg(level).arg(sub->FolderType()).arg(sub->Name());
        modelRows(*sub, level + 1, out);
    }
    for (qint32 i = 0; i < f.Count(); ++i)
        out << QStringLiteral("%1 D%2").arg(level).arg(f.ItemID(i));
}

inline QStringList modelRows(frmPanier& w) {
    QStringList out;
    if (w.Folder())
        modelRows(*w.Folder(), 0, out);
    return out;
}

inline QStringList treeRows(const frmPanier& w) {
    QStringList out;
    const outside::TList* t = w.tlist;
    for (int r = 0; r < t->listCount(); ++r) {
        if (t->itemDataExists("fdtype", r))
            out << QStringLiteral("%1 F%2 %3")
                       .arg(t->itemLevel(r))
                       .arg(t->itemData("fdtype", r).toInt())
                       .arg(t->itemText(r));
        else
            out << QStringLiteral("%1 D%2")
                       .arg(t->itemLevel(r))
                       .arg(t->itemData("docid", r).toInt());
    }
    return out;
}

// The tree shows the archive, row for row.
#define EXPECT_TREE_IS_MODEL(w) EXPECT_EQ(treeRows(w), modelRows(w))

// Messages answered with a chosen button; texts recorded.
struct Answers {
    QStringList texts;
    qint32 answer = host::ResultNo;
    host::ScriptedModalRunner runner{[this](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w)) {
            texts << m->lbl->text();
            m->ReturnValue = answer;
        }
        return 1;
    }};
    host::ServiceOverride<host::ModalRunner> use{runner};
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ArchiveWindow : public core_test::WithContentBase {
protected:
    void SetUp() override {
        WithContentBase::SetUp();
        files.saveAnswer.clear();
        // A Save As that would otherwise wait at shutdown.
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "0");
    }
    void TearDown() override {
        if (w)
            w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WithContentBase::TearDown();
    }
    frmPanier* window() {
        if (!w) {
            w = frmPanier::instance();
            w->DefaultFolderLoad();
        }
        return w;
    }
    QString path(const QString& name) const { return base.dir.filePath(name); }
    // What the save dialog answers next: saveTo "" cancels it, "fail" names a file whose
    // write fails (its folder is missing), another name that file in the test's folder.
    void answerSaveWith(const QString& saveTo) {
        files.saveAnswer = saveTo == "fail"   ? base.dir.filePath("absent/x.qz")
                           : saveTo.isEmpty() ? QString()
                                              : path(saveTo);
    }
    QString file1() const { return g_ContentBase->GetSetting(outside::kUserRoot, "File1"); }

    // A file with two folders, one nested, contexts and a duplicate:
    //   0 A (6)   1 A1 (3)   2 D13   3 D10   4 D11   5 B (0)   6 D12   7 D10   8 D13
    QString writeFixtureFile() {
        auto root = g_ContentBase->NewArchiveFolder();
        root->AddFolder(6, "A");
        const auto a = root->Folder(0);
        a->AddFolder(3, "A1");
        a->Folder(0)->AddDocument(doc(Trap), -1);
        a->AddDocument(doc(Volcano), 0xA003);
        a->AddDocument(doc(Other), -1);
        root->AddFolder(0, "B");
        root->Folder(1)->AddDocument(doc(Photo), -1);
        root->AddDocument(doc(Volcano), -1);
        root->AddDocument(doc(Trap), 7);
        const QString file = path("fixture.qz");
        root->SaveAs(file);
        return file;
    }
    frmPanier* loadFixture() {
        g_ContentBase->SaveSetting(outside::kUserRoot, "File1", writeFixtureFile());
        frmPanier* p = window();
        EXPECT_EQ(p->tlist->listCount(), 9);
        return p;
    }

    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles{files};
    QPointer<frmPanier> w;
};

} // namespace panels_test
