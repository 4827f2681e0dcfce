// The main window's document display.
#include "mainwindow/frmmain.h"

#include "outside/library/library.h"

#include <QLabel>

// Keeps the document and shows its title; a null document clears the caption and hides the label.
void frmMain::setDocument(const std::shared_ptr<outside::Document>& doc) {
    m_Document = doc;
    lblTitle->setText(doc ? doc->Title() : QString());
    lblTitle->setVisible(doc != nullptr);
}
