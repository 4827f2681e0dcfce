/*
 * Picks the media engine in use and implements the scripted test doubles. mediaEngine() returns
 * the installed engine if there is one, and otherwise a Qt engine built on first need.
 * installService swaps the pointer and returns the previous one, so a scope can put it back. The
 * scripted session records each call in `calls`, changes state at once and emits stateChanged only
 * on a real change. The scripted engine either hands whenPrepared to the base queued call or holds
 * the callbacks until finishPreparing, and it lists the sessions it made.
 */
#include "outside/media/mediaengine.h"

#include "outside/media/qtmediaengine.h"

#include <utility>

namespace outside {

namespace {
// A function-local static, so the pointer is null before any install, whatever order other statics
// are built in.
MediaEngine*& current() {
    static MediaEngine* e = nullptr;
    return e;
}

// Built only when mediaEngine() is called with no engine installed.
QtMediaEngine& qtEngine() {
    static QtMediaEngine e;
    return e;
}
} // namespace

MediaEngine& mediaEngine() {
    return current() ? *current() : qtEngine();
}

void MediaEngine::whenPrepared(QObject* context, std::function<void()> done) {
    // Queued, so done runs later from context's event loop and never inside this call; Qt drops it
    // if context is destroyed first.
    QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
}

MediaEngine* installService(MediaEngine* engine) {
    MediaEngine* previous = current();
    current() = engine;
    return previous;
}

void ScriptedMediaSession::setSource(const QString& localPath) {
    calls << QStringLiteral("source:") + localPath;
    m_source = localPath;
    m_position = 0.0;
    // With slowLoad the source waits for load(); an empty path is never loaded.
    m_loaded = !slowLoad && !localPath.isEmpty();
    m_started = false;
    setState(0);
}

void ScriptedMediaSession::load() {
    if (m_source.isEmpty() || m_loaded)
        return;
    m_loaded = true;
    emit mediaLoaded();
}

void ScriptedMediaSession::play() {
    calls << QStringLiteral("play");
    if (m_source.isEmpty())
        return;
    // A play before load() reports state 2 but leaves started false.
    m_started = m_loaded;
    setState(2);
}

void ScriptedMediaSession::pause() {
    calls << QStringLiteral("pause");
    if (m_state == 2)
        setState(1);
}

void ScriptedMediaSession::stop() {
    calls << QStringLiteral("stop");
    m_started = false;
    setState(0);
}

void ScriptedMediaSession::setPosition(double seconds) {
    calls << QStringLiteral("position:") + QString::number(seconds);
    m_position = seconds;
}

void ScriptedMediaSession::finish() {
    m_started = false;
    setState(0);
    emit ended();
}

void ScriptedMediaSession::fail(const QString& description, bool decoding) {
    // Bypasses setState, so stateChanged(0) follows the error even when the session was already
    // stopped.
    m_state = 0;
    m_started = false;
    emit errorOccurred(description, decoding);
    emit stateChanged(0);
}

void ScriptedMediaSession::setState(int s) {
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

ScriptedMediaEngine::ScriptedMediaEngine() = default;
ScriptedMediaEngine::~ScriptedMediaEngine() = default;

void ScriptedMediaEngine::whenPrepared(QObject* context, std::function<void()> done) {
    ++asked;
    if (!unprepared) {
        MediaEngine::whenPrepared(context, std::move(done));
        return;
    }
    // Held until finishPreparing; the QPointer lets a destroyed context skip its call.
    m_waiting.append({context, std::move(done)});
}

void ScriptedMediaEngine::finishPreparing() {
    unprepared = false;
    // The list is emptied before the calls run, and unprepared is already false, so a callback
    // that asks again takes the queued path.
    for (auto& [context, done] : std::exchange(m_waiting, {}))
        if (context)
            done();
}

std::unique_ptr<MediaSession> ScriptedMediaEngine::createSession(QAudioOutput*) {
    auto s = std::make_unique<ScriptedMediaSession>();
    s->slowLoad = slowLoad;
    sessions << s.get();
    // The list forgets a session when it goes, as long as the engine is there.
    std::weak_ptr<bool> engineAlive = m_alive;
    QList<ScriptedMediaSession*>* list = &sessions;
    ScriptedMediaSession* p = s.get();
    // Once the engine is destroyed its list is gone too; the expired weak pointer keeps the lambda
    // off it.
    QObject::connect(p, &QObject::destroyed, [engineAlive, list, p] {
        if (engineAlive.lock())
            list->removeAll(p);
    });
    return s;
}

} // namespace outside
