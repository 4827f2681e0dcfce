/*
 * Classifies error numbers as viewer or data errors, raises the missing-data error and builds an
 * error message's title.
 */
#include "core/dataerror.h"

#include "host/error.h"
#include "host/hex.h"
#include "outside/textengine/medview.h"

#include <QFileInfo>

qint32 HResultCode(qint32 number) {
    const quint32 u = static_cast<quint32>(number);
    // Bits 31 and 18 must both be set: 0x8007000E qualifies, 0x80010005 does not.
    return (u & 0x80040000u) == 0x80040000u ? host::hresultCode(number) : 0;
}

bool IsViewerError(qint32 number) {
    const qint32 code = HResultCode(number);
    // The first range tests the low word, the second the raw number.
    return (code >= 2000 && code <= 2220) || (number >= 29000 && number <= 29050);
}

void CheckDataAvailable(const outside::Medview* viewer) {
    const QString path = viewer ? viewer->TitlePath() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw host::Error(kErrNoData, QStringLiteral("Les données ne sont pas disponibles"));
}

QString ErrorMessageTitle(qint32 number, const QString& description) {
    if (!description.startsWith(QLatin1Char('(')))
        return QString();
    return QStringLiteral("Erreur 0x") + host::hex8(number);
}
