#include "search/searchbar.h"

#include "mainwindow/frmmain.h"

SearchBar::SearchBar(frmMain& window, MainState& state) : w(window), st(state) {}

SearchBar::~SearchBar() = default;

void SearchBar::cmdSearch_Click() {}
void SearchBar::cmdSearchAgain_Click() {}
void SearchBar::cmdSearchInternet_Click() {}
void SearchBar::SelectAllSearchText() {}
void SearchBar::SearchWordOnInternet(const QString& word) {
    Q_UNUSED(word);
}
void SearchBar::txtSearch_Change() {}
void SearchBar::txtSearch_GotFocus() {}
void SearchBar::txtSearch_KeyDown(int keyCode) {
    m_lastKeyDown = keyCode;
}
void SearchBar::txtSearch_KeyPress(int& keyAscii) {
    Q_UNUSED(keyAscii);
}
void SearchBar::txtSearch_KeyUp(int& keyCode) {
    Q_UNUSED(keyCode);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}

// ---- the main window's names ----

void frmMain::cmdSearch_Click() {
    m_searchBar->cmdSearch_Click();
}
void frmMain::cmdSearchAgain_Click() {
    m_searchBar->cmdSearchAgain_Click();
}
void frmMain::cmdSearchInternet_Click() {
    m_searchBar->cmdSearchInternet_Click();
}
void frmMain::SelectAllSearchText() {
    m_searchBar->SelectAllSearchText();
}
void frmMain::SearchWordOnInternet(const QString& word) {
    m_searchBar->SearchWordOnInternet(word);
}
