#pragma once
// The real main window, loaded and shown over the small content base of the fixture, with
// the user's settings cleared around each test; its shutdown runs at the end of the test.
#include "core/contentfixture.h"
#include "host/form.h"
#include "mainwindow/frmmain.h"

#include <QCoreApplication>
#include <QPointer>

namespace mainwindow_test {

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
