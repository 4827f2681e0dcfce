// The services that need no widgets (clock, random numbers, page opener, program starter):
// the data library links them without the window layer.
#include "host/services.h"

#include "host/serviceslot.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

namespace host {

// ---- defaults ----

qint64 Clock::tickCount() const {
    // The timer starts on the first call, not at program start, so the first tickCount() of a run
    // reads about 0.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

void Clock::sleep(int ms) {
    // A zero or negative wait returns at once, so the cast to unsigned only sees positive values.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// Every place that lets pending events run comes here: the one call to the event pump.
void Clock::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double RandomSource::next() {
    return QRandomGenerator::global()->generateDouble();
}

// When high equals low, or is below it, the answer is low.
int RandomSource::bounded(int low, int high) {
    if (high <= low)
        return low;
    // Worked in double so that high - low + 1 cannot overflow an int, as bounded(INT_MIN, INT_MAX)
    // would.
    const double span = static_cast<double>(high) - low + 1.0;
    const int v = low + static_cast<int>(next() * span);
    // For bounded(1, 6) a next() of 0.999 gives 1 + 5 = 6; a fake next() of exactly 1.0 would give
    // 7, clamped back to 6.
    return v > high ? high : v;
}

double SequenceRandom::next() {
    if (m_values.isEmpty())
        return 0.0;
    // The modulo wraps the position: values {0.2, 0.7} answer 0.2, 0.7, 0.2, and so on.
    const double v = m_values.at(m_pos % m_values.size());
    ++m_pos;
    return v;
}

bool PageOpener::open(const QUrl& url) {
    if (!url.isValid())
        return false;
    // Compared in lower case, so "HTTPS" passes too.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto") && scheme != QLatin1String("file"))
        return false;
    return QDesktopServices::openUrl(url);
}

bool ProgramStarter::start(const QString& program) {
    return QProcess::startDetached(program, QStringList());
}

// ---- registry ----

Clock& appClock() {
    // Each call looks the slot up again, so it follows any later installService.
    return ServiceSlot<Clock>::get();
}
RandomSource& randomSource() {
    return ServiceSlot<RandomSource>::get();
}
PageOpener& pageOpener() {
    return ServiceSlot<PageOpener>::get();
}
ProgramStarter& programStarter() {
    return ServiceSlot<ProgramStarter>::get();
}

// The pointer returned is what ServiceOverride keeps and reinstalls on destruction; nullptr goes
// back to the default.
Clock* installService(Clock* s) {
    return ServiceSlot<Clock>::install(s);
}
RandomSource* installService(RandomSource* s) {
    return ServiceSlot<RandomSource>::install(s);
}
PageOpener* installService(PageOpener* s) {
    return ServiceSlot<PageOpener>::install(s);
}
ProgramStarter* installService(ProgramStarter* s) {
    return ServiceSlot<ProgramStarter>::install(s);
}

} // namespace host
