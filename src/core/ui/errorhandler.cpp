#include "core/ui/errorhandler.h"

#include "core/dataerror.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/ui/frmmessage.h"
#include "host/error.h"
#include "outside/library/contentbase.h"
#include "outside/library/errors.h"
#include "outside/textengine/medview.h"

#include <QPointer>
#include <optional>

namespace {

// LocateTitleData's title: -1 for the encyclopedia and library sections, -2 otherwise.
qint32 titleForNavMode() {
    const qint32 mode = mainWindowNavMode();
    return mode == domain::navmode::kEncyclopedia || mode == domain::navmode::kLibrary ? -1 : -2;
}

// Asks the content base for the data; true when it gives up (or there is none). An
// error raised meanwhile replaces the one being handled.
bool locate(qint32 docId, QString& path, host::Error& error) {
    if (!g_ContentBase)
        return true;
    try {
        return docId != 0 ? g_ContentBase->LocateDocumentData(docId, path)
                          : g_ContentBase->LocateTitleData(titleForNavMode(), path);
    } catch (const host::Error& e) {
        error = e;
        return true;
    }
}

} // namespace

void ShowErrorMessage(qint32 number, const QString& description) {
    ShowMessage(description, MsgOk, ErrorMessageTitle(number, description), 1);
}

bool HandleDataError(const host::Error& error, outside::Medview* viewer, qint32 docId) {
    if (!error.isSet())
        return false;
    host::Error reported = error;
    if (IsViewerError(error.number()) && viewer) {
        QPointer<outside::Medview> guard(viewer);
        QString path = viewer->TitlePath();
        const bool giveUp = locate(docId, path, reported);
        if (!giveUp && !path.isEmpty()) {
            // The disc dialog ran a loop meanwhile: the viewer may be gone.
            if (!guard)
                return false;
            guard->setTitlePath(QString());
            guard->setTitlePath(path);
            return guard->TitlePath() == path;
        }
        // Reporting must not fail the relocation path.
        host::PendingError ignored;
        ignored.run([&] { ShowErrorMessage(reported.number(), reported.description()); });
        return false;
    }
    ShowErrorMessage(reported.number(), reported.description());
    return false;
}

bool RunDataStep(outside::Medview* viewer, qint32 docId, const std::function<void()>& step,
                 const DataStepRules& rules) {
    // The relocation runs a modal loop: the viewer may go meanwhile.
    const QPointer<outside::Medview> view(viewer);
    const auto quietly = [&](const std::function<void()>& f) {
        if (rules.quiet)
            host::ignoringErrors(f);
        else
            f();
    };
    const auto stopsSilently = [&](const host::Error& e) {
        return rules.stopsSilently && rules.stopsSilently(e);
    };
    bool settled = false; // the failure has been reported, or needs no word
    const host::Error last = host::retryStep(
        [&] {
            if (!rules.anyFailure)
                return step();
            try {
                step();
            } catch (const host::Error&) {
                throw;
            } catch (const std::exception& e) {
                throw host::Error(host::makeErrorNumber(0xFFFF), QString::fromUtf8(e.what()));
            }
        },
        [&](const host::Error& e) {
            if (stopsSilently(e)) {
                settled = true;
                return false;
            }
            bool again = false;
            quietly([&] { again = HandleDataError(e, view.data(), docId); });
            settled = !again || (rules.stillThere && !rules.stillThere());
            return !settled;
        },
        kDataStepRounds);
    // The rounds ran out after a relocation: the last failure has not been reported yet.
    if (last.isSet() && !settled && !stopsSilently(last))
        quietly([&] { ShowErrorMessage(last.number(), last.description()); });
    return !last.isSet();
}

bool RunSearchStep(outside::Medview* viewer, qint32 docId, const std::function<void()>& step) {
    std::optional<QString> nothingFound;
    const bool ran = RunDataStep(viewer, docId, [&] {
        try {
            step();
        } catch (const host::Error& e) {
            if (HResultCode(e.number()) != outside::code::NothingFound)
                throw;
            nothingFound = e.description();
        }
    });
    if (!nothingFound)
        return ran;
    ShowMessage(*nothingFound, MsgOk, QString(), 1);
    return false;
}

void InstallCentralErrorHandler() {
    host::setErrorSink([](const host::Error& e) { HandleDataError(e, nullptr, 0); });
}
