#pragma once
// Document addresses and the text engine's context strings.
//
// A document address is document number * 4096 + a 12-bit part number (0 the text,
// 256 the summary, further parts for anchors); its context string is "0x" and the
// address as 8 upper-case hexadecimal digits (a negative address in two's complement).
#include <QString>
#include <QtGlobal>

namespace outside {
class Medview;
}

// The run-time overflow error: a document number outside -524288..524287.
inline constexpr qint32 kErrOverflow = 6;
// A context string the title lacks (a data error: callers relocate the data).
inline constexpr qint32 kErrBadContextString = 29048;

// docNumber * 4096 + (part And &HFFF); the part's upper bits are dropped. Raises
// kErrOverflow when the document number does not fit in the upper 20 bits.
qint32 MakeDocAddress(qint32 docNumber, qint32 part);

// "0x" + the address as 8 upper-case hexadecimal digits.
QString ContextStringFromAddress(qint32 address);

// ContextStringFromAddress(MakeDocAddress(docNumber, part)); the same overflow error.
QString DocContextString(qint32 docNumber, qint32 part);

// The virtual address of the place in the title; raises kErrBadContextString
// ("Context String invalide : " + the string) when the title has no such place.
qint32 AddressFromContextString(qint32 titleHandle, const QString& context);

// Scrolls the viewer's scrolling pane (and its heading pane when bothPanes) to the
// address; when the title lacks the place nothing scrolls and nothing changes. After a
// successful scroll the viewer's property 18 is set to 0.
void ScrollViewerToAddress(outside::Medview* viewer, qint32 address, bool bothPanes);
