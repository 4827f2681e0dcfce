#pragma once
// The lexicon: the definitions of French words, read from two read-only SQLite files
// that the base writer puts in the dictionary folder:
//
//     dicotlm.dic   entry(id INTEGER PRIMARY KEY, headword TEXT, rtf TEXT, folded TEXT)
//                   folded = foldText(headword), indexed for the prefix and neighbour
//                   lookups
//     dicotlm.ref   form(norm TEXT, entry_id INTEGER), norm = foldText(form), indexed
//
// The three calls keep the shape the dictionary window was designed against; text passes
// as QString, so nothing is lost to a code page. The window reaches them through the
// replaceable Lexicon service, so its tests give it a fake:
//
//     class FakeLexicon : public outside::Lexicon { ... };
//     FakeLexicon fake;
//     host::ServiceOverride<outside::Lexicon> useFake(fake);
//     ... outside::lexicon().demande(...) now reaches fake ...
#include <QString>
#include <QtGlobal>

namespace outside {

// The fixed integer agreed between the window and the lexicon.
inline constexpr qint32 kLexiconFixed = 1;
// The buffer lengths less one, as the window hands them over.
inline constexpr qint32 kLexiconLemmaMax = 31;
inline constexpr qint32 kLexiconDefinitionMax = 10239;
// The file names, appended to the dictionary folder without a separator.
inline constexpr char kLexiconDicName[] = "dicotlm.dic";
inline constexpr char kLexiconRefName[] = "dicotlm.ref";

// Lexical_init's negative answers.
inline constexpr qint32 kLexiconFileMissing = -1;   // a file is missing or unreadable
inline constexpr qint32 kLexiconNotDictionary = -2; // not SQLite, or not the tables above
inline constexpr qint32 kLexiconBadFixed = -3;      // fixed is not kLexiconFixed
// Lexical_demande's answers.
inline constexpr qint16 kLexiconOk = 0;
inline constexpr qint16 kLexiconBadHandle = 2;
inline constexpr qint16 kLexiconEmptyWord = 3;
inline constexpr qint16 kLexiconUnreadable = 4; // a file failed while being read (damaged)

// Opens both files read-only. A handle >= 1, or one of the negative codes above.
qint32 Lexical_init(qint32 fixed, const QString& dicPath, const QString& refPath);

// Looks word up: its folded form among the inflected forms, else the first headword
// beginning with it. On success (0):
//   lemma := the headword, at most lemmaMax characters (no terminator);
//   def   := the entry's RTF cut at defMax characters, then one padding line feed and
//            one NUL (QChar(0)). The window shows what stands before the first NUL less
//            its last character, i.e. the RTF.
// Cuts never split a surrogate pair (the cut moves one character back instead).
// An unknown word is still a success: lemma empty and def the RTF text
// "Aucune définition pour « word »." with up to five neighbouring headwords.
// reserved is accepted and ignored. 2: handle not open; 3: word empty once folded;
// 4: a file failed to read (lemma and def are then left as they were).
qint16 Lexical_demande(const QString& word, qint32 reserved, QString& lemma, qint32 lemmaMax,
                       QString& def, qint32 defMax, qint32 handle);

// Closes the handle; an unknown handle is ignored. The handle is never reused.
void Lexical_fini(qint32 handle);

// What the dictionary window calls. The default forwards to the three functions above.
class Lexicon {
public:
    virtual ~Lexicon() = default;
    virtual qint32 init(qint32 fixed, const QString& dicPath, const QString& refPath);
    virtual qint16 demande(const QString& word, qint32 reserved, QString& lemma, qint32 lemmaMax,
                           QString& def, qint32 defMax, qint32 handle);
    virtual void fini(qint32 handle);
};

// The lexicon in use (by default the files above).
Lexicon& lexicon();
// Installs l (nullptr: the default); returns the one it replaces.
Lexicon* installService(Lexicon* l);

} // namespace outside
