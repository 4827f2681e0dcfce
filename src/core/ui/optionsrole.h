#pragma once
// What the options dialog asks of the main window; the main window plays this role and hands
// it to the dialog when it makes it.
namespace outside {
class MediaPlayer;
}

class OptionsRole {
public:
    // The article font: large or ordinary.
    virtual bool FontLarge() const = 0;
    virtual void setFontLarge(bool large) = 0;
    // The player whose volume the dialog sets; nullptr when there is none.
    virtual outside::MediaPlayer* mediaPlayer() const = 0;
    // "AutoSave" turned off: whatever kept the archive between runs without being asked
    // (its working copy) goes.
    virtual void autoSaveTurnedOff() = 0;

protected:
    ~OptionsRole() = default;
};
