#pragma once
// The navigator: the pane at the left of the main window that shows the current result
// list in a text view and a picture view, with its header, drag bars, previous/next
// buttons, history arrows, theme list and rubric menu.
#include <memory>

class frmMain;
struct MainState;

namespace outside {
class DocumentList;
}

class NavigatorPane {
public:
    NavigatorPane(frmMain& window, MainState& state);
    ~NavigatorPane();

    // The result list becomes the navigator's (nullptr empties it).
    void ApplyDocList(const std::shared_ptr<outside::DocumentList>& dl);
    // The pane is shown (its header's own Visible setting).
    bool Navigator() const;
    void setNavigator(bool show);
    void UpdateResultCount();
    void LayoutNavigator();

private:
    frmMain& w;
    MainState& st;
};
