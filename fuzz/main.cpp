// A libFuzzer target: TALMORA_FUZZ_ENTRY names the entry of entries.h it drives.
#include "entries.h"

#include <QTemporaryDir>

// An entry that drives a widget needs the widget application; the others run on the GUI one
// alone, so that their program links no widget.
#ifdef TALMORA_FUZZ_WIDGETS
#include <QApplication>
using FuzzApplication = QApplication;
#else
#include <QGuiApplication>
using FuzzApplication = QGuiApplication;
#endif

namespace {
FuzzApplication* g_app = nullptr;
// Qt reads and edits its own arguments: it gets none of libFuzzer's flags.
int g_argc = 1;
char g_name[] = "talmora-fuzz";
char* g_argv[] = {g_name, nullptr};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Layout and pictures need fonts, never a screen, a session or the user's settings.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", runtimeDir.path().toUtf8());
    // Kept for the whole run: libFuzzer ends the process with exit().
    g_app = new FuzzApplication(g_argc, g_argv);
    // A first run builds what the entry keeps for every run (the sample base, the sample's
    // sources), so that it does not count against the first input's time limit.
    TALMORA_FUZZ_ENTRY(nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TALMORA_FUZZ_ENTRY(data, size);
    // No event loop runs here: what the run left posted (deferred deletes) goes now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
