#pragma once
// The chronology page of the main window: the filters chosen from the six category menus
// or the keyword list, their cancel, the page buttons, the timeline's own reports and the
// tool row's "Chronologie" button that leads from a document to its first event.
//
// The active filter lives in the timeline (FilterID); the window shows it as the chosen
// menu row's current mark, the enabled stop button, the title's suffix and the filter's
// entries in the secondary window.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

struct MainControls;
class MainWindowPort;
struct MainState;

class ChronoPage {
public:
    ChronoPage(const MainControls& controls, MainState& state, MainWindowPort& window);
    ~ChronoPage();

    // Applies the filter document docId. Every step goes on after a failure of the one
    // before: the title is built whole before it is written, so a document the base cannot
    // give still filters the timeline and enables the stop button, but leaves the title and
    // the events window as they were.
    void ApplyChronoFilter(qint32 docId);

    // A row chosen in filter menu index: the other menus lose their marks, the keyword box
    // shows its prompt again, and the row's value is applied.
    void ppChronoFilter_ItemSelect(int index, int rowIndex);
    // Left or Right in open menu index: the next enabled filter button that way opens its
    // menu. Six steps at most: when no button is enabled, not even the open menu's, no menu
    // opens.
    void ppChronoFilter_ChangeMenu(int index, bool bRight);
    // A keyword chosen in the keyword box: no menu keeps a mark.
    void aclKeywords_ItemSelected(qint32 documentId);
    // "Annuler la sélection": every event again.
    void cmdChronoStopFilter_Click();
    void cmdChronoNext_Click();
    void cmdChronoPrevious_Click();
    // From the shown document to its first chronology entry; nothing without one.
    void cmdChronologie_Click();

    // The timeline's reports.
    void qzChrono_PreviousAvailable(bool enabled);
    void qzChrono_NextAvailable(bool enabled);
    // The event's first article (type 18 or 19) is shown and the event marked; an event
    // without one changes nothing.
    void qzChrono_EventClicked(qint32 id);
    // The timeline strip of the tool row follows the year in view, shown or not.
    void qzChrono_DateChanged(double date);

private:
    // The keyword box empties its text and shows its prompt.
    void resetKeywordBox();
    // The title of the chronology page itself.
    QString pageTitle() const;

    const MainControls& c;
    MainState& st;
    MainWindowPort& win;
    // Receives the page's events; going first, it takes the connections with it.
    QObject m_receiver;
};
