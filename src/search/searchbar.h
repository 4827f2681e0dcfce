#pragma once
// The main window's search bar: the box txtSearch and its buttons "chercher",
// "Préciser la recherche" and "Rechercher sur Internet", and the start of every keyword
// search from the main window.
#include "host/keys.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QLineEdit;
class SearchBarRole;
class tlmClassif;
class tlmSimpleButton;
class tlmVirtualList;

namespace outside {
class Medview;
}

// The main window's controls the bar drives; they stay the window's.
struct SearchBarControls {
    QLineEdit& txtSearch;
    tlmSimpleButton& cmdSearch;
    tlmSimpleButton& cmdSearchAgain;
    tlmSimpleButton& cmdSearchInternet;
    // Folded before a search, so that the result list has the room.
    tlmClassif& classif;
    // Takes the focus after a search that opened no keyword window.
    tlmVirtualList& tltList;
    // The article viewer whose title is searched.
    outside::Medview& mvArticle;
};

class SearchBar : public QObject {
    Q_OBJECT
public:
    // Connects the box's and the buttons' events; the window's controls exist already.
    SearchBar(const SearchBarControls& controls, SearchBarRole& window);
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
    // One search of the box's text (cmdSearch_Click).
    void searchOnce();

    const SearchBarControls c;
    SearchBarRole& win;
    // The key code of the last key pressed in the box (the box's tag holds its tool tip).
    int m_lastKeyDown = 0;
    // A held Enter searches once: its repeats, marked or not, are no new request.
    host::RepeatWatch m_repeats;
    // A search was asked while the last one waited for its ranking, and gave it up.
    bool m_searchAgain = false;
    // A search of the box runs (cmdSearch_Click's loop): one asked while another search
    // waits (« Annuler la précision ») has no loop to run it, and is run once that one
    // has let go.
    bool m_searching = false;
    QTimer m_searchWhenFree;
    // The reader's doings in the box (typed, pasted, cut, clicked): a search that ends finds
    // whether the reader was at the box meanwhile.
    quint64 m_readerInBox = 0;
};
