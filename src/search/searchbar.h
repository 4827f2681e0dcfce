#pragma once
// The main window's search bar: the box txtSearch and its buttons "chercher",
// "Préciser la recherche" and "Rechercher sur Internet", and the start of every keyword
// search from the main window.
#include <QObject>
#include <QString>

class frmMain;
struct MainState;

class SearchBar : public QObject {
    Q_OBJECT
public:
    // Connects the box's and the buttons' events; the window's controls exist already.
    SearchBar(frmMain& window, MainState& state);
    ~SearchBar() override;

    // The Click of "chercher": also run by Enter in the box, a recent request and the
    // article menu's search.
    void cmdSearch_Click();
    void cmdSearchAgain_Click();
    void cmdSearchInternet_Click();
    // Selects the box's whole text.
    void SelectAllSearchText();
    // Brings the Internet search page for word before the reader.
    void SearchWordOnInternet(const QString& word);

    // The box's events.
    void txtSearch_Change();
    void txtSearch_GotFocus();
    void txtSearch_KeyDown(int keyCode);
    // keyAscii set to 0 drops the character.
    void txtSearch_KeyPress(int& keyAscii);
    // keyCode set to 0 consumes the key.
    void txtSearch_KeyUp(int& keyCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain& w;
    MainState& st;
    // The key code of the last key pressed in the box (the box's tag holds its tool tip).
    int m_lastKeyDown = 0;
};
