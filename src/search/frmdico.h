#pragma once
// The dictionary window "Dictionnaire": the definition of one French word, asked of the
// lexicon (outside/lexicon/lexicon.h) and shown as rich text.
//
// The window object is made at its first use and kept for the run; the lexicon is opened
// then, once. Its handle and the mark of a failed opening live beside each other outside
// the window object, so that a window made again after an unload neither opens the lexicon
// a second time nor repeats the failure message: once the opening failed, the window is
// never shown.
//
// Define is the way in (the article's Define command and menu item, a double-click in the
// definition): it shows the window modally unless it is already on screen.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"

#include <QString>
#include <QTextEdit>
#include <QtGlobal>

class QLabel;
class QLineEdit;
class tlmSimpleButton;

// The word a lookup asks for, cleaned as the reader's selections need it.
struct DicoWord {
    // Without the outer blanks, quotes and guillemets and an elided article: what the fixed
    // words are compared with.
    QString whole;
    // What the lexicon is asked: whole, cut before the last blank of its first 32
    // characters when it is longer than that. Empty: the expression is invalid.
    QString lookup;
};

// Strips U+0020, '"', « and » from both ends (a word made of them only becomes empty),
// drops an elided article ("l'", "d’"...: a word longer than 2 whose second character is
// ' or ’), then cuts a word longer than 32 characters before the last blank among its first
// 32 (nothing left when none stands there).
DicoWord cleanDicoWord(const QString& word);

// The definition box: read-only rich text that tells when the reader double-clicked in it
// (after the double-click selected its word).
class DicoDefinitionBox : public QTextEdit {
    Q_OBJECT
public:
    explicit DicoDefinitionBox(QWidget* parent = nullptr);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class frmDico : public host::Form {
    Q_OBJECT
public:
    // The text shown for a word that cleaning leaves empty or cannot cut.
    static const QString kInvalid;
    // The message of a failed opening.
    static const QString kCannotLoad;
    // The banner picture (bitmap resource) and the caption icon.
    static constexpr int kBannerResource = 2100;
    static constexpr int kIconResource = 2010;

    explicit frmDico(QWidget* parent = nullptr);
    ~frmDico() override;

    // The window of the run, created, loaded (hidden) and its lexicon opened on first use.
    static frmDico* instance();
    // The window while it exists; asking never creates or loads it.
    static frmDico* existing();

    // expr, trimmed of blanks, into the word box; the definition emptied; the word looked
    // up when there is one. Returns at once when the window is on screen; otherwise places
    // it at the mouse and shows it modally (returns once it is hidden), or, when the
    // lexicon could not be opened, unloads it instead.
    void Define(const QString& expr);
    // The window shown modally as the reader left it, no word handed to it (nothing when
    // the lexicon could not be opened).
    void ShowWithoutWord();

    // The lexicon's handle (0: not open) and the mark of a failed opening, as kept for the
    // run.
    static qint32 LexiconHandle();
    static bool LexiconUnusable();
    // Closes the lexicon and forgets a failed opening: the next window opens it again
    // (tests start each case as a new run).
    static void ForgetLexicon();

    // The fixed words answered without asking the lexicon (exact case), and their text.
    static QString FixedWordText(const QString& word);

    QLabel* imgDico;
    QLineEdit* txtMot;
    tlmSimpleButton* cmdDefine;
    DicoDefinitionBox* txtDef;
    tlmTitleBar titleBar;

    // The reader's "Définir": looks the word box's text up when it is not blank.
    void cmdDefine_Click();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void onActivate() override;

private:
    void openLexicon();
    void Lookup(const QString& word);
    void showPlainDefinition(const QString& text);
    void txtDef_DblClick();
    void focusWord();
    void layOut();

    host::KeyTracker m_keys;
    // The buffers the lexicon fills, kept between lookups as it left them.
    QString m_lemma;
    QString m_definition;
};
