// The reader's entry point.
#include "core/ui/errorhandler.h"
#include "mainwindow/appmain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talmora"));
    QApplication::setOrganizationName(QStringLiteral("Talmora"));
    // Errors caught at the edge of an event handler are reported by the central handler.
    InstallCentralErrorHandler();
    switch (Main()) {
    case StartResult::AlreadyRunning:
        return 0;
    case StartResult::Failed:
        return 1;
    case StartResult::Running:
        break;
    }
    return app.exec();
}
