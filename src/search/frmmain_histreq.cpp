// The recent requests: the menu ppHistReq and its settings "Recent 1".."Recent 20", each
// "mode text" (the request's navigation mode, one blank, the request as typed).
#include "mainwindow/frmmain.h"

#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/settings.h"
#include "host/error.h"
#include "listcontrols/tlmdynmenu.h"
#include "outside/library/library.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kRecentSlots = 20;

QString slotName(int n) {
    return QStringLiteral("Recent ") + QString::number(n);
}

struct StoredRequest {
    qint16 mode = 0;
    QString text;
};

// A stored value as written by SaveHistReq; anything else is passed over.
std::optional<StoredRequest> parseRequest(const QString& value) {
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return std::nullopt;
    bool ok = false;
    const double mode = value.left(blank).toDouble(&ok);
    if (!ok || !std::isfinite(mode))
        return std::nullopt;
    const double rounded = std::nearbyint(mode);
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return StoredRequest{static_cast<qint16>(rounded), value.mid(blank + 1).trimmed()};
}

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
    // Only a reader who switched automatic saving off ("0") leaves no requests behind.
    bool save = true;
    host::ignoringErrors([&] {
        save = ReadSetting(outside::kUserRoot, kSettingAutoSave, QStringLiteral("1")) !=
               QLatin1String("0");
    });
    for (int n = 1; n <= kRecentSlots; ++n) {
        host::ignoringErrors([&] {
            const int i = n - 1;
            QString value;
            if (save && i < ppHistReq->count() && !ppHistReq->Caption(i).isEmpty())
                value =
                    QString::number(ppHistReq->Value(i)) + QLatin1Char(' ') + ppHistReq->Caption(i);
            base->SaveSetting(outside::kUserRoot, slotName(n), value);
        });
    }
}

// The recent-request menu learns its new entries with the recent requests' own work.
void frmMain::AddHistReq(const QString& text, qint32 kind) {
    Q_UNUSED(text);
    Q_UNUSED(kind);
}
