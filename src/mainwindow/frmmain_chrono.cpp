// The main window's chronology page: the façade's names, handed to ChronoPage.
#include "mainwindow/chronopage.h"
#include "mainwindow/frmmain.h"

// Forwards the chronology page's handlers (its filter menus and buttons, the keyword list, the
// previous and next buttons and the chronology view's events) unchanged to the ChronoPage in
// m_chronoPage, which holds the page's logic and state. The window keeps only the names; each
// forward dereferences m_chronoPage, so that component must exist whenever one is called.
void frmMain::ApplyChronoFilter(qint32 docId) {
    m_chronoPage->ApplyChronoFilter(docId);
}

void frmMain::ppChronoFilter_ItemSelect(int index, int rowIndex) {
    m_chronoPage->ppChronoFilter_ItemSelect(index, rowIndex);
}

void frmMain::ppChronoFilter_ChangeMenu(int index, bool bRight) {
    m_chronoPage->ppChronoFilter_ChangeMenu(index, bRight);
}

void frmMain::aclKeywords_ItemSelected(qint32 documentId) {
    m_chronoPage->aclKeywords_ItemSelected(documentId);
}

void frmMain::cmdChronoStopFilter_Click() {
    m_chronoPage->cmdChronoStopFilter_Click();
}

void frmMain::cmdChronoNext_Click() {
    m_chronoPage->cmdChronoNext_Click();
}

void frmMain::cmdChronoPrevious_Click() {
    m_chronoPage->cmdChronoPrevious_Click();
}

void frmMain::cmdChronologie_Click() {
    m_chronoPage->cmdChronologie_Click();
}

void frmMain::qzChrono_PreviousAvailable(bool enabled) {
    m_chronoPage->qzChrono_PreviousAvailable(enabled);
}

void frmMain::qzChrono_NextAvailable(bool enabled) {
    m_chronoPage->qzChrono_NextAvailable(enabled);
}

void frmMain::qzChrono_EventClicked(qint32 id) {
    m_chronoPage->qzChrono_EventClicked(id);
}

// The date reaches ChronoPage as the double it came in, with no rounding or conversion here.
void frmMain::qzChrono_DateChanged(double date) {
    m_chronoPage->qzChrono_DateChanged(date);
}
