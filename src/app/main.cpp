// The reader's entry point.
#include <QApplication>
#include <QMainWindow>

#include "host/resources.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talmora"));
    QApplication::setOrganizationName(QStringLiteral("Talmora"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("CD-Talmora"));
    w.setWindowIcon(host::resIcon(1));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
