#pragma once
// The central error handler. Routines that use content hand their errors here: a
// viewer or data error makes the content base locate the data again (which may ask
// the reader for a disc) and the failed step runs again; every other error is
// reported in one message and the routine gives up.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace host {
class Error;
}
namespace outside {
class Medview;
}

// Reports an error in one modal message with the single button "Ok", titled
// "Erreur 0x" + 8 hexadecimal digits when the description begins with "(".
void ShowErrorMessage(qint32 number, const QString& description);

// error: the failure just caught (not set: nothing happened, answers false).
// viewer: the viewer whose data the failing work used, or nullptr; docId: the document
// concerned, 0 when none. True: the data path was set again in the viewer, run the
// failed step again. False: give up; the error (or the one the content base raised
// while locating) has been reported, except when the viewer refused the new path.
// Without a document the title is located for the main window's navigation mode.
bool HandleDataError(const host::Error& error, outside::Medview* viewer, qint32 docId);

// Rounds of RunDataStep: a first run and at most two runs after a relocation.
inline constexpr int kDataStepRounds = 3;

// What sets one caller's data step apart from the common rule; the defaults add nothing.
struct DataStepRules {
    // Failures that are no numbered error go the same way, as error 0xFFFF with their
    // text; by default they pass through to the caller.
    bool anyFailure = false;
    // A failure on which the caller stops at once: no relocation and no word.
    std::function<bool(const host::Error&)> stopsSilently{};
    // Asked after each relocation, whose disc request runs a modal loop: false when the
    // caller went meanwhile, which then stops without a word.
    std::function<bool()> stillThere{};
    // Errors raised while relocating or reporting are dropped instead of passed on.
    bool quiet = false;
};

// The one locate-and-retry rule. Runs step; when it fails, HandleDataError decides
// whether it runs again. The rounds are bounded, and an error is reported once whichever
// way the rounds end. True when the step succeeded.
bool RunDataStep(outside::Medview* viewer, qint32 docId, const std::function<void()>& step,
                 const DataStepRules& rules = {});

// RunDataStep for a search: "nothing found" (603) is no data error. Its description, worded
// for the reader by the library, is shown in the program's message box ("Ok", the box's own
// caption) and the step ends without a relocation. True when the step succeeded.
bool RunSearchStep(outside::Medview* viewer, qint32 docId, const std::function<void()>& step);

// Makes the central handler the destination of errors caught at event-handler
// boundaries (host::guarded), for the rest of the run.
void InstallCentralErrorHandler();
