#pragma once
// The machine's sound devices, as the media players see them. Replaceable, so that a test
// can play a machine without audio (or with it) whatever machine it runs on:
//
//     outside::FixedAudioDevices none(false);
//     host::ServiceOverride<outside::AudioDevices> useNone(none);
namespace outside {

class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    // True when at least one audio output device exists.
    virtual bool hasOutput() const;
};

// Answers the same whatever the machine has.
class FixedAudioDevices : public AudioDevices {
public:
    explicit FixedAudioDevices(bool present) : m_present(present) {}
    bool hasOutput() const override { return m_present; }
    void setPresent(bool present) { m_present = present; }

private:
    bool m_present;
};

// The devices in use (by default the machine's own).
AudioDevices& audioDevices();
// Installs d (nullptr: the machine's own); returns the one it replaces.
AudioDevices* installService(AudioDevices* d);

} // namespace outside
