#pragma once
// The real main window, loaded and shown over the small content base of the fixture, with
// the user's settings cleared around each test; its shutdown runs at the end of the test.
#include "core/contentfixture.h"
#include "host/form.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"

#include <QCoreApplication>
#include <QPointer>

namespace mainwindow_test {

// The least a base needs for the main window to start on it: a home page with a text to
// show, and the world map that every base has (document 8).
inline void addHomeAndWorldMap(outside::BaseWriter& w,
                               const QString& homeTitle = QStringLiteral("Accueil")) {
    w.addDocument(outside::DocumentRecord::of(0, 0, homeTitle));
    w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
    w.addMedia({0, 1, 1, 0, {}, {}, {}});
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
}

class WithMainWindow : public core_test::WithContentBase {
protected:
    void SetUp() override {
        WithContentBase::SetUp();
        main = new frmMain;
        main->showForm();
    }
    void TearDown() override {
        if (main)
            main->unload(host::UnloadMode::Code);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WithContentBase::TearDown();
    }

    QPointer<frmMain> main;
};

} // namespace mainwindow_test
