// The recent requests (the menu ppHistReq, opened by cmdHistReq, and its settings
// "Recent 1".."Recent 20", each "mode text": the request's navigation mode, one blank, the
// request as typed) and the search by year of the chronology page.
#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "core/docaddress.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/errorhandler.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "host/keys.h"
#include "listcontrols/tlmdynmenu.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kRecentSlots = 20;

QString slotName(int n) {
    return QStringLiteral("Recent ") + QString::number(n);
}

// The navigation modes the window has: every tenth from home to the chronology.
bool isNavMode(qint32 mode) {
    return mode >= domain::navmode::kHome && mode <= domain::navmode::kChronology && mode % 10 == 0;
}

struct StoredRequest {
    qint16 mode = 0;
    QString text;
};

// A stored value as written by SaveHistReq; anything else is passed over. The settings can
// be edited by hand: a mode the window lacks would leave it in a state no section sets up.
std::optional<StoredRequest> parseRequest(const QString& value) {
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return std::nullopt;
    bool ok = false;
    const double mode = value.left(blank).toDouble(&ok);
    if (!ok || !std::isfinite(mode))
        return std::nullopt;
    // Halves go to the even neighbour, as the 16-bit conversion rounds.
    const double rounded = std::nearbyint(mode);
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    const auto mode16 = static_cast<qint16>(rounded);
    if (!isNavMode(mode16))
        return std::nullopt;
    return StoredRequest{mode16, value.mid(blank + 1).trimmed()};
}

// Enter released in the year box runs "OK" when the box saw its press: Enter held on from a
// message that closed on it goes nowhere, and a held Enter goes once.
class YearBoxKeys : public QObject {
public:
    explicit YearBoxKeys(frmMain& window) : QObject(&window), w(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusOut)
            keys.clear();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto* e = static_cast<const QKeyEvent*>(event);
        if (host::virtualKey(e) != host::VK_RETURN)
            return QObject::eventFilter(watched, event);
        if (type == QEvent::KeyPress) {
            // The box's own Enter (its returnPressed) is no part of the year box's.
            keys.press(e);
            return QObject::eventFilter(watched, event);
        }
        if (keys.release(e))
            host::guarded([this] { w.cmdSearchYear_Click(); },
                          QStringLiteral("txtSearchYear.KeyUp"));
        return true;
    }

private:
    frmMain& w;
    host::KeyTracker keys;
};

} // namespace

void frmMain::LoadHistReq() {
    const std::shared_ptr<outside::ContentBase> base = m_state.m_Tlm;
    if (!base)
        return;
    for (int n = 1; n <= kRecentSlots; ++n) {
        host::ignoringErrors([&] {
            const QString value = base->GetSetting(outside::kUserRoot, slotName(n));
            if (value.isEmpty())
                return;
            if (const std::optional<StoredRequest> r = parseRequest(value))
                ppHistReq->AddItem(r->text, r->mode);
        });
    }
    if (ppHistReq->count() > 0)
        cmdHistReq->setEnabled(true);
}

void frmMain::SaveHistReq() {
    const std::shared_ptr<outside::ContentBase> base = m_state.m_Tlm;
    if (!base)
        return;
    // Anything but "1" keeps the requests private, an unreadable setting included.
    bool save = false;
    host::ignoringErrors([&] {
        save = ReadSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("1")) ==
               QLatin1String("1");
    });
    QList<std::pair<QString, QString>> places;
    for (int n = 1; n <= kRecentSlots; ++n) {
        const int i = n - 1;
        QString value;
        host::ignoringErrors([&] {
            if (save && i < ppHistReq->count() && !ppHistReq->Caption(i).isEmpty())
                value =
                    QString::number(ppHistReq->Value(i)) + QLatin1Char(' ') + ppHistReq->Caption(i);
        });
        places.append({slotName(n), value});
    }
    // The twenty places in one write: each search stores them.
    base->SaveSettings(outside::kUserRoot, places);
}

void frmMain::AddHistReq(const QString& text, qint32 kind) {
    try {
        // A row's value is a 16-bit mode: the settings could not give a wider one back.
        if (kind < std::numeric_limits<qint16>::min() || kind > std::numeric_limits<qint16>::max())
            throw host::Error(kErrOverflow, QStringLiteral("Dépassement de capacité"));
        const QString folded = text.toLower();
        for (int i = ppHistReq->count() - 1; i >= 0; --i) {
            if (ppHistReq->Caption(i).toLower() == folded)
                ppHistReq->RemoveItem(i);
        }
        while (ppHistReq->count() >= kRecentSlots)
            ppHistReq->RemoveItem(0);
        ppHistReq->AddItem(text, kind);
        cmdHistReq->setEnabled(true);
    } catch (const host::Error& e) {
        HandleDataError(e, nullptr, 0);
        return;
    }
    // Stored at once, so that a run ended without its close keeps them; a settings file that
    // cannot be written is no reason to interrupt a search.
    host::ignoringErrors([this] { SaveHistReq(); });
}

void frmMain::connectSearchYear() {
    txtSearchYear->installEventFilter(new YearBoxKeys(*this));
    connect(cmdSearchYear, &tlmControl::Click, this, [this] {
        host::guarded([this] { cmdSearchYear_Click(); }, QStringLiteral("cmdSearchYear.Click"));
    });
}

void frmMain::cmdSearchYear_Click() {
    bool ok = false;
    try {
        const double year = QLocale().toDouble(txtSearchYear->text(), &ok);
        if (ok)
            qzChrono->setCurrentDate(year);
    } catch (const host::Error&) {
        ok = false;
    }
    if (ok)
        return;
    ShowMessage(QStringLiteral("L'année saisie est invalide."), MsgOk,
                QStringLiteral("Saisie de l'année incorrecte"));
    txtSearchYear->clear();
}
