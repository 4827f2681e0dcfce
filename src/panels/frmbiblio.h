#pragma once
// The library assistant "Assistant": helps the reader of the library section choose a
// literary work, three ways from its home:
//
//   page 0, the classics: a genre, then up to two themes of the genre's group (actions
//           or worlds) and one tonality; the classics that fit go to the main window's
//           result list at once and are narrowed at each choice;
//   page 1, literary paths: one univers among up to six drawn ones; "refine" adds it to
//           the path and draws new univers for the works that remain;
//   discovery: a work marked for discovery, drawn at random, opens in the main window and
//           the window goes away (the next showing starts anew at the home).
//
// The selection itself is the library assistant object's (outside/library); the window
// keeps its buttons consistent with it and hands every list to the main window with
// origin 50. One window for the run, made again after a discovery unloaded it; closing
// it only hides it, keeping its page, buttons and counts.
//
// Every handler traps its failures and reports them once, at its end, through the
// central handler with no viewer; the window stays as the failure left it. Handlers let
// pending events run before each list is handed over, so another handler may run inside
// one: each holds the assistant and its lists itself for its whole run.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"
#include "panels/panelroles.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class tlmSimpleButton;

namespace host {
class LineShape;
}
namespace outside {
class DocumentList;
class LibraryAssistant;
} // namespace outside

class frmBiblio : public host::Form {
    Q_OBJECT
public:
    // Pictures (bitmap resources) of the window.
    enum Picture {
        kPicTitleHome = 5400, // 481 x 54
        kPicTitleClassics,    // 587 x 54
        kPicTitlePaths,       // 427 x 54
        kPicSideHome,         // 32 x 277
        kPicSide,             // 135 x 277
        kPicHeadGenre,        // 65 x 12
        kPicHeadAction,       // 68 x 12
        kPicHeadMonde,        // 131 x 12
        kPicHeadTonalite,     // 79 x 12
        kPicHeadUnivers,      // 176 x 13
        kPicCountLabel,       // 157 x 15
        kPicArrow,            // 9 x 7
        kPicCheckOff,         // 14 x 14: the toggle buttons' boxes, off / on, and disabled
        kPicCheckOn,
        kPicCheckOffDisabled,
        kPicCheckOnDisabled,
        kPicResetMark,     // 12 x 12: before the reset captions
        kPicBack = 5420,   // 64 x 23, + state (normal, over, down)
        kPicHelp = 5423,   // 20 x 23, + state
        kPicChoice = 5430, // + 3 x choice + state: 137, 203, 210 x 20
        kPicRefine = 5440, // 166 x 20, + state
    };
    static constexpr int kIconResource = 2015;
    static constexpr qint32 kHelpContext = 2004;
    // A univers list longer than this is not shown.
    static constexpr qint32 kMaxUniversWorks = 600;
    static constexpr int kUniversCount = 6;

    // role: the part of the main window it calls, none for a window made on its own.
    explicit frmBiblio(QWidget* parent = nullptr, host::RoleRef<PanelRole> role = {});
    ~frmBiblio() override;
    // A window made before the main window that is made now (bare, or for one gone since)
    // takes that one's role.
    void takeRole(host::RoleRef<PanelRole> role) { m_role = std::move(role); }

    // The window of the run, created (not loaded) on first use; made anew after an unload.
    static frmBiblio* instance();
    // The window while it exists; asking never creates or loads it.
    static frmBiblio* existing();
    // Shows the window modeless, loading it at its home (centred on the main window) on
    // first use; a load failure reaches the caller.
    static void showAssistant();

    // Where the window takes its assistant object at load (empty: the content base's).
    // Tests hand a recording one.
    using AssistantSource = std::function<std::shared_ptr<outside::LibraryAssistant>()>;
    static void setAssistantSource(AssistantSource source);

    // The assistant object held from load to unload.
    std::shared_ptr<outside::LibraryAssistant> assistant() const { return m_assistant; }

    // Indexes of the switched-on theme buttons of a group, newest first (-1 none).
    struct ThemePair {
        int newest = -1;
        int older = -1;
    };
    ThemePair actionThemes() const { return m_actionThemes; }
    ThemePair worldThemes() const { return m_worldThemes; }

    // The controls.
    tlmSimpleButton* cmdBackContent = nullptr;
    tlmSimpleButton* cmdHelp = nullptr;
    std::array<tlmSimpleButton*, 2> cmdReset{};
    std::array<tlmSimpleButton*, 3> cmdChoixAssist{};
    std::array<QLabel*, 3> lblTitre{};
    std::array<QLabel*, 2> lblDocCount{};
    QLabel* imgTitreAssistant = nullptr;
    std::array<QLabel*, 2> imgTitre{};
    QLabel* imgLeftAssistant = nullptr;
    QLabel* imgLeft = nullptr;
    std::array<QWidget*, 2> frmAssistant{};
    QWidget* frmGenre = nullptr;
    QWidget* frmAction = nullptr;
    QWidget* frmMonde = nullptr;
    QWidget* frmTonalite = nullptr;
    QWidget* frmUnivers = nullptr;
    QVector<tlmSimpleButton*> chkGenre, chkAction, chkMonde, chkTonalite, chkUnivers;
    tlmSimpleButton* cmdAffiner = nullptr;
    QLabel* imgFleche = nullptr;
    QLabel* lblHistory = nullptr;
    QLabel* imgCount = nullptr;
    host::LineShape* lnSeparator = nullptr;
    tlmTitleBar titleBar;

    // The pages of the assistant.
    void ResetAssistant(int page);
    void ApplyCriterion(qint16 criterion);

    // The handlers, as the buttons call them.
    void cmdBackContent_Click();
    void cmdChoixAssist_Click(int index);
    void cmdReset_Click(int index);
    void cmdHelp_Click();
    void chkGenre_Click(int index);
    void chkAction_Click(int index);
    void chkMonde_Click(int index);
    void chkTonalite_Click(int index);
    void chkUnivers_Click(int index);
    void cmdAffiner_Click();

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    host::RoleRef<PanelRole> m_role;
    void createControls();
    void layOut();
    // Runs a handler's body; its failure ends it and is reported at its end.
    void trapped(const std::function<void()>& body);
    // The criterion index of a button: its caption, trimmed.
    static qint16 criterionOf(outside::LibraryAssistant& a, const tlmSimpleButton* button);
    void themeClicked(QVector<tlmSimpleButton*>& group, ThemePair& pair, int index);
    void drawUnivers(outside::LibraryAssistant& a);
    // Lets pending events run, then hands list to the main window (when there is one).
    void handOver(const std::shared_ptr<outside::DocumentList>& list, qint32 origin);

    QWidget* m_client = nullptr;
    std::shared_ptr<outside::LibraryAssistant> m_assistant;
    ThemePair m_actionThemes, m_worldThemes;
    int m_TwipsPerPixelX = 15;
    int m_TwipsPerPixelY = 15;
    host::KeyTracker m_keys;
};
