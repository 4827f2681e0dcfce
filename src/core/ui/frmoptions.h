#pragma once
// The options dialog: tool tips on or off, the small or large article font, whether the
// archives and the recent requests outlive the run, and the sound volume.
//
// The main window opens it modally (frmOptions::instance()->showModal()). The three choices
// are stored by "Valider"; the volume acts at once on the main window's media player and is
// not stored. Ctrl+W only hides the dialog: the next opening shows it again as it was,
// without setting it up anew.
//
// The article font and the player are the main window's, reached through the role it hands
// the dialog when it makes it (OptionsRole); a dialog made without one shows the ordinary
// font and no sound.
#include "core/ui/optionsrole.h"
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"
#include "host/roleref.h"

#include <QWidget>
#include <QtGlobal>
#include <array>

class QLabel;
class tlmRadio;
class tlmSimpleButton;

namespace outside {
class MediaPlayer;
}

// One picture of the volume slider (the two arrows, the track, the knob), drawn by us. It
// reports the mouse in twips of its own surface.
class frmOptionsPicture : public QWidget {
    Q_OBJECT
public:
    enum Kind { StepDown, Track, Knob, StepUp };
    frmOptionsPicture(Kind kind, QWidget* parent);
    Kind kind() const { return m_kind; }

signals:
    void Click();
    void DblClick();
    // button: 1 left, 2 right, 4 middle (for moves: the buttons held); x in twips.
    void MouseDown(int button, double x);
    void MouseMove(int button, double x);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Kind m_kind;
    bool m_pressed = false;
    bool m_secondPress = false;
};

class frmOptions : public host::Form {
    Q_OBJECT
public:
    // Volume levels: the player's volume + 2000.
    static constexpr qint16 kNoSound = -1;
    static constexpr qint16 kMaxLevel = 2000;

    explicit frmOptions(QWidget* parent = nullptr, host::RoleRef<OptionsRole> role = {});
    ~frmOptions() override;
    // The main window's role, handed anew when the main window changes.
    void takeRole(host::RoleRef<OptionsRole> role) { m_role = std::move(role); }

    // The options dialog in use, created (not loaded) when there is none.
    static frmOptions* instance();

    // -1 when the main window's player has no sound device (or there is no player);
    // otherwise its volume + 2000, kept within 0..2000.
    qint16 GetVolumeLevel() const;
    // Clamps level to 0..2000 (the caller's variable takes the clamped value) and gives the
    // main window's player the volume level - 2000.
    void SetVolumeLevel(qint16& level);

    // The slider in twips of the client area: the knob's left edge, the track, the travel
    // s = track width - knob width, and the level the knob's place stands for.
    int knobLeft() const { return m_knobLeft; }
    int trackLeft() const;
    int trackWidth() const;
    int knobWidth() const;
    int travel() const { return trackWidth() - knobWidth(); }
    qint16 levelOfKnob() const;

    std::array<QLabel*, 4> lbl{};
    std::array<QWidget*, 3> frames{}; // the borderless frames of the three groups
    std::array<tlmRadio*, 2> optTooltip{};
    std::array<tlmRadio*, 2> optFont{};
    std::array<tlmRadio*, 2> optSave{};
    frmOptionsPicture* Image2 = nullptr;   // step down
    frmOptionsPicture* lnCursor = nullptr; // track
    frmOptionsPicture* imgCursor = nullptr;
    frmOptionsPicture* Image3 = nullptr; // step up
    tlmSimpleButton* cmdSave = nullptr;
    tlmSimpleButton* cmdCancel = nullptr;
    tlmTitleBar titleBar;

    // Where the left button went down inside the knob, in twips.
    qint32 m_GrabX = 0;

protected:
    void onLoad() override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void cmdSave_Click();
    void cmdCancel_Click();
    void Image2_Click();
    void Image3_Click();
    void imgCursor_MouseDown(int button, double x);
    void imgCursor_MouseMove(int button, double x);
    void moveKnob(int left);
    qint16 levelAt(int left) const;
    QRect clientRect(int x, int y, int w, int h) const;

    // The main window's player, nullptr without a main window or a player.
    outside::MediaPlayer* mainMediaPlayer() const;

    int m_knobLeft = 1725;
    host::KeyTracker m_keys;
    host::RoleRef<OptionsRole> m_role;
};
