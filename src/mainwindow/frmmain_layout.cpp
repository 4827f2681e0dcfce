// The main window's layout: the façade's names, handed to the components that do the work.
#include "mainwindow/frmmain.h"
#include "mainwindow/initiallayout.h"
#include "mainwindow/resizelayout.h"
#include "mainwindow/typelayout.h"

void frmMain::InitLayout() {
    m_initialLayout->run();
}

void frmMain::setDocumentType(qint32 t) {
    m_typeLayout->apply(t);
}

void frmMain::ResetMediaButtons(qint32 t) {
    m_typeLayout->ResetMediaButtons(t);
}

void frmMain::UpdateLeftCorner() {
    m_typeLayout->UpdateLeftCorner();
}

void frmMain::PlaceFlash() {
    m_resizeLayout->PlaceFlash();
}

void frmMain::PlaceShockwave() {
    m_resizeLayout->PlaceShockwave();
}

void frmMain::PlaceMediaControl(QWidget* control, bool show) {
    m_resizeLayout->PlaceMediaControl(control, show);
}

void frmMain::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
    if (m_resizeLayout)
        m_resizeLayout->onResize();
}
