#pragma once
// The texts of Qt's own dialogs (print, file, colour dialogs and standard buttons) in
// French, whatever the system's language: the whole program speaks French.
class QCoreApplication;
class QTranslator;

namespace host {

// Installs Qt's French translation, owned by app; nullptr when the translation files are
// absent (the dialogs then keep Qt's English texts).
QTranslator* installFrenchSystemTexts(QCoreApplication& app);

} // namespace host
