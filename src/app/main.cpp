// The reader's entry point.
#include "core/ui/errorhandler.h"
#include "host/fonts.h"
#include "host/services.h"
#include "host/translations.h"
#include "mainwindow/appmain.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <optional>

namespace {

// Started where no one can see a window (a platform without a screen), the reader could
// never have a start-up message answered and would wait for ever: the message goes to the
// error output instead, and the start goes on as after its OK.
class UnattendedMessages : public host::ModalRunner {
public:
    int run(QWidget* dialog) override {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return host::ModalRunner::run(dialog);
        std::fprintf(stderr, "%s : %s\n", qUtf8Printable(box->windowTitle()),
                     qUtf8Printable(box->text()));
        std::fflush(stderr);
        return host::ResultOk;
    }
};

bool withoutScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talmora"));
    QApplication::setOrganizationName(QStringLiteral("Talmora"));
    host::installFrenchSystemTexts(app);
    host::installFrenchFormats();
    host::installDesignFonts();
    // Errors caught at the edge of an event handler are reported by the central handler.
    InstallCentralErrorHandler();
    StartResult started;
    {
        UnattendedMessages unattended;
        std::optional<host::ServiceOverride<host::ModalRunner>> headless;
        if (withoutScreen())
            headless.emplace(unattended);
        started = Main();
    }
    switch (started) {
    case StartResult::AlreadyRunning:
        return 0;
    case StartResult::Failed:
        return 1;
    case StartResult::Running:
        break;
    }
    return app.exec();
}
