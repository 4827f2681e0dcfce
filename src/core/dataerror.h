#pragma once
// Recognising the errors that mean "the data is not where the viewer looks for it":
// the text engine's viewer codes and the program's own data errors. The central
// handler (core/ui/errorhandler.h) relocates the data for them and reports the rest.
#include <QString>
#include <QtGlobal>

namespace outside {
class Medview;
}

// "Les données ne sont pas disponibles": the viewer has no data file.
inline constexpr qint32 kErrNoData = 29027;

// The low 16 bits of a library error (every number with bits 31 and 18 set, so
// &H8007xxxx numbers give their low word too); 0 for any other number.
qint32 HResultCode(qint32 number);

// A viewer code 2000..2220 (through HResultCode) or a data error 29000..29050.
bool IsViewerError(qint32 number);

// Raises kErrNoData when the viewer shows no title or its title file cannot be found.
void CheckDataAvailable(const outside::Medview* viewer);

// The title of the message that reports an error: "Erreur 0x" and the number as 8
// upper-case hexadecimal digits when the description begins with "(", else "" (the
// message window keeps its own caption).
QString ErrorMessageTitle(qint32 number, const QString& description);
