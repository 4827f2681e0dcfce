#pragma once
// Numbered errors of the document library (&H80040000 Or code). Descriptions begin
// with "(code)" so the central handler titles its message box with the number, except
// 603 ("nothing found"), whose description is meant for the reader as it stands.
#include "host/error.h"

#include <QString>

namespace outside {

namespace code {
inline constexpr int UnknownDocument = 101;  // GetDocument of an id the base lacks
inline constexpr int IndexOutOfRange = 102;  // list or hotspot index outside 0..Count-1
inline constexpr int InvalidArgument = 103;  // role, kind, part, mask, path outside the data
inline constexpr int BaseUnusable = 104;     // content base missing, truncated or foreign
inline constexpr int ArchiveFile = 105;      // archive file unreadable or unwritable
inline constexpr int TemplatePage = 106;     // template missing or page folder not writable
inline constexpr int UnknownCriterion = 107; // library assistant
inline constexpr int HelpMissing = 108;      // help file
inline constexpr int NotAvailable = 109;     // an operation this version does not offer yet
inline constexpr int NoKeyword = 304;        // keyword lookup found nothing
inline constexpr int UnusableExpression = 506;
inline constexpr int NothingFound = 603;
inline constexpr int OtherDisc = 1206;     // &H800404B6: media file on a disc not present
inline constexpr int NoTitleInPane = 2001; // viewer: no title open in the pane
inline constexpr int NotATitle = 2002;     // viewer: the title file is not usable
inline constexpr int TopicMissing = 2010;  // viewer: topic absent from the title
} // namespace code

// Raises code with "(code) " + text as its description.
[[noreturn]] void raise(int code, const QString& text);
// Raises 603 with "Aucun document ne contient : " + expression, its control characters
// shown as \xNN.
[[noreturn]] void raiseNothingFound(const QString& expression);
// Raises 109 for an operation of a later version: "(109) Fonction non disponible : " + name.
[[noreturn]] void raiseNotAvailable(const QString& operation);
// Raises code when the desktop opened no browser for a page: what failed and what to do, in
// the reader's words, without the page's path.
[[noreturn]] void raiseNoBrowser(int code);

} // namespace outside
