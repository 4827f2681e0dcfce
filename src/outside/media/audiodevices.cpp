/*
 * Picks the sound devices in use: a function-local pointer holds any installed replacement, and
 * audioDevices falls back to one static machine instance while it is null.
 */
#include "outside/media/audiodevices.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace outside {

namespace {
AudioDevices*& current() {
    static AudioDevices* d = nullptr;
    return d;
}
} // namespace

bool AudioDevices::hasOutput() const {
    return !QMediaDevices::audioOutputs().isEmpty();
}

AudioDevices& audioDevices() {
    static AudioDevices machine;
    return current() ? *current() : machine;
}

AudioDevices* installService(AudioDevices* d) {
    AudioDevices* previous = current();
    current() = d;
    return previous;
}

} // namespace outside
