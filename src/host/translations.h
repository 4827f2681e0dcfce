#pragma once
// The texts of Qt's own dialogs (print, file, colour dialogs and standard buttons) in
// French, and sizes, dates and numbers written the French way, whatever the system's
// language: the whole program speaks French.
#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace host {

// Installs Qt's French translation, owned by app; nullptr when the translation files are
// absent (the dialogs then keep Qt's English texts).
QTranslator* installFrenchSystemTexts(QCoreApplication& app);

// The reader's locale: French of France, for sizes, dates, numbers and sorting.
QLocale frenchLocale();

// Makes frenchLocale() the default of every QLocale() of the program, whatever the
// environment's locale (C.UTF-8 on many machines). Called once at start, before any window.
void installFrenchFormats();

} // namespace host
